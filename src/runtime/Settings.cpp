#include "runtime/Settings.h"

#include "data/Dataset.h"
#include "framework/IniFile.h"

#include <QDate>

const QStringList& Settings::loginKeys()
{
    static const QStringList keys = [] {
        QStringList list{QStringLiteral("ip"),      QStringLiteral("pwd"),      QStringLiteral("server1"),
                         QStringLiteral("server2"), QStringLiteral("server3"),  QStringLiteral("dk"),
                         QStringLiteral("dk1"),     QStringLiteral("dk2"),      QStringLiteral("dk3"),
                         QStringLiteral("zjc"),     QStringLiteral("compname"), QStringLiteral("dy_tf"),
                         QStringLiteral("is_dy_tz"), QStringLiteral("is_zd"),   QStringLiteral("is_sh"),
                         QStringLiteral("is_dy_sf"), QStringLiteral("sf_zj"),   QStringLiteral("comp"),
                         QStringLiteral("tel"),     QStringLiteral("email"),    QStringLiteral("www"),
                         QStringLiteral("sj")};
        for (int i = 1; i <= 10; ++i)
            list << QStringLiteral("sh%1").arg(i);
        // Where the card window reads cards from when no reader device is attached.
        list << QStringLiteral("card_folder");
        // The database: driver "sqlite" (fw.db in the data folder, the default) or "postgres" with the
        // server's libpq words in "database" (host=... port=... dbname=... user=...; no password).
        list << QStringLiteral("driver") << QStringLiteral("database");
        // The SMS gateway's host and port (its send address is /sms/putMt/ on it).
        list << QStringLiteral("sms_host") << QStringLiteral("sms_port");
        return list;
    }();
    return keys;
}

const QStringList& Settings::fieldKeys()
{
    static const QStringList keys = [] {
        QStringList list{QStringLiteral("field0"), QStringLiteral("field01")};
        for (int i = 1; i <= 6; ++i)
            list << QStringLiteral("field%1").arg(i);
        list << QStringLiteral("rs") << QStringLiteral("ls") << QStringLiteral("db") << QStringLiteral("mq");
        for (int i = 1; i <= 6; ++i)
            list << QStringLiteral("b%1").arg(i);
        // The two texts of an SMS notice of an amount due.
        list << QStringLiteral("dx1") << QStringLiteral("dx2");
        return list;
    }();
    return keys;
}

void Settings::readLoginIni(const QString& fileName)
{
    for (const QString& key : loginKeys())
        m_values.insert(key, IniFile::ReadIni(fileName, QStringLiteral("login1"), key));
}

void Settings::readFieldsIni(const QString& fileName)
{
    for (const QString& key : fieldKeys())
        m_values.insert(key, IniFile::ReadIni(fileName, QStringLiteral("Ffield"), key));
}

void Settings::readDatabaseSettings(const Dataset& cs)
{
    static const QStringList texts{QStringLiteral("comp"), QStringLiteral("lxdh"), QStringLiteral("mrjz")};
    static const QStringList zeroWhenEmpty{QStringLiteral("znl"), QStringLiteral("fday"), QStringLiteral("khbh"),
                                           QStringLiteral("start_n"),
                                           // the usage change between months that counts as abnormal; 0: no check
                                           QStringLiteral("rs3"), QStringLiteral("ls3"), QStringLiteral("df3"),
                                           QStringLiteral("mq3")};
    static const QStringList flags{QStringLiteral("ismoney"), QStringLiteral("iscb")};
    for (const QString& key : texts)
        m_values.insert(key, cs.text(key));
    for (const QString& key : zeroWhenEmpty) {
        const QString text = cs.text(key);
        m_values.insert(key, text.isEmpty() ? QStringLiteral("0") : text);
    }
    for (const QString& key : flags)
        m_values.insert(key, cs.flag(key) ? QStringLiteral("1") : QStringLiteral("0"));
    m_values.insert(QStringLiteral("currdate"), cs.date(QStringLiteral("currdate")).toString(QStringLiteral("yyyyMMdd")));
}

#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class Dataset;

// The settings of login.ini, fields.ini and table cs, held by key as texts exactly as read.
// An absent file, section, key or column gives "".
class Settings {
public:
    static const QStringList& loginKeys();
    static const QStringList& fieldKeys();

    QString value(const QString& key) const { return m_values.value(key); }
    void set(const QString& key, const QString& value) { m_values.insert(key, value); }

    void readLoginIni(const QString& fileName);
    void readFieldsIni(const QString& fileName);
    // The first row of cs; the late-fee rates and free days become "0" when empty.
    void readDatabaseSettings(const Dataset& cs);

private:
    QHash<QString, QString> m_values;
};

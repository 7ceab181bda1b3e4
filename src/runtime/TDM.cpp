/*
 * Sets up the program's shared data module. The constructor registers this object as the instance,
 * fills the shared folder and computer name, reads login.ini and fields.ini, and registers named
 * datasets on m_db with a tag. ConnectDatabase must run before datasets are read: it closes
 * everything, opens SQLite or PostgreSQL, rejects a damaged file, backs up through m_beforeUpgrade
 * before migrating, remembers the ip, and opens the tag-0 datasets and the cs settings. group()
 * creates the GroupServer lazily and refreshes its config from the settings on every call.
 */
#include "runtime/TDM.h"

#include "data/Migrations.h"
#include "framework/AppLog.h"
#include "framework/IniFile.h"
#include "runtime/ProgramValues.h"

#include <QSysInfo>

namespace {
// Holds one instance pointer: the most recently constructed TDM.
TDM* theInstance = nullptr;
}

TDM::TDM(const QString& appDir)
{
    theInstance = this;
    ProgramValues& values = ProgramValues::current();
    // The trailing slash lets every path below be built by plain concatenation.
    values.AppDir = appDir.endsWith(QLatin1Char('/')) ? appDir : appDir + QLatin1Char('/');
    // The machine's host name is stored cut to 15 characters.
    values.ComputerName = QSysInfo::machineHostName().left(15);
    AppLog::setFolder(values.AppDir + QStringLiteral("log"));
    m_settings.readLoginIni(values.AppDir + QStringLiteral("login.ini"));
    m_settings.readFieldsIni(values.AppDir + QStringLiteral("fields.ini"));

    // Tag 0 datasets are opened by OpenDefaultDatasets. Tag 1 datasets are only registered here.
    addDataset(QStringLiteral("cdsOpr"), 0, QStringLiteral("select * from baseinfo where flag = 9"));
    addDataset(QStringLiteral("cdsPublic"), 1, {});
    addDataset(QStringLiteral("cdsPublic1"), 1, {});
    addDataset(QStringLiteral("cdsTemp"), 1, QStringLiteral("select * from baseinfo where id = 0"));
    // The tenants' names and contacts, not the whole wide row of each.
    addDataset(QStringLiteral("cdsClient"), 0,
               QStringLiteral("select id, flag, code, name, dxze, expand1, expand2, expand3, expand4, expand8, zdb, "
                              "istrue from baseinfo where flag = 2"));
    addDataset(QStringLiteral("cdsFw"), 1, QStringLiteral("select * from baseinfo where flag = 4"));
    addDataset(QStringLiteral("cdsSbpc"), 1, QStringLiteral("select * from baseinfo where flag = 8"));
    addDataset(QStringLiteral("cdsKhsj"), 1, QStringLiteral("select * from baseinfo where flag = 10"));
    addDataset(QStringLiteral("cdsClient_into"), 1, QStringLiteral("select * from client_into where istrue = true"));
    addDataset(QStringLiteral("cdsCb"), 1, QStringLiteral("select * from cb where isover = false"));
    addDataset(QStringLiteral("cdsTf"), 1, QStringLiteral("select * from tf"));
    addDataset(QStringLiteral("cdsHx"), 0, QStringLiteral("select * from baseinfo where flag = 13"));
    addDataset(QStringLiteral("cdspublic2"), 1, {});
    addDataset(QStringLiteral("cdsOprlog"), 1, QStringLiteral("select * from log"));
    addDataset(QStringLiteral("cdsAdd"), 0, QStringLiteral("select * from baseinfo where flag = 16"));
    addDataset(QStringLiteral("cdsWhtype"), 0, QStringLiteral("select * from baseinfo where flag = 22"));
    addDataset(QStringLiteral("cdsWh"), 1, QStringLiteral("select * from baseinfo where flag = 23"));
    addDataset(QStringLiteral("cdsCs"), 0, QStringLiteral("select * from cs"));
    addDataset(QStringLiteral("cdsDf"), 1, QStringLiteral("select * from baseinfo where flag = 29"));
    addDataset(QStringLiteral("cdsSq_gg"), 0, QStringLiteral("select * from baseinfo where flag = 69"));
    addDataset(QStringLiteral("cdsQtsr_type"), 0, QStringLiteral("select * from baseinfo where flag = 114"));
    addDataset(QStringLiteral("cdsSbxx"), 1, QStringLiteral("select * from baseinfo where flag = 112"));
    addDataset(QStringLiteral("cdszh_type"), 0, QStringLiteral("select * from baseinfo where flag = 115"));
    addDataset(QStringLiteral("cdsRzysk"), 1, QStringLiteral("select * from baseinfo where flag = 116"));
    addDataset(QStringLiteral("cdsSzysk"), 1, QStringLiteral("select * from baseinfo where flag = 117"));
    addDataset(QStringLiteral("cdsTemp1"), 1, QStringLiteral("select * from baseinfo where id = 0"));
    addDataset(QStringLiteral("cdsHmd"), 1, QStringLiteral("select * from baseinfo where flag = 111"));
    addDataset(QStringLiteral("cdsCb_zj"), 1, QStringLiteral("select * from cb_zj where isover = false"));
}

TDM::~TDM()
{
    // The datasets, each built on m_db, are released first in the destructor body.
    m_datasets.clear();
    // The pointer is cleared only if no later TDM has replaced it.
    if (theInstance == this)
        theInstance = nullptr;
}

TDM& TDM::instance()
{
    // A TDM must be constructed first. The assert checks this only in debug builds.
    Q_ASSERT(theInstance);
    return *theInstance;
}

QString TDM::AppDir() const { return ProgramValues::current().AppDir; }

QString TDM::databaseFile() const { return AppDir() + QStringLiteral("fw.db"); }

void TDM::addDataset(const QString& name, int tag, const QString& statement)
{
    auto dataset = std::make_unique<Dataset>(m_db, name);
    dataset->setStatement(statement);
    m_datasets.push_back({std::move(dataset), tag});
}

Dataset& TDM::dataset(const QString& name)
{
    // Names are matched exactly, so "cdsPublic" and "cdspublic2" are different datasets.
    for (auto& shared : m_datasets) {
        if (shared.dataset->name() == name)
            return *shared.dataset;
    }
    // Outside debug builds, an unknown name falls through to the first registered dataset.
    Q_ASSERT_X(false, "TDM::dataset", "unknown dataset name");
    return *m_datasets.front().dataset;
}

bool TDM::ConnectDatabase(const QString& ip)
{
    // Every dataset and the connection are closed first, so a reconnect starts from nothing open.
    for (auto& shared : m_datasets)
        shared.dataset->close();
    m_db.close();
    // Only the exact text "postgres" selects PostgreSQL. Anything else, including "", opens fw.db.
    const bool postgres = setting(QStringLiteral("driver")) == QLatin1String("postgres");
    if (!(postgres ? m_db.openPostgres(PostgresTarget::parse(setting(QStringLiteral("database"))))
                   : m_db.openSqlite(databaseFile()))) {
        m_lastError = m_db.lastError();
        return false;
    }
    // The damage check runs only for the SQLite file.
    if (const QString damage = postgres ? QString() : m_db.damage(); !damage.isEmpty()) {
        m_lastError = QStringLiteral("数据库文件 %1 已经损坏，程序不能在它上面继续工作。请从备份恢复。\n%2")
                          .arg(databaseFile(), damage);
        m_db.close();
        return false;
    }
    QString error;
    const int from = Migrations::versionOf(m_db);
    QString backup;
    // A backup is made only for an existing database older than the latest version and only when a
    // hook is set. Version 0 skips it.
    if (from > 0 && from < Migrations::latestVersion() && m_beforeUpgrade) {
        const Result<QString> made = m_beforeUpgrade(from);
        if (!made) {
            m_lastError = QStringLiteral("数据库需要升级，但升级前的备份没有做成，数据库没有改动：") + made.error();
            m_db.close();
            return false;
        }
        backup = made.value();
    }
    if (!Migrations::upgrade(m_db, &error)) {
        // On a failed migration the backup's location is added to the error.
        m_lastError = backup.isEmpty() ? error : error + QStringLiteral("\n升级前的备份：") + backup;
        m_db.close();
        return false;
    }
    // Neither a login.ini that cannot be written nor a shared dataset that does not open stops the
    // work: the connection stands and lastError tells what to warn about.
    const Status remembered =
        IniFile::WriteIni(AppDir() + QStringLiteral("login.ini"), QStringLiteral("login1"), QStringLiteral("ip"), ip);
    // From here lastError holds only warnings: the ini write's error, possibly replaced below.
    m_lastError = remembered.error();
    // The static flag is shared by every TDM and connection, so the network-folder notice appears
    // once per run.
    static bool networkNoticeShown = false;
    if (!m_db.networkFolderNotice().isEmpty() && !networkNoticeShown) {
        networkNoticeShown = true;
        m_lastError = m_db.networkFolderNotice();
    }
    // Its result is ignored. A dataset that fails leaves its message in lastError, yet the
    // connection is reported as made.
    OpenDefaultDatasets();
    return true;
}

bool TDM::OpenDefaultDatasets()
{
    for (auto& shared : m_datasets) {
        if (shared.tag != 0)
            continue;
        if (!shared.dataset->open()) {
            m_lastError = shared.dataset->name() + QStringLiteral("Data Error!");
            // The first failure stops the loop, so later datasets stay closed and LoadSettings
            // does not run.
            return false;
        }
    }
    // LoadSettings reads cdsCs, which is tag 0 and so was opened above.
    LoadSettings();
    return true;
}

GroupServer& TDM::group()
{
    // Because reconfigure ignores an unchanged config, repeated calls keep the connection, while a
    // changed setting makes it reconnect.
    if (!m_group)
        m_group = std::make_unique<GroupServer>();
    m_group->reconfigure(GroupConfig::from(m_settings));
    return *m_group;
}

// Puts the cs row's values into m_settings.
void TDM::LoadSettings() { m_settings.readDatabaseSettings(cdsCs()); }

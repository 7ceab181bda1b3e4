#pragma once

#include "data/Database.h"
#include "data/Dataset.h"
#include "framework/Result.h"
#include "runtime/EstateRules.h"
#include "runtime/GroupServer.h"
#include "runtime/Settings.h"

#include <QString>

#include <functional>

#include <memory>
#include <vector>

// The data module: the one connection, the shared datasets, the settings and the program-wide
// values for the whole run. Creating it reads the two ini files; the database is opened by
// ConnectDatabase at login.
class TDM {
public:
    explicit TDM(const QString& appDir);
    ~TDM();

    static TDM& instance();

    Database& db() { return m_db; }
    Settings& settings() { return m_settings; }
    QString setting(const QString& key) const { return m_settings.value(key); }
    // The money rules as the settings now stand; what was handed out before sees them too.
    const EstateRules& rules()
    {
        m_rules = EstateRules::of(m_settings);
        return m_rules;
    }
    // The group of estates as login.ini now names it (not configured without server1); the same
    // object for the whole run.
    GroupServer& group();
    QString AppDir() const;
    QString databaseFile() const;
    QString lastError() const { return m_lastError; }

    // Opens the database (creating or upgrading its schema), writes the ip back to login.ini and
    // opens the default datasets. False when the database cannot be opened; a login.ini that
    // cannot be written or a dataset that does not open leaves the reason in lastError.
    bool ConnectDatabase(const QString& ip);
    // Runs before an estate of an older schema is upgraded (`from` its version): a backup, whose
    // name it returns; a failure stops the opening with the estate untouched.
    using BeforeUpgrade = std::function<Result<QString>(int from)>;
    void setBeforeUpgrade(BeforeUpgrade before) { m_beforeUpgrade = std::move(before); }
    // Opens the Tag-0 datasets in order; the first that fails is named in lastError as
    // name + "Data Error!" and stops the walk. When all open, the settings of table cs are loaded.
    bool OpenDefaultDatasets();
    void LoadSettings();

    Dataset& dataset(const QString& name);
    Dataset& cdsOpr() { return dataset(QStringLiteral("cdsOpr")); }
    Dataset& cdsCs() { return dataset(QStringLiteral("cdsCs")); }

private:
    struct SharedDataset {
        std::unique_ptr<Dataset> dataset;
        int tag;
    };
    void addDataset(const QString& name, int tag, const QString& statement);

    Database m_db;
    Settings m_settings;
    EstateRules m_rules;
    std::unique_ptr<GroupServer> m_group;
    BeforeUpgrade m_beforeUpgrade;
    QString m_lastError;
    std::vector<SharedDataset> m_datasets;
};

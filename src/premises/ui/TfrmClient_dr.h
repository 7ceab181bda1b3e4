#pragma once

#include "premises/TenantImport.h"

#include <QDialog>

#include <memory>

class Dataset;
class QPlainTextEdit;
class QProgressBar;
class TDM;

// The bulk import of tenants from a worksheet (.xlsx, .xls or .csv).
class TfrmClient_dr : public QDialog {
    Q_OBJECT
public:
    explicit TfrmClient_dr(TDM& dataModule, QWidget* parent = nullptr);
    ~TfrmClient_dr() override;

    // Reads and stages a workbook; false when it could not be read (the reason is shown).
    bool importFile(const QString& path);
    void checkAndSave();
    Dataset& staged() const { return *m_staged; }
    QString result() const;
    QProgressBar* progress() const { return m_progress; }

private:
    void showStaged();

    TDM& m_dm;
    TenantImport m_import;
    std::unique_ptr<Dataset> m_staged;
    QProgressBar* m_progress = nullptr;
    QPlainTextEdit* m_result = nullptr;
};

#pragma once

#include <QDialog>

#include <memory>

class Dataset;
class QLineEdit;
class TDM;

// Picks one active tenant for the window that opened it; "返回" leaves the selection empty.
class TfrmSel_client : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSel_client(TDM& dataModule, QWidget* parent = nullptr);
    ~TfrmSel_client() override;

    Dataset& tenants() const { return *m_tenants; }
    QLineEdit* searchEdit() const { return m_name; }
    void choose();

private:
    std::unique_ptr<Dataset> m_tenants;
    QLineEdit* m_name = nullptr;
};

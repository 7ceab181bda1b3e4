#pragma once

#include <QDialog>

#include <memory>

class Dataset;
class DatasetModel;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TDM;

// 操作日志: the operation log, read only — who changed or deleted money already taken, when, in
// which record and room, with the old and new values — filtered by days, operator and room.
class TfrmLog : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLog(TDM& dataModule, QWidget* parent = nullptr);
    ~TfrmLog() override;

    Dataset& entries() const { return *m_entries; }
    QDateEdit* fromBox() const { return m_from; }
    QLineEdit* operatorBox() const { return m_operator; }
    QLineEdit* unitBox() const { return m_unit; }
    QPushButton* searchButton() const { return m_search; }

private:
    void search();

    std::unique_ptr<Dataset> m_entries;
    DatasetModel* m_model = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QLineEdit* m_operator = nullptr;
    QLineEdit* m_unit = nullptr;
    QPushButton* m_search = nullptr;
};

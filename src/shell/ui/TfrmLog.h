#pragma once

#include <QDialog>

#include <memory>

class Dataset;
class DatasetModel;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TDM;

// 操作日志: the operation log, read only — who did what with money, when, at which workstation, for
// which room and tenant — filtered by days, operator, room and kind of operation, with the state
// of the log's chain above it. A double-click shows the record a row is about as it is now.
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
    QComboBox* kindBox() const { return m_kind; }
    QLabel* chainLabel() const { return m_chain; }
    // The record of the current row, in a window of its own.
    void showRecord();

private:
    void search();

    std::unique_ptr<Dataset> m_entries;
    DatasetModel* m_model = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QLineEdit* m_operator = nullptr;
    QLineEdit* m_unit = nullptr;
    QPushButton* m_search = nullptr;
    QComboBox* m_kind = nullptr;
    QLabel* m_chain = nullptr;
    TDM& m_dm;
};

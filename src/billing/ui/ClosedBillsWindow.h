#pragma once

#include "billing/ui/CorrectionWindow.h"

class QSpinBox;
class QVBoxLayout;

// The correction of collected bills of one table: found by room number, internal code and month
// (the current month when the window opens), bills of checked-out tenancies drawn pale green.
class ClosedBillsWindow : public CorrectionWindow {
    Q_OBJECT
public:
    QSpinBox* yearBox() const { return m_year; }
    QSpinBox* monthBox() const { return m_month; }

protected:
    ClosedBillsWindow(TDM& dataModule, const QString& table, Setup setup, QWidget* parent);

    static Setup setup(const QString& objectName, const QString& title, int module, QList<GridColumn> columns);
    // The input box begun: the bill's fields shown, then its payment — due, paid, the day it was
    // paid and the cycle — in a grid that takes further pairs from `next` on.
    struct EditorStart {
        QGroupBox* box;
        QVBoxLayout* layout;
        QGridLayout* grid;
        int next;
    };
    EditorStart startEditor(std::initializer_list<std::pair<const char*, const char*>> shown);
    // Lays the window out around the input box and shows this month's bills.
    void open(QGroupBox* editor);

private:
    void addPaymentFields(QGridLayout* grid, int& n, QWidget* box);
    void search();

    QString m_table;
    QSpinBox* m_year = nullptr;
    QSpinBox* m_month = nullptr;
};

// 水电数据纠正: collected utility bills.
class TfrmSf1 : public ClosedBillsWindow {
    Q_OBJECT
public:
    TfrmSf1(TDM& dataModule, QWidget* parent = nullptr);

private:
    QGroupBox* buildEditor();
};

// 收租数据纠正: collected rent bills.
class TfrmSf2 : public ClosedBillsWindow {
    Q_OBJECT
public:
    TfrmSf2(TDM& dataModule, QWidget* parent = nullptr);

protected:
    Status saveCorrection(Dataset& records, const Operator& who) override;

private:
    QGroupBox* buildEditor();
};

#pragma once

#include "reports/ReportQueries.h"
#include "reports/ui/QueryWindow.h"

// 今天情况: the ledger of a range of days, row by row.
class TfrmStat_mx : public QueryWindow {
    Q_OBJECT
public:
    TfrmStat_mx(TDM& dataModule, const QDate& from, const QDate& to, const QString& unitCode = {}, QWidget* parent = nullptr);

    QDateEdit* fromBox() const { return m_from; }
    QDateEdit* toBox() const { return m_to; }

protected:
    Status query() override;

private:
    QDateEdit* m_from;
    QDateEdit* m_to;
    QLineEdit* m_unit;
    QLineEdit* m_name;
};

// 日收费报表: the ledger of a range of days summed by management office and day.
class TfrmStat_mx1 : public QueryWindow {
    Q_OBJECT
public:
    explicit TfrmStat_mx1(TDM& dataModule, QWidget* parent = nullptr);

    QDateEdit* fromBox() const { return m_from; }
    QDateEdit* toBox() const { return m_to; }

protected:
    Status query() override;

private:
    QDateEdit* m_from;
    QDateEdit* m_to;
};

// 月收费报表: the year's takings per unit by month.
class TfrmStat_mx2 : public QueryWindow {
    Q_OBJECT
public:
    explicit TfrmStat_mx2(TDM& dataModule, QWidget* parent = nullptr);

    QSpinBox* yearBox() const { return m_year; }

protected:
    Status query() override;

private:
    QSpinBox* m_year;
    QLineEdit* m_unit;
};

// 退房浏览: the check-outs of a range of days.
class TfrmQry_tf : public QueryWindow {
    Q_OBJECT
public:
    explicit TfrmQry_tf(TDM& dataModule, QWidget* parent = nullptr);

protected:
    Status query() override;

private:
    QDateEdit* m_from;
    QDateEdit* m_to;
};

// 客户入住浏览: the check-ins booked in a range of days.
class TfrmQry_rz : public QueryWindow {
    Q_OBJECT
public:
    explicit TfrmQry_rz(TDM& dataModule, QWidget* parent = nullptr);

protected:
    Status query() override;

private:
    QDateEdit* m_from;
    QDateEdit* m_to;
    QLineEdit* m_unit;
    QLineEdit* m_internal;
};

// 抄表数据浏览, 水电收费浏览 and 租金收费浏览: bills of a range of months; the paid ones can print
// their receipt again.
class TfrmQry_cb : public QueryWindow {
    Q_OBJECT
public:
    TfrmQry_cb(TDM& dataModule, ReportQueries::Bills which, QWidget* parent = nullptr);

    QSpinBox* fromYear() const { return m_fromMonth.first; }
    QSpinBox* fromMonth() const { return m_fromMonth.second; }
    QSpinBox* toYear() const { return m_toMonth.first; }
    QSpinBox* toMonth() const { return m_toMonth.second; }

protected:
    Status query() override;

private:
    QList<GridColumn> columns() const;

    ReportQueries::Bills m_which;
    QPair<QSpinBox*, QSpinBox*> m_fromMonth;
    QPair<QSpinBox*, QSpinBox*> m_toMonth;
    QLineEdit* m_unit;
    QLineEdit* m_internal;
};

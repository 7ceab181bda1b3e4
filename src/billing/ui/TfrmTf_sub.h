#pragma once

#include "billing/CheckOut.h"

#include <QDialog>

#include <array>
#include <functional>

class Database;
class QLineEdit;

// 退房水电刻度录入: the final readings of a unit's ten meters at check-out, each beside the reading it
// starts from. "确定" prices them; closing the window any other way cancels the check-out.
class TfrmTf_sub : public QDialog {
    Q_OBJECT
public:
    TfrmTf_sub(Database& db, const SelectedUnit& unit, const CheckOut::LastReading& last, std::function<QString(int slot)> meterName,
               QWidget* parent = nullptr);

    const CheckOut::FinalMeters& meters() const { return m_meters; }
    QLineEdit* finalBox(int slot) const { return m_final[slot]; }
    QLineEdit* previousBox(int slot) const { return m_previous[slot]; }

private:
    void confirm();

    Database& m_db;
    int m_unit;
    CheckOut::LastReading m_last;
    std::function<QString(int)> m_meterName;
    std::array<QLineEdit*, CheckOut::MeterCount> m_final{};
    std::array<QLineEdit*, CheckOut::MeterCount> m_previous{};
    CheckOut::FinalMeters m_meters{};
};

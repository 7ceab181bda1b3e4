#pragma once

#include "runtime/ModuleCodeScope.h"

#include <QDialog>

class QProgressBar;
class QSpinBox;
class TDM;

// 每月租金核算: makes the month's rent bills for every let unit due, with a progress bar.
class Tfrm_zj : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_zj(TDM& dataModule, QWidget* parent = nullptr);

    QSpinBox* monthBox() const { return m_month; }
    QSpinBox* yearBox() const { return m_year; }
    QProgressBar* progress() const { return m_progress; }
    void run();

private:
    TDM& m_dm;
    QSpinBox* m_year;
    QSpinBox* m_month;
    QProgressBar* m_progress;
};

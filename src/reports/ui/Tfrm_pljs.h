#pragma once

#include <QDialog>

class QDateEdit;
class QProgressBar;
class TDM;

// Locks every money record of a range of collection days in one step.
class Tfrm_pljs : public QDialog {
    Q_OBJECT
public:
    Tfrm_pljs(TDM& dataModule, const QDate& from, const QDate& to, QWidget* parent = nullptr);

    QDateEdit* fromEdit() const { return m_from; }
    QDateEdit* toEdit() const { return m_to; }
    QProgressBar* progress() const { return m_progress; }

private:
    void lockRange();

    TDM& m_dm;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QProgressBar* m_progress;
};

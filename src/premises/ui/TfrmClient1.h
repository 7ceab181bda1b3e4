/*
 * Declares the tenant-file dialog, which owns two datasets, one for tenancies and one for their
 * bills, and hands them out by reference. Detail panels are built by panel() from a title, a
 * prefix and a list of string pairs, and fill() writes a record's values into them. The value
 * labels are kept in m_values by string key and the pair lists in m_fields; shown() reads a panel
 * field back as text.
 */
#pragma once

#include "runtime/ModuleCodeScope.h"

#include <QDialog>
#include <QHash>

#include <memory>

class Dataset;
class QFormLayout;
class QLabel;
class QLineEdit;
class QSqlRecord;
class TDM;

// The tenant file: every current tenancy with its unit, tenant and check-in charges, and the
// tenancy's utility-bill history.
class TfrmClient1 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmClient1(TDM& dataModule, QWidget* parent = nullptr);
    ~TfrmClient1() override;

    Dataset& tenancies() const { return *m_tenancies; }
    Dataset& bills() const { return *m_bills; }
    QString shown(const QString& panelField) const;

private:
    QWidget* panel(const QString& title, const QString& prefix, const QList<QPair<QString, QString>>& fields);
    void showDetails();
    void fill(const QString& prefix, const QList<QPair<QString, QString>>& fields, const QSqlRecord& record);

    ModuleCodeScope m_scope;
    TDM& m_dm;
    std::unique_ptr<Dataset> m_tenancies;
    std::unique_ptr<Dataset> m_bills;
    QHash<QString, QLabel*> m_values;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_unit = nullptr;
    QHash<QString, QList<QPair<QString, QString>>> m_fields;
};

#pragma once

#include "billing/CollectionDesk.h"
#include "runtime/ModuleCodeScope.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <memory>

class DataGrid;
class Dataset;
class DatasetModel;
class FieldBinder;
class QGroupBox;
class QPushButton;
class QTabWidget;
class RegisterFrame;
class TDM;

// One page of 租户交钱: the list of open bills, the search row, the entry box and the buttons.
class CollectionPage : public QWidget {
    Q_OBJECT
public:
    // pay shows the payment dialog for the bill in edit state; true when it was accepted.
    using PaymentDialog = std::function<bool(Dataset& bill, CollectionDesk& desk, QWidget* parent)>;
    CollectionPage(TDM& dataModule, CollectionDesk::Page page, PaymentDialog pay, QWidget* parent = nullptr);
    ~CollectionPage() override;

    Dataset& bills() const { return *m_bills; }
    CollectionDesk& desk() { return m_desk; }
    QPushButton* button(const QString& caption) const;
    QWidget* editorOf(const QString& column) const;
    void reload();
    void collect();

private:
    QGroupBox* buildRentEditor();
    QGroupBox* buildUtilityEditor();
    QWidget* amountBox(QWidget* parent, const QString& column, bool editable);
    void setEditing(bool editing);
    void print(const QString& document, int id);

    TDM& m_dm;
    std::unique_ptr<Dataset> m_bills;
    CollectionDesk m_desk;
    PaymentDialog m_pay;
    DatasetModel* m_model = nullptr;
    DataGrid* m_grid = nullptr;
    FieldBinder* m_binder = nullptr;
    RegisterFrame* m_frame = nullptr;
    QGroupBox* m_box = nullptr;
};

// 租户交钱: the rent page 收取租金 and the utility page 收水电费.
class TfrmSf : public QDialog {
    Q_OBJECT
public:
    TfrmSf(TDM& dataModule, CollectionPage::PaymentDialog pay, QWidget* parent = nullptr);

    CollectionPage* rentPage() const { return m_rent; }
    CollectionPage* utilityPage() const { return m_utility; }
    QTabWidget* pages() const { return m_pages; }

private:
    ModuleCodeScope m_scope;
    QTabWidget* m_pages;
    CollectionPage* m_rent;
    CollectionPage* m_utility;
};

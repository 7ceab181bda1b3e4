/*
 * Builds the payment dialog for one bill, bound to the bill through a FieldBinder. The desk's page
 * picks the variant: on the rent page the amount received is editable, a 本次结余 box is added, and
 * leaving the received amount calls desk.paidChanged; on other pages the received amount is shown
 * read-only. 确定 accepts only after the binder's number checks pass.
 */
#include "billing/ui/TfrmSf_sub.h"

#include "billing/CollectionDesk.h"
#include "data/Dataset.h"
#include "framework/Messages.h"
#include "widgets/FieldBinder.h"
#include "widgets/WindowParts.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSf_sub::TfrmSf_sub(Dataset& bill, CollectionDesk& desk, QWidget* parent)
    : QDialog(parent), m_binder(new FieldBinder(bill, this))
{
    // This one flag drives the object name, the title, which boxes are editable, the extra row and
    // the height.
    const bool rent = desk.page() == CollectionDesk::Page::Rent;
    setObjectName(rent ? QStringLiteral("TfrmSf_sub1") : QStringLiteral("TfrmSf_sub"));
    setWindowTitle(rent ? QStringLiteral("财务收费(租金收取)") : QStringLiteral("财务收费(水电收费)"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    // The lambda captures grid and row by reference, so each call adds one row of label, box and
    // （元） and moves row down. Boxes that cannot be edited also refuse focus, so Tab skips them.
    const auto amount = [&](const QString& label, const QString& column, bool editable) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(column);
        edit->setReadOnly(!editable);
        if (!editable)
            edit->setFocusPolicy(Qt::NoFocus);
        m_binder->bindNumber(edit, column);
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("（元）"), this), row, 2);
        ++row;
        return edit;
    };
    // What is due stands above what is received, so that a part payment is seen as one.
    amount(QStringLiteral("应收金额："), QStringLiteral("ysje"), false);
    amount(QStringLiteral("财务实收金额："), QStringLiteral("ssje"), rent);
    // A negative amount received is rejected with the caption 财务实收金额; the rule is enforced when
    // checkNumbers runs at 确定.
    m_binder->refuseNegative({{QStringLiteral("ssje"), QStringLiteral("财务实收金额")}});
    if (rent) {
        amount(QStringLiteral("本次结余："), QStringLiteral("yskye"), true);
        // The callback keeps a reference to desk, so the desk must outlive this dialog.
        m_binder->onLeave(QStringLiteral("ssje"), [&desk] { desk.paidChanged(); });
    }
    QDateEdit* date = WindowParts::dateEdit(QStringLiteral("cldate"), this);
    m_binder->bind(date, QStringLiteral("cldate"));
    grid->addWidget(new QLabel(QStringLiteral("财务收费日期："), this), row, 0);
    grid->addWidget(date, row, 1);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto* back = new QPushButton(QStringLiteral("返回"), this);
    back->setObjectName(QStringLiteral("back"));
    connect(ok, &QPushButton::clicked, this, [this] {
        // If any number check fails, the dialog stays open for the amount to be corrected.
        if (Reported(m_binder->checkNumbers()))
            accept();
    });
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(back);
    layout->addLayout(buttons);
    // Loads the bill's current values into every bound editor once all bindings exist.
    m_binder->refresh();
    // The rent page is 40 pixels taller to hold its extra row.
    resize(380, rent ? 220 : 180);
}

TfrmSf_sub::~TfrmSf_sub() = default;

QWidget* TfrmSf_sub::editorOf(const QString& column) const { return m_binder->editorOf(column); }

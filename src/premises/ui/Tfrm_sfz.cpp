/*
 * A dialog that reads an identity card. The constructor builds a label for each card field, a
 * photo box and four typed fields, then opens the reader on ReaderPort. readCard() retries
 * readOnce(), which fills m_holder and the labels from the reader. saveTenant() checks the name
 * and the group blacklist, creates the tenant and accepts with m_saved set. m_closed records that
 * closeEvent already closed the port, so the destructor does not close it again.
 */
#include "premises/ui/Tfrm_sfz.h"

#include "framework/Messages.h"
#include "premises/TenantRegister.h"
#include "runtime/GroupBlacklist.h"
#include "runtime/TDM.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int ReaderPort = 1001;
// The field keys double as label object names and as keys of m_labels, so readOnce() and shown()
// must use these same strings.
const QList<QPair<QString, QString>> Shown{
    {QStringLiteral("name"), QStringLiteral("客户：")},       {QStringLiteral("sex"), QStringLiteral("性  别：")},
    {QStringLiteral("nation"), QStringLiteral("民  族：")},   {QStringLiteral("birth"), QStringLiteral("出  生：")},
    {QStringLiteral("address"), QStringLiteral("住  址：")},  {QStringLiteral("idNumber"), QStringLiteral("身份号码：")},
    {QStringLiteral("authority"), QStringLiteral("发证机关：")}, {QStringLiteral("native"), QStringLiteral("籍  贯：")}};
} // namespace

Tfrm_sfz::Tfrm_sfz(TDM& dataModule, std::unique_ptr<CardReader> reader, QWidget* parent)
    : QDialog(parent), m_dm(dataModule), m_reader(std::move(reader))
{
    setObjectName(QStringLiteral("Tfrm_sfz"));
    setWindowTitle(QStringLiteral("身份证自动读卡"));
    auto* card = new QFormLayout;
    for (const auto& [field, caption] : Shown) {
        auto* label = new QLabel(this);
        label->setObjectName(field);
        label->setMinimumWidth(280);
        label->setWordWrap(true);
        m_labels.insert(field, label);
        card->addRow(caption, label);
    }
    m_photo = new QLabel(this);
    m_photo->setFixedSize(102, 126);
    m_photo->setFrameShape(QFrame::Box);
    m_photo->setAlignment(Qt::AlignCenter);

    m_phone = new QLineEdit(this);
    m_company = new QLineEdit(this);
    m_bank = new QLineEdit(this);
    m_type = new QComboBox(this);
    m_phone->setObjectName(QStringLiteral("phone"));
    m_company->setObjectName(QStringLiteral("company"));
    m_bank->setObjectName(QStringLiteral("bankAccount"));
    m_type->setObjectName(QStringLiteral("enterpriseType"));
    m_type->addItems(TenantRegister::enterpriseTypes(m_dm.db()));
    // Index -1 leaves no enterprise type selected, so currentText() is empty until one is picked.
    m_type->setCurrentIndex(-1);
    auto* extra = new QFormLayout;
    extra->addRow(QStringLiteral("联系电话："), m_phone);
    extra->addRow(QStringLiteral("对应企业："), m_company);
    extra->addRow(QStringLiteral("银行帐号："), m_bank);
    extra->addRow(QStringLiteral("企业类型："), m_type);

    auto* read = new QPushButton(QStringLiteral("读身份证"), this);
    auto* save = new QPushButton(QStringLiteral("保存信息"), this);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    read->setObjectName(QStringLiteral("readCard"));
    save->setObjectName(QStringLiteral("saveTenant"));
    close->setObjectName(QStringLiteral("close"));
    // With autoDefault off, pressing Enter in a line edit does not trigger one of these buttons.
    for (QPushButton* button : {read, save, close})
        button->setAutoDefault(false);
    connect(read, &QPushButton::clicked, this, &Tfrm_sfz::readCard);
    connect(save, &QPushButton::clicked, this, &Tfrm_sfz::saveTenant);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(read);
    buttons->addWidget(save);
    buttons->addWidget(close);

    auto* top = new QGridLayout;
    top->addLayout(card, 0, 0);
    top->addWidget(m_photo, 0, 1, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(extra);
    layout->addLayout(buttons);

    clearDisplay();
    // readOnce() closes and reopens this port whenever Authenticate() returns 0.
    m_reader->InitComm(ReaderPort);
}

Tfrm_sfz::~Tfrm_sfz()
{
    // closeEvent sets m_closed before closing the port, so the port is closed here only when the
    // window is destroyed without a close event.
    if (!m_closed)
        m_reader->CloseComm();
}

QString Tfrm_sfz::shown(const QString& field) const { return m_labels.value(field) ? m_labels[field]->text() : QString(); }

void Tfrm_sfz::clearDisplay()
{
    for (QLabel* label : std::as_const(m_labels))
        label->clear();
    m_photo->clear();
    m_phone->clear();
    m_company->clear();
    m_bank->clear();
    // Resetting m_holder makes saveTenant() refuse until another card is read. The enterprise type
    // choice is kept.
    m_holder = {};
}

bool Tfrm_sfz::readCard()
{
    // Clearing the name first means a name left over from an earlier read cannot count as success.
    // The loop stops at the first attempt that shows a name, after at most four, and the return
    // value of readOnce() is not used.
    m_labels.value(QStringLiteral("name"))->clear();
    for (int attempt = 0; attempt < 4 && shown(QStringLiteral("name")).isEmpty(); ++attempt)
        readOnce();
    m_phone->setFocus();
    return !shown(QStringLiteral("name")).isEmpty();
}

bool Tfrm_sfz::readOnce()
{
    // A result of 0 closes and reopens the port, and the result of the reopen is then the one
    // tested. Anything other than 1 reads nothing on this attempt.
    int ready = m_reader->Authenticate();
    if (ready == 0) {
        m_reader->CloseComm();
        ready = m_reader->InitComm(ReaderPort);
    }
    if (ready != 1)
        return false;
    m_holder = CardHolder::fromBaseMessage(m_reader->ReadBaseMsg());
    m_labels[QStringLiteral("name")]->setText(m_holder.name);
    m_labels[QStringLiteral("sex")]->setText(m_holder.sex);
    m_labels[QStringLiteral("nation")]->setText(m_holder.nation);
    m_labels[QStringLiteral("birth")]->setText(m_holder.birthText());
    m_labels[QStringLiteral("address")]->setText(m_holder.address);
    m_labels[QStringLiteral("idNumber")]->setText(m_holder.idNumber);
    m_labels[QStringLiteral("authority")]->setText(m_holder.authority);
    m_labels[QStringLiteral("native")]->setText(m_holder.nativePlace());
    // The photo is scaled to fit the 102 by 126 box, keeping its aspect ratio. A missing or
    // unreadable file leaves the box as it was.
    const QPixmap photo(m_reader->photoFile());
    if (!photo.isNull())
        m_photo->setPixmap(photo.scaled(m_photo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return !m_holder.isEmpty();
}

bool Tfrm_sfz::saveTenant()
{
    if (m_holder.name.trimmed().isEmpty()) {
        Messages::current().warn(QStringLiteral("客户名称不能为空！"));
        return false;
    }
    // The group's blacklist lookup, given Messages::asker(), decides whether this ID number and
    // trimmed name may be registered; false stops the save.
    if (!GroupBlacklist::allowsRegistering(GroupBlacklist::lookupFor(m_dm.group()), Messages::asker(), m_holder.idNumber,
                                           m_holder.name.trimmed()))
        return false;
    const TenantRegister::CardTenant extra{m_phone->text(), m_company->text(), m_bank->text(), m_type->currentText()};
    // The reader's photo file, the comp setting and the application directory go with the record.
    // When Reported(id) is false the dialog stays open and nothing is handed back.
    const Result<int> id = TenantRegister::createFromCard(m_dm.db(), m_holder, extra, m_dm.setting(QStringLiteral("comp")),
                                                          m_dm.AppDir(), m_reader->photoFile());
    if (!Reported(id))
        return false;
    // The tenant handed back uses the trimmed name and phone but the company as typed.
    m_saved = SelectedTenant{*id, m_holder.idNumber, m_holder.name.trimmed(), extra.company, extra.phone.trimmed()};
    accept();
    return true;
}

void Tfrm_sfz::closeEvent(QCloseEvent* event)
{
    m_closed = true;
    // A failed close only warns; the display is still cleared and the close is accepted.
    if (!m_reader->CloseComm())
        Messages::current().warn(QStringLiteral("关闭端口失败！"));
    clearDisplay();
    event->accept();
}

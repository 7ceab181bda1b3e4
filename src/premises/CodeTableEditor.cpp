/*
 * Carries out the register operations of one code-table page on its dataset, leaving the window to
 * the caller. Add, edit and remove run their checks in a fixed order (operator permission, empty
 * dataset, refusal flag, record lock) before handing the record to Tclass_ctr_Baseinfo or
 * RecordLocks. Saving checks the required fields, fills derived columns (password hash, type text,
 * amount in words), then writes the row either through the uniqueness test or by posting and
 * reopening. For the operators' register, the save and its audit row share one transaction. The
 * page and dataset are held by reference, and the mode switch goes to every Tclass_ctr_Baseinfo
 * call or is called after a plain post.
 */
#include "premises/CodeTableEditor.h"

#include "data/AuditTrail.h"
#include "data/CodeTableRules.h"
#include "data/DataAccess.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "data/IdGenerator.h"
#include "data/RecordLocks.h"
#include "data/RecordServices.h"
#include "data/columns/BookingDepositColumns.h"
#include "data/columns/CodeTableColumns.h"
#include "data/columns/OperatorColumns.h"
#include "data/columns/OtherIncomeColumns.h"
#include "framework/AmountInWords.h"
#include "framework/Clock.h"
#include "framework/PasswordHash.h"
#include "runtime/ModuleCodes.h"

#include <QSqlQuery>

namespace {
// The kind of the other-income page in CodeTablePages; only that kind makes unitPicked look up the
// unit's current tenant.
constexpr int OtherIncomeKind = 8;
} // namespace

// The page and dataset are kept by reference, so both must outlive the editor; the pages from
// CodeTablePages::all() live for the whole program.
CodeTableEditor::CodeTableEditor(const CodeTablePage& page, Dataset& dataset, ModeSwitch toggleEditMode)
    : m_page(page), m_dataset(dataset), m_toggle(std::move(toggleEditMode))
{
    // Only the operators' register marks its password column as secret on the dataset.
    if (m_page.code == ModuleCode::Operators)
        m_dataset.setSecretColumns({OperatorColumn::Password});
}

// Reruns the page's own select statement into the dataset.
Status CodeTableEditor::refresh() { return OpenQuery(m_page.statement, m_dataset); }

Status CodeTableEditor::mayChange(const Operator& who) const
{
    if (m_page.code != ModuleCode::Operators)
        return Status::success();
    return who.require(Permission::Operators, QStringLiteral("不能增加、修改或删除操作员。"));
}

Status CodeTableEditor::add(const Operator& who)
{
    // Pages other than operators always pass this check.
    if (Status allowed = mayChange(who); !allowed)
        return allowed;
    // AddRecord appends the new row for the page's kind; the page's defaults run only after it
    // succeeds, so they fill that new row.
    if (const Result<int> added = Tclass_ctr_Baseinfo::instance().AddRecord(m_dataset, m_page.kind, m_toggle); !added)
        return Status::failureOf(added);
    // The operator's name is passed so pages such as other income and expenses can record who
    // entered the row.
    if (m_page.defaults)
        m_page.defaults(m_dataset, who.name());
    return Status::success();
}

Status CodeTableEditor::edit(const Operator& who)
{
    if (Status allowed = mayChange(who); !allowed)
        return allowed;
    // An empty dataset fails with no message.
    if (m_dataset.isEmpty())
        return Status::failure({});
    // A page with a refusal column refuses rows whose flag is set, with the page's own message.
    if (!m_page.refusedWhenSet.isEmpty() && m_dataset.flag(m_page.refusedWhenSet))
        return Status::failure(m_page.refusal);
    // On lockable pages a record locked by another operator cannot be edited.
    if (m_page.lockable) {
        if (Status unlocked = RecordLocks::LockCheck(m_dataset, who.name()); !unlocked)
            return unlocked;
    }
    return Tclass_ctr_Baseinfo::instance().EditRecord(m_dataset, m_toggle);
}

Status CodeTableEditor::save(const Operator& who, const QString& newPassword)
{
    // Other registers save without the permission check or a transaction.
    if (m_page.code != ModuleCode::Operators)
        return saveRow(newPassword);
    if (Status allowed = mayChange(who); !allowed)
        return allowed;
    // Who may do what changes only with its row of the log.
    Database& db = m_dataset.database();
    // Read before saving, because a successful save leaves the insert state.
    const bool inserting = m_dataset.state() == Dataset::State::Insert;
    Transaction transaction(db);
    // The callback runs inside saveRow after the required fields pass and the password hash is
    // written, but before the row is stored, so the log text still sees the pending changes and
    // both land in the same transaction.
    const Status saved = saveRow(newPassword, [&] {
        const QString code = m_dataset.text(OperatorColumn::LoginName);
        const QString text = inserting ? QStringLiteral("新增操作员 %1：%2").arg(code, granted())
                                       : QStringLiteral("修改操作员 %1：%2").arg(code, operatorChanges(newPassword));
        return AuditTrail::append(db, who.name(), {AuditTrail::Kind::Operators, text});
    });
    // A failed save returns without committing, so the transaction is not committed.
    if (!saved)
        return saved;
    // A commit failure is reported with the database's last error even though the row and log were
    // accepted.
    if (!transaction.commit())
        return Status::failure(QStringLiteral("保存失败：") + db.lastError());
    return saved;
}

// Builds the log text for a new operator from the check fields that are set, in the order of
// page.fields.
QString CodeTableEditor::granted() const
{
    QStringList granted;
    for (const CodeTableField& field : m_page.fields) {
        // Only permissions with an entry field are Check fields, so list-only permissions never
        // appear here.
        if (field.kind == CodeTableField::Kind::Check && m_dataset.flag(field.column))
            granted << field.label;
    }
    // For example two set checks give "权限 A、B"; none gives the fixed no-permission text.
    return granted.isEmpty() ? QStringLiteral("没有任何权限") : QStringLiteral("权限 ") + granted.join(QStringLiteral("、"));
}

// Describes each pending change of an edited operator, one clause per changed column, joined with
// "；".
QString CodeTableEditor::operatorChanges(const QString& newPassword) const
{
    QStringList changed;
    for (const Dataset::FieldChange& change : m_dataset.changes()) {
        const auto field = std::find_if(m_page.fields.begin(), m_page.fields.end(),
                                        [&change](const CodeTableField& f) { return f.column == change.column; });
        // Columns without an entry field, and the password field whose stored value is a hash, are
        // left out.
        if (field == m_page.fields.end() || field->kind == CodeTableField::Kind::Password)
            continue;
        // A check change is worded by its new value, as grant or revoke plus the permission's
        // label.
        if (field->kind == CodeTableField::Kind::Check)
            changed << (change.after.toBool() ? QStringLiteral("授予") : QStringLiteral("收回")) + field->label;
        else
            changed << QStringLiteral("%1 %2 → %3").arg(field->label, change.before.toString(), change.after.toString());
    }
    // The password change is reported from the typed text instead, so the hash never reaches the
    // log.
    if (!newPassword.isEmpty())
        changed << QStringLiteral("密码已更改");
    return changed.isEmpty() ? QStringLiteral("没有改动") : changed.join(QStringLiteral("；"));
}

Status CodeTableEditor::saveRow(const QString& newPassword, const std::function<bool()>& beforeSaving)
{
    // Required values are read as text in the page's order, so a blank or missing column fails
    // before anything is written.
    QStringList values, labels;
    for (const RequiredField& field : m_page.required) {
        values << m_dataset.text(field.column);
        labels << field.label;
    }
    if (Status filled = CheckRequiredAll(values, labels); !filled)
        return filled;

    // An empty newPassword leaves the stored password untouched.
    if (m_page.code == ModuleCode::Operators && !newPassword.isEmpty()) {
        const QString hash = PasswordHash::hash(newPassword.trimmed());
        // A hash that comes back empty for a password with real content stops the save rather than
        // storing an empty password.
        if (hash.isEmpty() && !newPassword.trimmed().isEmpty())
            return Status::failure(QStringLiteral("密码无法加密保存，请重试!"));
        m_dataset.setField(OperatorColumn::Password, hash);
    }
    // A page that names a type-text column must also have a TypeLookup field; its selected id is
    // turned into the type's text here.
    if (!m_page.typeTextColumn.isEmpty()) {
        const auto lookup = std::find_if(m_page.fields.begin(), m_page.fields.end(),
                                         [](const CodeTableField& f) { return f.kind == CodeTableField::Kind::TypeLookup; });
        m_dataset.setField(m_page.typeTextColumn, typeText(lookup->lookupKind, m_dataset.value(lookup->column)));
    }
    // Rewrites the amount in words from the Amount column on every save, so edits to the amount
    // keep it in step.
    if (m_page.amountInWords)
        m_dataset.setField(CodeTableColumn::AmountInWords, AmountInWords(m_dataset.number(CodeTableColumn::Amount)));

    // A false return from the callback aborts the save and reports the database's last error.
    if (beforeSaving && !beforeSaving())
        return Status::failure(QStringLiteral("保存失败：") + m_dataset.database().lastError());
    // Pages with a unique label save through SaveRecord, which gets the trimmed code and handles
    // the mode switch itself.
    if (!m_page.uniqueLabel.isEmpty()) {
        const QString code = m_dataset.text(CodeColumnOf(m_page.kind)).trimmed();
        return Tclass_ctr_Baseinfo::instance().SaveRecord(m_page.kind, m_dataset, m_toggle, m_page.uniqueLabel, code);
    }
    // Without a uniqueness test the row is posted and the query reopened; the mode switch is
    // called only after that succeeds.
    if (Status saved = PostAndReopen(m_dataset); !saved)
        return saved;
    if (m_toggle)
        m_toggle();
    return Status::success();
}

// Discards the pending row through Tclass_ctr_Baseinfo, which also receives the mode switch.
void CodeTableEditor::cancel() { Tclass_ctr_Baseinfo::instance().CancelEdit(m_dataset, m_toggle); }

Status CodeTableEditor::remove(const Operator& who, const Confirm& confirm)
{
    if (Status allowed = mayChange(who); !allowed)
        return allowed;
    if (m_dataset.isEmpty())
        return Status::failure({});
    if (!m_page.refusedWhenSet.isEmpty() && m_dataset.flag(m_page.refusedWhenSet))
        return Status::failure(m_page.refusal);
    // The system login can never be deleted on the operators' register, whatever the operator's
    // permissions.
    if (m_page.code == ModuleCode::Operators && m_dataset.text(OperatorColumn::LoginName) == OperatorColumn::SystemLogin)
        return Status::failure(QStringLiteral("system操作员不能删除,只能修改密码!"));
    if (m_page.lockable) {
        if (Status unlocked = RecordLocks::LockCheck(m_dataset, who.name()); !unlocked)
            return unlocked;
    }
    // DeleteRecord gets the page's noun and the confirm callback, so the user is asked before the
    // row goes.
    return Tclass_ctr_Baseinfo::instance().DeleteRecord(m_page.kind, m_dataset, true, m_page.noun, confirm, who.name());
}

// On pages that are not lockable, lock and unlock fail with no message.
Status CodeTableEditor::lock(const Operator& who) { return m_page.lockable ? RecordLocks::Lock(m_dataset, who.name()) : Status::failure({}); }

Status CodeTableEditor::unlock(const Operator& who) { return m_page.lockable ? RecordLocks::Unlock(m_dataset, who.name()) : Status::failure({}); }

// Writes a second deposit row carrying the negated amount, so the two rows cancel in a sum; for
// example a 500 deposit gets a row of -500 dated today.
Status CodeTableEditor::offsetDeposit(const Confirm& confirm)
{
    // Only pages with offsets enabled (booking deposits) reach the insert; an empty dataset or a
    // refusal fails silently.
    if (!m_page.offsets || m_dataset.isEmpty() || !confirm(QStringLiteral("是否要对冲该定金金额")))
        return Status::failure({});
    Database& db = m_dataset.database();
    const double amount = m_dataset.number(CodeTableColumn::Amount);
    Transaction transaction(db);
    // An id of 0 is treated as failure below, before any insert is run.
    const int id = NextId(db, QStringLiteral("baseinfo"));
    SqlStatement insert(QStringLiteral(
        "insert into baseinfo (id, flag, expand12, expand9, bm_id, code, expand30, dxze, expand20, name, expand1) "
        "values (:id, 29, :amount, :today, :unit, :code, :office, :words, :memo, :name, :phone)"));
    insert.bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("amount"), -amount)
        .bind(QStringLiteral("today"), Clock::today())
        .bind(QStringLiteral("unit"), m_dataset.value(QStringLiteral("bm_id")))
        .bind(QStringLiteral("code"), m_dataset.value(QStringLiteral("code")))
        .bind(QStringLiteral("office"), m_dataset.value(BookingDepositColumn::Office))
        .bind(QStringLiteral("words"), AmountInWords(amount))
        .bind(QStringLiteral("memo"), QStringLiteral("定金对冲"))
        .bind(QStringLiteral("name"), m_dataset.value(QStringLiteral("name")))
        .bind(QStringLiteral("phone"), m_dataset.value(BookingDepositColumn::Phone));
    // Short-circuits in order: no insert without an id, no commit unless the insert ran.
    const bool done = id != 0 && ExecSql(insert, db) && transaction.commit();
    // The error text is captured before reopening, so the reopen cannot replace the insert's
    // error.
    const QString failure = done ? QString() : QStringLiteral("定金对冲失败：") + db.lastError();
    // The query is reopened in every case; a reopen failure is reported only when the insert
    // itself succeeded.
    if (Status reopened = ReopenQuery(m_dataset); !reopened && done)
        return reopened;
    return done ? Status::success() : Status::failure(failure);
}

void CodeTableEditor::unitPicked(int unitId, const QString& code, const QString& office)
{
    // A zero unit id or a dataset not in edit mode ignores the pick.
    if (unitId == 0 || !m_dataset.isEditing())
        return;
    // The unit id goes to the page's own column, bm_id unless the page names another.
    m_dataset.setField(m_page.unitIdColumn, unitId);
    m_dataset.setField(QStringLiteral("code"), code);
    if (m_page.takesUnitOffice)
        m_dataset.setField(OtherIncomeColumn::Office, office);
    // Only the other-income page also fills the tenant from the unit's current tenancy.
    if (m_page.kind != OtherIncomeKind)
        return;
    QSqlQuery tenancy;
    SqlStatement current(QStringLiteral("select zkhname, qymc from client_into where istrue = true and fw_id = :unit"));
    // Takes the first matching row; a failed query or no row means the unit is treated as vacant.
    const bool let = m_dataset.database().run(tenancy, current.bind(QStringLiteral("unit"), unitId)) && tenancy.next();
    // A vacant unit clears both tenant columns rather than leaving the previous unit's values.
    m_dataset.setField(OtherIncomeColumn::TenantName, let ? tenancy.value(0).toString() : QString());
    m_dataset.setField(QStringLiteral("tp"), let ? tenancy.value(1).toString() : QString());
}

// Returns each row of the given kind as code text and id, ordered by id; a failed query gives an
// empty list.
QList<QPair<QString, QVariant>> CodeTableEditor::typeChoices(Database& db, int kind)
{
    QList<QPair<QString, QVariant>> choices;
    QSqlQuery query;
    SqlStatement statement(QStringLiteral("select code, id from baseinfo where flag = :kind order by id"));
    if (!db.run(query, statement.bind(QStringLiteral("kind"), kind)))
        return choices;
    while (query.next())
        choices.append({query.value(0).toString(), query.value(1)});
    return choices;
}

// Looks up the code text of one type row by kind and id, as text of whatever the scalar query
// returns.
QString CodeTableEditor::typeText(int kind, const QVariant& id)
{
    SqlStatement statement(QStringLiteral("select code from baseinfo where flag = :kind and id = :id"));
    statement.bind(QStringLiteral("kind"), kind).bind(QStringLiteral("id"), id);
    return m_dataset.database().scalar(statement).toString();
}

/*
 * Keeps a dataset's current row and a set of editor widgets in step, in both directions. Each bind
 * call records a Binding, connects the editor's change signal to store, and fills the editor at
 * once through show. The dataset's opened, currentRowChanged, stateChanged and rowChanged signals
 * call refresh, which runs show for every binding. show and store share the m_showing flag, so a
 * value being shown is not written back and a value being stored does not redraw the box being
 * typed in. When the focus leaves an editor, the number check runs first and then any hook set
 * with onLeave.
 */
#include "widgets/FieldBinder.h"

#include "data/Dataset.h"
#include "data/RecordServices.h"
#include "framework/Messages.h"
#include "framework/NumberText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace {
// Gives the text for a numeric box: a null value gives an empty box, and a value that does not
// convert to a number gives its own text.
QString numberText(const QVariant& value)
{
    if (value.isNull())
        return {};
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return value.toString();
    // Written out in full, never in exponent notation; a clerk reads 100000000000000000000, not 1e+20.
    QString text = QString::number(number, 'f', 6);
    // Fixed notation with six decimals always has a point, so stripping zeros stops there. For
    // example 12.5 becomes "12.500000" and then "12.5", and 300 becomes "300.000000", then "300.",
    // then "300".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // A tiny negative such as -0.0000001 prints as "-0.000000", trims to "-0" and is shown as "0".
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// Amounts and quantities of up to twelve digits before the point.
constexpr double Largest = 1e12;
// The refusal given when a number's whole part runs past twelve digits.
const QString TooLarge = QStringLiteral("输入的数值太大，最多12位整数!");
} // namespace

FieldBinder::FieldBinder(Dataset& dataset, QObject* parent) : QObject(parent), m_dataset(dataset)
{
    connect(&m_dataset, &Dataset::opened, this, &FieldBinder::refresh);
    connect(&m_dataset, &Dataset::currentRowChanged, this, &FieldBinder::refresh);
    connect(&m_dataset, &Dataset::stateChanged, this, &FieldBinder::refresh);
    // A change to the current row is shown unless store caused it. store calls setField with
    // m_showing set, so the box the user is typing in is not rewritten under the cursor.
    connect(&m_dataset, &Dataset::rowChanged, this, [this](int row) {
        if (row == m_dataset.currentRow() && !m_showing)
            refresh();
    });
}

void FieldBinder::add(const Binding& binding)
{
    // An unnamed editor takes the field name as its object name, so it can be found by name.
    if (binding.editor->objectName().isEmpty())
        binding.editor->setObjectName(binding.field);
    m_bindings.append(binding);
    // Connects and shows the copy held in m_bindings, which is the object the change lambdas later
    // look up.
    connectEditor(m_bindings.last());
    show(m_bindings.last());
}

void FieldBinder::bind(QWidget* editor, const QString& field) { add({editor, field}); }

// A number box is both numeric and checked: it stores a number and shows it through numberText.
void FieldBinder::bindNumber(QLineEdit* editor, const QString& field) { add({editor, field, true, false, true}); }

// A number-text box is checked but not numeric: its text is stored and shown as is, and it is
// still checked as a number when left.
void FieldBinder::bindNumberText(QLineEdit* editor, const QString& field) { add({editor, field, false, false, true}); }

void FieldBinder::bindLookup(QComboBox* editor, const QString& field, const QList<QPair<QString, QVariant>>& items)
{
    editor->clear();
    for (const auto& item : items)
        editor->addItem(item.first, item.second);
    // Index -1 leaves nothing selected until show picks the entry whose data matches the field.
    editor->setCurrentIndex(-1);
    add({editor, field, false, true});
}

QLineEdit* FieldBinder::numberBox(QWidget* parent, const QString& field, int width, std::function<void()> afterNumber)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(field);
    edit->setMaximumWidth(width);
    bindNumber(edit, field);
    // afterNumber runs only when the text passes CheckNumber, so totals are not worked out from
    // text that is not a number.
    if (afterNumber)
        onLeave(field, [edit, afterNumber = std::move(afterNumber)] {
            if (CheckNumber(edit->text()))
                afterNumber();
        });
    return edit;
}

// The hook is keyed by the editor, so the field must already be bound or nothing is kept. A second
// hook for the same field replaces the first.
void FieldBinder::onLeave(const QString& field, std::function<void()> hook)
{
    if (QWidget* editor = editorOf(field))
        m_leaveHooks.insert(editor, std::move(hook));
}

QWidget* FieldBinder::editorOf(const QString& field) const
{
    // When a field is bound more than once, the first binding's editor is returned.
    for (const Binding& binding : m_bindings) {
        if (binding.field == field)
            return binding.editor;
    }
    return nullptr;
}

void FieldBinder::refresh()
{
    for (const Binding& binding : std::as_const(m_bindings))
        show(binding);
}

void FieldBinder::connectEditor(const Binding& binding)
{
    QWidget* editor = binding.editor;
    // The filter is how this object sees FocusOut for the number check and the leave hooks.
    editor->installEventFilter(this);
    // A box the program fills (a total, who locked the row) is shown as such and skipped by Tab.
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && line->isReadOnly()) {
        line->setFocusPolicy(Qt::NoFocus);
        line->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); color: palette(dark); }"));
    }
    // One editor may be bound to several fields, and each of them is stored.
    auto changed = [this, editor] {
        for (const Binding& b : std::as_const(m_bindings)) {
            if (b.editor == editor)
                store(b);
        }
    };
    // textEdited fires only on typing, never on setText from show, so line edits need no guard.
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        connect(line, &QLineEdit::textEdited, this, changed);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor))
        connect(memo, &QPlainTextEdit::textChanged, this, changed);
    else if (auto* date = qobject_cast<QDateEdit*>(editor))
        connect(date, &QDateEdit::dateChanged, this, changed);
    else if (auto* check = qobject_cast<QCheckBox*>(editor))
        connect(check, &QCheckBox::toggled, this, changed);
    else if (auto* combo = qobject_cast<QComboBox*>(editor))
        connect(combo, &QComboBox::currentIndexChanged, this, changed);
    else if (auto* spin = qobject_cast<QSpinBox*>(editor))
        connect(spin, &QSpinBox::valueChanged, this, changed);
    else if (auto* real = qobject_cast<QDoubleSpinBox*>(editor))
        connect(real, &QDoubleSpinBox::valueChanged, this, changed);
}

void FieldBinder::show(const Binding& binding)
{
    // Set while showing, because setDate, setChecked, setCurrentIndex and setValue fire change
    // signals. Those signals reach store, which then returns at once.
    m_showing = true;
    const QVariant value = m_dataset.value(binding.field);
    QWidget* editor = binding.editor;
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        const QString text = binding.numeric ? numberText(value) : value.toString();
        // Only changed text is set, so a refresh does not reset the cursor or selection in a box
        // being typed in.
        if (line->text() != text)
            line->setText(text);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
        if (memo->toPlainText() != value.toString())
            memo->setPlainText(value.toString());
    } else if (auto* date = qobject_cast<QDateEdit*>(editor)) {
        const QDate day = m_dataset.date(binding.field);
        // An empty date is shown as the minimum date, and store turns that date back into null.
        date->setDate(day.isValid() ? day : date->minimumDate());
    } else if (auto* check = qobject_cast<QCheckBox*>(editor)) {
        check->setChecked(m_dataset.flag(binding.field));
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // With no match the index is -1 and nothing is selected; an editable drop-down then shows
        // the value's text anyway.
        combo->setCurrentIndex(binding.lookup ? combo->findData(value) : combo->findText(value.toString()));
        if (!binding.lookup && combo->isEditable())
            combo->setEditText(value.toString());
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        spin->setValue(value.toInt());
    } else if (auto* real = qobject_cast<QDoubleSpinBox*>(editor)) {
        real->setValue(value.toDouble());
    }
    m_showing = false;
}

void FieldBinder::store(const Binding& binding)
{
    // Nothing is written unless the dataset is editing; typed text stays in the box until the next
    // refresh replaces it.
    if (m_showing || !m_dataset.isEditing())
        return;
    QVariant value;
    QWidget* editor = binding.editor;
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // For a numeric box, empty or unreadable text stores 0.
        value = binding.numeric ? QVariant(NumberIn(line->text()).value_or(0)) : QVariant(line->text());
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
        value = memo->toPlainText();
    } else if (auto* date = qobject_cast<QDateEdit*>(editor)) {
        value = date->date() == date->minimumDate() ? QVariant() : QVariant(date->date());
    } else if (auto* check = qobject_cast<QCheckBox*>(editor)) {
        value = check->isChecked();
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        value = binding.lookup ? combo->currentData() : QVariant(combo->currentText());
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        value = spin->value();
    } else if (auto* real = qobject_cast<QDoubleSpinBox*>(editor)) {
        value = real->value();
    }
    // The flag is held around setField so that the rowChanged signal it causes does not refresh
    // the editors.
    m_showing = true;
    m_dataset.setField(binding.field, value);
    m_showing = false;
}

bool FieldBinder::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    // Only the user leaving a box counts; a window being switched away from, closed or covered by
    // a pop-up is no edit of the field.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // These reasons come from window switches and pop-ups, not from the user moving on, so no
    // check runs for them.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
    for (const Binding& binding : std::as_const(m_bindings)) {
        // A box left with a value it may not hold says so, and what follows from it is not worked out.
        if (binding.editor == watched && binding.checked && !Reported(check(binding)))
            return false;
    }
    const auto hook = m_leaveHooks.constFind(watched);
    if (hook != m_leaveHooks.constEnd())
        (*hook)();
    return false;
}

void FieldBinder::refuseNegative(const QHash<QString, QString>& labels)
{
    // Names are lower-cased here and in check, so a field matches whatever its case.
    for (auto it = labels.cbegin(); it != labels.cend(); ++it)
        m_nonNegative.insert(it.key().toLower(), it.value());
}

Status FieldBinder::checkNumbers() const
{
    for (const Binding& binding : m_bindings) {
        auto* line = qobject_cast<QLineEdit*>(binding.editor);
        // Unchecked bindings, editors that are not line edits, and disabled boxes are skipped.
        if (!binding.checked || !line || !line->isEnabled())
            continue;
        // The first failing box gets the focus and its failure is returned; later boxes are not
        // checked.
        if (Status held = check(binding); !held) {
            line->setFocus();
            return held;
        }
    }
    return Status::success();
}

Status FieldBinder::check(const Binding& binding) const
{
    const QString text = static_cast<QLineEdit*>(binding.editor)->text().trimmed();
    // The whole part is the text before the first point, with signs removed. For example
    // "-1234567890123.5" gives "1234567890123", which has 13 digits and is refused before any
    // parsing.
    const QString wholePart = text.section(QLatin1Char('.'), 0, 0).remove(QLatin1Char('-')).remove(QLatin1Char('+'));
    const bool digitsOnly = !wholePart.isEmpty() && std::all_of(wholePart.begin(), wholePart.end(), [](QChar c) { return c.isDigit(); });
    // Only a whole part made entirely of digits is counted here; any other text goes on to
    // CheckNumber and the value bound.
    if (digitsOnly && wholePart.size() > 12)
        return Status::failure(TooLarge);
    if (Status number = CheckNumber(text); !number)
        return number;
    const double value = NumberIn(text).value_or(0);
    // 999999999999 passes and 1000000000000 is refused.
    if (std::abs(value) >= Largest)
        return Status::failure(TooLarge);
    // Negatives are refused only for fields named in refuseNegative, and the message begins with
    // that field's label.
    if (value < 0 && m_nonNegative.contains(binding.field.toLower()))
        return Status::failure(m_nonNegative.value(binding.field.toLower()) + QStringLiteral("不能为负数!"));
    return Status::success();
}

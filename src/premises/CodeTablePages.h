#pragma once

#include "data/DatasetModel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Dataset;

// One entry field of a code-table page.
struct CodeTableField {
    // Number stores a number that cannot be negative, SignedNumber one that may be; NumberText keeps the
    // typed text in a text column, checked as a number that cannot be negative.
    enum class Kind { Text, Number, SignedNumber, NumberText, Date, Memo, Check, Choice, TypeLookup, Password, Shown, ShownMemo };
    QString label;
    QString column;
    Kind kind = Kind::Text;
    QStringList choices; // Choice: the fixed texts
    int lookupKind = 0;  // TypeLookup: the kind whose rows are offered
};

// A required field: its label, and the column it is read from.
struct RequiredField {
    QString label;
    QString column;
};

// Everything that makes one register of the code-table editor what it is.
struct CodeTablePage {
    int code;
    int kind;
    QString title; // the entry box's caption
    QString statement;
    QList<GridColumn> columns;
    QList<CodeTableField> fields;
    QString firstField;
    QList<RequiredField> required;
    QString noun;
    QString uniqueLabel; // empty: saved without a uniqueness test
    bool amountInWords = false;
    bool lockable = false;
    bool offsets = false;
    bool picksUnit = false; // the unit comes from the unit dialog
    QString printButton;    // the caption of the button that prints the record; empty for none
    QString printDocument;  // the template that button prints
    QString typeTextColumn; // filled with the text of the type drop-down on saving
    std::function<void(Dataset& row, const QString& operatorName)> defaults;
    // The office registers (the window 'TfrmBaseinfo1'): a visible "导出" button, unless the page
    // is not exportable.
    bool officeRegister = false;
    bool exportable = true;
    bool entryAlwaysEnabled = false; // the entry box takes no part in the edit mode
    QString refusedWhenSet;          // a check column that, when set, refuses edit and delete …
    QString refusal;                 // … with this message
    QString unitIdColumn = QStringLiteral("bm_id"); // where the unit dialog's unit id goes
    bool takesUnitOffice = true;                      // the unit's office goes to expand30
};

namespace CodeTablePages {

const QList<CodeTablePage>& all();
// The office registers' pages (notices, work requests, weekly reports, tasks …).
QList<CodeTablePage> officeRegisterPages();
// nullptr for a code the editor does not serve.
const CodeTablePage* forCode(int code);

} // namespace CodeTablePages

#pragma once

#include "framework/Result.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class Dataset;
class QWidget;
class QLineEdit;
class QComboBox;

// Ties editors to the fields of a dataset's current row: the editors show the row, and what the
// user types goes into the row while the dataset is in edit or insert state. Each field can have
// a hook that runs when the focus leaves its editor; numeric boxes check their text there.
class FieldBinder : public QObject {
    Q_OBJECT
public:
    explicit FieldBinder(Dataset& dataset, QObject* parent = nullptr);

    // QLineEdit, QPlainTextEdit, QDateEdit, QCheckBox, QComboBox (its text), QSpinBox, QDoubleSpinBox.
    void bind(QWidget* editor, const QString& field);
    // A numeric edit box: stores a number and shows the number check when left with other text.
    void bindNumber(QLineEdit* editor, const QString& field);
    // A new number box for the column, named after it and at most `width` wide; `afterNumber` runs
    // when the box is left holding a number (the totals that follow from it).
    QLineEdit* numberBox(QWidget* parent, const QString& field, int width, std::function<void()> afterNumber = {});
    // A numeric edit box over a text column: keeps the typed text, checks it as a number.
    void bindNumberText(QLineEdit* editor, const QString& field);
    // A drop-down that shows texts and stores the id that goes with each.
    void bindLookup(QComboBox* editor, const QString& field, const QList<QPair<QString, QVariant>>& items);
    void onLeave(const QString& field, std::function<void()> hook);
    // Fields that hold quantities that cannot be negative (areas, prices, readings, deposits …),
    // with the label the refusal names.
    void refuseNegative(const QHash<QString, QString>& labels);
    // The check a save makes before anything is written, also made when a box is left: every
    // numeric box holds a number of at most twelve digits before the point, and no quantity is
    // negative. The box at fault gets the focus.
    Status checkNumbers() const;

    QWidget* editorOf(const QString& field) const;
    // Shows the current row in every editor.
    void refresh();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Binding {
        QWidget* editor;
        QString field;
        bool numeric = false;
        bool lookup = false;
        bool checked = false; // shows the number check when left
    };
    // What a numeric box holds may stand: a number, of at most twelve digits before the point, not
    // negative for a quantity.
    Status check(const Binding& binding) const;
    void show(const Binding& binding);
    void store(const Binding& binding);
    void add(const Binding& binding);
    void connectEditor(const Binding& binding);

    Dataset& m_dataset;
    QList<Binding> m_bindings;
    QHash<QObject*, std::function<void()>> m_leaveHooks;
    QHash<QString, QString> m_nonNegative;
    bool m_showing = false;
};

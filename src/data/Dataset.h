#pragma once

#include "data/CellTable.h"
#include "data/SqlStatement.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <memory>

class Database;

// The rows of one statement held in memory, with a current row and the states browse, edit and
// insert. Changes are posted to the update table (the first table named after "from" unless set)
// by `id`, writing only the columns that changed. On SQLite the rows are held as typed cells and a
// row becomes QVariants only when it is edited; elsewhere rows are read through Qt's driver.
class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit Dataset(Database& db, const QString& name = {}, QObject* parent = nullptr);

    const QString& name() const { return m_name; }
    Database& database() const { return m_db; }

    void setStatement(const SqlStatement& statement);
    const SqlStatement& statement() const { return m_statement; }
    // Runs the statement and holds its rows; false (and lastError()) when it fails.
    bool open();
    bool open(const SqlStatement& statement);
    void close();
    bool isActive() const { return m_state != State::Inactive; }
    QString lastError() const { return m_lastError; }

    void setUpdateTable(const QString& table) { m_updateTable = table.toLower(); }
    // Columns whose values never reach the log (a failing post is logged without its values).
    void setSecretColumns(const QStringList& columns) { m_secretColumns = columns; }
    QString updateTable() const;

    int rowCount() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const QStringList& columns() const { return m_columns; }
    int columnIndex(const QString& column) const { return m_index.value(column.toLower(), -1); }
    bool hasColumn(const QString& column) const { return columnIndex(column) >= 0; }

    // A column read or written by name that the open statement does not have is a mistake in the
    // program (a misspelled or forgotten column), never a value to be read as empty. It is reported
    // here: debug builds stop, release builds log it once, tests fail with the column and the table.
    using UnknownColumnReporter = void (*)(const QString& table, const QString& column);
    static void setUnknownColumnReporter(UnknownColumnReporter reporter);
    static void reportUnknownColumn(const QString& table, const QString& column);

    int currentRow() const { return m_current; }
    bool setCurrentRow(int row);
    // Makes the first row whose column equals the value current.
    bool locate(const QString& column, const QVariant& value);

    QVariant value(const QString& column) const { return value(m_current, column); }
    QVariant value(int row, const QString& column) const { return value(row, knownColumn(column)); }
    QVariant value(int row, int column) const;
    QString text(const QString& column) const;
    double number(const QString& column) const;
    double number(int row, int column) const;
    int integer(const QString& column) const;
    bool flag(const QString& column) const;
    QDate date(const QString& column) const;

    // The total of a column over all rows (as QVariant::toDouble reads each value). The columns named
    // here are totalled as the rows are read; others on first use; both are kept until a row changes.
    void setSummedColumns(const QStringList& columns) { m_summed = columns; }
    double sum(const QString& column) const;

    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    bool edit();
    // Adds an empty row at the end and makes it current, in insert state.
    bool append();
    bool setField(const QString& column, const QVariant& value);
    // The columns of the row being edited whose value differs from the one read, in column order.
    struct FieldChange {
        QString column;
        QVariant before;
        QVariant after;
    };
    QList<FieldChange> changes() const;
    // Writes the changed columns; the dataset stays in its state when the database refuses.
    bool post();
    void cancel();
    // Deletes the current row; a row no longer in the database is a refusal, not a deletion.
    bool deleteCurrent();
    // The same, holding only while the stored row still meets the condition on its own columns (a
    // bill still open), checked by the database in the writing statement. A row another workstation
    // has changed so that it no longer meets it is left alone: changedMeanwhile() tells.
    bool postWhile(const QString& condition);
    bool deleteCurrentWhile(const QString& condition);
    // A condition for postWhile and deleteCurrentWhile: the numeric columns as the current row was
    // read (an empty one as 0), whatever has been typed over them since.
    QString numbersAsRead(const QStringList& columns) const;
    // Whether the last post or deletion was refused because the stored row had changed or gone.
    bool changedMeanwhile() const { return m_changedMeanwhile; }
    // Takes the current row off the rows held and leaves the database as it is: for a row that no
    // longer belongs to what the statement selects (a bill just collected leaves the open bills).
    bool dropCurrentRow();
    // Reads the current row again from the update table (by id), in browse state.
    bool reloadCurrentRow() { return m_state == State::Browse && m_current >= 0 && refreshRow(m_current); }

signals:
    void opened();
    void rowChanged(int row);
    void rowInserted(int row);
    void rowRemoved(int row);
    void currentRowChanged(int row);
    void stateChanged(Dataset::State state);

private:
    // A row as read (an index into the cells) or, once edited or added, as values of its own.
    struct Row {
        int stored = -1;
        std::shared_ptr<QVector<QVariant>> values;
    };
    int knownColumn(const QString& column) const;
    QVector<QVariant> rowValues(int row) const;
    QVector<QVariant>& writableRow(int row);
    void rowsChanged() { m_sums.clear(); }
    bool readRows(QStringList* columns);
    void setState(State state);
    bool refreshRow(int row);
    void removeRow(int row);
    bool postInsert(const QStringList& writable);
    bool postUpdate(const QStringList& writable, const QString& condition);
    void keepSecretsOutOfLog(SqlStatement& statement, const QStringList& writable) const;

    Database& m_db;
    QString m_name;
    SqlStatement m_statement;
    QString m_updateTable;
    QString m_lastError;
    bool m_changedMeanwhile = false;
    QStringList m_columns;
    QHash<QString, int> m_index;
    CellTable m_cells;
    QVector<Row> m_rows;
    QStringList m_summed;
    mutable QHash<int, double> m_sums;
    QStringList m_secretColumns;
    int m_current = -1;
    State m_state = State::Inactive;
    QVector<QVariant> m_original;
    QSet<int> m_changed;
};

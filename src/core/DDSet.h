#pragma once

#include "FieldKind.h"

#include <QObject>
#include <QPointer>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

#include "MorvaniDB.h"

class TDDSet;

// A field of a data set: its name, kind and size, and its role (data, calculated, lookup).
class TField
{
public:
    enum class Role { Data, Calculated, Lookup };

    QString fieldName;     // upper case as the program sees it
    FieldKind kind = FieldKind::String;
    int size = 0;
    Role role = Role::Data;
    bool readOnly = false;
    bool required = false;
    bool visible = true;
    bool identity = false; // filled by the database
    QString displayLabel;
    int displayWidth = 0;
    int displayDecimals = -1; // numbers shown grouped with this many decimals ("1.234,50"); -1 as stored
    QString displayFormat;    // dates and times shown with this pattern ("HH:mm", "dd/MM/yyyy"); empty as stored

    int index() const { return m_index; }
    TDDSet *dataSet() const { return m_dataSet; }
    bool isData() const { return role == Role::Data; }

    QVariant value() const;
    QVariant oldValue() const; // the value when editing began
    void setValue(const QVariant &v);
    void clear() { setValue(QVariant()); }
    bool isNull() const;
    QString asString() const;
    qlonglong asInteger() const;
    double asFloat() const;
    QDateTime asDateTime() const;
    bool asBoolean() const;

    // Text form of a value of this field's kind (dates "dd.MM.yyyy HH:mm:ss", decimal comma).
    static QString textOf(const QVariant &value, FieldKind kind);
    // The text a user sees for a value of this field: display decimals and formats applied.
    QString displayText(const QVariant &value) const;

private:
    friend class TDDSet;
    TDDSet *m_dataSet = nullptr;
    int m_index = -1;
    int m_column = -1; // the column of the last opening's result that holds the value, -1 none
};

// The table data set through which windows and helpers read and write tables. It builds its
// SELECT from a table, columns, three conditions and an order; holds the rows with their
// fields (original and current values); posts inserts, edits and deletes as SQL statements;
// writes a change-log row for each; numbers new rows from the counters; stamps the branch.
class TDDSet : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum FilterOption { foNotUseFilter = 1, foNotUseUserFilter = 2, foNotUseSubeFilter = 4 };
    enum UpdateKind { ukModify = 1, ukInsert = 2, ukDelete = 4 };

    explicit TDDSet(QObject *parent = nullptr, const QString &name = {});
    ~TDDSet() override;

    // --- the statement
    QString eTableName;
    QString eColumns;
    QString eFilter;
    QString eFilterUser;
    QString eFilterSube;
    int eFilterOptions = 0;
    QString eOrder;
    QString eTop;
    bool eDistinct = false;
    bool eNotClrCT = false;
    bool eSubeZorunlu = false;
    bool eNotSetNumFZero = false;
    int eAllowedUpdateKinds = ukModify | ukInsert | ukDelete;

    QString commandText() const { return m_commandText; }
    void setCommandText(const QString &sql) { m_commandText = sql; }
    // The SELECT the properties give (what opening builds when the command text is empty).
    QString buildSelect() const;

    TMorvaniDB *connection() const { return m_connection; }
    void setConnection(TMorvaniDB *db) { m_connection = db; }
    // The connection in use: the own one, else the company database of the core services.
    TMorvaniDB *effectiveConnection() const;

    // Parameters (":NAME" in the statement), written as literals of their values.
    void setParam(const QString &name, const QVariant &value);
    void clearParams() { m_params.clear(); }
    // Master/detail: the parameters named like the master's fields (or the mapping
    // "MASTER=PARAM;...") come from the master's current row; the detail reopens when it moves.
    void setMaster(TDDSet *master, const QString &mapping = {});
    TDDSet *master() const { return m_master; }

    // Key columns for edits and deletes (default: the table's primary key, else the first field).
    void setKeyFields(const QString &semicolonList);
    // Throws EException when the table has a primary key that the fields do not all carry.
    QStringList keyFields() const;

    // --- declared fields (before opening); with none, the statement's columns are the fields
    TField *addField(const QString &name, FieldKind kind, int size = 0);
    TField *addCalculatedField(const QString &name, FieldKind kind, int size = 0);
    void clearDeclaredFields();
    // A field's display label that stays across reopenings (translations, designed labels).
    void setDisplayLabel(const QString &fieldName, const QString &label);
    // Numbers of a field shown grouped with fixed decimals (amounts: 2); stays across reopenings.
    void setDisplayDecimals(const QString &fieldName, int decimals);
    // Dates and times of a field shown with a QDateTime pattern; stays across reopenings.
    void setDisplayFormat(const QString &fieldName, const QString &format);
    // Declared data fields that the table (eTableName) lacks.
    QVector<const TField *> missingColumns() const;

    // --- lifecycle
    void open();     // throws EDatabaseError / EException
    void close();
    bool CloseOpen();
    // While one lives, closing the data set and opening it again reach whoever shows its rows as
    // one reset (one aboutToReset, one dataReset): a grid rebuilds its columns once, not twice.
    class OneReset
    {
    public:
        explicit OneReset(TDDSet &ds);
        ~OneReset();
        OneReset(const OneReset &) = delete;
        OneReset &operator=(const OneReset &) = delete;

    private:
        QPointer<TDDSet> m_ds;
    };
    // A OneReset is alive: a close now is followed by an opening (or by the reset's end), so
    // whoever shows the position may wait for that.
    bool reopening() const { return m_joinResets > 0; }
    void refresh();  // reopen keeping the current position
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }

    // --- fields and rows
    int fieldCount() const { return m_fields.size(); }
    TField *field(int i) const { return m_fields.at(i).get(); }
    TField *fieldByName(const QString &name) const; // throws when missing
    TField *findField(const QString &name) const;   // null when missing
    // The same, looking first at position `hint` (layouts list fields in the data set's order).
    TField *findField(const QString &name, int hint) const;
    QVariant value(const QString &name) const { return fieldByName(name)->value(); }
    void setValue(const QString &name, const QVariant &v) { fieldByName(name)->setValue(v); }

    int recordCount() const { return m_rows.size(); }
    int recNo() const { return m_current; } // 0-based, -1 when empty
    bool isEmpty() const { return m_rows.isEmpty(); }
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void first();
    void last();
    void next();
    void prior();
    bool moveTo(int row);
    bool locate(const QString &fieldName, const QVariant &value, bool caseInsensitive = false);
    QVariant rowValue(int row, int field) const;

    // --- editing
    void edit();
    void insert(); // a new record at the current position
    void append(); // a new record at the end
    void post();
    void cancel();
    void deleteRecord();

    // --- operations of the table data set
    QString TableNameFind() const;
    int SayacBul();
    bool Clone();
    void AlterTable();

    // --- events, run where the data set's own steps call them (the form's handlers)
    std::function<void(TDDSet &)> BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    std::function<void(TDDSet &)> BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    std::function<void(TDDSet &)> BeforePost, AfterPost, BeforeCancel, AfterCancel;
    std::function<void(TDDSet &)> BeforeDelete, AfterDelete, OnNewRecord, AfterScroll;
    std::function<void(TDDSet &)> OnCalcFields;
    // Runs inside the transaction that writes the row (insert, edit or delete), before the
    // row's statement: locks and checks that must see what the write sees. Throwing undoes
    // the write. With it set, a row is written in a transaction even without a change log.
    std::function<void(TDDSet &)> BeforeWrite;

    // Runs after a row's statement and before its change-log row, inside the transaction
    // that holds both (a test stops a desk there).
    static std::function<void(TDDSet &)> afterRowWritten;

    // Change-log row texts of the current record for an insert/edit (empty ISLEM: no row).
    struct LogRow { QString islem; QString degisiklik; QString icerik1; QString kayitno; };
    LogRow buildPostLog() const;
    LogRow buildDeleteLog() const;
    // Writes a change-log row of `table` for writes made without a data set (one statement that
    // must hold only while the row is as shown); nothing with nobody logged in. Returns the
    // error text, empty when written. Run it in the write's transaction.
    static QString writeLogRow(TMorvaniDB &db, const QString &table, const LogRow &row);
    // A row's statement and its change-log row, written together or not at all, for writes made
    // without a data set; a failing log row never costs the row (see writeWithLog).
    // `beforeWrite` (may be empty) runs first inside the same transaction.
    static void writeTogether(TMorvaniDB &db, const QString &table, const std::function<void()> &beforeWrite,
                              const std::function<void()> &writeRow, const std::function<LogRow()> &makeLog);

signals:
    void aboutToReset();
    void dataReset();                 // opened, closed, reopened
    void rowAboutToBeInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowChanged(int row);
    void rowInserted(int row);
    void rowRemoved(int row);
    void currentChanged(int row);
    void stateChanged();

private:
    friend class TField;
    QString substituteParams(const QString &sql) const;
    void loadFields(const class QSqlRecord &record, TMorvaniDB &db);
    static QVariant normalize(QVariant v, FieldKind kind);
    static void normalizeInPlace(QVariant &v, FieldKind kind);
    void calcRow(int row);
    bool hasCalculatedFields() const;
    void opened();
    void endReset(); // dataReset, ending a reset a close left open
    void setState(State s);
    void checkBrowse(const char *what);
    void newRecordAt(int row);
    // A field's value when editing began (by reference: the log compares every field).
    const QVariant &originalAt(int field) const;
    // The error of writing the change-log row ("" when written or not wanted).
    void writeWithLog(TMorvaniDB &db, const std::function<void()> &writeRow, const std::function<LogRow()> &makeLog);
    // Refuses a text longer than its column holds, naming the field (both engines alike).
    void checkLength(const TField &f, const QVariant &value) const;
    bool isNumberedKey(const TField *f) const;
    void nullToZero();
    void stampBranch(bool onlyWhenZero);
    void scrolled();

    QString m_commandText;
    QPointer<TMorvaniDB> m_connection;
    QPointer<TDDSet> m_master;
    QMetaObject::Connection m_masterConn;
    QStringList m_masterMap;
    QList<QPair<QString, QVariant>> m_params;
    QStringList m_keyFields;

    std::vector<std::unique_ptr<TField>> m_fields;
    // field name as stored (upper case) -> its first field; kept while the names stay the same,
    // so that reopening the same statement does not hash them again
    QHash<QString, int> m_fieldIndex;
    QStringList m_fieldIndexNames;
    // the result's column names as the driver gave them and upper-cased (PostgreSQL gives them
    // in lower case), kept while a statement's columns stay the same
    QStringList m_resultNames;
    QStringList m_resultUpper;
    std::vector<std::unique_ptr<TField>> m_declared;
    QVector<QVector<QVariant>> m_rows;
    QVector<QVariant> m_original;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    State m_state = State::Inactive;
    int m_calcRow = -1;
    int m_joinResets = 0;         // OneReset scopes alive
    bool m_resetPending = false;  // a close sent aboutToReset and left its dataReset to the opening
    QString m_table; // table the rows are written back to
    QString m_writeColumnsTable; // the table m_writeColumns belongs to
    QVector<int> m_writeSizes; // per field: -1 not in the write table, else text length (0 unbounded)
    QHash<QString, QString> m_labels; // display labels by field name
    QHash<QString, int> m_decimals;   // display decimals by field name
    QHash<QString, QString> m_formats; // display formats of dates and times by field name

public:
    // Opens the data set without a statement: every column of eTableName as the connection
    // has it cached, and no rows. For a writer that only appends (the filters and the column
    // list do not apply; BeforeOpen does not run, as it prepares a statement).
    void openEmpty();
};

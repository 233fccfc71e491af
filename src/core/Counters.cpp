#include "Counters.h"

#include "ErrorReporter.h"
#include "MorvaniDB.h"
#include "ProgramContext.h"
#include "SqlDialect.h"
#include "UiSeam.h"

#include <QSqlQuery>

Counters::Counters(ProgramContext &context, TMorvaniDB &db, UiSeam &ui, ErrorReporter &errors)
    : m_context(context)
    , m_db(db)
    , m_ui(ui)
    , m_errors(errors)
{
}

// Counter names behave like the fixed-width text they were: trailing blanks do not count.
static QString counterName(const QString &name)
{
    int n = name.size();
    while (n > 0 && name.at(n - 1).isSpace())
        --n;
    return name.left(n);
}

const QString &Counters::failureText()
{
    static const QString text
        = QStringLiteral("Sıradaki Fis No Okunamıyor; Sayaclar Dosyasına Bakım Yaptırınız.(");
    return text;
}

QSet<QString> &Counters::keyedNames(TMorvaniDB &db)
{
    Keyed &k = m_keyed[db.connectionName()];
    if (k.openCount != db.openCount()) {
        k.openCount = db.openCount(); // another database, or the same one reopened
        k.names.clear();
    }
    return k.names;
}

Counters::Step Counters::raise(TMorvaniDB &db, const QString &name, qint64 *value, QString *error)
{
    try {
        db.open(); // the key set belongs to this opening
        const QString key = SqlDialect::counterKey(name);
        QSet<QString> &keyed = keyedNames(db);
        if (keyed.contains(key)) {
            QSqlQuery q = db.query();
            if (!db.exec(q, db.dialect().counterRaiseByKeySql(name))) {
                *error = db.lastError().text();
                return Step::Failed;
            }
            if (q.next()) {
                *value = q.value(0).toLongLong();
                q.finish(); // ends the statement (and with it the write) at once
                return Step::Raised;
            }
            keyed.remove(key); // dropped meanwhile: the full lookup decides
        }
        QSqlQuery q = db.query();
        if (!db.exec(q, db.dialect().counterRaiseSql(name))) {
            *error = db.lastError().text();
            return Step::Failed;
        }
        if (!q.next())
            return Step::Missing;
        *value = q.value(0).toLongLong();
        if (q.value(1).toString() == key)
            keyedNames(db).insert(key);
        q.finish();
        return Step::Raised;
    } catch (const EDatabaseError &e) {
        *error = e.message();
        return Step::Failed;
    }
}

// Raised when it inserted the counter, Missing when a rival desk created it first.
Counters::Step Counters::create(TMorvaniDB &db, const QString &name, qint64 next, QString *error)
{
    try {
        QSqlQuery q = db.query();
        if (!db.exec(q, db.dialect().counterCreateSql(name, next))) {
            *error = db.lastError().text();
            return Step::Failed;
        }
        if (q.numRowsAffected() != 1)
            return Step::Missing;
        // the full lookup found no row of the name just before
        keyedNames(db).insert(SqlDialect::counterKey(name));
        return Step::Raised;
    } catch (const EDatabaseError &e) {
        *error = e.message();
        return Step::Failed;
    }
}

// The table's largest key plus one (1 for an empty table); -1 on failure.
qint64 Counters::nextFromTable(TMorvaniDB &db, const QString &table, const QString &keyField,
                               QString *error)
{
    try {
        QSqlQuery q = db.query();
        const QString sql = QStringLiteral("SELECT MAX(") + keyField + QStringLiteral(") FROM ")
            + SqlDialect::tableRef(table);
        if (!db.exec(q, sql)) {
            *error = db.lastError().text();
            return -1;
        }
        return (q.next() && !q.value(0).isNull()) ? q.value(0).toLongLong() + 1 : 1;
    } catch (const EDatabaseError &e) {
        *error = e.message();
        return -1;
    }
}

qint64 Counters::NextNumber(const QString &counter, TMorvaniDB *conn)
{
    TMorvaniDB &db = conn ? *conn : m_db;
    const QString name = counterName(counter);
    QString error;
    for (int attempt = 0; attempt < 5; ++attempt) {
        qint64 value = 0;
        Step s = raise(db, name, &value, &error);
        if (s == Step::Raised)
            return value;
        if (s == Step::Missing)
            s = create(db, name, 2, &error);
        if (s == Step::Raised)
            return 1;
        if (s == Step::Failed)
            break;
    }
    if (error.isEmpty())
        error = QStringLiteral("sayaç oluşturulamadı");
    // a number nobody records (the day number of old) could be handed out again later: the
    // save that wanted it is refused instead, after the message
    const QString text = failureText() + error + QLatin1Char(')');
    if (m_errors.ErrorReport(text))
        throw EAbort();
    throw EException(text);
}

qint64 Counters::SayacBul(const QString &tableName, const QString &keyField, TMorvaniDB *conn)
{
    TMorvaniDB &db = conn ? *conn : m_db;
    const QString table = counterName(tableName);
    QString error;
    for (int attempt = 0; attempt < 5; ++attempt) {
        qint64 value = 0;
        Step s = raise(db, table, &value, &error);
        if (s == Step::Raised)
            return value;
        if (s == Step::Failed)
            break;
        const qint64 next = nextFromTable(db, table, keyField, &error);
        if (next < 0)
            break;
        s = create(db, table, next + 1, &error);
        if (s == Step::Raised)
            return next;
        if (s == Step::Failed)
            break;
    }
    if (error.isEmpty())
        error = QStringLiteral("sayaç oluşturulamadı");
    m_ui.message(UiSeam::Kind::Plain, failureText() + error + QLatin1Char(')'));
    return 0;
}

bool Counters::dropCounter(const QString &table, TMorvaniDB *conn)
{
    TMorvaniDB &db = conn ? *conn : m_db;
    try {
        QSqlQuery q = db.query();
        return db.exec(q, QStringLiteral("DELETE FROM SAYACLAR WHERE ")
                              + SqlDialect::counterNameEquals(counterName(table)));
    } catch (const EDatabaseError &) {
        return false;
    }
}

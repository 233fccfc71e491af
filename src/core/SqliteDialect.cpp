#include "SqliteDialect.h"

#include "TurkishText.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <chrono>
#include <mutex>
#include <sqlite3.h>
#include <unordered_map>

QString SqliteDialect::identityColumnType() const
{
    return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
}

QString SqliteDialect::tableExistsSql(const QString &table) const
{
    // Names are compared through UPPER, so the check ignores case. On a prepared connection that
    // UPPER is the registered Turkish-aware one.
    return QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND UPPER(name)=UPPER(%1)")
        .arg(quote(table));
}

QString SqliteDialect::viewExistsSql(const QString &view) const
{
    return QStringLiteral("SELECT name FROM sqlite_master WHERE type='view' AND UPPER(name)=UPPER(%1)")
        .arg(quote(view));
}

QString SqliteDialect::indexExistsSql(const QString &index) const
{
    return QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND UPPER(name)=UPPER(%1)")
        .arg(quote(index));
}

QString SqliteDialect::tableListSql() const
{
    return QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' "
                          "AND name NOT LIKE 'sqlite_%' ORDER BY name");
}

QVector<ColumnInfo> SqliteDialect::columns(QSqlDatabase db, const QString &table) const
{
    QVector<ColumnInfo> out;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QString createSql;
    // The stored CREATE text is read upper-cased only to learn whether the table was declared with
    // AUTOINCREMENT.
    if (q.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE type IN ('table','view') AND UPPER(name)=UPPER(%1)")
                   .arg(quote(table)))
        && q.next())
        createSql = q.value(0).toString().toUpper();
    const bool autoIncrement = createSql.contains(QLatin1String("AUTOINCREMENT"));
    if (!q.exec(QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(%1)").arg(quote(table))))
        return out;
    while (q.next()) {
        ColumnInfo c;
        // Column names come back upper-cased.
        c.name = q.value(0).toString().toUpper();
        c.declaredType = q.value(1).toString();
        c.kind = kindOfDeclaredType(c.declaredType, &c.size);
        c.notNull = q.value(2).toInt() != 0;
        c.primaryKey = q.value(3).toInt() > 0;
        // Only a primary-key column declared exactly INTEGER, in a table whose CREATE text holds
        // AUTOINCREMENT, counts as an identity column. Its kind then becomes AutoInc, replacing
        // the one derived from its declared type.
        c.identity = c.primaryKey && autoIncrement && c.declaredType.toUpper() == QLatin1String("INTEGER");
        if (c.identity)
            c.kind = FieldKind::AutoInc;
        out.push_back(c);
    }
    return out;
}

QString SqliteDialect::dayOf(const QString &expr) const
{
    return QStringLiteral("datetime(%1,'start of day')").arg(expr);
}

QString SqliteDialect::addDays(const QString &expr, int days) const
{
    // The sign comes from the number itself, so 5 gives "datetime(x,'+5 days')" and -3 gives
    // "datetime(x,'-3 days')".
    return QStringLiteral("datetime(%1,'%2%3 days')").arg(expr, days < 0 ? QString() : QStringLiteral("+")).arg(days);
}

QString SqliteDialect::timeText(const QString &expr) const
{
    return QStringLiteral("strftime('%H:%M:%S',%1)").arg(expr);
}

QString SqliteDialect::monthOf(const QString &expr) const
{
    return QStringLiteral("CAST(strftime('%m',%1) AS INTEGER)").arg(expr);
}

QString SqliteDialect::dayOfMonthOf(const QString &expr) const
{
    return QStringLiteral("CAST(strftime('%d',%1) AS INTEGER)").arg(expr);
}

QString SqliteDialect::yearOf(const QString &expr) const
{
    return QStringLiteral("CAST(strftime('%Y',%1) AS INTEGER)").arg(expr);
}

QString SqliteDialect::instr(const QString &needle, const QString &haystack) const
{
    // SQLite's instr takes the text to search first, so the two arguments are swapped.
    return QStringLiteral("instr(%1,%2)").arg(haystack, needle);
}

QString SqliteDialect::combineDateTime(const QString &dateExpr, const QString &timeExpr) const
{
    // Joins the date part of one value and the time part of another into "YYYY-MM-DD HH:MM:SS"
    // text.
    return QStringLiteral("(date(%1)||' '||time(%2))").arg(dateExpr, timeExpr);
}

QString SqliteDialect::ciLike(const QString &expr, const QString &pattern) const
{
    return expr + QStringLiteral(" LIKE ") + pattern; // our like() is blind to case already
}

// The least text above every text that begins with the given one (by code points, which is
// the byte order of UTF-8); "" when there is none.
static QString pastPrefix(const QString &prefix)
{
    // Works in code points: it bumps the last one, and drops any that is already at the maximum
    // before bumping the one before. For "ABC" this gives "ABD"; a text made only of 0x10FFFF
    // gives "".
    QList<uint> points = prefix.toUcs4();
    while (!points.isEmpty()) {
        uint &last = points.last();
        if (last < 0x10FFFF) {
            last = last == 0xD7FF ? 0xE000 : last + 1; // no text holds a surrogate
            return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()),
                                     points.size());
        }
        points.removeLast();
    }
    return {};
}

QString SqliteDialect::ciPrefix(const QString &expr, const QString &prefix) const
{
    QString text = prefix;
    text.remove(QChar(0)); // as quote() drops it
    // An empty prefix matches any non-null value.
    if (text.isEmpty())
        return QLatin1Char('(') + ciLike(expr, QStringLiteral("'%'")) + QLatin1Char(')');
    // LIKE 'abc%' holds exactly where UPPER(expr) begins with UPPER('abc'): our like() compares
    // the upper-cased texts. That is a range of the upper-cased values, which an index on
    // UPPER(expr) serves (the engine cannot take our own LIKE to an index).
    const QString from = TurkishText::upper(text);
    // For "abc" the result is (UPPER(x) >= 'ABC' AND UPPER(x) < 'ABD'). When pastPrefix gives "",
    // the upper bound is left out.
    const QString past = pastPrefix(from);
    const QString folded = QStringLiteral("UPPER(") + expr + QLatin1Char(')');
    QString sql = QLatin1Char('(') + folded + QStringLiteral(" >= ") + quote(from);
    if (!past.isEmpty())
        sql += QStringLiteral(" AND ") + folded + QStringLiteral(" < ") + quote(past);
    return sql + QLatin1Char(')');
}

SqlErrorClass SqliteDialect::classify(const QSqlError &error) const
{
    if (error.type() == QSqlError::NoError)
        return SqlErrorClass::None;
    // An extended result code is tried first; if the code is not numeric, toInt gives 0 and only
    // the text and connection checks below can match.
    const int code = error.nativeErrorCode().toInt();
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)
        return SqlErrorClass::UniqueViolation;
    if (code == SQLITE_CONSTRAINT_FOREIGNKEY)
        return SqlErrorClass::ForeignKeyViolation;
    if (code == SQLITE_INTERRUPT) // the command time-out's progress handler stopped it
        return SqlErrorClass::TimedOut;
    const QString text = error.text();
    // Text fallback for unique failures whose native code is not the extended one.
    if (text.contains(QLatin1String("UNIQUE constraint failed")))
        return SqlErrorClass::UniqueViolation;
    if (error.type() == QSqlError::ConnectionError || code == SQLITE_CANTOPEN || code == SQLITE_NOTADB)
        return SqlErrorClass::LostConnection;
    return SqlErrorClass::Other;
}

QString SqliteDialect::rewriteLegacy(const QString &sql) const
{
    QString out;
    out.reserve(sql.size());
    bool quoted = false;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        // Single quotes toggle the quoted state, so a doubled '' inside a literal leaves it
        // quoted. Double quotes are not tracked.
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        // ISNULL must start a word, and an opening bracket must follow after any blanks. "isnull
        // (a,b)" becomes "COALESCE(a,b)": the blanks and the '(' are consumed because i jumps to j
        // before the loop steps past it.
        if (!quoted && (i == 0 || !(sql.at(i - 1).isLetterOrNumber() || sql.at(i - 1) == QLatin1Char('_')))
            && sql.mid(i, 6).compare(QLatin1String("ISNULL"), Qt::CaseInsensitive) == 0) {
            int j = i + 6;
            while (j < sql.size() && sql.at(j).isSpace())
                ++j;
            if (j < sql.size() && sql.at(j) == QLatin1Char('(')) {
                out += QStringLiteral("COALESCE(");
                i = j;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// ---------------------------------------------------------------- functions

namespace {

QString argText(sqlite3_value *v)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    // A NULL value comes back as a null QString.
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

const char *textOf(sqlite3_value *v)
{
    return reinterpret_cast<const char *>(sqlite3_value_text(v));
}

void resultText(sqlite3_context *ctx, const QString &s)
{
    const QByteArray b = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes before the temporary QByteArray is destroyed.
    sqlite3_result_text(ctx, b.constData(), b.size(), SQLITE_TRANSIENT);
}

// UPPER and LOWER: ASCII text is cased byte by byte, other text through QString.
template<int (*Ascii)(const char *, int, char *), QString (*Unicode)(const QString &)>
void fnCase(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // NULL in gives NULL out.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int size = sqlite3_value_bytes(argv[0]);
    if (!text)
        return sqlite3_result_null(ctx);
    if (!TurkishText::isAscii(text, size))
        return resultText(ctx, Unicode(QString::fromUtf8(text, size)));
    // The buffer holds twice the input bytes plus one. The ASCII caser writes into it and returns
    // the length to report, and SQLite frees the buffer with sqlite3_free.
    auto *out = static_cast<char *>(sqlite3_malloc64(sqlite3_uint64(size) * 2 + 1));
    if (!out)
        return sqlite3_result_error_nomem(ctx);
    sqlite3_result_text(ctx, out, Ascii(text, size, out), sqlite3_free);
}

// like(pattern, text[, escape]): the LIKE operator, Turkish-aware and without regard to case.
// The pattern is compiled once per statement and kept with its argument.
void fnLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    using TurkishText::LikePattern;
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    QChar escape;
    if (argc == 3) {
        const QString esc = argText(argv[2]);
        if (!esc.isEmpty())
            escape = esc.at(0);
    }
    const char *text = textOf(argv[1]);
    const int size = text ? sqlite3_value_bytes(argv[1]) : 0;
    const auto *kept = static_cast<const LikePattern *>(sqlite3_get_auxdata(ctx, 0));
    // The cached pattern is reused only when the escape character also matches; a different escape
    // compiles a new pattern.
    if (kept && kept->escape() == escape)
        return sqlite3_result_int(ctx, kept->matchesUtf8(text, size) ? 1 : 0);
    auto *compiled = new LikePattern(argText(argv[0]), escape);
    // The match is taken before sqlite3_set_auxdata, because SQLite may delete the pattern inside
    // that call.
    const bool match = compiled->matchesUtf8(text, size);
    // SQLite keeps it while the argument stays the same constant (else it deletes it at once)
    sqlite3_set_auxdata(ctx, 0, compiled, [](void *p) { delete static_cast<LikePattern *>(p); });
    sqlite3_result_int(ctx, match ? 1 : 0);
}

void fnIsNull(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // Gives the first argument unless it is NULL, then the second, keeping the value's own type.
    sqlite3_result_value(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? argv[1] : argv[0]);
}

void fnGetDate(sqlite3_context *ctx, int, sqlite3_value **)
{
    // Gives the current local time as text in the shared date-time format.
    resultText(ctx, SqlDialect::dateTimeText(QDateTime::currentDateTime()));
}

void fnCharIndex(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    // Compares the upper-cased texts, with the needle first. indexOf gives -1 when nothing is
    // found, so the result is 0 then, and otherwise starts at 1: charindex('b','abc') gives 2.
    const int pos = TurkishText::upper(argText(argv[1])).indexOf(TurkishText::upper(argText(argv[0])));
    sqlite3_result_int(ctx, pos + 1);
}

template<int Part>
void fnDatePart(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    // Part 0 is the year, 1 the month, 2 the day. Text that does not parse as a date gives NULL.
    const QDate d = SqlDialect::parseDateTime(argText(argv[0])).date();
    if (!d.isValid())
        return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, Part == 0 ? d.year() : (Part == 1 ? d.month() : d.day()));
}

void fnLen(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    QString s = argText(argv[0]);
    // Only trailing blanks are dropped before counting UTF-16 units, so 'ab  ' gives 2.
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    sqlite3_result_int(ctx, int(s.size()));
}

void fnReverse(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    QString s = argText(argv[0]);
    std::reverse(s.begin(), s.end());
    resultText(ctx, s);
}

} // namespace

bool SqliteDialect::prepareConnection(QSqlDatabase &db, QString *error) const
{
    const QVariant v = db.driver()->handle();
    // The handle must be a raw sqlite3 pointer, so this works only on the Qt SQLite driver.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) {
        if (error)
            *error = QStringLiteral("SQLite bağlantısına erişilemedi");
        return false;
    }
    sqlite3 *h = *static_cast<sqlite3 *const *>(v.constData());
    // innocuous: the schema may use them (the indexes on UPPER) even where it is not trusted
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    struct Fn { const char *name; int args; int flags; void (*fn)(sqlite3_context *, int, sqlite3_value **); };
    // These names replace SQLite's own upper, lower and like on this connection. getdate alone
    // lacks the deterministic flag, since it gives a new value at each call.
    const Fn fns[] = {
        {"upper", 1, det, fnCase<TurkishText::upperAscii, TurkishText::upper>},
        {"lower", 1, det, fnCase<TurkishText::lowerAscii, TurkishText::lower>},
        {"like", 2, det, fnLike},         {"like", 3, det, fnLike},
        {"isnull", 2, det, fnIsNull},     {"getdate", 0, SQLITE_UTF8, fnGetDate},
        {"charindex", 2, det, fnCharIndex}, {"year", 1, det, fnDatePart<0>},
        {"month", 1, det, fnDatePart<1>}, {"day", 1, det, fnDatePart<2>},
        {"len", 1, det, fnLen},           {"reverse", 1, det, fnReverse},
    };
    for (const Fn &f : fns) {
        // Stops at the first function that cannot be registered.
        if (sqlite3_create_function(h, f.name, f.args, f.flags, nullptr, f.fn, nullptr, nullptr) != SQLITE_OK) {
            if (error)
                *error = QString::fromUtf8(sqlite3_errmsg(h));
            return false;
        }
    }
    QSqlQuery q(db);
    // a read-only file cannot switch its journal; it is opened as it is, and start-up says
    // once that the database is read-only
    const bool readOnly = sqlite3_db_readonly(h, "main") == 1;
    for (const char *pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
                               "PRAGMA busy_timeout=30000", "PRAGMA foreign_keys=ON"}) {
        if (readOnly && qstrcmp(pragma, "PRAGMA journal_mode=WAL") == 0)
            continue;
        if (!q.exec(QString::fromLatin1(pragma))) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
    }
    return true;
}

namespace {

// The command time-out of one connection: the limit, and when the running statement began.
struct CommandTimeout
{
    sqlite3 *connection = nullptr;
    std::chrono::steady_clock::duration limit {};
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

// The state of each open connection that has had a time-out.
std::mutex timeoutsLock;
std::unordered_map<sqlite3 *, CommandTimeout *> timeouts;

int timeoutProgress(void *state)
{
    const auto *t = static_cast<const CommandTimeout *>(state);
    // Called every 1000 virtual-machine instructions. Once the statement has run longer than the
    // limit, it returns 1 and the statement ends with SQLITE_INTERRUPT.
    return std::chrono::steady_clock::now() - t->started > t->limit ? 1 : 0; // non-zero interrupts
}

int timeoutTrace(unsigned type, void *state, void *, void *text)
{
    // a statement's first step starts its clock; a trigger's subprogram (its text a comment)
    // belongs to the statement that fired it
    const char *sql = static_cast<const char *>(text);
    // Text starting with "--" marks a trigger's subprogram; it does not restart the clock.
    if (type == SQLITE_TRACE_STMT && !(sql && sql[0] == '-' && sql[1] == '-'))
        static_cast<CommandTimeout *>(state)->started = std::chrono::steady_clock::now();
    return 0;
}

// The state lives as long as the connection: it is the user data of a function nobody calls,
// which SQLite destroys when the connection closes.
void timeoutHolder(sqlite3_context *ctx, int, sqlite3_value **)
{
    sqlite3_result_null(ctx);
}

void timeoutDestroyed(void *p)
{
    auto *t = static_cast<CommandTimeout *>(p);
    {
        std::lock_guard<std::mutex> lock(timeoutsLock);
        auto it = timeouts.find(t->connection);
        // The entry is erased only if it still points to this state.
        if (it != timeouts.end() && it->second == t)
            timeouts.erase(it);
    }
    delete t;
}

CommandTimeout *timeoutOf(sqlite3 *h)
{
    {
        std::lock_guard<std::mutex> lock(timeoutsLock);
        auto it = timeouts.find(h);
        if (it != timeouts.end())
            return it->second;
    }
    auto *t = new CommandTimeout;
    t->connection = h;
    // on failure SQLite has already destroyed t through the destructor
    if (sqlite3_create_function_v2(h, "rovidud_command_timeout", 0, SQLITE_UTF8, t, timeoutHolder,
                                   nullptr, nullptr, timeoutDestroyed)
        != SQLITE_OK)
        return nullptr;
    std::lock_guard<std::mutex> lock(timeoutsLock);
    timeouts[h] = t;
    return t;
}

} // namespace

void SqliteDialect::applyCommandTimeout(QSqlDatabase &db, int seconds) const
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return;
    sqlite3 *h = *static_cast<sqlite3 *const *>(v.constData());
    if (!h)
        return;
    // Zero or less removes both callbacks. Any existing state stays until the connection closes.
    if (seconds <= 0) {
        sqlite3_progress_handler(h, 0, nullptr, nullptr);
        sqlite3_trace_v2(h, 0, nullptr, nullptr);
        return;
    }
    CommandTimeout *state = timeoutOf(h);
    if (!state)
        return; // the connection cannot keep the state: statements run without a limit
    // The same state is reused on later calls; only the limit changes.
    state->limit = std::chrono::seconds(seconds);
    sqlite3_progress_handler(h, 1000, timeoutProgress, state);
    sqlite3_trace_v2(h, SQLITE_TRACE_STMT, timeoutTrace, state);
}

bool SqliteDialect::isReadOnly(QSqlDatabase &db) const
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3 *h = *static_cast<sqlite3 *const *>(v.constData());
    // Checks the "main" database; a null handle counts as writable.
    return h && sqlite3_db_readonly(h, "main") == 1;
}

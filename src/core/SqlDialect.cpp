/*
 * Turns values and portable schema words into SQL text for the two engines the program runs on,
 * SQLite and PostgreSQL. forDriver picks one of two shared dialect objects by Qt driver name. The
 * static helpers for quoting, LIKE escaping, case-insensitive comparison, counter names and
 * reserved table or column names work without a dialect object. The member functions call
 * identityColumnType, blobType, moneyType, limit, explainSql and similar members for the type
 * names and clauses they insert. literal routes a QVariant by field kind to one of the literal
 * builders and parses dates itself, and samples builds one statement of each kind through these
 * members, each marked as a query or as DDL.
 */
#include "SqlDialect.h"
#include "DateTexts.h"

#include "PostgresDialect.h"
#include "SqliteDialect.h"
#include "TurkishText.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

// Each dialect is a function-local static, built once on first use and shared by every caller for
// the rest of the run.
const SqlDialect &SqlDialect::sqlite()
{
    static const SqliteDialect d;
    return d;
}

const SqlDialect &SqlDialect::postgres()
{
    static const PostgresDialect d;
    return d;
}

// Only the exact name "QPSQL" selects PostgreSQL; any other driver name, including an empty one,
// falls back to SQLite.
const SqlDialect &SqlDialect::forDriver(const QString &driverName)
{
    if (driverName == QLatin1String("QPSQL"))
        return postgres();
    return sqlite();
}

// ---------------------------------------------------------------- literals

QString SqlDialect::quote(const QString &text)
{
    QString out;
    appendQuoted(out, text);
    return out;
}

// Appends rather than returns, so callers building long statements can reuse one buffer. Example:
// O'Neil becomes 'O''Neil'.
void SqlDialect::appendQuoted(QString &out, const QString &text)
{
    const qsizetype needed = out.size() + text.size() + 2;
    if (out.capacity() < needed)
        out.reserve(qMax(needed, 2 * out.capacity())); // grows geometrically when called in a loop
    out += QLatin1Char('\'');
    // Text without quotes or NUL characters is copied whole; otherwise it is walked character by
    // character, doubling each quote.
    if (!text.contains(QLatin1Char('\'')) && !text.contains(QChar(0))) {
        out += text;
    } else {
        for (const QChar c : text) {
            if (c == QLatin1Char('\''))
                out += QLatin1Char('\'');
            if (c.unicode() == 0)
                continue; // a NUL cannot travel in SQL text
            out += c;
        }
    }
    out += QLatin1Char('\'');
}

QString SqlDialect::dateTimeText(const QDateTime &dt)
{
    return DateTexts::isoDateTime(dt);
}

// Accepts native date, time and datetime values as well as text. A null value gives an invalid
// QDateTime, which literal turns into NULL.
QDateTime SqlDialect::parseDateTime(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    if (value.typeId() == QMetaType::QTime)
        return timeOfDay(value.toTime());
    const QString text = value.toString();
    const QStringView s(text);
    // Text with a dash at position 4 is read by fixed positions as yyyy-MM-dd, with hours and
    // minutes from 16 characters on and seconds from 19. "2026-03-04 05:06:07.5" gives 500 ms
    // because the fraction's digits are padded to three, and "2026-03-04" alone gives midnight.
    // Any other text goes to Qt's ISO parser.
    if (s.size() >= 10 && s.at(4) == QLatin1Char('-')) {
        const QDate d(s.mid(0, 4).toInt(), s.mid(5, 2).toInt(), s.mid(8, 2).toInt());
        QTime t(0, 0);
        if (s.size() >= 16) {
            const int sec = s.size() >= 19 ? s.mid(17, 2).toInt() : 0;
            int ms = 0;
            if (s.size() > 20 && s.at(19) == QLatin1Char('.'))
                ms = s.mid(20, 3).toString().leftJustified(3, QLatin1Char('0')).toInt();
            t = QTime(s.mid(11, 2).toInt(), s.mid(14, 2).toInt(), sec, ms);
        }
        return QDateTime(d, t);
    }
    return QDateTime::fromString(text, Qt::ISODate);
}

QString SqlDialect::dateLiteral(const QDate &date) const
{
    if (!date.isValid())
        return QStringLiteral("NULL"); // an empty date, never a malformed text
    // Dates are written as midnight timestamps, such as '2026-01-02 00:00:00'.
    return QLatin1Char('\'') + date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00'");
}

QString SqlDialect::dateTimeLiteral(const QDateTime &dt) const
{
    if (!dt.isValid())
        return QStringLiteral("NULL");
    return QLatin1Char('\'') + dateTimeText(dt) + QLatin1Char('\'');
}

QString SqlDialect::timeLiteral(const QTime &time, const QString &format) const
{
    // Hours are always kept. Minutes stay only when the lowercased format contains "n" or "mm",
    // and seconds only when it contains "s". The time is placed on the fixed date 1899-12-30, so
    // format "hh:nn" and 14:35:50 give '1899-12-30 14:35:00'.
    const QString f = format.toLower();
    const int h = time.hour();
    const int m = (f.contains(QLatin1String("n")) || f.contains(QLatin1String("mm"))) ? time.minute() : 0;
    const int s = f.contains(QLatin1String("s")) ? time.second() : 0;
    return QStringLiteral("'1899-12-30 %1:%2:%3'")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'));
}

// Unlike timeLiteral, this keeps the seconds and writes no date part: 06:00 gives '06:00:00'.
QString SqlDialect::timeOfDayLiteral(const QTime &time) const
{
    if (!time.isValid())
        return QStringLiteral("NULL");
    return QLatin1Char('\'') + time.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char('\'');
}

QString SqlDialect::numberLiteral(double value)
{
    // NaN and infinities become 0. Other values use the shortest text that reads back to the same
    // double, which may be in exponent form such as 1e+20.
    if (qIsNaN(value) || qIsInf(value))
        return QStringLiteral("0");
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString SqlDialect::blobLiteral(const QByteArray &bytes) const
{
    // Bytes 0x01 0x02 give X'0102'.
    return QStringLiteral("X'") + QString::fromLatin1(bytes.toHex()) + QLatin1Char('\'');
}

QString SqlDialect::literal(const QVariant &value, FieldKind kind) const
{
    // Invalid and null variants give NULL for every kind, before the kind is looked at.
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    switch (kind) {
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::Word:
    case FieldKind::AutoInc:
    case FieldKind::LargeInt: {
        bool ok = false;
        const qlonglong v = value.toLongLong(&ok);
        // A value that converts to a whole number is written as it is. Text such as "12,7" is read
        // with the comma as the decimal point and rounded to 13. Empty text gives NULL, and text
        // that cannot be read as a number is quoted unchanged.
        if (ok)
            return QString::number(v);
        double d = 0;
        if (value.typeId() == QMetaType::QString) {
            const QString t = value.toString().trimmed();
            if (t.isEmpty())
                return QStringLiteral("NULL");
            bool okd = false;
            d = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&okd);
            if (!okd)
                return quote(t);
        } else {
            d = value.toDouble();
        }
        return QString::number(qRound64(d));
    }
    case FieldKind::Boolean:
        if (value.typeId() == QMetaType::QString) {
            const QString t = value.toString().trimmed().toLower();
            // Text counts as true only for "true", "1" and "-1", compared after trimming and
            // lowercasing; any other text, "yes" included, gives 0.
            return (t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("-1"))
                       ? QStringLiteral("1") : QStringLiteral("0");
        }
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::BCD: {
        if (value.typeId() == QMetaType::QString) {
            const QString t = value.toString().trimmed();
            if (t.isEmpty())
                return QStringLiteral("NULL");
            bool ok = false;
            // The same comma handling as for integers, but the fraction is kept: "3,25" gives
            // 3.25.
            const double d = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
            return ok ? numberLiteral(d) : quote(t);
        }
        return numberLiteral(value.toDouble());
    }
    case FieldKind::DateTime:
    case FieldKind::Date: {
        // Date and DateTime share one path, so a value of date kind keeps any time of day it
        // carries.
        const QDateTime dt = parseDateTime(value);
        return dt.isValid() ? dateTimeLiteral(dt) : QStringLiteral("NULL");
    }
    case FieldKind::Time: {
        const QDateTime dt = parseDateTime(value);
        // A time value keeps only its time of day, which timeLiteral writes on its fixed date.
        return dt.isValid() ? timeLiteral(dt.time()) : QStringLiteral("NULL");
    }
    case FieldKind::Blob:
    case FieldKind::Graphic:
        return blobLiteral(value.toByteArray());
    default:
        // Strings and other kinds: datetimes get a timestamp literal, byte arrays are read as
        // UTF-8 text and quoted, and everything else is quoted as text.
        if (value.typeId() == QMetaType::QDateTime)
            return dateTimeLiteral(value.toDateTime());
        if (value.typeId() == QMetaType::QByteArray)
            return quote(QString::fromUtf8(value.toByteArray()));
        return quote(value.toString());
    }
}

// ---------------------------------------------------------------- schema

QString SqlDialect::applyTokens(QString sql) const
{
    // Each token is replaced wherever it occurs. Four take their text from the dialect's
    // identityColumnType, blobType, moneyType and patternOps, and three are fixed portable types.
    sql.replace(QLatin1String("@IDENTITY@"), identityColumnType());
    sql.replace(QLatin1String("@BLOB@"), blobType());
    sql.replace(QLatin1String("@MONEY@"), moneyType());
    sql.replace(QLatin1String("@DATETIME@"), QLatin1String("TIMESTAMP"));
    sql.replace(QLatin1String("@BIT@"), QLatin1String("SMALLINT"));
    sql.replace(QLatin1String("@TEXT@"), QLatin1String("TEXT"));
    sql.replace(QLatin1String("@PATTERN_OPS@"), patternOps());
    return sql;
}

QString SqlDialect::columnTypeFor(FieldKind kind, int size) const
{
    switch (kind) {
    case FieldKind::String:
        // A size of 0 or less gives VARCHAR(255). LargeInt, BCD and every other kind not listed
        // give an empty string.
        return QStringLiteral("VARCHAR(%1)").arg(size > 0 ? size : 255);
    case FieldKind::Memo:
        return QStringLiteral("TEXT");
    case FieldKind::WideMemo:
    case FieldKind::Blob:
    case FieldKind::Graphic:
        return blobType();
    case FieldKind::SmallInt:
    case FieldKind::Boolean:
        return QStringLiteral("SMALLINT");
    case FieldKind::AutoInc:
    case FieldKind::Integer:
    case FieldKind::Word:
        return QStringLiteral("INTEGER");
    case FieldKind::Float:
    case FieldKind::Currency:
        return moneyType();
    case FieldKind::DateTime:
    case FieldKind::Date:
    case FieldKind::Time:
        return QStringLiteral("TIMESTAMP");
    default:
        return {};
    }
}

QString SqlDialect::mapColumnType(const QString &type) const
{
    const QString t = type.trimmed().toUpper();
    // Any sized CHAR, VARCHAR, NCHAR or NVARCHAR becomes VARCHAR of the same length, keeping what
    // follows the parentheses: "nvarchar(20) not null" gives "VARCHAR(20) NOT NULL".
    static const QRegularExpression sized(QStringLiteral("^N?(VAR)?CHAR\\s*\\(\\s*(\\d+)\\s*\\)(.*)$"));
    const auto m = sized.match(t);
    if (m.hasMatch())
        return QStringLiteral("VARCHAR(") + m.captured(2) + QLatin1Char(')') + m.captured(3);
    // Otherwise the leading word decides. A parenthesised part right after it is dropped and the
    // rest is kept, so "DECIMAL(18,2) NOT NULL" gives moneyType() followed by " NOT NULL". A word
    // none of the tests know, or text that does not start with letters, is returned exactly as
    // passed, without upper-casing.
    static const QRegularExpression word(QStringLiteral("^([A-Z]+)(\\s*\\([^)]*\\))?(.*)$"));
    const auto w = word.match(t);
    if (!w.hasMatch())
        return type;
    const QString base = w.captured(1);
    QString rest = w.captured(3);
    // IDENTITY anywhere after the word replaces the whole definition, including any NOT NULL that
    // came with it: "INT IDENTITY(1,1)" gives identityColumnType().
    if (rest.contains(QLatin1String("IDENTITY")))
        return identityColumnType();
    if (base == QLatin1String("NTEXT") || base == QLatin1String("TEXT") || base == QLatin1String("MEMO"))
        return QStringLiteral("TEXT") + rest;
    if (base == QLatin1String("IMAGE") || base == QLatin1String("VARBINARY") || base == QLatin1String("BLOB"))
        return blobType() + rest;
    if (base == QLatin1String("INT") || base == QLatin1String("INTEGER") || base == QLatin1String("COUNTER"))
        return QStringLiteral("INTEGER") + rest;
    if (base == QLatin1String("SMALLINT") || base == QLatin1String("TINYINT") || base == QLatin1String("BIT"))
        return QStringLiteral("SMALLINT") + rest;
    if (base == QLatin1String("BIGINT"))
        return QStringLiteral("BIGINT") + rest;
    if (base == QLatin1String("FLOAT") || base == QLatin1String("REAL") || base == QLatin1String("MONEY")
        || base == QLatin1String("DECIMAL") || base == QLatin1String("NUMERIC") || base == QLatin1String("DOUBLE"))
        return moneyType() + rest;
    if (base == QLatin1String("DATETIME") || base == QLatin1String("SMALLDATETIME")
        || base == QLatin1String("DATE") || base == QLatin1String("TIMESTAMP"))
        return QStringLiteral("TIMESTAMP") + rest;
    return type;
}

FieldKind SqlDialect::kindOfDeclaredType(const QString &declared, int *size)
{
    // Tests run on the upper-cased text, and their order matters: CHAR comes before INT, the exact
    // SMALLINT and BIGINT names come before the general test for INT, and TIMESTAMP comes before
    // TIME.
    const QString t = declared.trimmed().toUpper();
    if (size)
        *size = 0;
    static const QRegularExpression len(QStringLiteral("\\(\\s*(\\d+)"));
    // A CHAR type with a length is a String of that size, and one without a length is Memo unless
    // its name starts with CHARACTER. So "VARCHAR(30)" gives String 30, "VARCHAR" gives Memo and
    // "CHARACTER VARYING" gives String 0.
    if (t.contains(QLatin1String("CHAR"))) {
        const auto m = len.match(t);
        if (size)
            *size = m.hasMatch() ? m.captured(1).toInt() : 0;
        return (m.hasMatch() || t.startsWith(QLatin1String("CHARACTER"))) ? FieldKind::String : FieldKind::Memo;
    }
    if (t == QLatin1String("TEXT") || t == QLatin1String("CLOB"))
        return FieldKind::Memo;
    if (t.contains(QLatin1String("BLOB")) || t == QLatin1String("BYTEA"))
        return FieldKind::Blob;
    if (t == QLatin1String("SMALLINT") || t == QLatin1String("INT2") || t == QLatin1String("TINYINT"))
        return FieldKind::SmallInt;
    if (t == QLatin1String("BIGINT") || t == QLatin1String("INT8"))
        return FieldKind::LargeInt;
    if (t.contains(QLatin1String("INT")))
        return FieldKind::Integer;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("DOUB")) || t.contains(QLatin1String("FLOA")))
        return FieldKind::Float;
    if (t.startsWith(QLatin1String("NUMERIC")) || t.startsWith(QLatin1String("DECIMAL")))
        return FieldKind::BCD;
    if (t.startsWith(QLatin1String("TIMESTAMP")) || t.startsWith(QLatin1String("DATETIME")))
        return FieldKind::DateTime;
    if (t == QLatin1String("DATE"))
        return FieldKind::Date;
    if (t.startsWith(QLatin1String("TIME")))
        return FieldKind::Time;
    if (t.startsWith(QLatin1String("BOOL")))
        return FieldKind::Boolean;
    return FieldKind::Unknown;
}

QString SqlDialect::tableRef(const QString &table)
{
    const QString t = table.trimmed();
    // Only USER and TABLE are quoted, in upper case because a quoted name is matched by its exact
    // case; every other name comes back trimmed.
    if (t.compare(QLatin1String("USER"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("\"USER\"");
    if (t.compare(QLatin1String("TABLE"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("\"TABLE\"");
    return t;
}

QString SqlDialect::columnRef(const QString &column)
{
    const QString c = column.trimmed();
    // The same rule for columns, with NOT added to the reserved words and the quoted name
    // upper-cased.
    for (const char *reserved : {"USER", "TABLE", "NOT"}) {
        if (c.compare(QLatin1String(reserved), Qt::CaseInsensitive) == 0)
            return QLatin1Char('"') + c.toUpper() + QLatin1Char('"');
    }
    return c;
}

QString SqlDialect::addColumnSql(const QString &table, const QString &column, const QString &type) const
{
    // The table goes through tableRef, while column and type are used as given; samples passes a
    // type already made by mapColumnType.
    return QStringLiteral("ALTER TABLE ") + tableRef(table) + QStringLiteral(" ADD COLUMN ") + column
           + QLatin1Char(' ') + type;
}

QString SqlDialect::castText(const QString &expr, int size) const
{
    return QStringLiteral("CAST(%1 AS VARCHAR(%2))").arg(expr).arg(size);
}

QString SqlDialect::castFloat(const QString &expr) const
{
    return QStringLiteral("CAST(%1 AS %2)").arg(expr, moneyType());
}

QString SqlDialect::ciEquals(const QString &expr, const QString &literal)
{
    // Both sides are upper-cased by the engine, so the case folding follows the engine's UPPER and
    // not TurkishText.
    return QStringLiteral("UPPER(") + expr + QStringLiteral(")=UPPER(") + literal + QLatin1Char(')');
}

QString SqlDialect::ciLike(const QString &expr, const QString &pattern) const
{
    return QStringLiteral("UPPER(") + expr + QStringLiteral(") LIKE UPPER(") + pattern + QLatin1Char(')');
}

QString SqlDialect::likeLiteral(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // The backslash is the escape character, so "a_b%" becomes a\_b\% and matches only itself once
    // ESCAPE '\' is given, as ciPrefix does.
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString SqlDialect::ciPrefix(const QString &expr, const QString &prefix) const
{
    // the engine finds the range of the pattern's fixed beginning in an index on UPPER(expr)
    return ciLike(expr, quote(likeLiteral(prefix) + QLatin1Char('%'))) + QStringLiteral(" ESCAPE '\\'");
}

QString SqlDialect::foldedIndexSql(const QString &index, const QString &table, const QString &column) const
{
    // The index is on UPPER(column), the same expression that ciEquals, ciLike and ciPrefix put on
    // the left. The dialect's pattern-ops text is appended through applyTokens, and IF NOT EXISTS
    // lets the statement run again.
    return applyTokens(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (UPPER(%3)@PATTERN_OPS@)")
                           .arg(index, tableRef(table), column));
}

// ---------------------------------------------------------------- counters

QString SqlDialect::counterKey(const QString &name)
{
    // Only trailing whitespace is cut and leading blanks stay. The rest is upper-cased with the
    // Turkish rules, so "abc  " and "ABC" give one key.
    int n = int(name.size());
    while (n > 0 && name.at(n - 1).isSpace())
        --n;
    return TurkishText::upper(name.left(n));
}

QString SqlDialect::counterNameEquals(const QString &name)
{
    // names compare without regard to case and to the trailing blanks that a fixed-width
    // column of an older database keeps
    return QStringLiteral("UPPER(RTRIM(TABLENAME))=UPPER(") + quote(name) + QLatin1Char(')');
}

QString SqlDialect::counterRaiseSql(const QString &name) const
{
    // one row is raised even where an older database holds the name twice (once with
    // trailing blanks): the one that is furthest on, so that no number is handed out again
    return QStringLiteral("UPDATE SAYACLAR SET SIRANO = COALESCE(SIRANO,0) + 1 WHERE TABLENAME = "
                          "(SELECT TABLENAME FROM SAYACLAR WHERE ")
           + counterNameEquals(name)
           + QStringLiteral(" ORDER BY COALESCE(SIRANO,0) DESC, TABLENAME") + limit(1)
           + QStringLiteral(") RETURNING SIRANO - 1, TABLENAME");
}

QString SqlDialect::counterRaiseByKeySql(const QString &name) const
{
    // Matches the stored name exactly, with no RTRIM or UPPER around the column, so it finds only
    // rows written in the counterKey form.
    return QStringLiteral("UPDATE SAYACLAR SET SIRANO = COALESCE(SIRANO,0) + 1 WHERE TABLENAME = ")
           + quote(counterKey(name)) + QStringLiteral(" RETURNING SIRANO - 1");
}

QString SqlDialect::resourceLockSql(const QString &table, int kind, int id) const
{
    // Here the statement names the table but matches no row, and kind and id play no part.
    Q_UNUSED(kind) Q_UNUSED(id)
    return QStringLiteral("DELETE FROM ") + tableRef(table) + QStringLiteral(" WHERE 1=0");
}

QString SqlDialect::counterCreateSql(const QString &name, qint64 next) const
{
    // names are kept upper case, so that desks racing to create "abc" and "ABC" meet on the key
    return QStringLiteral("INSERT INTO SAYACLAR (TABLENAME,SIRANO) VALUES (") + quote(counterKey(name))
           + QLatin1Char(',') + QString::number(next) + QStringLiteral(") ON CONFLICT (TABLENAME) DO NOTHING");
}

QString SqlDialect::insertIgnoringConflicts(const QString &insert) const
{
    // both engines take the standard clause (SQLite since 3.24); OR IGNORE would also drop
    // rows that break NOT NULL or CHECK rules
    return insert + QStringLiteral(" ON CONFLICT DO NOTHING");
}

// ---------------------------------------------------------------- query plans

QStringList SqlDialect::queryPlan(QSqlDatabase db, const QString &sql, bool preferIndexes) const
{
    QStringList lines;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The preference is switched on before EXPLAIN and off afterwards, even when EXPLAIN fails.
    // When switching it on fails, the list comes back empty and nothing is explained.
    const QString prefer = preferIndexes ? preferIndexesSql(true) : QString();
    if (!prefer.isEmpty() && !q.exec(prefer))
        return lines;
    if (q.exec(explainSql(sql))) {
        // the plan text is the last column (SQLite gives id, parent and a spare before it)
        const int column = q.record().count() - 1;
        while (q.next())
            lines << q.value(column).toString();
    }
    if (!prefer.isEmpty())
        q.exec(preferIndexesSql(false));
    return lines;
}

// ---------------------------------------------------------------- errors

SqlErrorClass SqlDialect::classify(const QSqlError &error) const
{
    // Only lost connections are told apart; every other error type is Other.
    if (error.type() == QSqlError::NoError)
        return SqlErrorClass::None;
    if (error.type() == QSqlError::ConnectionError)
        return SqlErrorClass::LostConnection;
    return SqlErrorClass::Other;
}

// ---------------------------------------------------------------- samples

QVector<SqlDialect::Sample> SqlDialect::samples() const
{
    // Builds one statement per helper against a one-row derived table T whose TARIH column holds a
    // fixed timestamp. Each entry carries true for DDL and false for a query. Helpers that return
    // empty text for this dialect are left out.
    const QString x = QStringLiteral("TARIH");
    const QString when = QStringLiteral("(SELECT %1 AS TARIH) T").arg(dateTimeLiteral(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))));
    QVector<Sample> s;
    auto q = [&](const QString &sql) { s.push_back({sql, false}); };
    auto ddl = [&](const QString &sql) { s.push_back({sql, true}); };
    q(QStringLiteral("SELECT ") + dayOf(x) + QStringLiteral(" FROM ") + when);
    q(QStringLiteral("SELECT ") + addDays(x, 7) + QStringLiteral(" FROM ") + when);
    q(QStringLiteral("SELECT ") + timeText(x) + QStringLiteral(" FROM ") + when);
    q(QStringLiteral("SELECT ") + monthOf(x) + QLatin1Char(',') + dayOfMonthOf(x) + QLatin1Char(',') + yearOf(x)
      + QStringLiteral(" FROM ") + when);
    q(QStringLiteral("SELECT ") + instr(quote(QStringLiteral("b")), quote(QStringLiteral("abc"))));
    q(QStringLiteral("SELECT ") + combineDateTime(dateLiteral(QDate(2026, 1, 2)), timeLiteral(QTime(3, 4))));
    q(QStringLiteral("SELECT 1 FROM ") + when + QStringLiteral(" WHERE ") + timeText(x) + QLatin1Char('<')
      + timeOfDayLiteral(QTime(6, 0)) + QStringLiteral(" AND ") + combineDateTime(x, x) + QLatin1Char('>')
      + dateTimeLiteral(QDateTime(QDate(2026, 1, 2), QTime(3, 4))));
    q(QStringLiteral("SELECT ") + castText(quote(QStringLiteral("abc")), 2) + QLatin1Char(',')
      + castFloat(QStringLiteral("1")));
    q(QStringLiteral("SELECT ") + blobLiteral(QByteArray("\x01\x02", 2)));
    q(QStringLiteral("SELECT 1 WHERE ") + ciEquals(quote(QStringLiteral("a")), quote(QStringLiteral("A"))) + QStringLiteral(" AND ")
      + ciLike(quote(QStringLiteral("abc")), quote(QStringLiteral("A%"))));
    q(QStringLiteral("SELECT 1 WHERE ") + ciPrefix(quote(QStringLiteral("abc")), QStringLiteral("A%_\\"))
      + QStringLiteral(" AND ") + ciPrefix(quote(QStringLiteral("abc")), QString()));
    // not preparable on PostgreSQL, like DDL
    ddl(explainSql(QStringLiteral("SELECT 1")));
    // Both the on form and the off form are listed whenever the dialect has them.
    for (const bool on : {true, false}) {
        if (!preferIndexesSql(on).isEmpty())
            ddl(preferIndexesSql(on));
    }
    q(tableExistsSql(QStringLiteral("SAYACLAR")));
    q(viewExistsSql(QStringLiteral("LOGLISTESI")));
    q(indexExistsSql(QStringLiteral("IX_SOMETHING")));
    q(tableListSql());
    if (!databaseListSql().isEmpty())
        q(databaseListSql());
    if (!databaseExistsSql(QStringLiteral("x")).isEmpty())
        q(databaseExistsSql(QStringLiteral("x")));
    q(counterRaiseSql(QStringLiteral("DIALECTTEST")));
    q(counterRaiseByKeySql(QStringLiteral("DIALECTTEST")));
    q(counterCreateSql(QStringLiteral("DIALECTTEST"), 2));
    q(insertIgnoringConflicts(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME,SIRANO) VALUES ('DIALECTTEST',3)")));
    q(insertIgnoringConflicts(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME,SIRANO) SELECT TABLENAME,SIRANO "
                                             "FROM SAYACLAR WHERE TABLENAME='DIALECTTEST'")));
    q(resourceLockSql(QStringLiteral("SAYACLAR"), 3, 7));
    const QString catchUp = identityCatchUpSql(QStringLiteral("LOG"), QStringLiteral("LOGID"));
    if (!catchUp.isEmpty())
        q(catchUp);
    if (!backendIdSql().isEmpty())
        q(backendIdSql());
    ddl(addColumnSql(QStringLiteral("SAYACLAR"), QStringLiteral("DIALECTTEST"), mapColumnType(QStringLiteral("NVARCHAR(20)"))));
    const QString widen = alterColumnTypeSql(QStringLiteral("SAYACLAR"), QStringLiteral("TABLENAME"), QStringLiteral("VARCHAR(60)"));
    if (!widen.isEmpty())
        ddl(widen);
    const QString ident = addIdentityColumnSql(QStringLiteral("SAYACLAR"), QStringLiteral("DIALECTID"));
    if (!ident.isEmpty())
        ddl(ident);
    ddl(foldedIndexSql(QStringLiteral("IX_DIALECTTEST"), QStringLiteral("SAYACLAR"), QStringLiteral("TABLENAME")));
    ddl(applyTokens(QStringLiteral("CREATE TABLE DIALECTTEST (ID @IDENTITY@, B @BLOB@, M @MONEY@, D @DATETIME@, F @BIT@, T @TEXT@)")));
    return s;
}

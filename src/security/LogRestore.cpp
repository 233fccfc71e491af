/*
 * Rebuilds deleted records from their LOG rows. parseContent splits the logged text into
 * name/value lines, and valueLiteral turns each value into an SQL literal for its column kind.
 * insertStatement keeps the lines that match columns of the table, and restoreDeleted runs the
 * resulting INSERT. When a key column was given, restoreDeleted also runs the dialect's identity
 * catch-up in the same transaction. Besides this the code builds a record's history filter and
 * hands logged statements to the report workbench, optionally behind an operation password.
 */
#include "LogRestore.h"

#include "PasswordPrompts.h"
#include "core/CoreServices.h"
#include "core/MorvaniDB.h"
#include "core/SqlDialect.h"
#include "core/UiSeam.h"
#include "core/Messages.h"

#include <QSet>
#include <QSqlQuery>

namespace {

// A plain name: letters, digits and "_", not starting with a digit.
bool isPlainName(const QString &name)
{
    // This check guards both the table names that go into the statement and the names at the start
    // of content lines. For example, "STOK_1" passes, while "1STOK" and "STOK-1" do not.
    if (name.isEmpty() || name.at(0).isDigit())
        return false;
    for (const QChar c : name) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            return false;
    }
    return true;
}

QString numberText(const QString &value, FieldKind kind)
{
    QString t = value.trimmed();
    // The words True and False, in any case, become 1 and 0 before any number parsing.
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("1");
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("0");
    // A decimal comma is read as a point, so "12,5" becomes "12.5".
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    if (FieldKinds::isInteger(kind) || kind == FieldKind::Boolean) {
        qlonglong n = t.toLongLong(&ok);
        // Fractional text in an integer column is rounded: "12,6" becomes 12.6, which becomes 13.
        // Unreadable text gives 0.
        if (!ok) {
            const double d = t.toDouble(&ok);
            n = ok ? qRound64(d) : 0;
        }
        // Any nonzero number in a boolean column is written as 1, so "5" becomes 1.
        if (kind == FieldKind::Boolean)
            n = n != 0 ? 1 : 0;
        return QString::number(n);
    }
    const double d = t.toDouble(&ok);
    // Unreadable text in a fractional column is written as 0, not left out.
    return ok ? SqlDialect::numberLiteral(d) : QStringLiteral("0");
}

QString dateText(const SqlDialect &dialect, const QString &value)
{
    // The zero date part is dropped, so a time stored on it is read as a plain time. For example,
    // "30.12.1899 08:30:00" becomes "08:30:00".
    const QString t = QString(value).remove(QLatin1String("30.12.1899")).trimmed();
    // A colon at the third position marks a time of day. A time in neither format goes in as the
    // original value, quoted.
    if (t.size() > 2 && t.at(2) == QLatin1Char(':')) {
        for (const char *format : {"HH:mm:ss", "HH:mm"}) {
            const QTime time = QTime::fromString(t, QLatin1String(format));
            if (time.isValid())
                return dialect.timeLiteral(time);
        }
        return SqlDialect::quote(value);
    }
    // Date-times with and without seconds are tried before the bare date, so a "dd.MM.yyyy HH:mm"
    // value keeps its time.
    for (const char *format : {"dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy HH:mm"}) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(format));
        if (dt.isValid())
            return dialect.dateTimeLiteral(dt);
    }
    const QDate date = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
    if (date.isValid())
        return dialect.dateLiteral(date);
    // not a date this program wrote: the text as it was, for the server to judge
    return SqlDialect::quote(value);
}

} // namespace

LogRestore::LogRestore(TMorvaniDB &db, const CoreServices &services)
    : m_db(db)
    , m_services(services)
{
}

QVector<LogRestore::ContentLine> LogRestore::parseContent(const QString &content)
{
    QVector<ContentLine> out;
    // Lines are split at "\r" only, so a "\n" stays inside the value text.
    QStringList lines = content.split(QLatin1Char('\r'));
    if (content.endsWith(QLatin1Char('\r')))
        lines.removeLast(); // every line ends with "\r"; nothing follows the last one
    for (const QString &line : std::as_const(lines)) {
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0) {
            const QString head = line.left(colon);
            const QString name = head.trimmed();
            // A header line has the name padded with spaces to 12 characters right before the
            // colon, then a space; longer names carry no padding. For example, "ADI         : Ali"
            // gives ADI = "Ali". A line like "12:30" inside a text fails the check and counts as a
            // continuation.
            if (isPlainName(name) && head == name.leftJustified(12, QLatin1Char(' '))
                && line.mid(colon + 1).startsWith(QLatin1Char(' '))) {
                out.push_back({name, line.mid(colon + 2)});
                continue;
            }
        }
        // Continuation lines before the first header have nothing to join and are dropped.
        if (!out.isEmpty())
            out.last().value += QLatin1Char('\r') + line;
    }
    return out;
}

QString LogRestore::valueLiteral(const SqlDialect &dialect, const QString &value, FieldKind kind)
{
    // An empty value yields no literal, so the column is left out of the INSERT and the table
    // supplies its value.
    if (value.isEmpty())
        return {};
    switch (kind) {
    case FieldKind::Blob:
    case FieldKind::Graphic:
        return {}; // binary content is not in the log
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::Word:
    case FieldKind::AutoInc:
    case FieldKind::LargeInt:
    case FieldKind::Boolean:
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::BCD:
        return numberText(value, kind);
    case FieldKind::DateTime:
    case FieldKind::Date:
    case FieldKind::Time:
        return dateText(dialect, value);
    default:
        // Every other kind, text included, is written as quoted text.
        return SqlDialect::quote(value);
    }
}

QString LogRestore::insertStatement(const QString &table, const QString &content,
                                    QString *identityColumn)
{
    if (identityColumn)
        identityColumn->clear();
    const QString name = table.trimmed();
    // A name that fails the plain-name check gives an empty statement, and so does a table the
    // catalog has no columns for. restoreDeleted reports either case as an unknown table.
    if (!isPlainName(name))
        return {};
    const QVector<ColumnInfo> &columns = m_db.columns(name);
    if (columns.isEmpty())
        return {};
    QSet<QString> seen;
    QStringList names;
    QStringList values;
    for (const ContentLine &line : parseContent(content)) {
        const QString key = line.name.toUpper();
        // A name logged twice is used only at its first line, compared in upper case.
        if (seen.contains(key))
            continue;
        seen.insert(key);
        // The upper-cased logged name is compared exactly with the catalog's column names. Names
        // with no column in the table are skipped.
        const auto column = std::find_if(columns.cbegin(), columns.cend(),
                                         [&](const ColumnInfo &c) { return c.name == key; });
        if (column == columns.cend())
            continue;
        const QString literal = valueLiteral(m_db.dialect(), line.value, column->kind);
        if (literal.isEmpty())
            continue;
        names << column->name;
        values << literal;
        // Only an identity column that actually received a value is reported, so a record logged
        // without its key needs no catch-up.
        if (column->identity && identityColumn)
            *identityColumn = column->name;
    }
    return QStringLiteral(" INSERT INTO ") + SqlDialect::tableRef(name) + QLatin1Char('(')
        + names.join(QLatin1Char(',')) + QLatin1Char(')') + QStringLiteral(" VALUES (")
        + values.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString LogRestore::notDeletedRowMessage()
{
    return QStringLiteral("Sadece Silinen LOG kayıtları için kullanılabilir.");
}

QString LogRestore::restoredMessage()
{
    return QStringLiteral("Silinen kayıt tabloya tekrar eklendi.");
}

LogRestore::Result LogRestore::restoreDeleted(const QString &operation, const QString &table,
                                              const QString &content)
{
    Result r;
    // Only "SIL" rows, with surrounding spaces ignored, can be restored. For any other row the
    // message is shown and also returned translated.
    if (operation.trimmed() != QLatin1String("SIL")) {
        Messages::ShowMessage(notDeletedRowMessage());
        r.outcome = Outcome::NotDeleteRow;
        r.message = m_services.tr(notDeletedRowMessage());
        return r;
    }
    QString identity;
    const QString sql = insertStatement(table, content, &identity);
    if (sql.isEmpty()) {
        r.outcome = Outcome::UnknownTable;
        return r;
    }
    // a key given by hand must not be handed out again by the table's own numbering
    const QString catchUp = identity.isEmpty()
        ? QString()
        : m_db.dialect().identityCatchUpSql(table.trimmed(), identity);
    // A transaction is opened only when there is a catch-up statement, so the insert and the
    // numbering move succeed or fail together. When the transaction cannot start, both statements
    // run without one.
    const bool tx = !catchUp.isEmpty() && m_db.transaction();
    QString error;
    QSqlQuery q = m_db.query();
    bool ok = m_db.exec(q, sql);
    // The catch-up runs only after the insert succeeded.
    if (ok && !catchUp.isEmpty()) {
        QSqlQuery q2 = m_db.query();
        ok = m_db.exec(q2, catchUp);
    }
    if (!ok)
        error = m_db.lastError().text();
    if (tx) {
        if (!ok) {
            m_db.rollback();
        } else if (!m_db.commit()) {
            ok = false;
            error = m_db.database().lastError().text();
        }
    }
    if (!ok) {
        // The error is shown only when a UI is attached, but it is returned in the result either
        // way.
        if (m_services.ui)
            m_services.ui->message(UiSeam::Kind::Error, error);
        r.outcome = Outcome::Failed;
        r.message = error;
        return r;
    }
    Messages::ShowMessage(restoredMessage());
    r.outcome = Outcome::Restored;
    r.message = m_services.tr(restoredMessage());
    return r;
}

LogRestore::Result LogRestore::restoreDeleted(qint64 logId)
{
    QSqlQuery q = m_db.query();
    QString operation, table, content;
    // When the row is missing or the query fails, the three values stay empty and the call ends as
    // NotDeleteRow with its message.
    if (m_db.exec(q,
                  QStringLiteral("SELECT ISLEM,\"TABLE\",ICERIK1 FROM LOG WHERE LOGID=")
                      + QString::number(logId))
        && q.next()) {
        operation = q.value(0).toString();
        table = q.value(1).toString();
        content = q.value(2).toString();
    }
    return restoreDeleted(operation, table, content);
}

// Double quotes are removed from the table name before the cut, so "\"USER\"" matches USER.
QString LogRestore::historyFilter(const QString &recordNo, const QString &table)
{
    // the change log writes the first 25 characters of the key and 15 of the table name
    return QStringLiteral("KAYITNO=") + SqlDialect::quote(recordNo.left(25))
        + QStringLiteral(" AND TABLOADI=")
        + SqlDialect::quote(QString(table).remove(QLatin1Char('"')).left(15));
}

std::optional<QString> LogRestore::workbenchText(const QString &operation, const QString &content)
{
    // Any operation starting with "SQL", in any case, qualifies, such as "SQLTEST".
    if (!operation.trimmed().startsWith(QLatin1String("SQL"), Qt::CaseInsensitive))
        return std::nullopt;
    return QString(content).replace(QLatin1Char('"'), QLatin1Char('\''));
}

std::optional<QString> LogRestore::workbenchText(const QString &operation, const QString &content,
                                                 PasswordPrompts &prompts)
{
    std::optional<QString> text = workbenchText(operation, content);
    // The password is asked only for statement rows. Any other row, or a refused password, gives
    // no value.
    if (!text || !prompts.askOperationPassword(QStringLiteral("Rapor Tasarıma Giriş Şifresi")))
        return std::nullopt;
    return text;
}

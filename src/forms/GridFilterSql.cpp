/*
 * Turns the list window's filters and sort choices into SQL text: the filter row's criteria tree,
 * the older one-box-per-column filters, tab captions, date-bar periods, sorted fields and branch
 * codes. Each criterion goes through term(), which parses its operator, wraps a lookup field in an
 * IN subquery over the lookup table, and then picks a builder by the field's kind (date, boolean,
 * number, text). groupText() and build() join the terms of a tree with AND or OR and add NOT and
 * brackets. A value that cannot be read for its field's kind gives kNoRow, so the filter narrows
 * to nothing instead of silently widening.
 */
#include "GridFilterSql.h"

#include "core/SqlDialect.h"
#include "core/TurkishText.h"
#include "security/Rights.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

#include <cmath>

namespace {

// A term no row meets: its value is unknown, so it stays unmet under NOT as well.
const QString kNoRow = QStringLiteral(" (1=NULL)");

// The character that makes the next one of a LIKE pattern literal (written with ESCAPE on both
// engines: PostgreSQL takes the backslash as its default escape, SQLite has none).
const QChar kLikeEscape = QLatin1Char('\\');

// Invalid stands for any operator text parseOp does not know; term() then adds no term at all.
enum class Op { Eq, Ne, Lt, Le, Gt, Ge, Like, NotLike, Between, NotBetween, Invalid };

// Inner blanks are folded and case ignored before matching, so " not  like " becomes "NOT LIKE"
// and gives Op::NotLike.
Op parseOp(const QString &text)
{
    const QString t = text.simplified().toUpper();
    static const QList<QPair<QString, Op>> ops = {
        {QStringLiteral("="), Op::Eq},
        {QStringLiteral("<>"), Op::Ne},
        {QStringLiteral("<"), Op::Lt},
        {QStringLiteral("<="), Op::Le},
        {QStringLiteral(">"), Op::Gt},
        {QStringLiteral(">="), Op::Ge},
        {QStringLiteral("LIKE"), Op::Like},
        {QStringLiteral("NOT LIKE"), Op::NotLike},
        {QStringLiteral("BETWEEN"), Op::Between},
        {QStringLiteral("NOT BETWEEN"), Op::NotBetween},
    };
    for (const auto &o : ops) {
        if (o.first == t)
            return o.second;
    }
    return Op::Invalid;
}

// The inverse of parseOp; Invalid gives an empty string, which term() never lets reach a builder.
QString opText(Op op)
{
    switch (op) {
    case Op::Eq:
        return QStringLiteral("=");
    case Op::Ne:
        return QStringLiteral("<>");
    case Op::Lt:
        return QStringLiteral("<");
    case Op::Le:
        return QStringLiteral("<=");
    case Op::Gt:
        return QStringLiteral(">");
    case Op::Ge:
        return QStringLiteral(">=");
    case Op::Like:
        return QStringLiteral("LIKE");
    case Op::NotLike:
        return QStringLiteral("NOT LIKE");
    case Op::Between:
        return QStringLiteral("BETWEEN");
    case Op::NotBetween:
        return QStringLiteral("NOT BETWEEN");
    case Op::Invalid:
        break;
    }
    return {};
}

// Null, invalid and blank-text values count as empty; a typed number 0 or a false bool does not.
bool isEmptyValue(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return true;
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed().isEmpty();
    return false;
}

// A field of Unknown kind is treated as text, so its values are compared as quoted strings.
bool isTextKind(FieldKind k)
{
    return FieldKinds::isText(k) || k == FieldKind::Unknown;
}

// Boolean is excluded even where FieldKinds would call it numeric, so callers that test it
// separately choose how truth values are written.
bool isNumberKind(FieldKind k)
{
    return k != FieldKind::Boolean && (FieldKinds::isNumeric(k) || FieldKinds::isInteger(k));
}

// A typed number: Turkish or "." decimals; never infinite or NaN.
bool parseNumberValue(const QVariant &v, double *out)
{
    bool ok = false;
    double d = 0;
    // Variants that already hold a number are converted directly; strings and every other type go
    // through the Turkish number parser.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        d = v.toDouble(&ok);
        break;
    default:
        ok = TurkishText::parseNumber(v.toString(), &d);
        break;
    }
    // Infinite and NaN results are refused so numberLiteral never has to write them.
    if (!ok || !std::isfinite(d))
        return false;
    *out = d;
    return true;
}

bool parseTruth(const QVariant &v, bool *out)
{
    // A real bool is taken as it is; text is upper-cased with Turkish rules and matched against
    // the yes and no words, "-1" counting as true. Any other text returns false, and callers then
    // give kNoRow.
    if (v.typeId() == QMetaType::Bool) {
        *out = v.toBool();
        return true;
    }
    const QString t = TurkishText::upper(v.toString().trimmed());
    static const QStringList yes
        = {QStringLiteral("TRUE"), QStringLiteral("1"), QStringLiteral("-1"),
           QStringLiteral("EVET"), QStringLiteral("DOĞRU")};
    static const QStringList no = {QStringLiteral("FALSE"), QStringLiteral("0"),
                                   QStringLiteral("HAYIR"), QStringLiteral("YANLIŞ")};
    if (yes.contains(t)) {
        *out = true;
        return true;
    }
    if (no.contains(t)) {
        *out = false;
        return true;
    }
    return false;
}

QTime parseTimeText(const QString &text)
{
    // Hours take one or two digits, minutes exactly two, seconds are optional, and ":" or "." may
    // separate them, so "9.05" gives 09:05:00. Out-of-range parts such as "25:00" give an invalid
    // QTime, treated as no time.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})[:.](\\d{2})(?:[:.](\\d{2}))?$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    return QTime(m.captured(1).toInt(), m.captured(2).toInt(),
                 m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
}

QTime parseTimeValue(const QVariant &v)
{
    if (v.typeId() == QMetaType::QTime)
        return v.toTime();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().time();
    const QString s = v.toString().trimmed();
    const QTime t = parseTimeText(s);
    if (t.isValid())
        return t;
    // a stored time of day ("1899-12-30 10:30:00")
    if (s.size() >= 16 && s.at(4) == QLatin1Char('-'))
        return parseTimeText(s.mid(11));
    return {};
}

// A typed date or date-time; *hasTime tells whether the value carried a time of day.
QDateTime parseDateValue(const QVariant &v, bool *hasTime)
{
    *hasTime = false;
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    if (v.typeId() == QMetaType::QDateTime) {
        *hasTime = true;
        return v.toDateTime();
    }
    const QString s = v.toString().trimmed();
    // The local form is day, month, four-digit year separated by dots or slashes; the ISO form
    // puts a space or "T" before the time and ignores fractional seconds.
    static const QRegularExpression tr(QStringLiteral(
        "^(\\d{1,2})[./](\\d{1,2})[./](\\d{4})(?:\\s+(\\d{1,2}[:.]\\d{2}(?:[:.]\\d{2})?))?$"));
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ "
                       "T](\\d{1,2}[:.]\\d{2}(?:[:.]\\d{2})?)(?:\\.\\d+)?)?$"));
    QDate date;
    QString time;
    if (const auto m = tr.match(s); m.hasMatch()) {
        date = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        time = m.captured(4);
    } else if (const auto m2 = iso.match(s); m2.hasMatch()) {
        date = QDate(m2.captured(1).toInt(), m2.captured(2).toInt(), m2.captured(3).toInt());
        time = m2.captured(4);
    }
    // Impossible dates such as a 31st of February leave QDate invalid, so the whole value is
    // rejected.
    if (!date.isValid())
        return {};
    if (time.isEmpty())
        return date.startOfDay();
    const QTime t = parseTimeText(time);
    // A date followed by an unreadable time is rejected as a whole, not kept as the date alone.
    if (!t.isValid())
        return {};
    *hasTime = true;
    return QDateTime(date, t);
}

// The SQL form of a date value of a field; "" when the value is no date. The upper bound of a
// range given as a plain date covers its whole day.
QString dateLiteralFor(const QVariant &v, FieldKind kind, bool upperBound, const SqlDialect &d)
{
    // Time fields use only the time of day, whatever date the value carries.
    if (kind == FieldKind::Time) {
        const QTime t = parseTimeValue(v);
        return t.isValid() ? d.timeLiteral(t) : QString();
    }
    bool hasTime = false;
    const QDateTime dt = parseDateValue(v, &hasTime);
    if (!dt.isValid())
        return {};
    // A date field, or a plain date typed for a date-time field, is written as a date; as the
    // upper bound it becomes 23:59:59 of that day so a BETWEEN keeps the whole last day. A typed
    // date-time on a date-time field is kept exact.
    if (kind == FieldKind::Date || !hasTime) {
        if (upperBound)
            return d.dateTimeLiteral(QDateTime(dt.date(), QTime(23, 59, 59)));
        return d.dateLiteral(dt.date());
    }
    return d.dateTimeLiteral(dt);
}

QString hhmm(const QTime &t)
{
    // Seconds are dropped so the text lines up with the five characters "HH:MM" that timeOfDayExpr
    // cuts from the field; the comparison is between texts.
    return SqlDialect::quote(t.toString(QStringLiteral("HH:mm")));
}

// The pattern of a LIKE test: the typed text with "%" and "_" kept as wildcards and the escape
// character itself made literal.
QString likePattern(const QString &typed)
{
    // Only the escape character is doubled, so a typed "a\b%" matches a literal backslash while
    // "%" still matches anything.
    QString p = typed;
    p.replace(kLikeEscape, QString(kLikeEscape) + kLikeEscape);
    return SqlDialect::quote(p);
}

// Is the typed pattern a plain beginning (its one wildcard a closing "%"), the usual typing in
// the filter row? Then *prefix is the text before the "%".
bool isPlainPrefix(const QString &typed, QString *prefix)
{
    // "ABC%" gives prefix "ABC" and true; "A_C%" and "%B%" give false; "%" alone gives an empty
    // prefix and true.
    if (!typed.endsWith(QLatin1Char('%')))
        return false;
    *prefix = typed.chopped(1);
    return !prefix->contains(QLatin1Char('%')) && !prefix->contains(QLatin1Char('_'));
}

QString likeTerm(const QString &field, const QString &typed, bool negated, const SqlDialect &d)
{
    QString prefix;
    // Negated tests never take this path; they always use the full LIKE wrapped in NOT.
    if (!negated && isPlainPrefix(typed, &prefix)) // a form an index on the folded field serves
        return QStringLiteral(" (") + d.ciPrefix(field, prefix) + QLatin1Char(')');
    const QString test = d.ciLike(field, likePattern(typed)) + QStringLiteral(" ESCAPE ")
        + SqlDialect::quote(QString(kLikeEscape));
    return negated ? QStringLiteral(" (NOT (") + test + QStringLiteral("))")
                   : QStringLiteral(" (") + test + QLatin1Char(')');
}

QString textTerm(const FilterCriterion &c, Op op, const SqlDialect &d)
{
    QString v = c.value.toString();
    // A comparison without a trailing "%" compares the quoted text exactly: "<" with "M" gives "
    // (F<'M')". With a trailing "%" it turns into a LIKE.
    if (op == Op::Lt || op == Op::Le || op == Op::Gt || op == Op::Ge) {
        if (!v.endsWith(QLatin1Char('%')))
            return QStringLiteral(" (") + c.field + opText(op) + SqlDialect::quote(v)
                + QLatin1Char(')');
        op = Op::Like;
    }
    // a text typed into the filter row matches the beginning of the field
    if (!v.endsWith(QLatin1Char('%')))
        v += QLatin1Char('%');
    return likeTerm(c.field, v, op == Op::Ne || op == Op::NotLike, d);
}

QString booleanTerm(const FilterCriterion &c, Op op)
{
    bool truth = false;
    if (!parseTruth(c.value, &truth))
        return kNoRow;
    // Equality tests "<>0" for true and "=0" for false, so any nonzero stored value counts as
    // true; "<>" and NOT LIKE invert the truth first. "<>" with "EVET" gives " (F=0)".
    switch (op) {
    case Op::Eq:
    case Op::Like:
        break;
    case Op::Ne:
    case Op::NotLike:
        truth = !truth;
        break;
    // Ordering operators compare against 1 or 0 as written.
    default:
        return QStringLiteral(" (") + c.field + opText(op)
            + (truth ? QStringLiteral("1") : QStringLiteral("0")) + QLatin1Char(')');
    }
    return QStringLiteral(" (") + c.field + (truth ? QStringLiteral("<>0") : QStringLiteral("=0"))
        + QLatin1Char(')');
}

// LIKE has no meaning for numbers, dates and times: it compares for equality there.
Op comparisonOf(Op op)
{
    if (op == Op::Like)
        return Op::Eq;
    if (op == Op::NotLike)
        return Op::Ne;
    return op;
}

QString numberTerm(const FilterCriterion &c, Op op)
{
    double v = 0;
    // A value the field cannot hold gives kNoRow: ">" with "abc" still narrows the list to
    // nothing.
    if (!parseNumberValue(c.value, &v))
        return kNoRow;
    return QStringLiteral(" (") + c.field + opText(comparisonOf(op)) + SqlDialect::numberLiteral(v)
        + QLatin1Char(')');
}

QString timeOfDayExpr(const QString &field, const SqlDialect &d)
{
    // The first five characters of the dialect's time text, that is "HH:MM".
    return QStringLiteral("SUBSTR(") + d.timeText(field) + QStringLiteral(",1,5)");
}

QString dateTerm(const FilterCriterion &c, Op op, const SqlDialect &d)
{
    op = comparisonOf(op);
    if (c.timeOfDay) {
        const QTime t = parseTimeValue(c.value);
        if (!t.isValid())
            return kNoRow;
        // A time of day of 00:00 adds no term, so an empty time box that shows midnight does not
        // filter.
        if (t.hour() == 0 && t.minute() == 0)
            return {};
        return QStringLiteral(" (") + timeOfDayExpr(c.field, d) + opText(op) + hhmm(t)
            + QLatin1Char(')');
    }
    // The value is written as a lower bound, so a plain date is not stretched to the end of its
    // day here.
    const QString lit = dateLiteralFor(c.value, c.kind, false, d);
    if (lit.isEmpty())
        return kNoRow;
    return QStringLiteral(" (") + c.field + opText(op) + lit + QLatin1Char(')');
}

QString rangeTerm(const FilterCriterion &c, Op op, const SqlDialect &d)
{
    // A range with either bound empty adds no term, unlike an unreadable bound, which gives
    // kNoRow.
    if (isEmptyValue(c.value) || isEmptyValue(c.value2))
        return {};
    QString expr = c.field;
    QString first, second;
    if (FieldKinds::isDateTime(c.kind) && c.timeOfDay) {
        const QTime a = parseTimeValue(c.value), b = parseTimeValue(c.value2);
        if (!a.isValid() || !b.isValid())
            return kNoRow;
        expr = timeOfDayExpr(c.field, d);
        first = hhmm(a);
        second = hhmm(b);
    } else if (FieldKinds::isDateTime(c.kind)) {
        first = dateLiteralFor(c.value, c.kind, false, d);
        second = dateLiteralFor(c.value2, c.kind, true, d);
    } else if (c.kind == FieldKind::Boolean || isNumberKind(c.kind)) {
        double a = 0, b = 0;
        if (parseNumberValue(c.value, &a) && parseNumberValue(c.value2, &b)) {
            first = SqlDialect::numberLiteral(a);
            second = SqlDialect::numberLiteral(b);
        }
    } else if (isTextKind(c.kind)) {
        first = SqlDialect::quote(c.value.toString());
        second = SqlDialect::quote(c.value2.toString());
    } else {
        return {};
    }
    if (first.isEmpty() || second.isEmpty())
        return kNoRow;
    return QStringLiteral(" (") + expr + QLatin1Char(' ') + opText(op) + QLatin1Char(' ') + first
        + QStringLiteral(" AND ") + second + QLatin1Char(')');
}

QString groupText(const FilterGroup &g, const SqlDialect &d, int *count)
{
    QStringList parts;
    // Criteria come first, then subgroups; each non-empty subgroup is bracketed and prefixed with
    // NOT when it is negated, and empty ones are skipped. A group's own negation is applied by its
    // parent, or by build() for the root.
    for (const FilterCriterion &c : g.criteria) {
        const QString t = GridFilterSql::term(c, d);
        if (!t.trimmed().isEmpty())
            parts << t;
    }
    for (const FilterGroup &sub : g.groups) {
        int n = 0;
        const QString t = groupText(sub, d, &n);
        if (t.isEmpty())
            continue;
        parts << ((sub.negated ? QStringLiteral("NOT (") : QStringLiteral("(")) + t
                  + QLatin1Char(')'));
    }
    *count = parts.size();
    return parts.join(g.orJoin ? QStringLiteral(" OR ") : QStringLiteral(" AND "));
}

bool isNumberText(const QString &text)
{
    // An optional minus, up to 18 integer digits and optionally a point with up to 15 decimals:
    // "-12.5" passes, while "1e3" and "1,5" do not.
    static const QRegularExpression re(QStringLiteral("^-?\\d{1,18}(\\.\\d{1,15})?$"));
    return re.match(text).hasMatch();
}

} // namespace

namespace GridFilterSql {

QString term(const FilterCriterion &c, const SqlDialect &d)
{
    const Op op = parseOp(c.op);
    // A non-text blob field never gives a term.
    if (op == Op::Invalid || c.field.trimmed().isEmpty()
        || (FieldKinds::isBlob(c.kind) && !FieldKinds::isText(c.kind)))
        return {};
    // For a lookup field the inner criterion compares the lookup table's result field, with
    // lookupTable cleared so the recursion ends. Keys A, table T, table keys K and result R give
    // "(A IN (SELECT K FROM T WHERE <term on R> )) ".
    if (!c.lookupTable.trimmed().isEmpty()) {
        FilterCriterion inner = c;
        inner.field = c.lookupResult;
        inner.lookupTable.clear();
        const QString t = term(inner, d);
        // An inner term with no lookup keys to join on gives kNoRow rather than the bare inner
        // term, which would test a field of another table.
        if (t.isEmpty() || c.lookupKeys.trimmed().isEmpty()
            || c.lookupTableKeys.trimmed().isEmpty())
            return t.isEmpty() ? QString() : kNoRow;
        return QLatin1Char('(') + c.lookupKeys + QStringLiteral(" IN (SELECT ") + c.lookupTableKeys
            + QStringLiteral(" FROM ") + SqlDialect::tableRef(c.lookupTable)
            + QStringLiteral(" WHERE ") + t + QStringLiteral(" )) ");
    }
    // Ranges are handled before the empty-value test because rangeTerm checks both of its bounds
    // itself.
    if (op == Op::Between || op == Op::NotBetween)
        return rangeTerm(c, op, d);
    // An empty value with "=" asks for NULL and with "<>" for not NULL; any other operator with an
    // empty value adds no term.
    if (isEmptyValue(c.value)) {
        if (op == Op::Eq)
            return QStringLiteral(" (") + c.field + QStringLiteral(" IS NULL)");
        if (op == Op::Ne)
            return QStringLiteral(" (") + c.field + QStringLiteral(" IS NOT NULL)");
        return {};
    }
    if (FieldKinds::isDateTime(c.kind))
        return dateTerm(c, op, d);
    if (c.kind == FieldKind::Boolean)
        return booleanTerm(c, op);
    if (isNumberKind(c.kind))
        return numberTerm(c, op);
    if (isTextKind(c.kind))
        return textTerm(c, op, d);
    return {};
}

QString build(const FilterGroup &root, const SqlDialect &d)
{
    int count = 0;
    const QString text = groupText(root, d, &count);
    if (text.isEmpty())
        return {};
    // A negated root is bracketed under NOT, and an OR of several parts is bracketed, so the
    // result can be ANDed with other filters without changing its meaning; an AND stays bare.
    if (root.negated)
        return QStringLiteral("NOT (") + text + QLatin1Char(')');
    if (root.orJoin && count > 1)
        return QLatin1Char('(') + text + QLatin1Char(')');
    return text;
}

QPair<QString, QString> splitTyped(const QString &typed)
{
    // Two-character operators are tried first, so ">=5" is read as ">=" and "5" and not as ">" and
    // "=5".
    for (const char *op : {">=", "<=", "<>"}) {
        if (typed.startsWith(QLatin1String(op)))
            return {QString::fromLatin1(op), typed.mid(2).trimmed()};
    }
    for (const char *op : {"<", "=", ">"}) {
        if (typed.startsWith(QLatin1String(op)))
            return {QString::fromLatin1(op), typed.mid(1).trimmed()};
    }
    // Without an operator the text is returned untouched; typedTerm has already trimmed it.
    return {QString(), typed};
}

QString typedTerm(FilterCriterion column, const QString &typed, const SqlDialect &d)
{
    // The value never carries a range: value2 is cleared below, so a box always gives a single
    // comparison.
    auto [op, value] = splitTyped(typed.trimmed());
    if (FieldKinds::isNumeric(column.kind)) {
        // a decimal comma is read as a point; what is then no number adds no term
        value.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        value.toDouble(&ok);
        if (!ok)
            return {};
        // "<1,5" becomes op "<" with value "1.5"; the value is stored as text and read again by
        // numberTerm.
        column.op = op.isEmpty() ? QStringLiteral("=") : op;
        column.value = value;
    } else if (FieldKinds::isDateTime(column.kind)) {
        column.op = op.isEmpty() ? QStringLiteral("=") : op;
        column.value = value;
    } else {
        // Text without an operator becomes LIKE with "%" appended, a prefix match; with an
        // operator it goes to textTerm as typed.
        column.op = op.isEmpty() ? QStringLiteral("LIKE") : op;
        column.value = op.isEmpty() ? value + QLatin1Char('%') : value;
    }
    column.value2 = QVariant();
    return term(column, d);
}

QString tabValue(const QString &tabCaption, bool *unquoted)
{
    QString s = tabCaption.trimmed();
    // the number prefix ("&3 ") of captions the strip numbers itself
    static const QRegularExpression prefix(QStringLiteral("^&?\\d+(\\s|$)"));
    if (const auto m = prefix.match(s); m.hasMatch())
        s = s.mid(m.capturedLength());
    // The "::" marker is noted before the tail is cut: "&1 12::Closed" gives "12" with unquoted
    // set. Without "::", the text is cut at the first ": ".
    if (unquoted)
        *unquoted = s.contains(QLatin1String("::"));
    int cut = s.indexOf(QLatin1String("::"));
    if (cut < 0)
        cut = s.indexOf(QLatin1String(": "));
    if (cut >= 0)
        s = s.left(cut);
    return s.trimmed();
}

QString tabFilter(const QString &tabCaption, const QString &tabField, FieldKind kind,
                  const SqlDialect &d)
{
    const QString field = tabField.trimmed();
    if (field.isEmpty())
        return {};
    bool unquoted = false;
    const QString value = tabValue(tabCaption, &unquoted);
    const QString up = TurkishText::upper(value);
    // The all tab is recognised after Turkish upper-casing, so "Hepsi" and "all" both add no
    // condition.
    if (up.startsWith(QLatin1String("HEPS")) || up.startsWith(QLatin1String("ALL")))
        return {};
    if (field.compare(QLatin1String("TARIH"), Qt::CaseInsensitive) == 0
        || FieldKinds::isDateTime(kind)) {
        bool hasTime = false;
        const QDateTime dt = parseDateValue(value, &hasTime);
        // An empty caption value on a date field asks for NULL; an unreadable date gives the
        // no-row term without its leading blank, as the result is used on its own.
        if (!dt.isValid())
            return value.isEmpty() ? field + QStringLiteral(" IS NULL") : kNoRow.trimmed();
        return field + QLatin1Char('=')
            + (hasTime ? d.dateTimeLiteral(dt) : d.dateLiteral(dt.date()));
    }
    // An empty value matches NULL or '' on text fields and NULL on all other kinds.
    if (value.isEmpty())
        return isTextKind(kind) ? QStringLiteral("COALESCE(") + field + QStringLiteral(",'')=''")
                                : field + QStringLiteral(" IS NULL");
    if (isNumberKind(kind) || kind == FieldKind::Boolean) {
        double v = 0;
        if (!TurkishText::parseNumber(value, &v) || !std::isfinite(v))
            return kNoRow.trimmed();
        return field + QLatin1Char('=') + SqlDialect::numberLiteral(v);
    }
    // "::" marks a number: only a plain number goes in unquoted (never into a text column),
    // and anything else cannot equal a number column's value
    if (unquoted && kind == FieldKind::Unknown)
        return isNumberText(value) ? field + QLatin1Char('=') + value : kNoRow.trimmed();
    return field + QLatin1Char('=') + SqlDialect::quote(value);
}

QPair<QDate, QDate> period(const QString &periodName, const QDate &today)
{
    // The accelerator "&" is removed before the name is compared, so "&Bu Ay" names the same
    // period as "Bu Ay".
    const QString name = QString(periodName).remove(QLatin1Char('&')).trimmed();
    const QDate monthStart(today.year(), today.month(), 1);
    if (name == QStringLiteral("Bugün"))
        return {today, today};
    if (name == QStringLiteral("Bu Hafta")) {
        // dayOfWeek counts from Monday as 1, so a Thursday (4) steps back three days to Monday and
        // the week ends six days later, on Sunday.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        return {monday, monday.addDays(6)};
    }
    if (name == QStringLiteral("Bu Ay"))
        return {monthStart, monthStart.addMonths(1).addDays(-1)};
    // From the first day of the previous month to the day before this month begins; in January
    // this gives the December of the year before.
    if (name == QStringLiteral("Geçen Ay"))
        return {monthStart.addMonths(-1), monthStart.addDays(-1)};
    if (name == QStringLiteral("Bu Yıl"))
        return {QDate(today.year(), 1, 1), QDate(today.year(), 12, 31)};
    return {};
}

QPair<QDate, QDate> defaultPeriod(int tag, const QDate &today)
{
    switch (tag) {
    case 2:
        return period(QStringLiteral("Bu Ay"), today);
    case 3:
        return period(QStringLiteral("Bu Yıl"), today);
    case 4:
        return {today, period(QStringLiteral("Bu Ay"), today).second};
    default:
        return {};
    }
}

QString dateFilter(const QString &field, const QDate &from, const QDate &to, const SqlDialect &d)
{
    // Both dates must be valid: one open end gives no filter rather than a half range.
    if (field.trimmed().isEmpty() || !from.isValid() || !to.isValid())
        return {};
    // the last day counts whole: stored values carry their time of day
    return QLatin1Char('(') + field.trimmed() + QStringLiteral(" BETWEEN ") + d.dateLiteral(from)
        + QStringLiteral(" AND ") + d.dateTimeLiteral(QDateTime(to, QTime(23, 59, 59)))
        + QLatin1Char(')');
}

QString order(const QList<QPair<QString, bool>> &sortedFields)
{
    static const QRegularExpression plain(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*$"));
    QStringList out;
    for (const auto &f : sortedFields) {
        // At most a table and a column: a name with more than two dotted parts is left out.
        const QStringList parts = f.first.trimmed().split(QLatin1Char('.'));
        if (parts.size() > 2)
            continue;
        QStringList names;
        for (const QString &p : parts) {
            // Double quotes are removed before the check, so "ADI" in quotes passes and is written
            // again through tableRef; any part starting with a digit or holding other characters
            // drops the whole field.
            const QString n = QString(p).remove(QLatin1Char('"'));
            if (!plain.match(n).hasMatch())
                break;
            names << SqlDialect::tableRef(n);
        }
        if (names.size() != parts.size())
            continue;
        out << names.join(QLatin1Char('.')) + (f.second ? QStringLiteral(" DESC") : QString());
    }
    // With no usable field the order is "", which leaves the data set unsorted.
    return out.join(QLatin1Char(','));
}

QString combine(const QStringList &parts)
{
    QStringList kept;
    for (const QString &p : parts) {
        if (!p.trimmed().isEmpty())
            kept << p.trimmed();
    }
    // One part comes back bare and several are each bracketed before the AND; no parts give "".
    if (kept.size() == 1)
        return kept.first();
    for (QString &p : kept)
        p = QLatin1Char('(') + p + QLatin1Char(')');
    return kept.join(QStringLiteral(" AND "));
}

QString branchFilter(const QString &codes, bool hasSkodu, bool hasKskodu, bool requiresBranch)
{
    const bool anyCode
        = !codes.split(QLatin1Char(','), Qt::SkipEmptyParts).join(QString()).trimmed().isEmpty();
    if (!anyCode)
        return {};
    QStringList parts;
    // SKODU is used when the data set has both columns.
    if (hasSkodu || hasKskodu)
        parts << Rights::branchListColumnFilter(
            hasSkodu ? QStringLiteral("SKODU") : QStringLiteral("KSKODU"), codes);
    if (requiresBranch)
        parts << Rights::allowedBranchesFilter(codes);
    // A single part is bracketed here, whereas combine() would return it bare.
    if (parts.size() == 1)
        return QLatin1Char('(') + parts.first().trimmed() + QLatin1Char(')');
    return combine(parts);
}

} // namespace GridFilterSql

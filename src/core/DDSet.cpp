/*
 * Implements an in-memory data set over one SQL result. open runs the built or given statement,
 * makes a TField per result column (or per declared field), and keeps every row as a vector of
 * variants that fields read and write by their index. Navigation moves a current-row index. edit
 * and insert keep the row's starting values in m_original, and post turns the difference into one
 * INSERT or UPDATE, written together with a change-log row. Calculated fields are filled by
 * OnCalcFields while m_calcRow points at a row. Views follow through the reset, row and current
 * signals, and the Before/After callbacks run around each step.
 */
#include "DDSet.h"

#include "CoreServices.h"
#include "Counters.h"
#include "DateTexts.h"
#include "MorvaniDB.h"
#include "ProgramContext.h"
#include "SqlDialect.h"
#include "TurkishText.h"
#include "UiSeam.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

// ================================================================ TField

namespace {

// A NULL stays in the rows as the driver made it (typed): turning a hundred thousand of them into
// empty variants while reading costs about as much as the reading. What leaves the data set is
// the empty variant.
inline QVariant exposed(const QVariant &v)
{
    return v.isNull() ? QVariant() : v;
}

} // namespace

// Reads from the data set's row store by this field's index. A field not attached to a data set,
// or a set with no current row (-1, as for an empty result), gives an invalid variant.
QVariant TField::value() const
{
    const TDDSet *ds = m_dataSet;
    if (!ds)
        return {};
    // while the calculated fields of a row are computed, that row is the record
    const int row = ds->m_calcRow >= 0 ? ds->m_calcRow : ds->m_current;
    if (row < 0 || row >= ds->m_rows.size())
        return {};
    return exposed(ds->m_rows.at(row).at(m_index));
}

// During Edit the row copied by edit() answers, and during Insert there is no earlier value. In
// Browse the current value is returned.
QVariant TField::oldValue() const
{
    const TDDSet *ds = m_dataSet;
    if (ds && ds->m_state == TDDSet::State::Edit && m_index < ds->m_original.size())
        return exposed(ds->m_original.at(m_index));
    if (ds && ds->m_state == TDDSet::State::Insert)
        return {};
    return value();
}

// Writes go straight into the row store after normalize converts to the field's kind. For example,
// the text "12,5" set on a Float field is stored as the double 12.5.
void TField::setValue(const QVariant &v)
{
    TDDSet *ds = m_dataSet;
    if (!ds)
        return;
    // Inside OnCalcFields the row being calculated is written without the edit-state check, so
    // calculated fields can be filled while browsing.
    if (ds->m_calcRow >= 0) {
        ds->m_rows[ds->m_calcRow][m_index] = ds->normalize(v, kind);
        return;
    }
    if (ds->m_state != TDDSet::State::Edit && ds->m_state != TDDSet::State::Insert)
        throw EException(QStringLiteral("%1: kayıt düzenleme durumunda değil").arg(ds->objectName()));
    ds->m_rows[ds->m_current][m_index] = ds->normalize(v, kind);
    // Only a data field's change recalculates the row. A calculated field set during Edit or
    // Insert does not start OnCalcFields again.
    if (role == Role::Data)
        ds->calcRow(ds->m_current);
    emit ds->rowChanged(ds->m_current);
}

bool TField::isNull() const
{
    const QVariant v = value();
    return !v.isValid() || v.isNull();
}

// Decimals apply only to numeric kinds and formats only to date kinds. A value that does not
// convert falls back to textOf.
QString TField::displayText(const QVariant &v) const
{
    if (displayDecimals >= 0 && !v.isNull() && FieldKinds::isNumeric(kind)) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok)
            return TurkishText::formatNumber(d, displayDecimals);
    }
    if (!displayFormat.isEmpty() && !v.isNull() && FieldKinds::isDateTime(kind)) {
        const QDateTime dt = SqlDialect::parseDateTime(v);
        if (dt.isValid())
            return dt.toString(displayFormat);
    }
    return textOf(v, kind);
}

QString TField::textOf(const QVariant &value, FieldKind kind)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (kind) {
    case FieldKind::DateTime:
    case FieldKind::Date:
    case FieldKind::Time: {
        const QDateTime dt = SqlDialect::parseDateTime(value);
        if (!dt.isValid())
            return value.toString();
        // A date equal to SqlDialect::timeOfDayDate marks a time-only value, shown as hours,
        // minutes and seconds. A midnight time marks a date-only value.
        if (dt.date() == SqlDialect::timeOfDayDate())
            return DateTexts::hourMinuteSecond(dt.time());
        if (dt.time() == QTime(0, 0))
            return DateTexts::dayMonthYear(dt.date());
        return DateTexts::dayMonthYearTime(dt);
    }
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::BCD: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok)
            return value.toString();
        // Uses 15 significant digits with a comma as decimal separator: 12.5 gives "12,5" and 1e20
        // gives "1e+20".
        QString s = QString::number(d, 'g', 15);
        s.replace(QLatin1Char('.'), QLatin1Char(','));
        return s;
    }
    case FieldKind::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        // Other kinds still get byte arrays read as UTF-8 and doubles written with a comma, so the
        // text matches the Float case.
        if (value.typeId() == QMetaType::QByteArray)
            return QString::fromUtf8(value.toByteArray());
        if (value.typeId() == QMetaType::Double) {
            QString s = QString::number(value.toDouble(), 'g', 15);
            return s.replace(QLatin1Char('.'), QLatin1Char(','));
        }
        return value.toString();
    }
}

QString TField::asString() const
{
    return textOf(value(), kind);
}

// A value that does not convert as an integer is read as a double and rounded: the text "2.5"
// gives 3, and an invalid value gives 0.
qlonglong TField::asInteger() const
{
    const QVariant v = value();
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    return ok ? n : qRound64(v.toDouble());
}

double TField::asFloat() const
{
    return value().toDouble();
}

QDateTime TField::asDateTime() const
{
    return SqlDialect::parseDateTime(value());
}

bool TField::asBoolean() const
{
    const QVariant v = value();
    // Text is true only when it is "1" or "true" in any case. Other types are true when their
    // integer value is nonzero.
    if (v.typeId() == QMetaType::QString)
        return v.toString() == QLatin1String("1") || v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    return v.toLongLong() != 0;
}

// ================================================================ TDDSet

TDDSet::TDDSet(QObject *parent, const QString &name)
    : QObject(parent)
{
    setObjectName(name);
}

TDDSet::~TDDSet() = default;

// A connection set on the data set wins. Otherwise the installed services' company database is
// used, and having neither throws rather than returning null.
TMorvaniDB *TDDSet::effectiveConnection() const
{
    if (m_connection)
        return m_connection;
    CoreServices *cs = CoreServices::current();
    if (!cs || !cs->db)
        throw EException(QStringLiteral("%1: bağlantı yok").arg(objectName()));
    return cs->db;
}

QString TDDSet::buildSelect() const
{
    QString sql = eDistinct ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ");
    // A table name longer than 30 characters is used as written, without tableRef.
    const QString table = eTableName.size() > 30 ? eTableName : SqlDialect::tableRef(eTableName);
    if (!eColumns.trimmed().isEmpty())
        sql += eColumns + QStringLiteral(" FROM ") + table;
    else
        sql += QStringLiteral(" * FROM ") + table;
    QStringList conds;
    // Each filter is wrapped in parentheses so that an OR inside one cannot widen the others. For
    // example, "A=1 OR B=2" and "C=3" give WHERE ( (A=1 OR B=2)  AND  (C=3) ).
    auto add = [&](const QString &c, int option) {
        if (!c.trimmed().isEmpty() && !(eFilterOptions & option))
            conds << QStringLiteral(" (") + c + QStringLiteral(") ");
    };
    add(eFilter, foNotUseFilter);
    add(eFilterUser, foNotUseUserFilter);
    add(eFilterSube, foNotUseSubeFilter);
    const QString joined = conds.join(QStringLiteral(" AND "));
    if (!joined.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE (") + joined + QLatin1Char(')');
    if (!eOrder.trimmed().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + eOrder + QLatin1Char(' ');
    // An eTop that is no number gives toInt 0, which is passed to SqlDialect::limit as it is.
    if (!eTop.trimmed().isEmpty())
        sql += SqlDialect::limit(eTop.trimmed().toInt());
    return sql;
}

// Names match without regard to case, so setting an existing one replaces its value in place and
// never adds a twin.
void TDDSet::setParam(const QString &name, const QVariant &value)
{
    for (auto &p : m_params) {
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    }
    m_params.append({name, value});
}

// Any earlier master link is cut first, so only the current master reopens this set.
void TDDSet::setMaster(TDDSet *master, const QString &mapping)
{
    if (m_masterConn)
        disconnect(m_masterConn);
    m_master = master;
    // The mapping holds ";"-separated "MASTERFIELD=PARAM" pairs, read by substituteParams when a
    // parameter has no value of its own.
    m_masterMap = mapping.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (master) {
        m_masterConn = connect(master, &TDDSet::currentChanged, this, [this] {
            // Reopens only when both sets are browsing and this one is open, so a master row
            // change during an edit on either side never discards the detail's rows.
            if (m_master && m_master->state() == State::Browse && isActive() && m_state == State::Browse)
                CloseOpen();
        });
    }
}

void TDDSet::setKeyFields(const QString &semicolonList)
{
    m_keyFields = semicolonList.toUpper().split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// Explicit key fields win. Otherwise the table's primary-key columns from the catalog are used,
// and every one of them must be a field of the set.
QStringList TDDSet::keyFields() const
{
    if (!m_keyFields.isEmpty())
        return m_keyFields;
    QStringList keys;
    if (!m_table.isEmpty()) {
        TMorvaniDB *db = effectiveConnection();
        QStringList missing;
        for (const ColumnInfo &c : db->columns(m_table)) {
            if (!c.primaryKey)
                continue;
            if (findField(c.name))
                keys << c.name;
            else
                missing << c.name;
        }
        // without its whole key a row cannot be told apart: writing by another field could
        // change or delete other rows that share its value
        if (!missing.isEmpty())
            throw EException(QStringLiteral("%1: Kaydın anahtar alanı (%2) veri kümesinde yok; kayıt yazılamaz")
                                 .arg(objectName(), missing.join(QLatin1Char(','))));
    }
    // With no table, or a table without a primary key, the first field stands as the key.
    if (keys.isEmpty() && !m_fields.empty())
        keys << m_fields.front()->fieldName;
    return keys;
}

// Replaces ":NAME" outside quoted text by the literal of the parameter (or of the master's
// field of that name).
QString TDDSet::substituteParams(const QString &sql) const
{
    // Without a colon there can be no parameter, so the text is returned untouched.
    if (!sql.contains(QLatin1Char(':')))
        return sql;
    QString out;
    out.reserve(sql.size());
    bool inQuote = false;
    bool inDouble = false;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        // Quote state is tracked so that a colon inside '...' or "..." text, such as the time
        // '12:30', is left as it is.
        if (c == QLatin1Char('\'') && !inDouble)
            inQuote = !inQuote;
        else if (c == QLatin1Char('"') && !inQuote)
            inDouble = !inDouble;
        // A parameter is a colon followed by a letter or underscore and not preceded by another
        // colon, so a PostgreSQL cast like x::int is not taken as one.
        if (c == QLatin1Char(':') && !inQuote && !inDouble && i + 1 < sql.size()
            && (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_'))
            && (i == 0 || sql.at(i - 1) != QLatin1Char(':'))) {
            int j = i + 1;
            while (j < sql.size() && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_')))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            bool found = false;
            QVariant value;
            FieldKind kind = FieldKind::Unknown;
            for (const auto &p : m_params) {
                if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
                    value = p.second;
                    found = true;
                }
            }
            // When there is no parameter of that name, the master's field answers. The mapping may
            // rename it (MASTERFIELD=NAME); otherwise the field of the same name is used. An empty
            // master gives null.
            if (!found && m_master && m_master->isActive()) {
                QString masterName = name;
                for (const QString &m : m_masterMap) {
                    const QStringList pair = m.split(QLatin1Char('='));
                    if (pair.size() == 2 && pair[1].trimmed().compare(name, Qt::CaseInsensitive) == 0)
                        masterName = pair[0].trimmed();
                }
                if (TField *f = m_master->findField(masterName)) {
                    value = m_master->isEmpty() ? QVariant() : f->value();
                    kind = f->kind;
                    found = true;
                }
            }
            if (found) {
                // A parameter carries no field kind, so its literal follows its variant type:
                // integers, doubles and dates keep their kind, and everything else is quoted as
                // text.
                if (kind == FieldKind::Unknown) {
                    switch (value.typeId()) {
                    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
                        kind = FieldKind::Integer; break;
                    case QMetaType::Double: kind = FieldKind::Float; break;
                    case QMetaType::QDateTime: case QMetaType::QDate: kind = FieldKind::DateTime; break;
                    default: kind = FieldKind::String; break;
                    }
                }
                // The value is written into the statement text as the dialect's literal, not
                // bound.
                out += effectiveConnection()->dialect().literal(value, kind);
                // Skips past the name; the loop's ++i then lands on the character after it.
                i = j - 1;
                continue;
            }
        }
        // Any other character is copied unchanged, and so is a colon whose name has no value, so
        // an unknown :NAME reaches the database as written.
        out += c;
    }
    return out;
}

TField *TDDSet::addField(const QString &name, FieldKind kind, int size)
{
    auto f = std::make_unique<TField>();
    // Declared names are kept upper-case, as loadFields stores result columns. loadFields copies
    // these templates into the live fields at each opening, so a change here takes effect at the
    // next open.
    f->fieldName = name.toUpper();
    f->kind = kind;
    f->size = size;
    m_declared.push_back(std::move(f));
    return m_declared.back().get();
}

TField *TDDSet::addCalculatedField(const QString &name, FieldKind kind, int size)
{
    TField *f = addField(name, kind, size);
    f->role = TField::Role::Calculated;
    f->readOnly = true;
    return f;
}

void TDDSet::clearDeclaredFields()
{
    m_declared.clear();
}

TField *TDDSet::findField(const QString &name) const
{
    // names are asked as they are stored far more often than not; only the others are compared
    // one by one without regard to case
    const auto hit = m_fieldIndex.constFind(name);
    // The index is trusted only when it is in range and the field there still has exactly this
    // name. Otherwise the case-insensitive scan decides.
    if (hit != m_fieldIndex.constEnd() && hit.value() < int(m_fields.size())
        && m_fields[hit.value()]->fieldName == name)
        return m_fields[hit.value()].get();
    for (const auto &f : m_fields) {
        if (f->fieldName.compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    }
    return nullptr;
}

TField *TDDSet::findField(const QString &name, int hint) const
{
    // with every name once, a field found where it was expected is the one the hash names
    if (hint >= 0 && hint < int(m_fields.size()) && m_fieldIndex.size() == m_fieldIndexNames.size()
        && m_fields[hint]->fieldName == name)
        return m_fields[hint].get();
    return findField(name);
}

// Like findField, but a missing name throws an exception naming the data set and the field.
TField *TDDSet::fieldByName(const QString &name) const
{
    TField *f = findField(name);
    if (!f)
        throw EException(QStringLiteral("%1: Field '%2' not found").arg(objectName(), name));
    return f;
}

// Values arrive in the type the field keeps far more often than not (text of SQLite, typed values
// of PostgreSQL); those pass as they are, and only the others are converted.
static bool keptAs(int type, FieldKind kind)
{
    switch (kind) {
    case FieldKind::String:
    case FieldKind::Memo:
        return type == QMetaType::QString;
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::Word:
    case FieldKind::AutoInc:
    case FieldKind::LargeInt:
    case FieldKind::Boolean:
        return type == QMetaType::LongLong || type == QMetaType::Int;
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::BCD:
        return type == QMetaType::Double;
    case FieldKind::DateTime:
    case FieldKind::Date:
    case FieldKind::Time:
        return type == QMetaType::QDateTime;
    default:
        // Other kinds, such as blobs, are always kept as the driver gave them.
        return true;
    }
}

// Without a temporary: a row of a thousand-row list has a hundred values.
void TDDSet::normalizeInPlace(QVariant &v, FieldKind kind)
{
    if (v.isNull())
        return; // kept as the driver made it: see exposed()
    // Only a value of another type is converted. For example, the QString "7" in an Integer field
    // becomes the qlonglong 7, while a qlonglong passes untouched.
    if (!keptAs(v.typeId(), kind))
        v = normalize(std::move(v), kind);
}

// Returns the value in the type the field keeps. A value that cannot be converted is returned
// unchanged, so bad input is stored as it came rather than lost.
QVariant TDDSet::normalize(QVariant v, FieldKind kind)
{
    // Here a null of any type becomes the plain invalid variant, unlike in normalizeInPlace.
    if (v.isNull())
        return QVariant();
    const int type = v.typeId();
    if (keptAs(type, kind))
        return v;
    switch (kind) {
    case FieldKind::DateTime:
    case FieldKind::Date:
    case FieldKind::Time: {
        // Blank text in a date field becomes null, never an invalid date.
        if (type == QMetaType::QString && QStringView(*static_cast<const QString *>(v.constData())).trimmed().isEmpty())
            return QVariant();
        const QDateTime dt = SqlDialect::parseDateTime(v);
        return dt.isValid() ? QVariant(dt) : v;
    }
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::Word:
    case FieldKind::AutoInc:
    case FieldKind::LargeInt:
    case FieldKind::Boolean: {
        if (type == QMetaType::QString && QStringView(*static_cast<const QString *>(v.constData())).trimmed().isEmpty())
            return QVariant();
        // Booleans are kept as 0 or 1 in every integer kind, Boolean included.
        if (type == QMetaType::Bool)
            return QVariant(qlonglong(v.toBool() ? 1 : 0));
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        if (ok)
            return QVariant(n);
        // Text that is no whole number is read as a decimal (a comma is allowed) and rounded:
        // "3,6" gives 4. Text that is no number at all stays text.
        const double d = v.toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        return ok ? QVariant(qlonglong(qRound64(d))) : v;
    }
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::BCD: {
        if (type == QMetaType::QString) {
            const QString t = v.toString().trimmed();
            if (t.isEmpty())
                return QVariant();
            bool ok = false;
            // A decimal comma is accepted, so "12,5" gives 12.5. Text that still does not parse is
            // kept as text.
            const double d = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
            return ok ? QVariant(d) : v;
        }
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? QVariant(d) : v;
    }
    case FieldKind::String:
    case FieldKind::Memo:
        // Any value becomes text in a String or Memo field, for example 5 becomes "5".
        return QVariant(v.toString());
    default:
        return v;
    }
}

// Rebuilds the live fields for a new result: one per result column when nothing is declared,
// otherwise one per declared field tied to its result column. Then the name index, the stored
// labels and formats, and each field's place are set.
void TDDSet::loadFields(const QSqlRecord &record, TMorvaniDB &db)
{
    m_fields.clear();
    // Without a known table there is no catalog to ask, and every kind comes from the driver's
    // record.
    const QVector<ColumnInfo> &cols = m_table.isEmpty() ? QVector<ColumnInfo>() : db.columns(m_table);
    // a "SELECT *" lists the columns in the table's order, so the column at the same place is
    // tried first
    auto columnOf = [&](const QString &name, int at) -> const ColumnInfo * {
        if (at >= 0 && at < cols.size() && cols.at(at).name == name)
            return &cols.at(at);
        for (const ColumnInfo &c : cols) {
            if (c.name == name)
                return &c;
        }
        return nullptr;
    };
    // Gives the kind from the driver's metadata for a column the catalog does not list. Unknown
    // types count as strings, and a length of 0 or less gives size 0.
    auto kindOfRecordField = [](const QSqlField &f, int *size) {
        *size = f.length() > 0 ? f.length() : 0;
        switch (f.metaType().id()) {
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
            return FieldKind::Integer;
        case QMetaType::Short: case QMetaType::UShort: return FieldKind::SmallInt;
        case QMetaType::Double: case QMetaType::Float: return FieldKind::Float;
        case QMetaType::QDateTime: return FieldKind::DateTime;
        case QMetaType::QDate: return FieldKind::Date;
        case QMetaType::QTime: return FieldKind::Time;
        case QMetaType::QByteArray: return FieldKind::Blob;
        case QMetaType::Bool: return FieldKind::Boolean;
        default: return FieldKind::String;
        }
    };
    if (m_declared.empty()) {
        const int count = record.count();
        // The upper-cased names of the last result are reused while the columns come out the same,
        // which saves a toUpper per column on each reopening.
        bool sameResult = m_resultNames.size() == count;
        if (!sameResult) {
            m_resultNames.clear();
            m_resultUpper.clear();
        }
        for (int i = 0; i < count; ++i) {
            auto f = std::make_unique<TField>();
            QString name = record.fieldName(i);
            if (sameResult && m_resultNames.at(i) == name) {
                f->fieldName = m_resultUpper.at(i);
            } else {
                if (sameResult) { // another statement's columns from here on
                    m_resultNames = m_resultNames.mid(0, i);
                    m_resultUpper = m_resultUpper.mid(0, i);
                    sameResult = false;
                }
                f->fieldName = name.toUpper();
                m_resultNames << name;
                m_resultUpper << f->fieldName;
            }
            f->m_column = i;
            // Catalog kind, size and identity are preferred. The driver's record is used only for
            // columns the catalog does not list, such as a computed column or a result without a
            // table.
            if (const ColumnInfo *c = columnOf(f->fieldName, i)) {
                f->kind = c->kind;
                f->size = c->size;
                f->identity = c->identity;
            } else {
                f->kind = kindOfRecordField(record.field(i), &f->size);
            }
            m_fields.push_back(std::move(f));
        }
    } else {
        for (const auto &d : m_declared) {
            // Calculated fields have no result column (-1). A declared data field missing from the
            // result stops the opening.
            const int column = d->role == TField::Role::Data ? record.indexOf(d->fieldName) : -1;
            if (d->role == TField::Role::Data && column < 0)
                throw EDatabaseError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), d->fieldName));
            // Each live field is a copy of its declared template, so per-opening state never
            // touches the declaration.
            auto f = std::make_unique<TField>(*d);
            f->m_column = column;
            if (const ColumnInfo *c = columnOf(f->fieldName, -1))
                f->identity = c->identity;
            m_fields.push_back(std::move(f));
        }
    }
    // The name index is rebuilt only when the names or their order changed since the last opening.
    bool sameNames = m_fieldIndexNames.size() == int(m_fields.size());
    for (int i = 0; sameNames && i < int(m_fields.size()); ++i)
        sameNames = m_fieldIndexNames.at(i) == m_fields[i]->fieldName;
    if (!sameNames) {
        m_fieldIndex.clear();
        m_fieldIndexNames.clear();
        m_fieldIndex.reserve(int(m_fields.size()));
        for (int i = 0; i < int(m_fields.size()); ++i) {
            m_fieldIndexNames << m_fields[i]->fieldName;
            if (!m_fieldIndex.contains(m_fields[i]->fieldName)) // a name twice: the first one answers
                m_fieldIndex.insert(m_fields[i]->fieldName, i);
        }
    }
    // Labels, formats and decimals set by name, before opening or for an earlier result, are
    // applied to the new fields.
    for (const auto &f : m_fields) {
        const auto label = m_labels.constFind(f->fieldName);
        if (label != m_labels.constEnd())
            f->displayLabel = label.value();
        const auto format = m_formats.constFind(f->fieldName);
        if (format != m_formats.constEnd())
            f->displayFormat = format.value();
        const auto decimals = m_decimals.constFind(f->fieldName);
        if (decimals != m_decimals.constEnd())
            f->displayDecimals = decimals.value();
    }
    // data fields first, then calculated ones, each knowing its place
    std::stable_partition(m_fields.begin(), m_fields.end(), [](const auto &f) { return f->isData(); });
    // m_index is set after the partition, so the rows' vectors follow this order: data fields
    // first, calculated ones last, each group in its earlier order.
    for (size_t i = 0; i < m_fields.size(); ++i) {
        m_fields[i]->m_dataSet = this;
        m_fields[i]->m_index = int(i);
    }
}

// Calculated fields count only when an OnCalcFields callback exists to fill them.
bool TDDSet::hasCalculatedFields() const
{
    if (!OnCalcFields)
        return false;
    for (const auto &f : m_fields) {
        if (f->role == TField::Role::Calculated)
            return true;
    }
    return false;
}

// m_calcRow sends every field's value and setValue to the given row while the callback runs. The
// previous value is restored even when the callback throws, so nested calls unwind correctly.
void TDDSet::calcRow(int row)
{
    if (!hasCalculatedFields())
        return;
    const int saved = m_calcRow;
    m_calcRow = row;
    try {
        OnCalcFields(*this);
    } catch (...) {
        m_calcRow = saved;
        throw;
    }
    m_calcRow = saved;
}

void TDDSet::setState(State s)
{
    // No signal is sent when the state does not change.
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged();
}

// Opening runs in this order: BeforeOpen; the statement built (or given) with its parameters
// written in; the query run; fields made from its record; every row read and normalized; then
// opened() sets the position. On a failure the command text is dropped unless eNotClrCT keeps it,
// so the next opening builds it again from the properties.
void TDDSet::open()
{
    // Opening an open set does nothing; CloseOpen runs the statement again.
    if (isActive())
        return;
    if (BeforeOpen)
        BeforeOpen(*this);
    TMorvaniDB *db = effectiveConnection();
    m_writeColumnsTable.clear(); // the table may have gained columns since
    if (m_commandText.isEmpty())
        m_commandText = buildSelect();
    // m_table is the single table the catalog and writing use. A name longer than 30 characters,
    // or one holding "(" or a blank, leaves it empty, and post and delete then ask TableNameFind
    // again.
    m_table = TableNameFind();
    if (m_table.size() > 30 || m_table.contains(QLatin1Char('(')) || m_table.contains(QLatin1Char(' ')))
        m_table.clear();
    m_table.remove(QLatin1Char('"'));
    const QString sql = substituteParams(m_commandText);
    QSqlQuery q = db->query(true);
    if (!db->exec(q, sql)) {
        const QSqlError err = db->lastError();
        if (!eNotClrCT)
            m_commandText.clear();
        throw EDatabaseError(err.text(), db->dialect().classify(err));
    }
    try {
        // (the driver builds the record anew on every call: once per opening)
        loadFields(q.record(), *db);
    } catch (...) {
        if (!eNotClrCT)
            m_commandText.clear();
        throw;
    }
    // where each field's value sits in the result, found while the fields were made
    const int n = int(m_fields.size());
    // source maps each field to its result column, with -1 for calculated fields, so the read loop
    // needs no field lookups.
    QVector<int> source(n, -1);
    QVector<FieldKind> kinds(n);
    for (int i = 0; i < n; ++i) {
        kinds[i] = m_fields[i]->kind;
        source[i] = m_fields[i]->isData() ? m_fields[i]->m_column : -1;
    }
    // Dates arriving as text (SQLite) are made into dates once per distinct text of a field:
    // rows repeat their days, and making a local date-time asks the time zone every time.
    constexpr int MaxDates = 4096; // distinct texts remembered per field
    QVector<char> isDate(n);
    for (int i = 0; i < n; ++i)
        isDate[i] = FieldKinds::isDateTime(kinds[i]);
    QVector<QHash<QString, QVariant>> dates(n);
    // read through pointers: the vectors' operator[] checks for sharing on every value
    const int *from = source.constData();
    const FieldKind *kind = kinds.constData();
    const char *date = isDate.constData();
    // aboutToReset goes out once per reset. When close() left a reset pending inside a OneReset,
    // the views already got it.
    if (!m_resetPending)
        emit aboutToReset();
    m_rows.clear();
    while (q.next()) {
        QVector<QVariant> row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) {
            // Calculated fields get an empty slot that calcRow fills later.
            if (from[i] < 0) {
                row.emplaceBack();
                continue;
            }
            QVariant &v = row.emplaceBack(q.value(from[i]));
            if (!date[i]) {
                normalizeInPlace(v, kind[i]);
                continue;
            }
            if (v.isNull())
                continue; // kept as the driver made it: see exposed()
            // Repeated date text is looked up instead of parsed again. For example, 2000 rows over
            // 30 days parse 30 times. A text that does not parse is remembered as the text it
            // stays, and a blank one as null.
            if (v.typeId() == QMetaType::QString) {
                QHash<QString, QVariant> &made = dates[i];
                const QString text = *static_cast<const QString *>(v.constData());
                const auto hit = made.constFind(text);
                if (hit != made.constEnd()) {
                    v = hit.value();
                    continue;
                }
                normalizeInPlace(v, kind[i]);
                // Past the limit, new texts are still converted but no longer remembered.
                if (made.size() < MaxDates)
                    made.insert(text, v);
                continue;
            }
            normalizeInPlace(v, kind[i]);
        }
        m_rows.push_back(std::move(row));
    }
    if (q.lastError().isValid()) {
        // stopped while its rows were read (a time-out): no part of a result passes for all
        const QSqlError err = q.lastError();
        q.finish();
        m_rows.clear();
        // endReset tells the views the set is empty before the error goes up; the set stays
        // inactive.
        endReset();
        if (!eNotClrCT)
            m_commandText.clear();
        throw EDatabaseError(err.text(), db->dialect().classify(err));
    }
    q.finish();
    opened();
}

// What every opening ends with, once the rows are in.
void TDDSet::opened()
{
    // Calculated fields are filled for every row before the views hear of the reset, so the first
    // display already shows them.
    if (hasCalculatedFields()) {
        for (int r = 0; r < m_rows.size(); ++r)
            calcRow(r);
    }
    // An empty result leaves no current row (-1), with both BOF and EOF set.
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    setState(State::Browse);
    endReset();
    if (AfterOpen)
        AfterOpen(*this);
    scrolled();
}

// Clears the rows, the original values and the fields. An unsaved edit is dropped, not posted.
void TDDSet::close()
{
    if (!isActive())
        return;
    if (BeforeClose)
        BeforeClose(*this);
    if (!m_resetPending)
        emit aboutToReset();
    m_rows.clear();
    m_original.clear();
    m_fields.clear();
    m_current = -1;
    m_eof = m_bof = true;
    setState(State::Inactive);
    if (!eNotClrCT)
        m_commandText.clear();
    // Inside a OneReset the closing's reset is held back, so views see one reset spanning the
    // close and the next open, never an empty set between them.
    if (m_joinResets > 0)
        m_resetPending = true; // the next opening ends it
    else
        emit dataReset();
    if (AfterClose)
        AfterClose(*this);
}

void TDDSet::endReset()
{
    m_resetPending = false;
    emit dataReset();
}

// A scoped guard: while one exists, close() leaves its dataReset to the next opening's endReset.
// Guards nest through the counter.
TDDSet::OneReset::OneReset(TDDSet &ds)
    : m_ds(&ds)
{
    ++ds.m_joinResets;
}

TDDSet::OneReset::~OneReset()
{
    if (!m_ds)
        return;
    --m_ds->m_joinResets;
    // closed and not opened again (the opening failed): the reset ends here
    if (m_ds->m_joinResets == 0 && m_ds->m_resetPending)
        m_ds->endReset();
}

// Runs the statement again: close() drops the command text (unless eNotClrCT), so open() builds it
// afresh from the current properties and parameters.
bool TDDSet::CloseOpen()
{
    close();
    if (!eFilter.isEmpty() && !eTableName.isEmpty() && !eNotClrCT)
        m_commandText.clear();
    open();
    return isActive();
}

void TDDSet::refresh()
{
    const int row = m_current;
    CloseOpen();
    // The position is kept by row number, not by key, and clamped to the new last row. For
    // example, row 7 of a result now 5 rows long lands on row 4; an empty result moves nowhere.
    if (row >= 0)
        moveTo(qMin(row, m_rows.size() - 1));
}

// ---------------------------------------------------------------- navigation

void TDDSet::scrolled()
{
    emit currentChanged(m_current);
    if (AfterScroll)
        AfterScroll(*this);
}

// Moving off a row being edited or inserted saves it first. A failing post throws, and the move
// does not happen.
void TDDSet::checkBrowse(const char *what)
{
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    Q_UNUSED(what)
}

void TDDSet::first()
{
    checkBrowse("first");
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    scrolled();
}

void TDDSet::last()
{
    checkBrowse("last");
    // On an empty set this gives -1.
    m_current = m_rows.size() - 1;
    m_eof = true;
    m_bof = m_rows.isEmpty();
    scrolled();
}

void TDDSet::next()
{
    checkBrowse("next");
    m_bof = false;
    // Past the last row the position stays and only EOF is set, so a loop calling next() until EOF
    // ends on the last row.
    if (m_current + 1 < m_rows.size()) {
        ++m_current;
        scrolled();
    } else {
        m_eof = true;
    }
}

void TDDSet::prior()
{
    checkBrowse("prior");
    m_eof = false;
    if (m_current > 0) {
        --m_current;
        scrolled();
    } else {
        m_bof = true;
    }
}

bool TDDSet::moveTo(int row)
{
    // An out-of-range row is refused without leaving an edit. Moving to the current row neither
    // posts nor signals.
    if (row < 0 || row >= m_rows.size())
        return false;
    if (row == m_current)
        return true;
    checkBrowse("moveTo");
    m_current = row;
    m_bof = m_eof = false;
    scrolled();
    return true;
}

// Compares the texts textOf gives in the field's kind, so the integer 5 and the text "5" match in
// an integer field. The search runs from the first row and moves to the first hit.
bool TDDSet::locate(const QString &fieldName, const QVariant &value, bool caseInsensitive)
{
    const TField *f = fieldByName(fieldName);
    const QString wanted = TField::textOf(value, f->kind);
    for (int r = 0; r < m_rows.size(); ++r) {
        const QString have = TField::textOf(m_rows[r][f->index()], f->kind);
        if (caseInsensitive ? have.compare(wanted, Qt::CaseInsensitive) == 0 : have == wanted)
            return moveTo(r);
    }
    return false;
}

// Reads a row other than the current one. Any index out of range gives an invalid variant.
QVariant TDDSet::rowValue(int row, int field) const
{
    if (row < 0 || row >= m_rows.size() || field < 0 || field >= int(m_fields.size()))
        return {};
    return exposed(m_rows.at(row).at(field));
}

// ---------------------------------------------------------------- editing

void TDDSet::edit()
{
    // Editing again does nothing. A set without ukModify refuses through EAbort with no message,
    // and an empty set starts an insert instead.
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    if (!isActive())
        throw EException(QStringLiteral("%1: veri kümesi kapalı").arg(objectName()));
    if (!(eAllowedUpdateKinds & ukModify))
        throw EAbort();
    if (m_rows.isEmpty()) {
        insert();
        return;
    }
    if (BeforeEdit)
        BeforeEdit(*this);
    // These are the row's values when editing began. post compares against them and takes the key
    // for its WHERE from them, and cancel puts them back.
    m_original = m_rows[m_current];
    setState(State::Edit);
    if (AfterEdit)
        AfterEdit(*this);
}

void TDDSet::insert()
{
    // Inserts before the current row, or at the top of an empty set.
    newRecordAt(m_current < 0 ? 0 : m_current);
}

void TDDSet::append()
{
    newRecordAt(m_rows.size());
}

// An integer field that the database does not number itself (no AutoInc, no identity) and whose
// only "ID" stands at the end of its name gets its number from the counters. "STOKID" qualifies;
// "IDNO" and "IDID" do not.
bool TDDSet::isNumberedKey(const TField *f) const
{
    if (!f || f->kind == FieldKind::AutoInc || f->identity || !FieldKinds::isInteger(f->kind))
        return false;
    const QString name = f->fieldName.toUpper();
    const int at = name.indexOf(QLatin1String("ID"));
    return at >= 0 && at == name.size() - 2;
}

void TDDSet::newRecordAt(int row)
{
    if (!isActive())
        throw EException(QStringLiteral("%1: veri kümesi kapalı").arg(objectName()));
    // A pending edit is posted before the new row is made.
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    if (!(eAllowedUpdateKinds & ukInsert))
        throw EAbort();
    if (BeforeInsert)
        BeforeInsert(*this);
    emit rowAboutToBeInserted(row);
    // The new row starts as invalid variants, one per field.
    m_rows.insert(row, QVector<QVariant>(int(m_fields.size())));
    m_current = row;
    m_original.clear();
    setState(State::Insert);
    emit rowInserted(row);
    emit currentChanged(row);
    // Any failure while the new row is being filled (OnNewRecord, the counter, the branch) removes
    // it again through cancel before the error goes up.
    try {
        if (OnNewRecord)
            OnNewRecord(*this);
        // The first field is numbered after OnNewRecord, so a value set there for a numbered key
        // is overwritten.
        if (!m_fields.empty() && isNumberedKey(m_fields.front().get()))
            m_fields.front()->setValue(SayacBul());
        stampBranch(false);
    } catch (...) {
        cancel();
        throw;
    }
    if (AfterInsert)
        AfterInsert(*this);
}

// Acts only for sets with eSubeZorunlu that have a SUBEID field, on a connection with a branch. A
// new row is always stamped; at post only a null or 0 value is.
void TDDSet::stampBranch(bool onlyWhenZero)
{
    if (!eSubeZorunlu)
        return;
    TField *sube = findField(QStringLiteral("SUBEID"));
    const TMorvaniDB *db = effectiveConnection();
    if (!sube || db->eSUBEID.isEmpty())
        return;
    if (onlyWhenZero && !sube->isNull() && sube->asInteger() != 0)
        return;
    sube->setValue(db->eSUBEID.toLongLong());
}

void TDDSet::nullToZero()
{
    if (eNotSetNumFZero)
        return;
    for (const auto &f : m_fields) {
        // Each numeric data field still null is set to 0 (0.0 for floating kinds) before writing,
        // except fields whose name contains "ID", which stay null. The value goes straight into
        // the row.
        if (f->isData() && FieldKinds::isNumeric(f->kind) && f->isNull()
            && !f->fieldName.toUpper().contains(QLatin1String("ID")))
            m_rows[m_current][f->index()] = QVariant(FieldKinds::isInteger(f->kind) || f->kind == FieldKind::Boolean
                                                         ? QVariant(qlonglong(0)) : QVariant(0.0));
    }
}

namespace {

// A value's text as the change log shows it: quotes become blanks (the log is read as plain text).
void appendLogText(QString &out, const QString &text)
{
    const int from = out.size();
    out += text;
    for (int i = from; i < out.size(); ++i) {
        if (out.at(i) == QLatin1Char('\'') || out.at(i) == QLatin1Char('"'))
            out[i] = QLatin1Char(' ');
    }
}

} // namespace

// Any field outside m_original (every field during an insert) answers with one shared empty
// variant, returned by reference.
const QVariant &TDDSet::originalAt(int field) const
{
    static const QVariant none;
    return field >= 0 && field < m_original.size() ? m_original.at(field) : none;
}

// Builds the LOG row of a post. During Edit, a row with no text change gives an empty islem and
// nothing is logged. Otherwise the row gets islem, a short summary of the changed fields in
// degisiklik, and one line per field in icerik1.
TDDSet::LogRow TDDSet::buildPostLog() const
{
    LogRow log;
    const bool editing = m_state == State::Edit;
    const QVector<QVariant> &row = m_rows.at(m_current);
    // equal values of one type have one text: only the others are turned into text to compare
    auto sameValue = [&](const TField *f) {
        const QVariant &was = originalAt(f->index());
        const QVariant &is = row.at(f->index());
        // Equal type, nullness and value means the same text, without calling textOf.
        return was.typeId() == is.typeId() && was.isNull() == is.isNull() && was == is;
    };
    // per field: its value is the one editing began with (compared once, used by both passes)
    std::vector<char> same(m_fields.size(), 1);
    // the text of a field's value when editing began
    auto oldText = [&](const TField *f, const QString &now, bool *changed) {
        if (same[size_t(f->index())]) {
            *changed = false;
            return now;
        }
        QString old = TField::textOf(originalAt(f->index()), f->kind);
        *changed = old != now;
        return old;
    };
    if (editing) {
        bool changed = false;
        for (const auto &f : m_fields) {
            if (!f->isData())
                continue;
            const bool unchanged = sameValue(f.get());
            same[size_t(f->index())] = unchanged;
            // Once one change is found, the remaining fields are only marked for sameness. Blobs
            // and graphics never count as a change here.
            if (unchanged || changed || f->kind == FieldKind::Blob || f->kind == FieldKind::Graphic)
                continue;
            // Values of different types can still print alike, such as the integer 5 and the text
            // "5"; only a text difference counts.
            changed = TField::textOf(row.at(f->index()), f->kind)
                      != TField::textOf(originalAt(f->index()), f->kind);
        }
        // An edit with no visible change writes no log row.
        if (!changed)
            return log;
    }
    log.islem = editing ? QStringLiteral("YENILE") : QStringLiteral("EKLE");
    log.degisiklik = QStringLiteral("BP : ");
    // "NAME        : old\t--> now\r" per field: the texts are made first, then the whole
    // content is written once into a text of its final size
    struct Line {
        const TField *field;
        QString now;
        QString old;
        bool changed;
    };
    static const QString arrow = QStringLiteral("\t-->");
    constexpr int nameWidth = 12;
    std::vector<Line> lines;
    lines.reserve(m_fields.size());
    qsizetype size = 0;
    for (const auto &f : m_fields) {
        // Blob fields and SIFRESI get no line.
        if (!f->isData() || FieldKinds::isBlob(f->kind) || f->fieldName == QLatin1String("SIFRESI"))
            continue;
        Line line{f.get(), TField::textOf(row.at(f->index()), f->kind), QString(), false};
        if (editing)
            line.old = oldText(f.get(), line.now, &line.changed);
        // The summary takes changed fields while it is under 100 characters and is cut to 100 at
        // the end. A long old or new text can therefore leave later changed fields out of it.
        if (line.changed && log.degisiklik.size() < 100) {
            log.degisiklik += f->fieldName;
            log.degisiklik += QLatin1Char(':');
            appendLogText(log.degisiklik, line.old);
            log.degisiklik += QStringLiteral("->");
            appendLogText(log.degisiklik, line.now);
            log.degisiklik += QStringLiteral(" / ");
        }
        // a line of a thousand characters or more is left out
        const qsizetype lineSize = qMax<qsizetype>(nameWidth, f->fieldName.size()) + 1
                                   + (line.changed ? 1 + line.old.size() + arrow.size() : 0) + 1 + line.now.size();
        // lineSize is the exact length of the line: the name padded to 12, a colon, for a change a
        // blank with the old value and the arrow, then a blank and the new value; the +1 on adding
        // is its \r.
        if (lineSize >= 1000)
            continue;
        size += lineSize + 1;
        lines.push_back(std::move(line));
    }
    // icerik1 is sized once and filled through a raw pointer, so the lengths summed above must
    // match what is written below character for character.
    log.icerik1.resize(size);
    QChar *out = log.icerik1.data();
    auto put = [&out](const QString &text) {
        std::copy(text.cbegin(), text.cend(), out);
        out += text.size();
    };
    auto putValue = [&out](const QString &text) { // quotes become blanks, as in appendLogText
        for (const QChar c : text)
            *out++ = (c == QLatin1Char('\'') || c == QLatin1Char('"')) ? QChar(QLatin1Char(' ')) : c;
    };
    for (const Line &line : lines) {
        put(line.field->fieldName);
        for (qsizetype i = line.field->fieldName.size(); i < nameWidth; ++i)
            *out++ = QLatin1Char(' ');
        *out++ = QLatin1Char(':');
        if (line.changed) {
            *out++ = QLatin1Char(' ');
            putValue(line.old);
            put(arrow);
        }
        *out++ = QLatin1Char(' ');
        putValue(line.now);
        *out++ = QLatin1Char('\r');
    }
    log.degisiklik.truncate(100);
    // The first field's text, cut to 25 characters, names the record in the log.
    if (!m_fields.empty())
        log.kayitno = m_fields.front()->asString().left(25);
    return log;
}

// A delete always logs: every data field except SIFRESI as "NAME        : value". Single quotes
// become blanks; double quotes stay.
TDDSet::LogRow TDDSet::buildDeleteLog() const
{
    LogRow log;
    log.islem = QStringLiteral("SIL");
    log.degisiklik = QStringLiteral("BD");
    for (const auto &f : m_fields) {
        if (!f->isData() || f->fieldName == QLatin1String("SIFRESI"))
            continue;
        log.icerik1 += f->fieldName.leftJustified(12, QLatin1Char(' ')) + QStringLiteral(": ") + f->asString()
                       + QLatin1Char('\r');
    }
    log.icerik1.replace(QLatin1Char('\''), QLatin1Char(' '));
    if (!m_fields.empty())
        log.kayitno = m_fields.front()->asString().left(25);
    return log;
}

// Writes one LOG row and returns an error text, empty on success. Nothing is written when the log
// row is empty or no user is set on the connection.
QString TDDSet::writeLogRow(TMorvaniDB &db, const QString &table, const LogRow &row)
{
    if (row.islem.isEmpty() || db.eUserCode.isEmpty())
        return {};
    CoreServices *cs = CoreServices::current();
    // the program's clock when it has one set (tests), else the local time without asking the
    // time zone on every row
    DateTexts::WallTime now;
    if (cs && cs->context && cs->context->clock) {
        const QDateTime t = cs->context->now();
        now = {t.date(), t.time()};
    } else {
        now = DateTexts::localNow();
    }
    auto text = [](QString t) { return t.remove(QChar(0)); }; // a NUL cannot travel in SQL text
    // prepared once per connection: the change texts are long and would be parsed on every save
    static const QString insert = QStringLiteral("INSERT INTO LOG (TARIH,SAAT,\"USER\",ISLEM,\"TABLE\",KAYITNO,"
                                                 "DEGISIKLIK,ICERIK1) VALUES (?,?,?,?,?,?,?,?)");
    try {
        // The date goes as midnight of today and the time as its own text. User, action, table and
        // record are cut to 15, 25, 15 and 25 characters.
        if (db.execPrepared(insert, {DateTexts::isoDateTime(now.date, QTime(0, 0)),
                                     DateTexts::hourMinuteSecond(now.time), text(db.eUserCode.left(15)),
                                     text(row.islem.left(25)), text(QString(table).remove(QLatin1Char('"')).left(15)),
                                     text(row.kayitno.left(25)), text(row.degisiklik), text(row.icerik1)}))
            return {};
        return db.lastError().text();
    } catch (const EException &e) {
        return e.message();
    }
}

// The row and its change-log row are written together or not at all: a desk that dies in between
// leaves neither; inside a caller's transaction the step is a savepoint of it. A change-log row
// that fails never costs the row: it is said, and where a failed statement spoils the transaction
// the step is undone and the row written again alone (only that rare case pays a second round).
// The row is written by one statement.
void TDDSet::writeWithLog(TMorvaniDB &db, const std::function<void()> &writeRow, const std::function<LogRow()> &makeLog)
{
    std::function<void()> before;
    if (BeforeWrite)
        before = [this] { BeforeWrite(*this); };
    writeTogether(db, TableNameFind(), before,
                  [&] {
                      writeRow();
                      // The static hook runs inside the same step as the row, so its own writes
                      // are committed or undone with the row.
                      if (afterRowWritten)
                          afterRowWritten(*this);
                  },
                  makeLog);
}

// Runs the row write and its log row in one DbStep. When the log fails on a database where a
// failed statement spoils the transaction, the step is rolled back and a second pass writes the
// row alone, running beforeWrite again. Elsewhere the row is committed despite the failed log. A
// log error is shown only after the row is in.
void TDDSet::writeTogether(TMorvaniDB &db, const QString &table, const std::function<void()> &beforeWrite,
                           const std::function<void()> &writeRow, const std::function<LogRow()> &makeLog)
{
    const bool logged = !db.eUserCode.isEmpty();
    if (!logged && !beforeWrite) {
        // nobody to log for (start-up steps, tools): the row is one statement, whole by itself
        writeRow();
        return;
    }
    QString logError;
    for (int pass = 0; pass < 2; ++pass) {
        DbStep step(db);
        if (beforeWrite)
            beforeWrite();
        writeRow();
        // Only the first pass logs; the second pass exists only to write the row after the log
        // spoiled the first.
        if (logged && pass == 0) {
            logError = writeLogRow(db, table, makeLog());
            if (!logError.isEmpty() && db.dialect().failedStatementSpoilsTransaction()) {
                step.rollback();
                continue;
            }
        }
        step.commit();
        break;
    }
    if (logError.isEmpty())
        return;
    CoreServices *cs = CoreServices::current();
    if (cs && cs->ui)
        cs->ui->message(UiSeam::Kind::Plain, QStringLiteral("Log Kaydedilemedi; ") + logError);
}

// A process-wide hook, empty unless set elsewhere, called after each row written through
// writeWithLog.
std::function<void(TDDSet &)> TDDSet::afterRowWritten;

// Characters of a text as the database counts them (a letter outside the basic plane is one).
static int characterCount(const QString &text)
{
    int n = 0;
    for (int i = 0; i < text.size(); ++i) {
        // Only the high half of a pair goes uncounted. For example, one letter outside the basic
        // plane plus "a" is 3 UTF-16 units and counts as 2.
        if (!(text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()))
            ++n;
    }
    return n;
}

void TDDSet::checkLength(const TField &f, const QVariant &value) const
{
    if (f.kind != FieldKind::String || value.isNull() || !value.isValid())
        return;
    // The size comes from m_writeSizes, filled by post from the catalog. A size of 0 or less
    // (unknown, not text, or not in the table) skips the check. For example, 12 characters into a
    // 10-character column throws with both numbers, naming the label and the field.
    const int size = m_writeSizes.value(f.index(), 0);
    if (size <= 0)
        return;
    const int length = characterCount(value.toString());
    if (length > size)
        throw EException(QStringLiteral("%1 alanı en fazla %2 karakter alabilir; girilen değer %3 karakter.")
                             .arg(f.displayLabel.isEmpty() || f.displayLabel == f.fieldName
                                      ? f.fieldName
                                      : f.displayLabel + QStringLiteral(" (") + f.fieldName + QLatin1Char(')'))
                             .arg(size)
                             .arg(length));
}

// Posting runs in this order: null numerics set to 0, branch stamp, BeforePost, column lookup,
// statement built from the row and the original values, then row and log written together. Only
// after success does the set return to Browse.
void TDDSet::post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    CoreServices *cs = CoreServices::current();
    try {
        nullToZero();
    } catch (const std::exception &e) {
        if (cs && cs->ui)
            cs->ui->message(UiSeam::Kind::Plain, QStringLiteral("Null to Zero ") + QString::fromUtf8(e.what()));
    }
    TMorvaniDB &db = *effectiveConnection();
    stampBranch(true);
    if (BeforePost)
        BeforePost(*this);
    const QString table = m_table.isEmpty() ? TableNameFind() : m_table;
    if (table.isEmpty())
        throw EException(QStringLiteral("%1: kaydedilecek tablo yok").arg(objectName()));
    const SqlDialect &d = db.dialect();
    // which fields the table holds and how long their texts may be, looked up once per opening
    if (m_writeColumnsTable != table) {
        // This is cached per table name, and open() clears the cache so a column added since is
        // seen. -1 marks a field the table does not hold, and 0 an unknown or non-text length.
        // With no catalog at all, every field counts as held.
        QHash<QString, int> columns;
        for (const ColumnInfo &c : db.columns(table))
            columns.insert(c.name, c.kind == FieldKind::String ? c.size : 0);
        m_writeSizes.fill(-1, int(m_fields.size()));
        for (const auto &f : m_fields) {
            if (f->isData())
                m_writeSizes[f->index()] = columns.isEmpty() ? 0 : columns.value(f->fieldName, -1);
        }
        m_writeColumnsTable = table;
    }
    // Fields the table does not hold, such as computed result columns, are never written.
    auto inTable = [this](const TField *f) { return m_writeSizes.at(f->index()) >= 0; };
    QVector<QVariant> &row = m_rows[m_current];
    QString sql;
    TField *identity = nullptr;
    if (m_state == State::Insert) {
        QStringList names, values;
        for (const auto &f : m_fields) {
            if (!inTable(f.get()))
                continue;
            const QVariant &v = row[f->index()];
            // An empty identity or AutoInc field is left out so the database numbers the row.
            // RETURNING brings that number back into the row.
            if ((f->identity || f->kind == FieldKind::AutoInc) && (v.isNull() || !v.isValid())) {
                identity = f.get();
                continue;
            }
            // Null fields are left out, so the column's default applies.
            if (v.isNull() || !v.isValid())
                continue;
            checkLength(*f, v);
            names << f->fieldName;
            values << d.literal(v, f->kind);
        }
        sql = QStringLiteral("INSERT INTO ") + SqlDialect::tableRef(table);
        // A row with no values at all is inserted with DEFAULT VALUES.
        sql += names.isEmpty() ? QStringLiteral(" DEFAULT VALUES")
                               : QStringLiteral(" (") + names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                                     + values.join(QLatin1Char(',')) + QLatin1Char(')');
        if (identity)
            sql += QStringLiteral(" RETURNING ") + identity->fieldName;
    } else {
        QStringList sets;
        for (const auto &f : m_fields) {
            // Identity columns are never updated.
            if (!inTable(f.get()) || f->identity)
                continue;
            const QVariant &now = row.at(f->index());
            const QVariant &old = originalAt(f->index());
            // A field counts as changed when its nullness differs, or when it differs both as a
            // variant and in its text (blobs by value alone). So the text "5" set to the integer 5
            // is not written.
            const bool changed = (now.isNull() != old.isNull())
                                 || (!now.isNull() && now != old
                                     && (FieldKinds::isBlob(f->kind) || TField::textOf(now, f->kind) != TField::textOf(old, f->kind)));
            if (changed) {
                checkLength(*f, now);
                sets << f->fieldName + QLatin1Char('=') + d.literal(now, f->kind);
            }
        }
        // When nothing changed, sql stays empty and no UPDATE is sent.
        if (!sets.isEmpty()) {
            QStringList where;
            for (const QString &k : keyFields()) {
                const TField *kf = fieldByName(k);
                // The WHERE takes the key values from when editing began, so an edited key still
                // finds the stored row. A null key is matched with IS NULL.
                const QVariant &kv = m_original.value(kf->index());
                where << (kv.isNull() ? kf->fieldName + QStringLiteral(" IS NULL")
                                      : kf->fieldName + QLatin1Char('=') + d.literal(kv, kf->kind));
            }
            sql = QStringLiteral("UPDATE ") + SqlDialect::tableRef(table) + QStringLiteral(" SET ")
                  + sets.join(QLatin1Char(',')) + QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
        }
    }
    try {
        writeWithLog(db, [&] {
            if (sql.isEmpty())
                return;
            QSqlQuery q = db.query();
            if (!db.exec(q, sql)) {
                const QSqlError err = db.lastError();
                throw EDatabaseError(err.text(), d.classify(err));
            }
            // An UPDATE that touched no row fails the post with RowGone before any log row is
            // written, and the set stays in Edit.
            if (m_state == State::Edit && q.numRowsAffected() == 0) {
                // the record is gone or its key changed under us: nothing was saved
                throw EDatabaseError(QStringLiteral("%1: Güncellenecek kayıt bulunamadı; kayıt başka bir "
                                                    "kullanıcı tarafından silinmiş ya da değiştirilmiş olabilir")
                                         .arg(objectName()),
                                     SqlErrorClass::RowGone);
            }
            if (identity && q.next())
                row[identity->index()] = normalize(q.value(0), identity->kind);
            q.finish();
        // made once the row is written, so that a key the database gave (identity) is in it
        }, [this] { return buildPostLog(); });
    } catch (...) {
        if (identity) // the number the database gave went with the undone row
            row[identity->index()] = QVariant();
        throw;
    }
    // On success the original values are dropped, calculated fields refreshed and the set returned
    // to Browse before the views hear of the change.
    m_original.clear();
    calcRow(m_current);
    setState(State::Browse);
    emit rowChanged(m_current);
    if (AfterPost)
        AfterPost(*this);
}

void TDDSet::cancel()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    if (BeforeCancel)
        BeforeCancel(*this);
    // An inserted row is removed and the position clamped to the new last row; an edited row gets
    // its original values back.
    if (m_state == State::Insert) {
        const int row = m_current;
        emit rowAboutToBeRemoved(row);
        m_rows.removeAt(row);
        if (m_current >= m_rows.size())
            m_current = m_rows.size() - 1;
        setState(State::Browse);
        emit rowRemoved(row);
    } else {
        m_rows[m_current] = m_original;
        m_original.clear();
        setState(State::Browse);
        emit rowChanged(m_current);
    }
    emit currentChanged(m_current);
    if (AfterCancel)
        AfterCancel(*this);
}

void TDDSet::deleteRecord()
{
    if (!isActive() || m_rows.isEmpty())
        return;
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (!(eAllowedUpdateKinds & ukDelete))
        throw EAbort();
    // A pending edit is cancelled first, so the key and the log come from the stored values.
    if (m_state == State::Edit)
        cancel();
    if (BeforeDelete)
        BeforeDelete(*this);
    TMorvaniDB &db = *effectiveConnection();
    // The log is built before the delete so it can show the values being removed.
    const LogRow log = buildDeleteLog();
    const QString table = m_table.isEmpty() ? TableNameFind() : m_table;
    const SqlDialect &d = db.dialect();
    QStringList where;
    for (const QString &k : keyFields()) {
        // Unlike post, the WHERE takes the row's current values, which after the cancel above are
        // the stored ones.
        const TField *kf = fieldByName(k);
        where << (kf->isNull() ? kf->fieldName + QStringLiteral(" IS NULL")
                               : kf->fieldName + QLatin1Char('=') + d.literal(kf->value(), kf->kind));
    }
    const QString sql = QStringLiteral("DELETE FROM ") + SqlDialect::tableRef(table) + QStringLiteral(" WHERE ")
                        + where.join(QStringLiteral(" AND "));
    // The row leaves the set only after the delete and its log step succeeded; a failure throws
    // with the row still there.
    writeWithLog(db, [&] {
        QSqlQuery q = db.query();
        if (!db.exec(q, sql)) {
            const QSqlError err = db.lastError();
            throw EDatabaseError(err.text(), d.classify(err));
        }
    }, [&log] { return log; });
    const int row = m_current;
    emit rowAboutToBeRemoved(row);
    m_rows.removeAt(row);
    // Deleting the last row moves to the new last one; emptying the set leaves -1 with EOF.
    if (m_current >= m_rows.size())
        m_current = m_rows.size() - 1;
    m_eof = m_rows.isEmpty();
    emit rowRemoved(row);
    scrolled();
    if (AfterDelete)
        AfterDelete(*this);
}

// ---------------------------------------------------------------- table operations

QString TDDSet::TableNameFind() const
{
    if (!eTableName.isEmpty())
        return eTableName;
    // searched without regard to case in the text itself, so that the position found is the
    // position in the text as written (upper-casing may change the length of a text)
    const int at = m_commandText.indexOf(QLatin1String("FROM "), 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    const int start = at + 5;
    int end = start;
    while (end < m_commandText.size() && !m_commandText.at(end).isSpace()) // a line break ends it too
        ++end;
    // Only the word after the first FROM is taken: "SELECT * FROM CARI WHERE ..." gives CARI, and
    // a quoted name keeps its quotes.
    return m_commandText.mid(start, end - start);
}

// The next key for the first field comes from the table's counter. It returns 0 when no services
// or counters are installed or the set has no fields.
int TDDSet::SayacBul()
{
    CoreServices *cs = CoreServices::current();
    if (!cs || !cs->counters || m_fields.empty())
        return 0;
    QString table = TableNameFind();
    table.remove(QLatin1Char('"'));
    return int(cs->counters->SayacBul(table, m_fields.front()->fieldName, effectiveConnection()));
}

// Appends a copy of the current row. Nulls, identity and AutoInc fields, fields named ID or
// containing OTOID, and a first field with ID in its name are not copied; the rest go through
// setValue.
bool TDDSet::Clone()
{
    if (!isActive() || m_rows.isEmpty())
        return false;
    // The values are copied before append() moves the current row, and at most the first 256
    // fields are copied.
    const QVector<QVariant> saved = m_rows[m_current].mid(0, 256);
    append();
    TField *first = m_fields.front().get();
    if (isNumberedKey(first))
        first->setValue(SayacBul());
    for (const auto &f : m_fields) {
        if (f->index() >= saved.size() || !f->isData())
            continue;
        const QVariant &v = saved[f->index()];
        const QString upper = f->fieldName.toUpper();
        if (v.isNull() || !v.isValid() || upper == QLatin1String("ID") || upper.contains(QLatin1String("OTOID"))
            || f->kind == FieldKind::AutoInc || f->identity
            || (f->index() == 0 && upper.contains(QLatin1String("ID"))))
            continue;
        f->setValue(v);
    }
    return true;
}

// Stored by name so the setting outlives reopenings (loadFields applies it), and applied at once
// to the live field and to the declared template of that name.
void TDDSet::setDisplayDecimals(const QString &fieldName, int decimals)
{
    const QString name = fieldName.toUpper();
    m_decimals.insert(name, decimals);
    if (TField *f = findField(name))
        f->displayDecimals = decimals;
    for (const auto &d : m_declared) {
        if (d->fieldName == name)
            d->displayDecimals = decimals;
    }
}

void TDDSet::setDisplayFormat(const QString &fieldName, const QString &format)
{
    const QString name = fieldName.toUpper();
    m_formats.insert(name, format);
    if (TField *f = findField(name))
        f->displayFormat = format;
    for (const auto &d : m_declared) {
        if (d->fieldName == name)
            d->displayFormat = format;
    }
}

void TDDSet::setDisplayLabel(const QString &fieldName, const QString &label)
{
    const QString name = fieldName.toUpper();
    m_labels.insert(name, label);
    if (TField *f = findField(name))
        f->displayLabel = label;
    for (const auto &d : m_declared) {
        if (d->fieldName == name)
            d->displayLabel = label;
    }
}

QVector<const TField *> TDDSet::missingColumns() const
{
    TMorvaniDB &db = *effectiveConnection();
    QString table = eTableName;
    table.remove(QLatin1Char('"'));
    // The catalog is dropped first so the check sees the table as it is now. Only declared data
    // fields are checked, by exact name.
    db.invalidateCatalog();
    const QVector<ColumnInfo> cols = db.columns(table);
    QVector<const TField *> out;
    for (const auto &f : m_declared) {
        if (f->role != TField::Role::Data)
            continue;
        bool exists = false;
        for (const ColumnInfo &c : cols)
            exists = exists || c.name == f->fieldName;
        if (!exists)
            out << f.get();
    }
    return out;
}

// Adds each missing declared column with the dialect's type for its kind and size. A kind without
// a type, or a failed ALTER, is shown and skipped, and the set is reopened so the new columns are
// read.
void TDDSet::AlterTable()
{
    TMorvaniDB &db = *effectiveConnection();
    QString table = eTableName;
    table.remove(QLatin1Char('"'));
    CoreServices *cs = CoreServices::current();
    for (const TField *f : missingColumns()) {
        const QString type = db.dialect().columnTypeFor(f->kind, f->size);
        if (type.isEmpty()) {
            if (cs && cs->ui)
                cs->ui->message(UiSeam::Kind::Plain,
                                cs->tr(QStringLiteral("Bu Alan Tipi Bulunamadı; Field Name :")) + f->fieldName);
            continue;
        }
        QSqlQuery q = db.query();
        if (!db.exec(q, db.dialect().addColumnSql(table, f->fieldName, type)) && cs && cs->ui)
            cs->ui->message(UiSeam::Kind::Plain, db.lastError().text());
    }
    db.invalidateCatalog();
    close();
    open();
}

// ---------------------------------------------------------------- opening without a statement

void TDDSet::openEmpty()
{
    // Opens on the table's columns without running a statement, with no rows. An unknown table is
    // an error.
    if (isActive())
        return;
    TMorvaniDB *db = effectiveConnection();
    QString table = eTableName.trimmed();
    table.remove(QLatin1Char('"'));
    const QVector<ColumnInfo> &cols = db->columns(table);
    if (cols.isEmpty())
        throw EDatabaseError(QStringLiteral("%1: Tablo bulunamadı : %2").arg(objectName(), table));
    // Fields are made from a record of the catalog's column names, so their kinds and sizes all
    // come from the catalog.
    QSqlRecord record;
    for (const ColumnInfo &c : cols)
        record.append(QSqlField(c.name));
    // The write-column cache is cleared, as in open().
    m_writeColumnsTable.clear();
    m_table = table;
    loadFields(record, *db);
    if (!m_resetPending)
        emit aboutToReset();
    m_rows.clear();
    m_original.clear();
    opened();
}

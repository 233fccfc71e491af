/*
 * Reads and writes rows of the FORMLAR table, one row per form name, holding a window's design
 * settings. Rows that have been read are kept in a RowCache, a QObject child of the connection
 * found by its object name. The cache therefore lives and dies with that connection and is emptied
 * when the connection string changes. upgradeTable adds missing columns once, remembering this
 * both in the cache and in the settings store. readOrCreate serves a row from the cache, then from
 * the table, and inserts a default row when none exists. Each writer first drops the form's cached
 * row, so the next read goes to the table.
 */
#include "FormMeta.h"

#include "core/MorvaniDB.h"
#include "core/SettingsStore.h"
#include "core/SqlDialect.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString Table = QStringLiteral("FORMLAR");

// The rows read on a connection, kept with the connection object (and so dropped with it).
// A connection string that changes leads to another database: what was kept goes.
class RowCache : public QObject
{
public:
    // With the connection as parent, the cache is deleted along with it; the connection string is
    // recorded so that of() can tell when it changes.
    explicit RowCache(TMorvaniDB &db)
        : QObject(&db)
        , m_connection(db.connectionString())
    {
        setObjectName(name());
    }

    static QString name() { return QStringLiteral("rovidudFormMetaCache"); }

    static RowCache *of(TMorvaniDB &db, bool make)
    {
        // Only direct children with the cache's name are searched; the dynamic_cast yields null
        // for a same-named object of another type.
        auto *cache = dynamic_cast<RowCache *>(db.findChild<QObject *>(name(), Qt::FindDirectChildrenOnly));
        if (!cache && make)
            cache = new RowCache(db);
        // A changed connection string empties the rows and clears upgraded, so the new database is
        // upgraded and read afresh.
        if (cache && cache->m_connection != db.connectionString()) {
            cache->rows.clear();
            cache->upgraded = false;
            cache->m_connection = db.connectionString();
        }
        return cache;
    }

    QHash<QString, FormMeta::Row> rows;
    bool upgraded = false; // the table upgrade is known done

private:
    QString m_connection;
};

// A missing column reads as empty text, so rows of a table not yet upgraded still load.
QString text(const QSqlQuery &q, const char *column)
{
    const int i = q.record().indexOf(QString::fromLatin1(column));
    return i < 0 ? QString() : q.value(i).toString().trimmed();
}

// A missing, null or non-integer value gives the fallback.
int number(const QSqlQuery &q, const char *column, int fallback = 0)
{
    const int i = q.record().indexOf(QString::fromLatin1(column));
    if (i < 0 || q.value(i).isNull())
        return fallback;
    bool ok = false;
    const int n = q.value(i).toInt(&ok);
    return ok ? n : fallback;
}

// A missing column counts as null.
bool isNull(const QSqlQuery &q, const char *column)
{
    const int i = q.record().indexOf(QString::fromLatin1(column));
    return i < 0 || q.value(i).isNull();
}

} // namespace

FormMeta::FormMeta(TMorvaniDB &db, SettingsStore &settings)
    : m_db(db)
    , m_settings(settings)
{
}

// Failure is returned, not thrown, so callers can combine the results of several steps.
bool FormMeta::run(const QString &sql)
{
    QSqlQuery q = m_db.query();
    return m_db.exec(q, sql);
}

void FormMeta::forget(TMorvaniDB &db, const QString &formName)
{
    // Passing false means no cache is made for a connection just so that it can be emptied.
    RowCache *cache = RowCache::of(db, false);
    if (!cache)
        return;
    if (formName.isEmpty())
        cache->rows.clear();
    else
        cache->rows.remove(formName);
}

bool FormMeta::upgradeTable()
{
    RowCache *cache = RowCache::of(m_db, true);
    // Returns false when nothing was run, because the cache or the settings already know the
    // upgrade is done. Returns true whenever the steps ran, even if some of them failed.
    if (cache->upgraded)
        return false;
    const QString section = QStringLiteral("Guncelleme");
    const QString key = QStringLiteral("Formlar Tablosu Yenilendi");
    if (m_settings.ConfigRead(section, key, QStringLiteral("0")) == QLatin1String("1")) {
        cache->upgraded = true;
        return false;
    }
    forget(m_db);
    const SqlDialect &d = m_db.dialect();
    // The column catalog is read fresh, so columns added by someone else are seen.
    m_db.invalidateCatalog();
    const QVector<ColumnInfo> columns = m_db.columns(Table);
    auto column = [&](const QString &name) -> const ColumnInfo * {
        for (const ColumnInfo &c : columns) {
            if (c.name == name)
                return &c;
        }
        return nullptr;
    };
    bool ok = true;
    auto add = [&](const QString &name, const QString &type) {
        if (!column(name))
            ok = run(d.addColumnSql(Table, name, d.mapColumnType(type))) && ok;
    };
    for (const char *name : {"WIDTH", "HEIGHT", "TASARIMAKTIF", "KAYITSAYFASIAKTIF"})
        add(QString::fromLatin1(name), QStringLiteral("INTEGER"));
    // the filter column grows to 150 characters; the rows keep their filters
    const ColumnInfo *filter = column(QStringLiteral("EFILTER"));
    if (!filter) {
        add(QStringLiteral("EFILTER"), QStringLiteral("NVARCHAR(150)"));
    } else if (filter->size > 0 && filter->size < FilterSize) {
        const QString widen = d.alterColumnTypeSql(Table, QStringLiteral("EFILTER"),
                                                   d.mapColumnType(QStringLiteral("NVARCHAR(150)")));
        if (!widen.isEmpty())
            ok = run(widen) && ok;
    }
    for (const char *name : {"DETAYTABLO", "DETAYKEY", "MASTERKEY"})
        add(QString::fromLatin1(name), QStringLiteral("NVARCHAR(30)"));
    // Cleared again so that later column reads include the columns just added.
    m_db.invalidateCatalog();
    // read() already treats a null TASARIMAKTIF as active; this update makes the stored value
    // match.
    ok = run(QStringLiteral("UPDATE FORMLAR SET TASARIMAKTIF=1 WHERE TASARIMAKTIF IS NULL")) && ok;
    // a step that failed is tried again by the next window that opens
    if (ok)
        m_settings.ConfigWrite(section, key, QStringLiteral("1"));
    // After a failure upgraded stays false, so the next call on this connection runs the steps
    // again.
    cache->upgraded = ok;
    return true;
}

std::optional<FormMeta::Row> FormMeta::read(const QString &formName)
{
    QSqlQuery q = m_db.query();
    // Only the first matching row is used; a failed statement throws EDatabaseError instead of
    // returning nullopt.
    if (!m_db.exec(q, QStringLiteral("SELECT * FROM FORMLAR WHERE FORMADI=") + SqlDialect::quote(formName)))
        throw EDatabaseError(m_db.lastError().text(), m_db.lastErrorClass());
    if (!q.next())
        return std::nullopt;
    Row r;
    r.formName = text(q, "FORMADI");
    r.caption = text(q, "CAPTION");
    r.wstate = number(q, "WSTATE");
    r.maxRecords = number(q, "MAXKAYIT");
    r.listTitle = text(q, "LBASLIK");
    r.recordTitle = text(q, "KBASLIK");
    r.detailTitle = text(q, "DBASLIK");
    r.width = number(q, "WIDTH");
    r.height = number(q, "HEIGHT");
    // Editing is on only when the stored value is exactly 1; null or a missing column means off.
    r.listEditing = number(q, "LGIRIS") == 1;
    r.detailEditing = number(q, "DGIRIS") == 1;
    r.dateField = text(q, "TARIHALANI");
    r.tabField = text(q, "TABALAN");
    r.tabWidth = number(q, "TABGENISLIK");
    r.tabSql = text(q, "TABSQL");
    r.tabs = text(q, "TABS");
    r.labels = text(q, "ETIKETLER");
    r.requiredText = text(q, "ZORUNLUALAN");
    // A null or missing TASARIMAKTIF counts as active, matching upgradeTable's update.
    r.designActive = isNull(q, "TASARIMAKTIF") || number(q, "TASARIMAKTIF") == 1;
    r.recordPageActive = number(q, "KAYITSAYFASIAKTIF") == 1;
    r.detailTable = text(q, "DETAYTABLO");
    r.detailKey = text(q, "DETAYKEY");
    r.masterKey = text(q, "MASTERKEY");
    r.tableName = text(q, "ETABLENAME");
    r.filter = text(q, "EFILTER");
    r.columns = text(q, "ECOLUMNS");
    r.order = text(q, "EORDER");
    return r;
}

QString FormMeta::insertSql(const QString &formName, const Defaults &dv) const
{
    // Each text is cut to its column's size before quoting.
    auto q = [](const QString &s, int size) { return SqlDialect::quote(s.left(size)); };
    const QString recordTitle = dv.recordTitle.isEmpty() ? dv.caption : dv.recordTitle;
    const QString detailTitle = dv.detailTitle.isEmpty() ? dv.caption : dv.detailTitle;
    QStringList values;
    // The values follow the column list below in order. TASARIMAKTIF is always 1, and WSTATE is 2
    // when maximized, otherwise 0. The caption also fills LBASLIK, and empty record or detail
    // titles fall back to the caption.
    values << q(formName, NameSize) << QStringLiteral("1") << q(dv.caption, NameSize)
           << QString::number(dv.maximized ? 2 : 0) << QString::number(dv.maxRecords)
           << q(dv.caption, NameSize) << q(recordTitle, NameSize) << q(detailTitle, NameSize)
           << QString::number(dv.listEditing ? 1 : 0) << QString::number(dv.detailEditing ? 1 : 0)
           << q(dv.tableName, NameSize) << q(dv.filter, FilterSize) << q(dv.columns, ColumnsSize)
           << q(dv.order, OrderSize) << QString::number(dv.width) << QString::number(dv.height)
           << q(dv.dateField, DateFieldSize);
    return QStringLiteral("INSERT INTO FORMLAR (FORMADI, TASARIMAKTIF,CAPTION, WSTATE, MAXKAYIT, LBASLIK, "
                          "KBASLIK, DBASLIK, LGIRIS, DGIRIS, ETABLENAME, EFILTER, ECOLUMNS, EORDER,WIDTH,"
                          "HEIGHT,TARIHALANI )VALUES (")
           + values.join(QLatin1Char(',')) + QLatin1Char(')');
}

FormMeta::Row FormMeta::readOrCreate(const QString &formName, const Defaults &defaults, bool *created)
{
    if (created)
        *created = false;
    RowCache *cache = RowCache::of(m_db, true);
    // A cached row is returned without touching the table.
    const auto kept = cache->rows.constFind(formName);
    if (kept != cache->rows.constEnd())
        return *kept;
    auto remember = [&](const Row &row) {
        // the cache may have gone with a connection that changed meanwhile
        if (RowCache *c = RowCache::of(m_db, true))
            c->rows.insert(formName, row);
        return row;
    };
    if (auto row = read(formName))
        return remember(*row);
    QSqlQuery q = m_db.query();
    if (!m_db.exec(q, insertSql(formName, defaults))) {
        // another desk may have made the row in the meantime
        if (auto row = read(formName))
            return remember(*row);
        throw EDatabaseError(m_db.lastError().text(), m_db.lastErrorClass());
    }
    if (created)
        *created = true;
    // The inserted row is read back, so the result carries the table's stored values rather than
    // the defaults as given. *created is true only when this call's INSERT succeeded.
    if (auto row = read(formName))
        return remember(*row);
    // Reached only when the row cannot be read straight after a successful insert.
    throw EDatabaseError(QStringLiteral("FORMLAR: ") + formName);
}

bool FormMeta::storeDateField(const QString &formName, const QString &field)
{
    forget(m_db, formName);
    // The COALESCE condition writes the field only when none is stored yet, so a date field
    // already chosen is never replaced here.
    return run(QStringLiteral("UPDATE FORMLAR SET TARIHALANI=") + SqlDialect::quote(field.left(DateFieldSize))
               + QStringLiteral(" WHERE FORMADI=") + SqlDialect::quote(formName)
               + QStringLiteral(" AND COALESCE(TARIHALANI,'')=''"));
}

bool FormMeta::saveRequiredFields(const QString &formName, const QStringList &fields)
{
    forget(m_db, formName);
    // requiredText may leave out names that do not fit the column.
    return run(QStringLiteral("UPDATE FORMLAR SET ZORUNLUALAN=") + SqlDialect::quote(requiredText(fields))
               + QStringLiteral(" WHERE FORMADI=") + SqlDialect::quote(formName));
}

bool FormMeta::saveSize(const QString &formName, int width, int height)
{
    forget(m_db, formName);
    return run(QStringLiteral("UPDATE FORMLAR SET WIDTH = ") + QString::number(width) + QStringLiteral(",HEIGHT = ")
               + QString::number(height) + QStringLiteral(" WHERE FORMADI=") + SqlDialect::quote(formName));
}

bool FormMeta::deleteDesign(const QString &formName)
{
    forget(m_db, formName);
    const QString where = QStringLiteral(" WHERE FORMADI=") + SqlDialect::quote(formName);
    // Both deletes always run, FORMDETAY first; the result is true only when both succeed.
    const bool details = run(QStringLiteral("DELETE FROM FORMDETAY") + where);
    return run(QStringLiteral("DELETE FROM FORMLAR") + where) && details;
}

QStringList FormMeta::requiredFields(const QString &text)
{
    QStringList out;
    // Example: " ad,Soyad,AD,," gives AD and SOYAD. Each piece is trimmed and upper-cased with
    // QString::toUpper, not the Turkish rule. Empty pieces are dropped, and repeats are kept once
    // in first-seen order.
    for (const QString &piece : text.split(QLatin1Char(','))) {
        const QString name = piece.trimmed().toUpper();
        if (!name.isEmpty() && !out.contains(name))
            out << name;
    }
    return out;
}

QString FormMeta::requiredText(const QStringList &fields)
{
    QString out;
    for (const QString &f : fields) {
        const QString name = f.trimmed().toUpper();
        if (name.isEmpty())
            continue;
        // the column holds whole names only: a field that would not fit is left out
        if (out.size() + name.size() + 1 > RequiredSize)
            break;
        out += name + QLatin1Char(',');
    }
    return out;
}

bool FormMeta::isRequired(const QString &text, const QString &fieldName)
{
    // The same trim and upper case as requiredFields are used, so " soyad" finds SOYAD.
    return requiredFields(text).contains(fieldName.trimmed().toUpper());
}

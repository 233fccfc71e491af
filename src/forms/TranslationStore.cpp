/*
 * Reads and writes the LANGSENT/LANGSENTD translation tables of the setup database, using SQL
 * built from SqlDialect-quoted values. Statements go through run, which reports failures through
 * the error reporter or the UI. Callers that race another desk pass false to run so unique
 * violations are not reported, then recover by reading the row back. Message translation finds or
 * creates a sentence keyed by folded text, then a translation row, which may be proposed online
 * and confirmed by the user; install routes services.translate here. Harvesting registers window
 * components, and label editing writes translation rows and the FORMLAR ETIKETLER pairs of the
 * company database.
 */
#include "TranslationStore.h"

#include "FormMeta.h"
#include "OnlineTranslator.h"
#include "core/CoreServices.h"
#include "core/Counters.h"
#include "core/ErrorReporter.h"
#include "core/HttpClient.h"
#include "core/Messages.h"
#include "core/MorvaniDB.h"
#include "core/ProgramContext.h"
#include "core/SettingsStore.h"
#include "core/TurkishText.h"
#include "core/UiSeam.h"

#include <QScopeGuard>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Message translation is re-entered when a failure of the store is reported (the report's
// text goes through the message translation): inside, texts stay as they are.
thread_local int t_inside = 0;

// The confirm switch is written by confirmMessageTranslation and read by translateMessage; the
// Sistem keys gate onlineProposal.
const QString confirmSection = QStringLiteral("LANG");
const QString confirmKey = QStringLiteral("Textlerin Tercumesini Onaylat");
const QString systemSection = QStringLiteral("Sistem");
const QString onlineKey = QStringLiteral("Use Google Translation");
const QString hostKey = QStringLiteral("Ceviri Sunucusu");

// Short helpers for splicing a quoted text (q) or a number (n) into the statements below.
QString q(const QString &text)
{
    return SqlDialect::quote(text);
}

QString n(qint64 value)
{
    return QString::number(value);
}

// "(FORMNAME='FSTDDEV' OR FORMNAME='FX')" (with "1=0" in place of FSTDDEV for other windows)
QString formCondition(const QString &form, bool standardForm)
{
    // With standardForm false, "1=0" never matches, so only the window's own rows are selected.
    return QStringLiteral("(")
        + (standardForm ? QStringLiteral("FORMNAME=") + q(TranslationStore::standardFormName())
                        : QStringLiteral("1=0"))
        + QStringLiteral(" OR FORMNAME=") + q(form) + QStringLiteral(")");
}

} // namespace

// Holds only a reference, so the services must outlive the store.
TranslationStore::TranslationStore(CoreServices &services)
    : m_services(services)
{
}

// Defined here, where HttpClient is a complete type, so the unique_ptr can destroy it.
TranslationStore::~TranslationStore() = default;

// ---------------------------------------------------------------- session

QString TranslationStore::language() const
{
    // Trimmed and upper-cased, so " tr" compares equal to "TR" and matches LANGCODE values.
    return m_services.context ? m_services.context->sessionLanguage.trimmed().toUpper() : QString();
}

bool TranslationStore::translatesMessages() const
{
    const QString lang = language();
    // Turkish is the source language, so a TR session needs no lookup; "en" becomes "EN" and is
    // translated.
    return !lang.isEmpty() && lang != QLatin1String("TR");
}

bool TranslationStore::translatesWindows() const
{
    // Independent of language(): windows are translated only by the foreign-language flag.
    return m_services.context && m_services.context->foreignLanguage;
}

// ---------------------------------------------------------------- plumbing

TMorvaniDB *TranslationStore::setupDb() const
{
    // May be null; run returns false in that case.
    return m_services.dbSetup;
}

void TranslationStore::report(const QString &error, const QString &sql)
{
    // The depth is raised first, so if the reporter translates its text, the text comes back
    // unchanged instead of recursing into the store.
    ++t_inside;
    const auto done = qScopeGuard([] { --t_inside; });
    // The reporter also gets the statement; the UI fallback shows only the error text.
    if (m_services.errors)
        m_services.errors->ErrorReport(error + QLatin1Char(' ') + sql);
    else if (m_services.ui)
        m_services.ui->message(UiSeam::Kind::Error, error);
}

// True only when the statement executed; the query is replaced by a fresh one from the setup
// database before it runs.
bool TranslationStore::run(QSqlQuery &query, const QString &sql, bool reportUniqueViolation)
{
    TMorvaniDB *db = setupDb();
    if (!db)
        return false;
    try {
        query = db->query();
        if (db->exec(query, sql))
            return true;
        // Callers passing false expect duplicates from rival desks and handle them themselves, so
        // the failure is not reported.
        if (!reportUniqueViolation && db->lastErrorClass() == SqlErrorClass::UniqueViolation)
            return false;
        report(db->lastError().text(), sql);
    } catch (const EException &e) {
        // An EException is reported like an SQL error; other exception types propagate to the
        // caller.
        report(e.message(), sql);
    }
    return false;
}

bool TranslationStore::setting(const QString &section, const QString &key,
                               const QString &defaultValue)
{
    // Only the exact string "1" switches a setting on; with no settings service the setting is
    // off.
    return m_services.settings
        && m_services.settings->ConfigRead(section, key, defaultValue) == QLatin1String("1");
}

// -1 on failure, 0 when missing
qint64 TranslationStore::findSentence(const QString &where)
{
    // The where text is spliced in verbatim, so callers must build it from quoted values.
    QSqlQuery query;
    if (!run(query, QStringLiteral("SELECT LANGSENTID FROM LANGSENT WHERE ") + where))
        return -1;
    // 0 when no row matches; callers treat that as missing and answer with insertSentence.
    return query.next() ? query.value(0).toLongLong() : 0;
}

qint64 TranslationStore::insertSentence(const QString &formName, const QString &componentName,
                                        const QString &text, const QString &where)
{
    // Without a counter service no id can be drawn; 0 tells callers to leave the text
    // untranslated.
    if (!m_services.counters)
        return 0;
    // a rival desk may insert the same text meanwhile (then its row is used), or a number may
    // already be taken by a row written by hand (then the next number is tried)
    for (int attempt = 0; attempt < 3; ++attempt) {
        qint64 id = 0;
        try {
            // Each attempt draws a fresh LANGSENT number, so a collision with a hand-written row
            // moves on to the next number.
            id = m_services.counters->NextNumber(QStringLiteral("LANGSENT"), setupDb());
        } catch (const std::exception &) {
            return 0; // no number, no sentence: the text stays untranslated (already reported)
        }
        QSqlQuery query;
        // A unique violation is not reported here, and the source is clipped to the column size.
        if (run(query,
                QStringLiteral(
                    "INSERT INTO LANGSENT (LANGSENTID,FORMNAME, COMPNAME, LANGSENT) VALUES (")
                    + n(id) + QLatin1Char(',') + q(formName) + QLatin1Char(',') + q(componentName)
                    + QLatin1Char(',') + q(text.left(MaxSourceLength)) + QLatin1Char(')'),
                false))
            return id;
        // Any failure other than a duplicate ends the attempts.
        if (setupDb()->lastErrorClass() != SqlErrorClass::UniqueViolation)
            return 0;
        // The duplicate may be a rival's row for the same text. If where finds it, that id is
        // returned, and a lookup failure (-1) gives 0. A result of 0 means the collision was only
        // on the number, so the loop tries again.
        const qint64 existing = findSentence(where);
        if (existing != 0)
            return existing > 0 ? existing : 0;
    }
    // Three collisions on the number alone end in 0.
    return 0;
}

std::optional<QPair<qint64, QString>> TranslationStore::findTranslation(qint64 id, int ctype)
{
    QSqlQuery query;
    // The earliest LANGSENTD row wins when several exist, and a NULL CTYPE counts as 0.
    if (!run(query,
             QStringLiteral("SELECT LANGSENTDID,TRANSLATION FROM LANGSENTD WHERE LANGCODE=")
                 + q(language()) + QStringLiteral(" AND LANGSENTID=") + n(id)
                 + QStringLiteral(" AND COALESCE(CTYPE,0)=") + n(ctype)
                 + QStringLiteral(" ORDER BY LANGSENTDID") + SqlDialect::limit(1))
        || !query.next())
        return std::nullopt;
    return qMakePair(query.value(0).toLongLong(), query.value(1).toString());
}

bool TranslationStore::insertTranslation(qint64 id, int ctype, const QString &translation)
{
    QSqlQuery query;
    // A duplicate fails quietly, so callers read the existing row back.
    return run(
        query,
        QStringLiteral("INSERT INTO LANGSENTD (LANGSENTID, LANGCODE, TRANSLATION,CTYPE) VALUES (")
            + n(id) + QLatin1Char(',') + q(language()) + QLatin1Char(',')
            + q(translation.left(MaxTranslationLength)) + QLatin1Char(',') + n(ctype)
            + QLatin1Char(')'),
        false);
}

bool TranslationStore::updateTranslation(qint64 id, int ctype, const QString &translation)
{
    QSqlQuery query;
    // Changes every row of that id, language and kind, and still succeeds when no row matches.
    return run(query,
               QStringLiteral("UPDATE LANGSENTD SET TRANSLATION=")
                   + q(translation.left(MaxTranslationLength))
                   + QStringLiteral(" WHERE LANGSENTID=") + n(id) + QStringLiteral(" AND LANGCODE=")
                   + q(language()) + QStringLiteral(" AND COALESCE(CTYPE,0)=") + n(ctype));
}

QString TranslationStore::existingTranslation(const QString &source)
{
    // Matches the source text in any window, caption kind only, and skips empty translations; it
    // seeds harvested texts.
    if (source.isEmpty())
        return {};
    QSqlQuery query;
    if (!run(query,
             QStringLiteral("SELECT TRANSLATION FROM LANGSENT,LANGSENTD WHERE LANGCODE=")
                 + q(language())
                 + QStringLiteral(" AND LANGSENT.LANGSENTID=LANGSENTD.LANGSENTID AND LANGSENT=")
                 + q(source.left(MaxSourceLength))
                 + QStringLiteral(" AND COALESCE(CTYPE,0)=0 AND COALESCE(TRANSLATION,'')<>''"
                                  " ORDER BY LANGSENTDID")
                 + SqlDialect::limit(1))
        || !query.next())
        return {};
    return query.value(0).toString();
}

// ---------------------------------------------------------------- messages

QString TranslationStore::foldKey(const QString &text)
{
    // Clipped after folding, so the key fits LANGSENT and compares equal to the stored one.
    return TurkishText::fold(text).toUpper().left(MaxSourceLength);
}

QString TranslationStore::translateMessage(const QString &text, const QString &formName,
                                           const QString &componentName)
{
    // A re-entered call (t_inside > 0), such as one made from report, returns the text as it is,
    // so a failing store cannot recurse.
    if (text.isEmpty() || t_inside > 0 || !translatesMessages() || !setupDb())
        return text;
    ++t_inside;
    const auto done = qScopeGuard([] { --t_inside; });

    // Messages are keyed by folded text plus form and component name; NULL names match the empty
    // defaults.
    const QString key = foldKey(text);
    const QString where = QStringLiteral("COALESCE(FORMNAME,'')=") + q(formName)
        + QStringLiteral(" AND COALESCE(COMPNAME,'')=") + q(componentName)
        + QStringLiteral(" AND LANGSENT=") + q(key);
    qint64 id = findSentence(where);
    // Only 0 (missing) leads to an insert; -1 from a failed lookup does not.
    if (id == 0)
        id = insertSentence(formName, componentName, key, where);
    if (id <= 0)
        return text;

    auto row = findTranslation(id, 0);
    // On first meeting in this language, a translation row is created, holding the online proposal
    // or empty. It is then read back, so a rival desk's row is used if one was inserted meanwhile.
    if (!row) {
        const QString proposal = onlineProposal(text).value_or(QString());
        insertTranslation(id, 0, proposal); // a rival's row wins: read it back
        row = findTranslation(id, 0);
        if (!row)
            return text;
    }
    QString translation = row->second;

    // Confirmation defaults to off. When it is on, the user sees the source and the current
    // translation and may correct it.
    if (setting(confirmSection, confirmKey, QStringLiteral("0")) && m_services.ui) {
        const auto answer = m_services.ui->input(QStringLiteral("Please Enter ") + language()
                                                     + QStringLiteral(" Translation :"),
                                                 text, translation);
        // Only a changed answer that was stored replaces the result, clipped as the store clips
        // it; cancelling keeps the stored translation.
        if (answer && *answer != translation && updateTranslation(id, 0, *answer))
            translation = answer->left(MaxTranslationLength);
    }
    // An empty translation, as created when there is no online proposal, shows the source text.
    return translation.isEmpty() ? text : translation;
}

QString TranslationStore::confirmMessageTranslation(const QString &text)
{
    // Without settings the switch cannot be set, so the text is translated without confirmation.
    if (!m_services.settings)
        return translateMessage(text);
    m_services.settings->ConfigWrite(confirmSection, confirmKey, QStringLiteral("1"));
    // The guard writes "0" on every exit, including an exception, so a switch that was "1" before
    // also ends as "0".
    const auto reset = qScopeGuard([this] {
        m_services.settings->ConfigWrite(confirmSection, confirmKey, QStringLiteral("0"));
    });
    return translateMessage(text);
}

void TranslationStore::install(CoreServices &services)
{
    CoreServices *target = &services;
    // The lambda keeps a pointer, so the services must outlive it. Each call builds a fresh store,
    // so no HttpClient survives between messages.
    services.translate = [target](const QString &text) {
        return TranslationStore(*target).translateMessage(text);
    };
}

// ---------------------------------------------------------------- windows

QVector<TranslationStore::Row> TranslationStore::windowRows(const QString &windowName,
                                                            bool standardForm)
{
    QVector<Row> rows;
    // No window name, no setup database or a failing query all give an empty list.
    if (windowName.isEmpty() || !setupDb())
        return rows;
    QSqlQuery query;
    // FSTDDEV rows are sorted first, so a caller applying rows in order lets the window's own rows
    // overwrite them.
    if (!run(query,
             QStringLiteral(
                 "SELECT COMPNAME,LANGSENT AS CAPTION,TRANSLATION,COALESCE(CTYPE,0) AS CTYPE "
                 "FROM LANGSENTD INNER JOIN LANGSENT ON LANGSENT.LANGSENTID=LANGSENTD.LANGSENTID "
                 "WHERE ")
                 + formCondition(windowName.toUpper(), standardForm)
                 + QStringLiteral(" AND LANGCODE=") + q(language())
                 + QStringLiteral(" ORDER BY CASE WHEN FORMNAME=") + q(standardFormName())
                 + QStringLiteral(" THEN 0 ELSE 1 END, LANGSENTDID")))
        return rows;
    while (query.next()) {
        Row r;
        r.component = query.value(0).toString();
        r.caption = query.value(1).toString();
        r.translation = query.value(2).toString();
        r.ctype = query.value(3).toInt();
        rows.append(r);
    }
    return rows;
}

// ---------------------------------------------------------------- harvest

void TranslationStore::ensureHarvestTranslation(qint64 id, int ctype, const QString &source)
{
    QSqlQuery query;
    // A non-empty translation in this language and kind already exists, so there is nothing to do.
    if (!run(query,
             QStringLiteral("SELECT COUNT(*) FROM LANGSENTD WHERE LANGSENTID=") + n(id)
                 + QStringLiteral(" AND LANGCODE=") + q(language())
                 + QStringLiteral(" AND COALESCE(CTYPE,0)=") + n(ctype)
                 + QStringLiteral(" AND COALESCE(TRANSLATION,'')<>''"))
        || !query.next())
        return;
    if (query.value(0).toInt() > 0)
        return;
    // Empty placeholder rows are removed first, so the insert below leaves one row instead of
    // adding a second.
    if (!run(query,
             QStringLiteral("DELETE FROM LANGSENTD WHERE LANGSENTID=") + n(id)
                 + QStringLiteral(" AND LANGCODE=") + q(language())
                 + QStringLiteral(" AND COALESCE(CTYPE,0)=") + n(ctype)
                 + QStringLiteral(" AND COALESCE(TRANSLATION,'')=''")))
        return;
    // Seeding order: the same source's translation anywhere in the store, then the online
    // proposal, else an empty text.
    QString translation = existingTranslation(source);
    if (translation.isEmpty() && !source.isEmpty())
        translation = onlineProposal(source).value_or(QString());
    // Inserted even when empty, so the text has a row to translate later.
    insertTranslation(id, ctype, translation);
}

qint64 TranslationStore::registerComponent(const QString &windowName, bool standardForm,
                                           const Component &c)
{
    // Names longer than the name columns are refused, not clipped.
    if (windowName.isEmpty() || c.name.isEmpty() || c.name.size() > MaxNameLength
        || windowName.size() > MaxNameLength || !setupDb())
        return 0;
    const QString form = windowName.toUpper();
    // the window's own row before an inherited one
    const QString where
        = formCondition(form, standardForm) + QStringLiteral(" AND COMPNAME=") + q(c.name);
    QSqlQuery query;
    // The window's own row sorts first, so an FSTDDEV row is used only when the window has none.
    if (!run(query,
             QStringLiteral("SELECT LANGSENTID,LANGSENT FROM LANGSENT WHERE ") + where
                 + QStringLiteral(" ORDER BY CASE WHEN FORMNAME=") + q(form)
                 + QStringLiteral(" THEN 0 ELSE 1 END") + SqlDialect::limit(1)))
        return 0;
    qint64 id = 0;
    QString source = c.text.left(MaxSourceLength);
    if (query.next()) {
        id = query.value(0).toLongLong();
        // An existing row keeps its stored source; the component's current text does not replace
        // it.
        source = query.value(1).toString();
    } else {
        // mnuRecInfo is never given a new row.
        if (c.name.compare(QLatin1String("mnuRecInfo"), Qt::CaseInsensitive) == 0)
            return 0;
        // New rows always go under the window itself, and the lookup text leaves FSTDDEV out, so a
        // rival's row for this window is found.
        id = insertSentence(form, c.name, source,
                            QStringLiteral("FORMNAME=") + q(form) + QStringLiteral(" AND COMPNAME=")
                                + q(c.name));
        if (id <= 0)
            return 0;
    }
    if (c.captionRow)
        ensureHarvestTranslation(id, 0, source);
    if (c.hasItems && !c.items.isEmpty())
        ensureHarvestTranslation(id, 1, c.items.join(QLatin1Char(',')).left(MaxTranslationLength));
    return id;
}

// ---------------------------------------------------------------- labels

bool TranslationStore::storeLabelTranslation(const QString &windowName, const QString &labelName,
                                             const QString &labelText, const QString &translation)
{
    // Without a session language there is no LANGCODE to store, so this fails.
    if (windowName.isEmpty() || labelName.isEmpty() || labelName.size() > MaxNameLength
        || windowName.size() > MaxNameLength || language().isEmpty() || !setupDb())
        return false;
    const QString form = windowName.toUpper();
    // Unlike registerComponent, only the window's own rows match, so a label never writes into
    // FSTDDEV.
    const QString where
        = QStringLiteral("(FORMNAME=") + q(form) + QStringLiteral(") AND COMPNAME=") + q(labelName);
    qint64 id = findSentence(where);
    if (id == 0)
        id = insertSentence(form, labelName, labelText, where);
    if (id <= 0)
        return false;
    // Updates when a row exists, else inserts. A failed insert is taken as a rival's row and
    // retried as an update.
    if (findTranslation(id, 0))
        return updateTranslation(id, 0, translation);
    if (insertTranslation(id, 0, translation))
        return true;
    // a rival desk inserted it meanwhile
    return findTranslation(id, 0) && updateTranslation(id, 0, translation);
}

QList<QPair<QString, QString>> TranslationStore::labelPairs(const QString &pairs)
{
    QList<QPair<QString, QString>> out;
    // Empty pieces are dropped, as are pieces with no "=" or with "=" first; "a=1;;=x;b=2=3" gives
    // (a,1) and (b,2=3).
    const QStringList pieces = pairs.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &piece : pieces) {
        const qsizetype eq = piece.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        out.append(qMakePair(piece.left(eq).trimmed(), piece.mid(eq + 1)));
    }
    return out;
}

QString TranslationStore::replaceLabelPair(const QString &pairs, const QString &labelName,
                                           const QString &text)
{
    QString out;
    const QStringList pieces = pairs.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &piece : pieces) {
        const qsizetype eq = piece.indexOf(QLatin1Char('='));
        // The label name is matched case-insensitively after trimming, so every old pair of that
        // label is dropped.
        if (eq > 0 && piece.left(eq).trimmed().compare(labelName, Qt::CaseInsensitive) == 0)
            continue;
        // Whitespace-only pieces are dropped too, so the result carries no empty pairs.
        if (piece.trimmed().isEmpty())
            continue;
        out += piece + QLatin1Char(';');
    }
    QString value = text;
    value.replace(QLatin1Char(';'), QLatin1Char(','));
    // "a=1;b=2;" with label a and text "x;y" gives "b=2;a=x,y;".
    return out + labelName + QLatin1Char('=') + value + QLatin1Char(';');
}

TranslationStore::LabelSave TranslationStore::saveLabelText(const QString &windowName,
                                                            const QString &labelName,
                                                            const QString &text)
{
    // Uses the company database, not the setup database that holds the translation tables.
    TMorvaniDB *db = m_services.db;
    if (!db || windowName.isEmpty() || labelName.isEmpty())
        return LabelSave::Failed;
    const QString where = QStringLiteral(" WHERE FORMADI=") + q(windowName);
    try {
        QSqlQuery query = db->query();
        const QString select = QStringLiteral("SELECT ETIKETLER FROM FORMLAR") + where;
        if (!db->exec(query, select)) {
            report(db->lastError().text(), select);
            return LabelSave::Failed;
        }
        // A missing FORMLAR row for the window is reported apart from a failure.
        if (!query.next())
            return LabelSave::NoFormRow;
        const QString value = replaceLabelPair(query.value(0).toString(), labelName, text);
        // every engine refuses alike what the column cannot hold (SQLite would store it)
        int size = 255;
        for (const ColumnInfo &col : db->columns(QStringLiteral("FORMLAR")))
            if (col.name == QLatin1String("ETIKETLER"))
                size = col.size;
        if (size > 0 && value.size() > size)
            return LabelSave::TooLong;
        const QString update = QStringLiteral("UPDATE FORMLAR SET ETIKETLER=") + q(value) + where;
        // The window's cached form metadata is dropped before the update.
        FormMeta::forget(*db, windowName);
        query = db->query();
        if (!db->exec(query, update)) {
            report(db->lastError().text(), update);
            return LabelSave::Failed;
        }
    } catch (const EException &e) {
        report(e.message(), QString());
        return LabelSave::Failed;
    }
    return LabelSave::Saved;
}

// ---------------------------------------------------------------- editor

QString TranslationStore::editorFilter(const QString &windowName) const
{
    // Matches only the window's own rows; FSTDDEV rows are not part of this filter.
    return QStringLiteral("LANGSENTID IN (SELECT LANGSENTID FROM LANGSENT WHERE (FORMNAME=")
        + q(windowName.toUpper()) + QStringLiteral(")) AND LANGCODE=") + q(language());
}

bool TranslationStore::standardFormTranslated()
{
    QSqlQuery query;
    // One joined row is enough, so limit(1) stops at the first.
    return run(query,
               QStringLiteral("SELECT LANGSENT.LANGSENTID FROM LANGSENT INNER JOIN LANGSENTD "
                              "ON LANGSENT.LANGSENTID = LANGSENTD.LANGSENTID "
                              "WHERE LANGSENT.FORMNAME=")
                   + q(standardFormName()) + QStringLiteral(" AND LANGSENTD.LANGCODE = ")
                   + q(language()) + SqlDialect::limit(1))
        && query.next();
}

QString TranslationStore::translateEverywhereSql(const QString &caption, const QString &translation,
                                                 const QString &language)
{
    // Rows are matched by exact source text across all windows, caption kind only; item lists are
    // left alone.
    return QStringLiteral("UPDATE LANGSENTD SET TRANSLATION = ")
        + q(translation.left(MaxTranslationLength))
        + QStringLiteral(" WHERE COALESCE(CTYPE,0)=0 AND LANGCODE=") + q(language.toUpper())
        + QStringLiteral(" AND LANGSENTID IN (SELECT LANGSENTID FROM LANGSENT WHERE LANGSENT=")
        + q(caption) + QStringLiteral(")");
}

bool TranslationStore::translateInAllForms(const QString &caption, const QString &translation)
{
    // An empty translation is refused with a message before anything is asked.
    if (translation.isEmpty()) {
        Messages::ShowMessage(QStringLiteral("Çevirisi yapılmamış. Önce çevirisini giriniz."));
        return false;
    }
    // Without a UI no confirmation can be asked, so nothing changes; the default answer is No.
    if (!m_services.ui
        || !m_services.ui->confirm(m_services.tr(QStringLiteral("Tüm Formlarda ")) + caption
                                       + m_services.tr(QStringLiteral("  Çevrilecektir. Onaylayınız")),
                                   UiSeam::Default::No))
        return false;
    QSqlQuery query;
    return run(query, translateEverywhereSql(caption, translation, language()));
}

// ---------------------------------------------------------------- online proposal

QString TranslationStore::onlineHost()
{
    // Trimmed, so a host made of spaces counts as unset.
    return m_services.settings
        ? m_services.settings->ConfigRead(systemSection, hostKey, QString()).trimmed()
        : QString();
}

bool TranslationStore::onlineEnabled()
{
    return setting(systemSection, onlineKey, QStringLiteral("0")) && !onlineHost().isEmpty();
}

std::optional<QString> TranslationStore::onlineProposal(const QString &text)
{
    if (!onlineEnabled())
        return std::nullopt;
    // Created on first use and reused by later proposals of this store object.
    if (!m_http) {
        m_http = std::make_unique<HttpClient>();
        // the desk waits for the answer: fail fast when the service is away
        m_http->setConnectTimeout(5000);
        m_http->setTotalTimeout(15000);
    }
    // The host setting is read again at each call.
    return OnlineTranslator::proposeTranslation(onlineHost(), text, language(), *m_http);
}

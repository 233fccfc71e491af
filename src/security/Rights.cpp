/*
 * Decides what a session may do on a form for a user or group code, from rows of table USERD keyed
 * by KODU and by the caption folded to plain capitals (FORM), and falls back to the session level
 * when no row exists. check() serves the four single-right queries, mayOpen() picks which of them
 * applies to each way a window is opened, and formRights() reads every flag of a form and of its "
 * MENU" row at once. The same file records seen captions in Users.Cfg, deletes a user together
 * with its rights inside one transaction, and builds SQL conditions that restrict rows to branch
 * codes.
 */
#include "Rights.h"

#include "core/CoreServices.h"
#include "core/DDSet.h"
#include "core/EException.h"
#include "core/IniFile.h"
#include "core/ProgramContext.h"
#include "core/SettingsStore.h"
#include "core/SqlDialect.h"
#include "core/SqlHelpers.h"
#include "core/TurkishText.h"
#include "core/UiSeam.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

Rights::Rights(CoreServices &services)
    : m_services(services)
    , m_context(*services.context)
    , m_sql(*services.sql)
    , m_settings(*services.settings)
    , m_ui(*services.ui)
{
}

bool Rights::FormRights::menuItem(int index) const
{
    // Without a menu row every item follows the session level alone: allowed from level 2 up.
    if (!menuRowFound)
        return level > 1;
    // An index past the nine stored flags reads flag 7.
    return index < 9 ? menuFlags[index] : menuFlags[7];
}

QString Rights::formKey(const QString &caption)
{
    // The SQL side of this comparison is foldedColumn(), so the folding here and there must stay
    // alike.
    return TurkishText::fold(caption).toUpper();
}

QString Rights::foldedColumn(const QString &column)
{
    // UPPER is Turkish-aware on both engines (ı → I, i → İ); the capitals left are folded.
    QString expr = QStringLiteral("UPPER(") + column + QLatin1Char(')');
    // Only the capitals UPPER leaves with Turkish marks are listed; lower-case forms never reach
    // this step.
    static const char *const pairs[][2] = {{"Ç", "C"}, {"Ş", "S"}, {"Ğ", "G"}, {"Ü", "U"}, {"Ö", "O"}, {"İ", "I"}};
    // Each pass wraps the previous expression: UPPER(FORM) becomes REPLACE(UPPER(FORM),'Ç','C'),
    // then REPLACE(REPLACE(UPPER(FORM),'Ç','C'),'Ş','S'), and so on six deep.
    for (const auto &p : pairs)
        expr = QStringLiteral("REPLACE(%1,'%2','%3')").arg(expr, QString::fromUtf8(p[0]), QString::fromUtf8(p[1]));
    return expr;
}

QString Rights::rowCondition(const QString &group, const QString &key) const
{
    return QStringLiteral(" FROM USERD WHERE KODU = ") + SqlDialect::quote(group) + QStringLiteral(" AND ")
           + foldedColumn(QStringLiteral("FORM")) + QStringLiteral(" = ") + SqlDialect::quote(key);
}

bool Rights::check(Check kind, const QString &group, const QString &caption)
{
    captureFormName(caption);
    const QString key = formKey(caption);
    // The three arrays are indexed by int(kind), so their order must follow the Check enumerators.
    static const char *const flags[] = {"LISTE", "YENILE", "SIL", "SEC"};
    static const int levels[] = {0, 2, 3, 2};
    static const char *const texts[] = {" Formunda Listeleme Yetkisi Kontrol Edildi",
                                        " Formunda Yenileme Yetkisi Kontrol Edildi",
                                        " Formunda Silme Yetkisi Kontrol Edildi", nullptr};
    const int k = int(kind);
    const QString flag = QString::fromLatin1(flags[k]);
    bool granted;
    // A row for the group and form decides alone; only when there is none does the session level
    // count.
    if (m_sql.SQLExists(QStringLiteral("SELECT KODU") + rowCondition(group, key))) {
        // A flag counts as granted when it is 1 or -1; listing with an empty group code is refused
        // whenever a row exists.
        granted = !(kind == Check::List && group.isEmpty())
                  && m_sql.SQLExists(QStringLiteral("SELECT KODU,FORM,%1 FROM USERD WHERE KODU = %2 AND (%1 = 1 OR %1 = -1) AND %3 = %4")
                                         .arg(flag, SqlDialect::quote(group), foldedColumn(QStringLiteral("FORM")),
                                              SqlDialect::quote(key)));
    } else {
        // Example: for Delete levels[2] is 3, so a level-3 session is refused and a level-4 one
        // allowed; List needs only a level above 0.
        granted = m_context.sessionLevel > levels[k];
    }
    // Select has no status text, and a foreign-language session shows none.
    if (texts[k] && !m_context.foreignLanguage)
        m_ui.status(group + QStringLiteral(" İçin ") + caption + QString::fromUtf8(texts[k]), 0);
    return granted;
}

bool Rights::canList(const QString &group, const QString &caption)
{
    return check(Check::List, group, caption);
}

bool Rights::canEdit(const QString &group, const QString &caption)
{
    return check(Check::Edit, group, caption);
}

bool Rights::canDelete(const QString &group, const QString &caption)
{
    return check(Check::Delete, group, caption);
}

bool Rights::canSelect(const QString &group, const QString &caption)
{
    return check(Check::Select, group, caption);
}

bool Rights::mayOpen(const QString &group, const QString &caption, OpenPath path, bool standardForm, int page)
{
    // With rights checking off every window opens.
    if (!m_context.rightsChecking)
        return true;
    switch (path) {
    case OpenPath::StandardList:
    case OpenPath::GenericList:
        return canList(group, caption);
    case OpenPath::StandardRecord:
        return canEdit(group, caption) || canSelect(group, caption);
    case OpenPath::OtherWindow:
        return canEdit(group, caption);
    case OpenPath::Modal:
        if (standardForm)
            return true;
        // A non-standard modal window needs the edit right from page 1 on and only the list right
        // on page 0.
        return page > 0 ? canEdit(group, caption) : canList(group, caption);
    case OpenPath::Picker:
        return standardForm ? canList(group, caption) : canEdit(group, caption);
    }
    // Reached only for a path value outside the listed cases.
    return false;
}

static bool granted(const TDDSet &ds, const char *field)
{
    const TField *f = ds.findField(QString::fromLatin1(field));
    if (!f || f->isNull())
        return false;
    const qlonglong v = f->asInteger();
    return v == 1 || v == -1;
}

Rights::FormRights Rights::formRights(const QString &group, const QString &caption)
{
    FormRights r;
    r.level = m_context.sessionLevel;
    captureFormName(caption);
    if (!m_context.foreignLanguage)
        m_ui.status(QStringLiteral("User : ") + group + QStringLiteral("    Form : ") + caption + QStringLiteral("  ve  ")
                        + caption + QStringLiteral(" Menu "),
                    0);
    const QString columns = QStringLiteral("SELECT KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY");
    // The flags below are read from qRapor right after the SQLExists call, so no other query may
    // run between them.
    TDDSet &ds = m_sql.qRapor();
    if (m_sql.SQLExists(columns + rowCondition(group, formKey(caption)))) {
        r.rowFound = true;
        r.add = granted(ds, "EKLE");
        r.edit = granted(ds, "YENILE");
        r.del = granted(ds, "SIL");
        r.select = granted(ds, "SEC");
        r.copy = granted(ds, "COGALT");
        r.print = granted(ds, "YAZDIR");
        r.send = granted(ds, "RAPOR");
        r.details = granted(ds, "DETAY");
    } else {
        // Example: a level-2 session without a row may add, select, copy, print, send and open
        // details, but not edit (needs 3) or delete (needs 4).
        r.add = r.level > 1;
        r.edit = r.level > 2;
        r.del = r.level > 3;
        r.select = r.copy = r.print = r.send = r.details = r.level > 1;
    }
    // Menu rights live in their own row, stored under the form key followed by " MENU".
    if (m_sql.SQLExists(columns + rowCondition(group, formKey(caption) + QStringLiteral(" MENU")))) {
        r.menuRowFound = true;
        static const char *const names[] = {"LISTE", "EKLE", "YENILE", "SIL", "SEC", "COGALT", "YAZDIR", "RAPOR", "DETAY"};
        // menuFlags follows the order of names, so menuItem(i) reads column names[i].
        for (int i = 0; i < 9; ++i)
            r.menuFlags[i] = granted(ds, names[i]);
    }
    return r;
}

bool Rights::simpleDialogRightsOn()
{
    // Only the exact text "1" turns the rights of simple dialogs on; the default "0" leaves them
    // off.
    return m_settings.ConfigRead(QStringLiteral("Sipmle Formlar"), QStringLiteral("Yetkilendirme"), QStringLiteral("0"))
           == QLatin1String("1");
}

bool Rights::simpleDialogSave(const QString &group, const QString &caption)
{
    // The add flag of the form's row governs saving; without a row any session above level 0 may
    // save.
    if (m_sql.SQLExists(QStringLiteral("SELECT KODU,FORM,EKLE") + rowCondition(group, formKey(caption))))
        return granted(m_sql.qRapor(), "EKLE");
    return m_context.sessionLevel > 0;
}

QString Rights::refusalMessage(const QString &group, const QString &caption, bool modalOpener) const
{
    // A message configured for the program replaces both built-in texts.
    if (!m_context.noRightsMessage.isEmpty())
        return m_context.noRightsMessage;
    if (modalOpener)
        return group + QStringLiteral(" Kodlu Grup veya Kullanicinin ") + caption + QStringLiteral(" Formunu Acma Yetkisi Yok");
    return group + QStringLiteral(" Kodlu Grup veya Kullanıcının ") + caption + QStringLiteral(" Formunu Açma Yetkisi Yok");
}

QString Rights::captureFilePath() const
{
    return m_context.resolvePath(QStringLiteral("Users.Cfg"));
}

void Rights::captureFormName(const QString &caption)
{
    if (!m_context.formNameCapture || caption.isEmpty())
        return;
    const QString path = captureFilePath();
    bool ok = false;
    QString text = IniFile::readText(path, &ok);
    // Lines are trimmed so that carriage returns or blanks around a caption already written do not
    // make it look new.
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &l : lines)
        l = l.trimmed();
    if (lines.contains(caption))
        return;
    QFile f(path);
    // A file that cannot be opened is skipped silently; the check that asked still goes on.
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return;
    // a last line without its end must not run into the new one
    const bool openLine = !text.isEmpty() && !text.endsWith(QLatin1Char('\n'));
    // Example: a file holding "Cari" without an end of line gets "\nStok\n", giving two lines
    // instead of "CariStok".
    f.write(((openLine ? QStringLiteral("\n") : QString()) + caption + QLatin1Char('\n')).toUtf8());
}

void Rights::prepareUserDelete(const QString &code)
{
    // The dialog defaults to No; declining throws, which deleteUser turns into a message and a
    // rollback.
    if (!m_ui.confirm(m_services.tr(QStringLiteral("Kullanıcı Yetkileriyle Birlikte Silinecektir; Emin misiniz ?")),
                      UiSeam::Default::No))
        throw EException(m_services.tr(QStringLiteral("İşlem iptal Edildi")));
    if (!m_sql.ExecSQL(QStringLiteral("DELETE FROM USERD WHERE KODU=") + SqlDialect::quote(code)))
        throw EException(m_services.tr(QStringLiteral("İşlem iptal Edildi")));
}

bool Rights::deleteUser(const QString &code)
{
    TMorvaniDB &db = *m_services.db;
    // When no transaction could be started, tx is false and each statement stands on its own with
    // no commit or rollback.
    const bool tx = db.transaction();
    try {
        prepareUserDelete(code);
    } catch (const EException &e) {
        if (tx)
            db.rollback();
        m_ui.message(UiSeam::Kind::Information, e.message());
        return false;
    }
    // The user row goes only after its rights rows were removed in prepareUserDelete.
    const bool ok = m_sql.ExecSQL(QStringLiteral("DELETE FROM \"USER\" WHERE KODU=") + SqlDialect::quote(code));
    if (tx)
        ok ? db.commit() : db.rollback();
    return ok;
}

QString Rights::sessionBranchFilter(const QString &branchId)
{
    // An empty branch gives a condition that is always true, so the caller can append it
    // unchanged.
    if (branchId.trimmed().isEmpty())
        return QStringLiteral(" 1=1 ");
    // toLongLong gives 0 for text that is not a number, so only digits reach the SQL.
    return QStringLiteral(" (SUBEID=0") + QString::number(branchId.trimmed().toLongLong())
           + QStringLiteral(" OR SUBEID IS NULL OR SUBEID=0) ");
}

static QStringList branchCodes(const QString &codes)
{
    QStringList out;
    // Blank entries are dropped and codes trimmed: " A, ,B" gives A and B.
    for (const QString &c : codes.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!c.trimmed().isEmpty())
            out << c.trimmed();
    }
    return out;
}

QString Rights::allowedBranchesFilter(const QString &codes)
{
    const QStringList list = branchCodes(codes);
    // No codes means no restriction.
    if (list.isEmpty())
        return QStringLiteral(" 1=1 ");
    QStringList quoted;
    for (const QString &c : list)
        quoted << SqlDialect::quote(c);
    return QStringLiteral(" (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN (") + quoted.join(QLatin1Char(','))
           + QStringLiteral(") )) ");
}

QString Rights::branchListColumnFilter(const QString &column, const QString &codes)
{
    const QStringList list = branchCodes(codes);
    // Unlike the other filters this returns an empty text rather than " 1=1 ", so the caller must
    // leave the condition out.
    if (list.isEmpty())
        return {};
    QStringList terms;
    for (const QString &c : list)
        terms << QLatin1Char('(') + column + QStringLiteral(" LIKE ") + SqlDialect::quote(QStringLiteral("%,") + c + QStringLiteral(",%"))
                     + QLatin1Char(')');
    return terms.join(QStringLiteral(" OR ")) + QStringLiteral(" OR  COALESCE(") + column + QStringLiteral(",'')=''");
}

QString Rights::branchPickListSql(const QString &codes, const SqlDialect &dialect)
{
    const QStringList list = branchCodes(codes);
    // Without codes every branch is offered.
    if (list.isEmpty())
        return QStringLiteral("SELECT SUBEKODU||' '||SUBEADI FROM SUBELER ");
    // both sides wrapped in commas, so the first and the last code match too
    return QStringLiteral("SELECT SUBEKODU||' '||SUBEADI FROM SUBELER WHERE ")
           + dialect.instr(QStringLiteral("','||SUBEKODU||','"),
                           SqlDialect::quote(QLatin1Char(',') + list.join(QLatin1Char(',')) + QLatin1Char(',')))
           + QStringLiteral(">0");
}

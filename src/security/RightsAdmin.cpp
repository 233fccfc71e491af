/*
 * Builds the filters, SQL texts and new-row defaults that the user, group and per-form rights
 * windows use over the USER and USERD tables, and performs the writes those windows ask for. A
 * USER row whose YGRUBU is 0 or NULL is a user, and a row with a nonzero YGRUBU is a group. USERD
 * holds one row per code and form caption with nine flag columns, and also a separate " Menu" row
 * per form. Bulk additions for one form run as one INSERT…SELECT, the captured-forms import
 * inserts missing rows one statement at a time, and copying runs a delete and then an insert
 * inside a transaction when the database grants one. Codes and captions pass through
 * SqlDialect::quote before they are concatenated.
 */
#include "RightsAdmin.h"

#include "PasswordHash.h"
#include "Rights.h"
#include "session/TFSDM.h"
#include "core/DDSet.h"
#include "core/IniFile.h"
#include "core/SqlDialect.h"
#include "core/Messages.h"

#include <QFile>
#include <QSet>
#include <QSqlQuery>

RightsAdmin::RightsAdmin(TFSDM &sdm)
    : m_sdm(sdm)
{
}

// ---------------------------------------------------------------- statements and filters

QString RightsAdmin::userListFilter()
{
    return QStringLiteral(" (YGRUBU IS NULL OR YGRUBU=0) ");
}

QString RightsAdmin::groupListFilter()
{
    // A NULL YGRUBU fails <>0 in SQL, so such rows appear only in the user list, which agrees with
    // userListFilter.
    return QStringLiteral("YGRUBU<>0");
}

QString RightsAdmin::groupLookupSql()
{
    // USER is a reserved word in SQL, which is why the table name is double-quoted in every
    // statement here.
    return QStringLiteral("SELECT  * FROM \"USER\" WHERE ( (YGRUBU<>0) ) ORDER BY KODU ");
}

QString RightsAdmin::groupRightsSql()
{
    // The caller binds :KODU to the selected group's code.
    return QStringLiteral("SELECT  * FROM USERD WHERE KODU=:KODU ");
}

QString RightsAdmin::groupFilter(const QString &code)
{
    return QStringLiteral("KODU=") + SqlDialect::quote(code);
}

QString RightsAdmin::editorFilter(const QString &caption)
{
    // For the caption Stok this matches the rows whose FORM is Stok or Stok Menu, so the editor
    // shows the form's row and its menu row together.
    return QStringLiteral("(FORM=") + SqlDialect::quote(caption) + QStringLiteral(" OR FORM=")
        + SqlDialect::quote(caption + QStringLiteral(" Menu")) + QLatin1Char(')');
}

QString RightsAdmin::editorTitle(const QString &caption)
{
    return caption + QStringLiteral(" Yetkileri");
}

// ---------------------------------------------------------------- new rows

void RightsAdmin::newUser(TDDSet &users)
{
    // The value 0 places the new row under userListFilter and addToFormSql's user branch.
    users.setValue(QStringLiteral("YGRUBU"), 0);
}

void RightsAdmin::newGroup(TDDSet &groups)
{
    // Any nonzero value would count as a group; 1 is the value written here.
    groups.setValue(QStringLiteral("YGRUBU"), 1);
}

void RightsAdmin::newEditorRow(TDDSet &rows, const QString &caption)
{
    rows.setValue(QStringLiteral("FORM"), caption);
}

QString RightsAdmin::nameOf(const QString &code)
{
    // Yields what SQLLookup returns for the ADI column of the row with this code.
    return m_sdm.SQLLookup(QStringLiteral("SELECT ADI FROM \"USER\" WHERE KODU=")
                           + SqlDialect::quote(code));
}

// ---------------------------------------------------------------- passwords

void RightsAdmin::hashTypedPassword(TDDSet &users)
{
    TField *password = users.fieldByName(QStringLiteral("SIFRESI"));
    TField *flag = users.fieldByName(QStringLiteral("SIFRESIFRELI"));
    // A new row with a NULL password stays NULL, and any other new value is hashed.
    if (users.state() == TDDSet::State::Insert) {
        if (password->isNull())
            return;
    } else if (users.state() != TDDSet::State::Edit
               || password->asString() == password->oldValue().toString()) {
        return; // the stored value, protected or not, stays as it is
    }
    // This is reached for an inserted row with a password, or for an edited row whose SIFRESI
    // differs from its old value. Comparing against oldValue keeps an untouched stored hash from
    // being hashed a second time.
    password->setValue(PasswordHash::hash(password->asString()));
    // Marks the stored SIFRESI as a hash rather than typed text.
    flag->setValue(1);
}

void RightsAdmin::refusePrint()
{
    Messages::ShowMessage(printRefusal());
}

QString RightsAdmin::printRefusal()
{
    return QStringLiteral("Güvenlik Açısından Bu Bilgiler Yazdırılamaz");
}

// ---------------------------------------------------------------- one rights row

const QStringList &RightsAdmin::flagColumns()
{
    static const QStringList columns {
        QStringLiteral("LISTE"),  QStringLiteral("EKLE"),  QStringLiteral("YENILE"),
        QStringLiteral("SIL"),    QStringLiteral("SEC"),   QStringLiteral("COGALT"),
        QStringLiteral("YAZDIR"), QStringLiteral("DETAY"), QStringLiteral("RAPOR")};
    return columns;
}

bool RightsAdmin::setAllFlags(TDDSet &rows, bool granted)
{
    // An inactive or empty data set is left untouched and reports false, with no message.
    if (!rows.isActive() || rows.isEmpty())
        return false;
    // A row already in edit or insert state keeps its pending changes, and the flags are written
    // over them.
    if (rows.state() == TDDSet::State::Browse)
        rows.edit();
    for (const QString &flag : flagColumns())
        rows.setValue(flag, granted ? 1 : 0);
    rows.post();
    // Moving to the next row lets repeated clicks walk down the list one row at a time.
    rows.next();
    return true;
}

bool RightsAdmin::grantAllToRow(TDDSet &rows)
{
    // This check shows the message; setAllFlags repeats it silently, so in practice setAllFlags
    // only returns true from here.
    if (!rows.isActive() || rows.isEmpty()) {
        Messages::ShowMessage(QStringLiteral("Önce Grup ve Kullanıcıları Ekleyiniz..."));
        return false;
    }
    return setAllFlags(rows, true);
}

bool RightsAdmin::revokeAllFromRow(TDDSet &rows)
{
    if (!rows.isActive() || rows.isEmpty()) {
        Messages::ShowMessage(QStringLiteral("Önce Grup ve Kullaıcıları Ekleyiniz..."));
        return false;
    }
    return setAllFlags(rows, false);
}

// ---------------------------------------------------------------- rows for a form

QString RightsAdmin::addToFormSql(const QString &caption, bool groups)
{
    // a NULL code among the form's rows must not turn NOT IN into "no row at all"
    return QStringLiteral(
               "INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,DETAY,RAPOR)  "
               "SELECT KODU,")
        + SqlDialect::quote(caption) + QStringLiteral(",1,1,1,1,1,1,1,1,1 FROM \"USER\" WHERE ")
        + (groups ? QStringLiteral("YGRUBU<>0") : QStringLiteral("(YGRUBU=0 OR YGRUBU IS NULL )"))
        + QStringLiteral(" AND  KODU NOT IN (SELECT KODU FROM USERD WHERE FORM=")
        + SqlDialect::quote(caption) + QStringLiteral(" AND KODU IS NOT NULL)");
}

// Declining returns -1 without running any SQL. Otherwise ExecRowCount's result is returned. For
// example, with groups A, B and C where only A already has a Stok row, B and C each get a Stok row
// with all nine flags set to 1, and the result is 2. Only the caption row is added here, never its
// " Menu" row.
int RightsAdmin::addGroupsToForm(const QString &caption, TDDSet *rows)
{
    if (!Messages::Confirm(QStringLiteral("Listede Olmayan Gruplar Eklenecektir; Emin misiniz ?")))
        return -1;
    const int added = m_sdm.ExecRowCount(addToFormSql(caption, true));
    // The data set is reopened only when active so that the new rows appear in the editor.
    if (rows && rows->isActive())
        rows->refresh();
    return added;
}

int RightsAdmin::addUsersToForm(const QString &caption, TDDSet *rows)
{
    if (!Messages::Confirm(
            QStringLiteral("Listede Olmayan Kullanıcılar Eklenecektir; Emin misiniz ?")))
        return -1;
    // The users branch also takes rows whose YGRUBU is NULL, as the user list does.
    const int added = m_sdm.ExecRowCount(addToFormSql(caption, false));
    if (rows && rows->isActive())
        rows->refresh();
    return added;
}

// ---------------------------------------------------------------- every captured form

QString RightsAdmin::captureFilePath() const
{
    // A temporary Rights over the same services supplies the path, so the import reads the same
    // file that captureFormName appends to.
    return Rights(m_sdm.services()).captureFilePath();
}

QString RightsAdmin::missingCaptureFileMessage()
{
    return QStringLiteral(
        "Modül Tanımlama Dosyası Users.Cfg Bulunamıyor, Çalışma Parametrelerinden Form Adı Kaydet "
        "Modunu Aktif hale getiriniz.");
}

bool RightsAdmin::execQuiet(const QString &sql)
{
    // Runs without reporting any error; addAllModules only counts the failures.
    QSqlQuery q = m_sdm.DB.query();
    return m_sdm.DB.exec(q, sql);
}

RightsAdmin::ModulesResult RightsAdmin::addAllModules(const QString &group, int level)
{
    ModulesResult r;
    const QString path = captureFilePath();
    // A missing file shows its message and leaves fileFound false. An empty group code returns
    // with fileFound true and nothing added.
    if (!QFile::exists(path)) {
        Messages::ShowMessage(missingCaptureFileMessage());
        return r;
    }
    r.fileFound = true;
    if (group.isEmpty())
        return r;
    bool ok = false;
    const QString text = IniFile::readText(path, &ok);
    if (!ok)
        return r;

    // the forms the group already has, compared exactly
    QSet<QString> present;
    QSqlQuery q = m_sdm.DB.query();
    // A failed query is reported and the function returns with both counts at 0.
    if (!m_sdm.DB.exec(
            q, QStringLiteral("SELECT FORM FROM USERD WHERE KODU=") + SqlDialect::quote(group))) {
        m_sdm.ErrorReport(m_sdm.DB.lastError().text());
        return r;
    }
    while (q.next())
        present.insert(q.value(0).toString());

    // When the setting is absent, the default "1" turns the level-based flags on.
    const bool fromLevel = m_sdm.ConfigRead(QStringLiteral("Yetkilendirme"),
                                            QStringLiteral("Hakların Sil haric hepsi TRUE gelsin"),
                                            QStringLiteral("1"))
        == QLatin1String("1");
    const QString code = SqlDialect::quote(group);
    auto bit = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    // LISTE, EKLE, YENILE and SIL are set when the level exceeds 0, 1, 2 and 3; the other five
    // flags are always 1. For example, level 2 gives ",1,1,0,0,1,1,1,1,1". With the setting off,
    // the string is empty and the INSERT names only KODU and FORM.
    const QString formFlags = fromLevel ? QStringLiteral(",") + bit(level > 0) + QLatin1Char(',')
            + bit(level > 1) + QLatin1Char(',') + bit(level > 2) + QLatin1Char(',') + bit(level > 3)
            + QStringLiteral(",1,1,1,1,1")
                                        : QString();
    auto add = [&](const QString &form, const QString &sql) {
        if (present.contains(form))
            return;
        present.insert(form); // a caption listed twice is added once; a refused row is not retried
        if (execQuiet(sql))
            ++r.added;
        else
            ++r.failed;
    };
    // Splitting on '\n' and then trimming also strips a trailing '\r', and blank lines are
    // skipped. Each caption yields its own row and a " Menu" row, and each is checked against the
    // present set on its own.
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString caption = line.trimmed();
        if (caption.isEmpty())
            continue;
        add(caption,
            fromLevel ? QStringLiteral(
                            "INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,"
                            "DETAY,RAPOR) VALUES (")
                    + code + QLatin1Char(',') + SqlDialect::quote(caption) + formFlags
                    + QLatin1Char(')')
                      : QStringLiteral("INSERT INTO USERD (KODU,FORM) VALUES (") + code
                    + QLatin1Char(',') + SqlDialect::quote(caption) + QLatin1Char(')'));
        const QString menu = caption + QStringLiteral(" Menu");
        add(menu,
            QStringLiteral(
                "INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,DETAY,RAPOR) "
                "VALUES (")
                + code + QLatin1Char(',') + SqlDialect::quote(menu)
                + QStringLiteral(",1,1,1,1,1,1,1,1,1)"));
    }
    return r;
}

// ---------------------------------------------------------------- copying

int RightsAdmin::copyRights(const QString &from, const QString &to)
{
    // An empty or equal pair returns -1 before anything is touched or reported.
    if (from.isEmpty() || to.isEmpty() || from == to)
        return -1;
    TMorvaniDB &db = m_sdm.DB;
    const QString source = SqlDialect::quote(from);
    const QString target = SqlDialect::quote(to);
    const QString columns
        = QStringLiteral("LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,DETAY,RAPOR,FGRUBU");
    // When no transaction starts, the two statements still run, each on its own.
    const bool tx = db.transaction();
    QSqlQuery q = db.query();
    // Removes the target's rows only for forms the source has, so the insert cannot duplicate
    // them; the target's other forms stay. For example, source {Stok, Cari} and target {Stok,
    // Kasa} leave the target with Stok and Cari copied and Kasa kept, and the function returns 2.
    bool ok = db.exec(q,
                      QStringLiteral("DELETE FROM USERD WHERE KODU=") + target
                          + QStringLiteral(" AND FORM IN (SELECT FORM FROM USERD WHERE KODU=")
                          + source + QLatin1Char(')'));
    int copied = 0;
    if (ok) {
        ok = db.exec(q,
                     QStringLiteral("INSERT INTO USERD (KODU,FORM,") + columns
                         + QStringLiteral(") SELECT ") + target + QStringLiteral(",FORM,") + columns
                         + QStringLiteral(" FROM USERD WHERE KODU=") + source);
        // numRowsAffected refers to the insert, the last statement run on q.
        copied = q.numRowsAffected();
    }
    // The error text is taken before commit or rollback, which may replace lastError.
    const QString error = ok ? QString() : db.lastError().text();
    if (tx) {
        if (ok)
            ok = db.commit();
        else
            db.rollback();
    }
    if (!ok) {
        // A failed commit leaves the error empty, so the connection's own last error is reported
        // instead.
        m_sdm.ErrorReport(error.isEmpty() ? db.database().lastError().text() : error);
        return -1;
    }
    return copied;
}

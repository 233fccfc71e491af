/*
 * Tests Rights, which decides whether a user group may list, edit, delete, select or open a form.
 * Rights also builds per-form right sets, records form names to a capture file, deletes users with
 * their rights, and produces SQL filters for branches. Each test function sets up a fresh
 * TestFixture database and inserts any USERD rows it needs. It sets session fields on fx.context
 * such as the level, and then constructs Rights from the fixture's services. Status lines,
 * questions, queued answers and shown texts go through fx.ui, which tests clear and read back.
 */
#include "TestFixture.h"
#include "core/EException.h"
#include "core/IniFile.h"
#include "core/SqlDialect.h"
#include "security/Rights.h"

#include <QFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

// A USERD row: one flag column set (a null QVariant leaves it NULL), the others NULL.
void addRightsRow(TestFixture &fx, const QString &group, const QString &form, const QString &flag, const QVariant &value)
{
    // The flag column name is spliced in as given and the value goes in as an integer, so 1, 0 and
    // -1 are stored as written and a null QVariant becomes NULL. Group and form are quoted through
    // SqlDialect::quote.
    fx.exec(QStringLiteral("INSERT INTO USERD (KODU,FORM,%1) VALUES (%2,%3,%4)")
                .arg(flag, SqlDialect::quote(group), SqlDialect::quote(form),
                     value.isNull() ? QStringLiteral("NULL") : QString::number(value.toInt())));
}

// Every column of USERD given: flags in the order LISTE EKLE YENILE SIL SEC COGALT YAZDIR RAPOR DETAY.
void addFullRow(TestFixture &fx, const QString &group, const QString &form, const QList<int> &flags)
{
    // flags must hold exactly nine values in the order listed above, or the VALUES list will not
    // line up with the columns.
    QStringList values;
    for (int f : flags)
        values << QString::number(f);
    fx.exec(QStringLiteral("INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY) VALUES (%1,%2,%3)")
                .arg(SqlDialect::quote(group), SqlDialect::quote(form), values.join(QLatin1Char(','))));
}

Rights rightsOf(TestFixture &fx)
{
    return Rights(fx.sdm().services());
}

// Any name other than list, edit or delete falls through to canSelect, so a misspelt check tests
// selection.
bool runCheck(Rights &rights, const QString &check, const QString &group, const QString &caption)
{
    if (check == QLatin1String("list"))
        return rights.canList(group, caption);
    if (check == QLatin1String("edit"))
        return rights.canEdit(group, caption);
    if (check == QLatin1String("delete"))
        return rights.canDelete(group, caption);
    return rights.canSelect(group, caption);
}

// Names the USERD column each check reads: editing reads YENILE, not EKLE. This must stay in step
// with runCheck.
QString flagOf(const QString &check)
{
    if (check == QLatin1String("list"))
        return QStringLiteral("LISTE");
    if (check == QLatin1String("edit"))
        return QStringLiteral("YENILE");
    if (check == QLatin1String("delete"))
        return QStringLiteral("SIL");
    return QStringLiteral("SEC");
}

// Runs sql and collects the first column of every row into a set, so row order does not matter.
// *ok tells whether the statement ran, and a failure logs the driver error together with the
// statement.
QSet<int> ids(TestFixture &fx, const QString &sql, bool *ok)
{
    QSet<int> out;
    QSqlQuery q = fx.db().query();
    *ok = fx.db().exec(q, sql);
    if (!*ok)
        qWarning("%s :: %s", qPrintable(fx.db().lastError().text()), qPrintable(sql));
    while (q.next())
        out.insert(q.value(0).toInt());
    return out;
}

} // namespace

class tst_Rights : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function, so every test first passes the engine requirement.
    void init() { ROVIDUD_REQUIRE_ENGINE(); }

    // Without a row, listing needs level 1, editing and selecting need level 3, and deleting needs
    // level 4. With a matching row its flag alone decides: any nonzero value, including -1,
    // grants, and 0 or NULL refuses even at level 7.
    void checks_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("hasRow");
        QTest::addColumn<QString>("rowGroup");
        QTest::addColumn<QString>("rowForm");
        QTest::addColumn<QVariant>("flag"); // null: the flag column is NULL
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("granted");

        const QString f = QStringLiteral("Üye Listesi");
        const QVariant null;
        // no row: the level decides
        QTest::newRow("list, no row, level 0") << "list" << "KASA" << f << false << "" << "" << null << 0 << false;
        QTest::newRow("list, no row, level 1") << "list" << "KASA" << f << false << "" << "" << null << 1 << true;
        QTest::newRow("edit, no row, level 2") << "edit" << "KASA" << f << false << "" << "" << null << 2 << false;
        QTest::newRow("edit, no row, level 3") << "edit" << "KASA" << f << false << "" << "" << null << 3 << true;
        QTest::newRow("delete, no row, level 3") << "delete" << "KASA" << f << false << "" << "" << null << 3 << false;
        QTest::newRow("delete, no row, level 4") << "delete" << "KASA" << f << false << "" << "" << null << 4 << true;
        QTest::newRow("select, no row, level 2") << "select" << "KASA" << f << false << "" << "" << null << 2 << false;
        QTest::newRow("select, no row, level 3") << "select" << "KASA" << f << false << "" << "" << null << 3 << true;
        // a row: its flag decides, whatever the level
        QTest::newRow("list, flag 1, level 0") << "list" << "KASA" << f << true << "KASA" << f << QVariant(1) << 0 << true;
        QTest::newRow("list, flag -1, level 0") << "list" << "KASA" << f << true << "KASA" << f << QVariant(-1) << 0 << true;
        QTest::newRow("list, flag 0, level 7") << "list" << "KASA" << f << true << "KASA" << f << QVariant(0) << 7 << false;
        QTest::newRow("list, flag NULL, level 7") << "list" << "KASA" << f << true << "KASA" << f << null << 7 << false;
        QTest::newRow("edit, flag 1, level 0") << "edit" << "KASA" << f << true << "KASA" << f << QVariant(1) << 0 << true;
        QTest::newRow("edit, flag 0, level 7") << "edit" << "KASA" << f << true << "KASA" << f << QVariant(0) << 7 << false;
        QTest::newRow("delete, flag -1, level 0") << "delete" << "KASA" << f << true << "KASA" << f << QVariant(-1) << 0 << true;
        QTest::newRow("delete, flag 0, level 7") << "delete" << "KASA" << f << true << "KASA" << f << QVariant(0) << 7 << false;
        QTest::newRow("select, flag 1, level 0") << "select" << "KASA" << f << true << "KASA" << f << QVariant(1) << 0 << true;
        QTest::newRow("select, flag 0, level 7") << "select" << "KASA" << f << true << "KASA" << f << QVariant(0) << 7 << false;
        // rows of another group or another form do not count
        QTest::newRow("row of another group, level 0")
            << "list" << "KASA" << f << true << "MUHASEBE" << f << QVariant(1) << 0 << false;
        // A row of another group is ignored in both directions. Its grant does not help at level
        // 0, and its refusal does not block at level 1.
        QTest::newRow("row of another group, level 1")
            << "list" << "KASA" << f << true << "MUHASEBE" << f << QVariant(0) << 1 << true;
        // The row whose form ends in " Menu" is not the form's own row, so the check falls back to
        // level 0 and refuses.
        QTest::newRow("menu row is not the form's row")
            << "list" << "KASA" << f << true << "KASA" << (f + QStringLiteral(" Menu")) << QVariant(1) << 0 << false;
        // a user without a group is checked under the empty code
        QTest::newRow("empty group, no row, level 1") << "list" << "" << f << false << "" << "" << null << 1 << true;
        QTest::newRow("empty group, no row, level 0") << "list" << "" << f << false << "" << "" << null << 0 << false;
        // For the empty code, a row with LISTE 1 still refuses listing at level 7, while a row
        // with YENILE 1 grants editing at level 0.
        QTest::newRow("empty group, row of the empty code refuses listing")
            << "list" << "" << f << true << "" << f << QVariant(1) << 7 << false;
        QTest::newRow("empty group, row of the empty code grants editing")
            << "edit" << "" << f << true << "" << f << QVariant(1) << 0 << true;
        // captions are compared with Turkish letters folded and without regard to case
        QTest::newRow("Ödeme Listesi against ODEME LISTESI")
            << "list" << "KASA" << "Ödeme Listesi" << true << "KASA" << "ODEME LISTESI" << QVariant(0) << 7 << false;
        // A flag of 0 at level 7 can only refuse if the row was found, and a flag of 1 at level 0
        // can only grant if it was found. Each of these rows therefore proves that the two
        // spellings were matched.
        QTest::newRow("Ödeme Listesi against Ödeme listesi")
            << "list" << "KASA" << "Ödeme Listesi" << true << "KASA" << "Ödeme listesi" << QVariant(1) << 0 << true;
        QTest::newRow("ODEME LISTESI against Ödeme Listesi")
            << "list" << "KASA" << "ODEME LISTESI" << true << "KASA" << "Ödeme Listesi" << QVariant(1) << 0 << true;
        // İ folds to i and ş to s, so an all-lower-case ASCII caption still finds the row.
        QTest::newRow("dotted and dotless i: islem tipleri against İşlem Tipleri")
            << "edit" << "KASA" << "islem tipleri" << true << "KASA" << "İşlem Tipleri" << QVariant(1) << 0 << true;
        QTest::newRow("dotless i in the row: Kasa Çıkışı against kasa çıkışı")
            << "delete" << "KASA" << "Kasa Çıkışı" << true << "KASA" << "kasa çıkışı" << QVariant(1) << 0 << true;
        QTest::newRow("ğ and ş: Geçmiş Ödemeler against GECMIS ODEMELER")
            << "select" << "KASA" << "Geçmiş Ödemeler" << true << "KASA" << "GECMIS ODEMELER" << QVariant(0) << 7 << false;
    }
    // The row, if any, goes under the column that the check reads, and the level is set before
    // Rights is built.
    void checks()
    {
        QFETCH(QString, check);
        QFETCH(QString, group);
        QFETCH(QString, caption);
        QFETCH(bool, hasRow);
        QFETCH(QString, rowGroup);
        QFETCH(QString, rowForm);
        QFETCH(QVariant, flag);
        QFETCH(int, level);
        QFETCH(bool, granted);

        TestFixture fx;
        if (hasRow)
            addRightsRow(fx, rowGroup, rowForm, flagOf(check), flag);
        fx.context.sessionLevel = level;
        Rights rights = rightsOf(fx);
        QCOMPARE(runCheck(rights, check, group, caption), granted);
    }

    void levels_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("list");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("del");
        QTest::addColumn<bool>("select");
        QTest::newRow("0") << 0 << false << false << false << false;
        QTest::newRow("1") << 1 << true << false << false << false;
        QTest::newRow("2") << 2 << true << false << false << false;
        QTest::newRow("3") << 3 << true << true << false << true;
        QTest::newRow("4") << 4 << true << true << true << true;
        QTest::newRow("5") << 5 << true << true << true << true;
        QTest::newRow("6") << 6 << true << true << true << true;
        QTest::newRow("7") << 7 << true << true << true << true;
    }
    // With no USERD rows the level alone decides, and the table shows editing and selecting
    // arriving at 3 and deleting at 4.
    void levels()
    {
        QFETCH(int, level);
        QFETCH(bool, list);
        QFETCH(bool, edit);
        QFETCH(bool, del);
        QFETCH(bool, select);
        TestFixture fx;
        fx.context.sessionLevel = level;
        Rights rights = rightsOf(fx);
        const QString caption = QStringLiteral("Rezervasyonlar");
        QCOMPARE(rights.canList(QStringLiteral("GENEL"), caption), list);
        QCOMPARE(rights.canEdit(QStringLiteral("GENEL"), caption), edit);
        QCOMPARE(rights.canDelete(QStringLiteral("GENEL"), caption), del);
        QCOMPARE(rights.canSelect(QStringLiteral("GENEL"), caption), select);
    }

    // With USERD dropped the lookup fails, yet the checks neither throw nor refuse everything.
    // Level 1 still grants listing and still refuses editing, the same as when no row exists.
    void failingQueryLeavesTheLevelToDecide()
    {
        TestFixture fx;
        fx.exec(QStringLiteral("DROP TABLE USERD"));
        fx.context.sessionLevel = 1;
        Rights rights = rightsOf(fx);
        QCOMPARE(rights.canList(QStringLiteral("KASA"), QStringLiteral("Üye Listesi")), true);
        QCOMPARE(rights.canEdit(QStringLiteral("KASA"), QStringLiteral("Üye Listesi")), false);
    }

    // Listing, editing and deleting each post one status line naming the group, the form and the
    // right checked. Selecting posts none, and a foreign-language session posts none for listing.
    void statusTexts_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<bool>("foreign");
        QTest::addColumn<QStringList>("statuses");
        QTest::newRow("list") << "list" << false
                              << QStringList{QStringLiteral("KASA İçin Üye Listesi Formunda Listeleme Yetkisi Kontrol Edildi")};
        QTest::newRow("edit") << "edit" << false
                              << QStringList{QStringLiteral("KASA İçin Üye Listesi Formunda Yenileme Yetkisi Kontrol Edildi")};
        QTest::newRow("delete") << "delete" << false
                                << QStringList{QStringLiteral("KASA İçin Üye Listesi Formunda Silme Yetkisi Kontrol Edildi")};
        QTest::newRow("select has none") << "select" << false << QStringList();
        QTest::newRow("foreign-language session") << "list" << true << QStringList();
    }
    void statusTexts()
    {
        QFETCH(QString, check);
        QFETCH(bool, foreign);
        QFETCH(QStringList, statuses);
        TestFixture fx;
        fx.context.foreignLanguage = foreign;
        Rights rights = rightsOf(fx);
        // Clearing after construction leaves only the status lines that the check itself posts.
        fx.ui.clear();
        runCheck(rights, check, QStringLiteral("KASA"), QStringLiteral("Üye Listesi"));
        QCOMPARE(fx.ui.statuses, statuses);
    }

    // At level 2 with no rows, formRights grants add, select, copy, print, send, details and every
    // menu item, but not edit or delete. It posts one status line naming the form and its menu
    // row.
    void formRightsByLevelWithoutRows()
    {
        TestFixture fx;
        fx.context.sessionLevel = 2;
        Rights rights = rightsOf(fx);
        fx.ui.clear();
        const Rights::FormRights r = rights.formRights(QStringLiteral("KASA"), QStringLiteral("Üye Listesi"));
        QCOMPARE(r.rowFound, false);
        QCOMPARE(r.add, true);
        QCOMPARE(r.edit, false);
        QCOMPARE(r.del, false);
        QCOMPARE(r.select, true);
        QCOMPARE(r.copy, true);
        QCOMPARE(r.print, true);
        QCOMPARE(r.send, true);
        QCOMPARE(r.details, true);
        QCOMPARE(r.menuRowFound, false);
        QCOMPARE(r.menuItem(0), true);
        QCOMPARE(r.menuItem(12), true);
        QCOMPARE(fx.ui.statuses,
                 QStringList{QStringLiteral("User : KASA    Form : Üye Listesi  ve  Üye Listesi Menu ")});
    }

    // The form row is stored in capitals with dotted İ and is still found for "Üye Listesi". Its
    // columns feed add, edit, del, select, copy, print, send and details from EKLE through DETAY,
    // and -1 under SIL and RAPOR grants like 1. Level 7 does not lift the zeros. menuItem(i) reads
    // the i-th column of the menu row.
    void formRightsFollowTheRows()
    {
        TestFixture fx;
        fx.context.sessionLevel = 7;
        //                                                 LISTE EKLE YENILE SIL SEC COGALT YAZDIR RAPOR DETAY
        addFullRow(fx, QStringLiteral("KASA"), QStringLiteral("ÜYE LİSTESİ"), {1, 1, 0, -1, 0, 1, 0, -1, 0});
        addFullRow(fx, QStringLiteral("KASA"), QStringLiteral("Üye Listesi Menu"), {1, 0, 1, 0, 1, 0, 1, 0, 1});
        Rights rights = rightsOf(fx);
        const Rights::FormRights r = rights.formRights(QStringLiteral("KASA"), QStringLiteral("Üye Listesi"));
        QCOMPARE(r.rowFound, true);
        QCOMPARE(r.add, true);
        QCOMPARE(r.edit, false);
        QCOMPARE(r.del, true);
        QCOMPARE(r.select, false);
        QCOMPARE(r.copy, true);
        QCOMPARE(r.print, false);
        QCOMPARE(r.send, true);
        QCOMPARE(r.details, false);
        QCOMPARE(r.menuRowFound, true);
        const QList<bool> expected = {true, false, true, false, true, false, true, false, true};
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(r.menuItem(i), expected.at(i));
        // items beyond the ninth follow RAPOR
        QCOMPARE(r.menuItem(9), false);
        QCOMPARE(r.menuItem(15), false);
    }

    // Turkish folding finds the menu row even though the form has no row of its own. The form
    // rights then follow level 0 and refuse, while menu items still follow the menu row, and item
    // 10 reads RAPOR, which is 1.
    void menuRowWithoutFormRow()
    {
        TestFixture fx;
        fx.context.sessionLevel = 0;
        addFullRow(fx, QStringLiteral("KASA"), QStringLiteral("UYE LISTESI MENU"), {0, 0, 0, 0, 0, 0, 0, 1, 0});
        Rights rights = rightsOf(fx);
        const Rights::FormRights r = rights.formRights(QStringLiteral("KASA"), QStringLiteral("Üye Listesi"));
        QCOMPARE(r.rowFound, false);
        QCOMPARE(r.add, false);
        QCOMPARE(r.menuRowFound, true);
        QCOMPARE(r.menuItem(0), false);
        QCOMPARE(r.menuItem(10), true);
    }

    void simpleDialogSave_data()
    {
        QTest::addColumn<QVariant>("ekle"); // invalid: no row
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("canSave");
        QTest::newRow("no row, level 0") << QVariant() << 0 << false;
        QTest::newRow("no row, level 1") << QVariant() << 1 << true;
        QTest::newRow("EKLE 0, level 7") << QVariant(0) << 7 << false;
        QTest::newRow("EKLE -1, level 0") << QVariant(-1) << 0 << true;
    }
    // Saving follows the EKLE flag of the dialog's row, which is matched across case folding.
    // Without a row, level 1 is enough.
    void simpleDialogSave()
    {
        QFETCH(QVariant, ekle);
        QFETCH(int, level);
        QFETCH(bool, canSave);
        TestFixture fx;
        if (ekle.isValid())
            addRightsRow(fx, QStringLiteral("KASA"), QStringLiteral("Şifre Giriş"), QStringLiteral("EKLE"), ekle);
        fx.context.sessionLevel = level;
        Rights rights = rightsOf(fx);
        QCOMPARE(rights.simpleDialogSave(QStringLiteral("KASA"), QStringLiteral("ŞİFRE GİRİŞ")), canSave);
    }

    // The modal variant writes Kullanicinin and Acma without Turkish letters, while the standard
    // one keeps them, and the form caption is unchanged in both. A non-empty noRightsMessage
    // replaces either text verbatim.
    void refusalMessage_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<QString>("message");
        QTest::newRow("standard opener") << "" << false
                                         << "KASA Kodlu Grup veya Kullanıcının Üye Listesi Formunu Açma Yetkisi Yok";
        QTest::newRow("modal opener") << "" << true
                                      << "KASA Kodlu Grup veya Kullanicinin Üye Listesi Formunu Acma Yetkisi Yok";
        QTest::newRow("own message") << "Yetkiniz yok, yöneticinize başvurunuz." << true
                                     << "Yetkiniz yok, yöneticinize başvurunuz.";
    }
    void refusalMessage()
    {
        QFETCH(QString, setting);
        QFETCH(bool, modal);
        QFETCH(QString, message);
        TestFixture fx;
        fx.context.noRightsMessage = setting;
        Rights rights = rightsOf(fx);
        QCOMPARE(rights.refusalMessage(QStringLiteral("KASA"), QStringLiteral("Üye Listesi"), modal), message);
    }

    // With capture on, each caption is written once: the edit check on Üye Listesi adds no second
    // line, and captureFormName adds its own name. SkipEmptyParts keeps line endings out of the
    // comparison.
    void captureFile()
    {
        TestFixture fx;
        fx.context.formNameCapture = true;
        fx.context.sessionLevel = 1;
        Rights rights = rightsOf(fx);
        rights.canList(QStringLiteral("KASA"), QStringLiteral("Üye Listesi"));
        rights.captureFormName(QStringLiteral("Kasa Çıkışı"));
        rights.canEdit(QStringLiteral("KASA"), QStringLiteral("Üye Listesi"));
        bool ok = false;
        const QString text = IniFile::readText(rights.captureFilePath(), &ok);
        QVERIFY(ok);
        QCOMPARE(text.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 (QStringList{QStringLiteral("Üye Listesi"), QStringLiteral("Kasa Çıkışı")}));
    }

    // A file left without a final line end still gets the new name on a line of its own, not
    // joined to the last name.
    void captureFileWithoutLastLineEnd()
    {
        TestFixture fx;
        fx.context.formNameCapture = true;
        Rights rights = rightsOf(fx);
        QFile f(rights.captureFilePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Eski Form");
        f.close();
        rights.captureFormName(QStringLiteral("Yeni Form"));
        const QString text = IniFile::readText(rights.captureFilePath());
        QCOMPARE(text.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 (QStringList{QStringLiteral("Eski Form"), QStringLiteral("Yeni Form")}));
    }

    // With capture off, a check writes nothing and does not create the file.
    void captureOff()
    {
        TestFixture fx;
        fx.context.formNameCapture = false;
        Rights rights = rightsOf(fx);
        rights.canList(QStringLiteral("KASA"), QStringLiteral("Üye Listesi"));
        QCOMPARE(QFile::exists(rights.captureFilePath()), false);
    }

    void deleteUser_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("declined") << false;
        QTest::newRow("confirmed") << true;
    }
    // deleteUser asks exactly one question, takes the queued answer and returns it. Declining
    // leaves both tables as they were and shows the cancel text. Confirming removes AYSE from USER
    // along with both of her USERD rows, and leaves ALI untouched.
    void deleteUser()
    {
        QFETCH(bool, answer);
        TestFixture fx;
        fx.exec(QStringLiteral("INSERT INTO \"USER\" (KODU,ADI,YGRUBU) VALUES ('AYSE','Ayşe',0)"));
        fx.exec(QStringLiteral("INSERT INTO \"USER\" (KODU,ADI,YGRUBU) VALUES ('ALI','Ali',0)"));
        addRightsRow(fx, QStringLiteral("AYSE"), QStringLiteral("Üye Listesi"), QStringLiteral("LISTE"), 1);
        addRightsRow(fx, QStringLiteral("AYSE"), QStringLiteral("Kasa"), QStringLiteral("LISTE"), 1);
        addRightsRow(fx, QStringLiteral("ALI"), QStringLiteral("Kasa"), QStringLiteral("LISTE"), 1);
        fx.ui.confirmAnswers.enqueue(answer);
        Rights rights = rightsOf(fx);
        QCOMPARE(rights.deleteUser(QStringLiteral("AYSE")), answer);
        QCOMPARE(fx.ui.questions,
                 QStringList{QStringLiteral("Kullanıcı Yetkileriyle Birlikte Silinecektir; Emin misiniz ?")});
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM \"USER\" WHERE KODU='AYSE'")).toInt(), answer ? 0 : 1);
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM USERD WHERE KODU='AYSE'")).toInt(), answer ? 0 : 2);
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM \"USER\" WHERE KODU='ALI'")).toInt(), 1);
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM USERD WHERE KODU='ALI'")).toInt(), 1);
        QCOMPARE(fx.ui.texts(), answer ? QStringList() : QStringList{QStringLiteral("İşlem iptal Edildi")});
    }

    void userDataSetDeletesRightsRowsAfterTheQuestion_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("declined") << false;
        QTest::newRow("confirmed") << true;
    }
    void userDataSetDeletesRightsRowsAfterTheQuestion()
    {
        QFETCH(bool, answer);
        TestFixture fx;
        fx.exec(QStringLiteral("INSERT INTO \"USER\" (KODU,ADI,YGRUBU) VALUES ('AYSE','Ayşe',0)"));
        addRightsRow(fx, QStringLiteral("AYSE"), QStringLiteral("Kasa"), QStringLiteral("LISTE"), 1);
        // Setting the filter and reopening puts AYSE's record under the data set before
        // deleteRecord runs.
        TDDSet &users = fx.sdm().tUser;
        users.eFilter = QStringLiteral("KODU='AYSE'");
        users.CloseOpen();
        // A declined question surfaces as an EException carrying the cancel text, and nothing is
        // deleted. A confirmed one removes the user row and the rights row together.
        fx.ui.confirmAnswers.enqueue(answer);
        if (answer) {
            users.deleteRecord();
        } else {
            try {
                users.deleteRecord();
                QFAIL("the delete went on");
            } catch (const EException &e) {
                QCOMPARE(e.message(), QStringLiteral("İşlem iptal Edildi"));
            }
        }
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM \"USER\" WHERE KODU='AYSE'")).toInt(), answer ? 0 : 1);
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM USERD WHERE KODU='AYSE'")).toInt(), answer ? 0 : 1);
        // a new user of the data set starts at level 7
        users.append();
        QCOMPARE(users.value(QStringLiteral("YETKISI")).toInt(), 7);
        // Discards the appended record so that nothing is written.
        users.cancel();
    }

    // StandardList needs the list right, and StandardRecord needs either the edit or the select
    // right. OtherWindow needs the edit right, or level 3 when there is no row. Modal needs the
    // list right on page 0 and the edit right on page 1, but is allowed with every flag 0 when
    // standardForm is set. Picker needs the list right and a standard form, and GenericList with
    // no row needs level 1.
    void openingPaths_data()
    {
        QTest::addColumn<QString>("flags"); // LISTE,YENILE,SEC of the form's row; empty: no row
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("path");
        QTest::addColumn<bool>("standardForm");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("allowed");
        using P = Rights::OpenPath;
        QTest::newRow("list form listed, list right") << "1,0,0" << 0 << int(P::StandardList) << true << 0 << true;
        QTest::newRow("list form listed, no list right") << "0,1,1" << 7 << int(P::StandardList) << true << 0 << false;
        QTest::newRow("record, edit right") << "0,1,0" << 0 << int(P::StandardRecord) << true << 0 << true;
        QTest::newRow("record, select right only") << "0,0,1" << 0 << int(P::StandardRecord) << true << 0 << true;
        QTest::newRow("record, neither") << "1,0,0" << 7 << int(P::StandardRecord) << true << 0 << false;
        QTest::newRow("other window, edit right") << "0,1,0" << 0 << int(P::OtherWindow) << false << 0 << true;
        QTest::newRow("other window, level 3 no row") << "" << 3 << int(P::OtherWindow) << false << 0 << true;
        QTest::newRow("other window, level 2 no row") << "" << 2 << int(P::OtherWindow) << false << 0 << false;
        QTest::newRow("modal, first page, list right") << "1,0,0" << 0 << int(P::Modal) << false << 0 << true;
        QTest::newRow("modal, second page, list right") << "1,0,0" << 0 << int(P::Modal) << false << 1 << false;
        QTest::newRow("modal, second page, edit right") << "0,1,0" << 0 << int(P::Modal) << false << 1 << true;
        QTest::newRow("modal, standard form unchecked") << "0,0,0" << 0 << int(P::Modal) << true << 0 << true;
        QTest::newRow("picker, standard form, list right") << "1,0,0" << 0 << int(P::Picker) << true << 0 << true;
        QTest::newRow("picker, other window, list right") << "1,0,0" << 0 << int(P::Picker) << false << 0 << false;
        QTest::newRow("generic list, level 1") << "" << 1 << int(P::GenericList) << true << 0 << true;
        QTest::newRow("generic list, level 0") << "" << 0 << int(P::GenericList) << true << 0 << false;
    }
    void openingPaths()
    {
        QFETCH(QString, flags);
        QFETCH(int, level);
        QFETCH(int, path);
        QFETCH(bool, standardForm);
        QFETCH(int, page);
        QFETCH(bool, allowed);
        TestFixture fx;
        if (!flags.isEmpty()) {
            const QStringList f = flags.split(QLatin1Char(','));
            // Only the three columns named get values, and the other flag columns stay NULL.
            fx.exec(QStringLiteral("INSERT INTO USERD (KODU,FORM,LISTE,YENILE,SEC) VALUES ('KASA','Kasa Formu',%1,%2,%3)")
                        .arg(f[0], f[1], f[2]));
        }
        fx.context.sessionLevel = level;
        Rights rights = rightsOf(fx);
        QCOMPARE(rights.mayOpen(QStringLiteral("KASA"), QStringLiteral("Kasa Formu"), Rights::OpenPath(path), standardForm, page),
                 allowed);
        // Turning rightsChecking off after Rights is built still takes effect, and every path is
        // then allowed whatever the flags and the level.
        fx.context.rightsChecking = false;
        QVERIFY(rights.mayOpen(QStringLiteral("KASA"), QStringLiteral("Kasa Formu"), Rights::OpenPath(path), standardForm, page));
    }

    // sessionBranchFilter and allowedBranchesFilter each return a WHERE fragment, joined here with
    // AND. An empty argument imposes nothing. A session branch keeps its own rows plus those whose
    // branch is NULL or 0. An allowed list, with or without surrounding commas, keeps only the
    // listed codes and drops rows without a branch.
    void branchFilters_data()
    {
        QTest::addColumn<QString>("sessionBranch");
        QTest::addColumn<QString>("allowed");
        QTest::addColumn<QList<int>>("rows");
        // rows: 1 in branch 1 (A), 2 in branch 2 (B), 3 in branch 3 (C), 4 without branch, 5 in branch 0
        QTest::newRow("no branch, all branches") << "" << "" << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("session branch 2") << "2" << "" << QList<int>{2, 4, 5};
        QTest::newRow("allowed A and C") << "" << ",A,C," << QList<int>{1, 3};
        QTest::newRow("session branch 1, allowed B") << "1" << "B" << QList<int>{};
        // A code containing a quote must still give a statement that runs, as checked through ran,
        // and it matches no row.
        QTest::newRow("allowed code with a quote") << "" << "O'X" << QList<int>{};
    }
    void branchFilters()
    {
        QFETCH(QString, sessionBranch);
        QFETCH(QString, allowed);
        QFETCH(QList<int>, rows);
        TestFixture fx;
        fx.exec(QStringLiteral("INSERT INTO SUBELER (SUBEID,SUBEKODU,SUBEADI) VALUES (1,'A','Merkez')"));
        fx.exec(QStringLiteral("INSERT INTO SUBELER (SUBEID,SUBEKODU,SUBEADI) VALUES (2,'B','Sahil')"));
        fx.exec(QStringLiteral("INSERT INTO SUBELER (SUBEID,SUBEKODU,SUBEADI) VALUES (3,'C','Otel')"));
        fx.exec(QStringLiteral("CREATE TABLE TBRANCH (ID INTEGER, SUBEID INTEGER)"));
        fx.exec(QStringLiteral("INSERT INTO TBRANCH (ID,SUBEID) VALUES (1,1),(2,2),(3,3),(4,NULL),(5,0)"));
        const QString sql = QStringLiteral("SELECT ID FROM TBRANCH WHERE ") + Rights::sessionBranchFilter(sessionBranch)
                            + QStringLiteral(" AND ") + Rights::allowedBranchesFilter(allowed);
        // Comparing sets keeps the result independent of row order.
        const QSet<int> expected(rows.begin(), rows.end());
        bool ran = false;
        QCOMPARE(ids(fx, sql, &ran), expected);
        QVERIFY(ran);
    }

    // A row matches when its comma-wrapped list shares any code with allowed, or when the list is
    // empty or NULL. allowed may come with or without surrounding commas, and an empty allowed
    // value gives an empty fragment.
    void branchListColumn_data()
    {
        QTest::addColumn<QString>("allowed");
        QTest::addColumn<QList<int>>("rows");
        // rows: 1 ",A,", 2 ",B,C,", 3 empty, 4 NULL, 5 ",C,"
        QTest::newRow("A and B") << "A,B" << QList<int>{1, 2, 3, 4};
        QTest::newRow("C") << ",C," << QList<int>{2, 3, 4, 5};
    }
    void branchListColumn()
    {
        QFETCH(QString, allowed);
        QFETCH(QList<int>, rows);
        TestFixture fx;
        fx.exec(QStringLiteral("CREATE TABLE TBRANCH (ID INTEGER, SUBELER VARCHAR(50))"));
        fx.exec(QStringLiteral("INSERT INTO TBRANCH (ID,SUBELER) VALUES (1,',A,'),(2,',B,C,'),(3,''),(4,NULL),(5,',C,')"));
        const QString sql = QStringLiteral("SELECT ID FROM TBRANCH WHERE ")
                            + Rights::branchListColumnFilter(QStringLiteral("SUBELER"), allowed);
        const QSet<int> expected(rows.begin(), rows.end());
        bool ran = false;
        QCOMPARE(ids(fx, sql, &ran), expected);
        QVERIFY(ran);
        QCOMPARE(Rights::branchListColumnFilter(QStringLiteral("SUBELER"), QString()), QString());
    }

    // Each item is a code followed by a name. BB is present only when a list is given, so allowing
    // B must not pick it by prefix. It is deleted for the every-branch row, which therefore
    // expects three branches.
    void branchPickList_data()
    {
        QTest::addColumn<QString>("allowed");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("every branch") << "" << QStringList{"A Merkez", "B Sahil", "C Otel"};
        QTest::newRow("first and last of the list") << "A,C" << QStringList{"A Merkez", "C Otel"};
        QTest::newRow("a code is not part of a longer one") << "B" << QStringList{"B Sahil"};
    }
    void branchPickList()
    {
        QFETCH(QString, allowed);
        QFETCH(QStringList, items);
        TestFixture fx;
        fx.exec(QStringLiteral("INSERT INTO SUBELER (SUBEID,SUBEKODU,SUBEADI) VALUES (1,'A','Merkez')"));
        fx.exec(QStringLiteral("INSERT INTO SUBELER (SUBEID,SUBEKODU,SUBEADI) VALUES (2,'B','Sahil')"));
        fx.exec(QStringLiteral("INSERT INTO SUBELER (SUBEID,SUBEKODU,SUBEADI) VALUES (3,'C','Otel')"));
        fx.exec(QStringLiteral("INSERT INTO SUBELER (SUBEID,SUBEKODU,SUBEADI) VALUES (4,'BB','Dağ')"));
        if (allowed.isEmpty())
            fx.exec(QStringLiteral("DELETE FROM SUBELER WHERE SUBEID=4"));
        QSqlQuery q = fx.db().query();
        QVERIFY(fx.db().exec(q, Rights::branchPickListSql(allowed, fx.db().dialect())));
        QStringList got;
        while (q.next())
            got << q.value(0).toString();
        // Sorting removes any dependence on the order in which the statement returns rows.
        got.sort();
        QCOMPARE(got, items);
    }
};

// Creates the application object the tests need and runs every private slot.
QTEST_MAIN(tst_Rights)
#include "tst_rights.moc"

/*
 * A Qt Test suite that opens small TFStdAdo list forms on a seeded database and drives them the
 * way a user would, through their buttons, filter boxes, menus and pages. Each test gets a fresh
 * TestFixture holding the database, the login and queues of scripted answers for questions, inputs
 * and messages. The form subclasses in the anonymous namespace set a table, columns, order and
 * detail links; two of them also override the form's ask hooks to return answers the test picks.
 * The form's static service hooks are swapped for lambdas that record what they were given, and
 * cleanup clears them again. Each test checks the form's dataset and widgets, then checks the
 * database itself through fx().scalar.
 */
#include "TestFixture.h"

#include "core/CoreServices.h"
#include "core/DDSet.h"
#include "core/DDSetModel.h"
#include "core/IniFile.h"
#include "core/SettingsStore.h"
#include "core/SqlDialect.h"
#include "forms/ui/TFStdAdo.h"
#include "forms/ui/TFStdDev.h"
#include "security/PasswordPrompts.h"

#include <QToolButton>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTabBar>

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <memory>

namespace {

// A small list of the transaction types.
class TFTestIslem : public TFStdAdo
{
public:
    // Sets the list form's table, key, columns and filters before show() loads anything. tDBG is
    // dereferenced here, so the TFStdAdo constructor must already have created the dataset.
    explicit TFTestIslem(TFSDM &sdm)
        : TFStdAdo(sdm)
    {
        setObjectName(QStringLiteral("FTestIslem"));
        setWindowTitle(QStringLiteral("Test İşlem Tanımları"));
        // ID is the key, and the rights and select tests read it back as the current row's
        // identity.
        TableName = QStringLiteral("ISLEMTIP");
        KeyFields = QStringLiteral("ID");
        // Each pair is a field name and its caption. Tests index into this list: Columns[1] is
        // TIPI, and Columns.first() is ISLEMADI.
        Columns = {{QStringLiteral("ISLEMADI"), QStringLiteral("İşlem")},
                   {QStringLiteral("TIPI"), QStringLiteral("Tipi")},
                   {QStringLiteral("FIYAT"), QStringLiteral("Fiyat")}};
        SearchField = QStringLiteral("ISLEMADI");
        // Ordering by ISLEMADI puts the seeded rows in the order HAVLU, MASAJ, O'NEIL KURS, SAUNA.
        // Every expected list built from names() relies on that order.
        tDBG->eOrder = QStringLiteral("ISLEMADI");
        DetailTable = QStringLiteral("UYEISLEM");
        // The link text is written as detail column = master column. TFTestHareket replaces both
        // the table and the link.
        DetailLink = QStringLiteral("ISLEM=ISLEMADI");
    }
};

// The transaction types with their movements (TESTHAREKET) on the detail page and in the record
// page's sub-grid, and scripted answers for the window's own choices.
class TFTestHareket : public TFTestIslem
{
public:
    // Reuses the transaction type list and points both the detail page and the record page's
    // sub-grid at TESTHAREKET, linked through ISLEMTIPID to the master row's ID. Each test that
    // uses it must create TESTHAREKET itself first, with createHareket.
    explicit TFTestHareket(TFSDM &sdm)
        : TFTestIslem(sdm)
    {
        DetailTable = QStringLiteral("TESTHAREKET");
        DetailLink = QStringLiteral("ISLEMTIPID=ID");
        // HAREKETID is an identity column, so ordering by it shows movements in insertion order.
        // That is why the first detail row is H1 and why a copy lands last.
        DetailOrder = QStringLiteral("HAREKETID");
        RecordDetailTable = QStringLiteral("TESTHAREKET");
        RecordDetailLink = QStringLiteral("ISLEMTIPID=ID");
        RecordDetailOrder = QStringLiteral("HAREKETID");
        // Only these two columns are named for the sub-grid. The tests expect HAREKETID to be
        // hidden there.
        RecordDetailColumns = {{QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")},
                               {QStringLiteral("BORC"), QStringLiteral("Borç")}};
    }
    // An empty optional means the user cancelled the output choice, and then the list command must
    // call neither output service.
    std::optional<int> outputAnswer;
    // Records the output kinds the form offered. It stays empty when the form never asked, as with
    // an empty table.
    QStringList offeredKinds;
    // An empty optional means the field chooser was cancelled, and the form must keep its current
    // fields.
    std::optional<QStringList> fieldsAnswer;
    QStringList offeredFields, currentFields;

protected:
    // Records what the form offered and returns the answer the test set beforehand, so no dialog
    // opens.
    std::optional<int> askOutputKind(const QStringList &kinds) override
    {
        offeredKinds = kinds;
        return outputAnswer;
    }
    // Records both the offered fields and those currently shown. formFieldsChosenAndSaved compares
    // them to check the offer order and the preselection.
    std::optional<QStringList> askFormFields(const QStringList &fields,
                                             const QStringList &current) override
    {
        offeredFields = fields;
        currentFields = current;
        return fieldsAnswer;
    }
};

// Services with a lookup column: the kind comes from TESTTIP.
class TFTestHizmet : public TFStdAdo
{
public:
    // A list whose TIPADI column is filled from TESTTIP for each row's TIPID. lookupColumnFilter
    // creates both tables before opening this form.
    explicit TFTestHizmet(TFSDM &sdm)
        : TFStdAdo(sdm)
    {
        setObjectName(QStringLiteral("FTestHizmet"));
        setWindowTitle(QStringLiteral("Test Hizmetler"));
        TableName = QStringLiteral("TESTHIZMET");
        Columns = {{QStringLiteral("ADI"), QStringLiteral("Adı")}};
        // The column gets the caption Tipi. The test expects it to be visible in the grid and to
        // have its own filter box.
        addLookupColumn(QStringLiteral("TIPADI"),
                        {QStringLiteral("TIPID"), QStringLiteral("TESTTIP"),
                         QStringLiteral("TIPID"), QStringLiteral("TIPADI")},
                        QStringLiteral("Tipi"));
        // Ordering by ADI keeps the rows as A, B, C, D, which the expected lookup texts and filter
        // results follow.
        tDBG->eOrder = QStringLiteral("ADI");
    }
};

// Exercises with their picture.
class TFTestEgzersiz : public TFStdAdo
{
public:
    // An exercise list with only ADI as a column. The test still expects the form to find FOTO as
    // its picture field and to give it picture buttons instead of a line editor.
    explicit TFTestEgzersiz(TFSDM &sdm)
        : TFStdAdo(sdm)
    {
        setObjectName(QStringLiteral("FTestEgzersiz"));
        setWindowTitle(QStringLiteral("Test Egzersiz"));
        TableName = QStringLiteral("EGZERSIZ");
        Columns = {{QStringLiteral("ADI"), QStringLiteral("Adı")}};
    }
    // The path that the next picture-file request returns. An empty optional means the file dialog
    // was cancelled.
    std::optional<QString> fileAnswer;

protected:
    // Replaces the file dialog, so BtnResimYukle loads whichever path the test set.
    std::optional<QString> askPictureFile() override { return fileAnswer; }
};

// Notes of members, with a date filter.
class TFTestNot : public TFStdAdo
{
public:
    // A notes list with a date column. The date filter tests need the TARIH values to carry times
    // of day.
    explicit TFTestNot(TFSDM &sdm)
        : TFStdAdo(sdm)
    {
        setObjectName(QStringLiteral("FTestNot"));
        setWindowTitle(QStringLiteral("Test Notlar"));
        TableName = QStringLiteral("UYENOTLAR");
        Columns = {{QStringLiteral("TARIH"), QStringLiteral("Tarih")},
                   {QStringLiteral("NOTLAR"), QStringLiteral("Not")}};
        // Ordering by NOTLAR is why a day's expected notes read AKSAM before SABAH.
        tDBG->eOrder = QStringLiteral("NOTLAR");
    }
};

} // namespace

// Lets std::optional<int> travel as a QTest data column. Without it, addColumn and QFETCH in
// listCommand would not compile.
Q_DECLARE_METATYPE(std::optional<int>)

class TestStdAdo : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    // Valid only between init and cleanup, because m_fx is created in init and reset in cleanup.
    TestFixture &fx() { return *m_fx; }

    // Quotes the name and the type as SQL strings, but passes the price in as written so that it
    // is stored as a number. One seeded name contains an apostrophe, and the quoting has to double
    // it.
    void seed(const QString &name, const QString &tip, const QString &fiyat)
    {
        fx().exec(QStringLiteral("INSERT INTO ISLEMTIP (ISLEMADI,TIPI,FIYAT) VALUES (%1,%2,%3)")
                      .arg(SqlDialect::quote(name), SqlDialect::quote(tip), fiyat));
    }

    // Reads ISLEMADI from every loaded row, in the dataset's current order. So the result reflects
    // the form's filters, tabs and row limit, not the table.
    static QStringList names(TFStdAdo &form)
    {
        QStringList out;
        TDDSet *ds = form.tDBG;
        // The column index is looked up by field name, because the set of loaded columns can
        // change with the form design.
        const int col = ds->fieldByName(QStringLiteral("ISLEMADI"))->index();
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->rowValue(r, col).toString();
        return out;
    }

    // Finds a transaction type's ID in the database. Movement rows use it as their ISLEMTIPID
    // link.
    int islemId(const QString &name)
    {
        return fx().scalar(QStringLiteral("SELECT ID FROM ISLEMTIP WHERE ISLEMADI=")
                           + SqlDialect::quote(name))
            .toInt();
    }

    // Movements of the transaction types; `amounts` are the columns after the link.
    void createHareket(const QString &amounts)
    {
        // applyTokens runs over the whole statement, so the amount columns may use dialect tokens
        // as well. For example, "BORC REAL" gives "... ACIKLAMA VARCHAR(30), BORC REAL)", and an
        // empty string adds no column at all.
        fx().exec(fx().db().dialect().applyTokens(
            QStringLiteral("CREATE TABLE TESTHAREKET (HAREKETID @IDENTITY@, ISLEMTIPID INTEGER, "
                           "ACIKLAMA VARCHAR(30)%1)")
                .arg(amounts.isEmpty() ? QString() : QStringLiteral(", ") + amounts)));
    }

    // Same walk as names() but for any dataset and field, so it also serves the detail dataset,
    // the sub-grid dataset and the lookup list.
    QStringList rowsOf(TDDSet *ds, const QString &field)
    {
        QStringList out;
        const int col = ds->fieldByName(field)->index();
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->rowValue(r, col).toString();
        return out;
    }

    // Loads FTestIslem's tnm file again on each call, so it sees what the form wrote when it
    // opened, when it closed or when its design was saved.
    QString tnmValue(const QString &section, const QString &key)
    {
        IniFile ini(core().settings->tnmPath(QStringLiteral("FTestIslem")));
        ini.load();
        return ini.value(section, key);
    }

private slots:
    // Runs before every test. A new fixture means each test starts with exactly the four rows
    // seeded below and empty answer queues.
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        fx().loginSupervisor();
        // Rights checks are off, so every button is available. Only rights and titleStripMarks
        // turn them back on.
        fx().context.rightsChecking = false;
        seed(QStringLiteral("MASAJ"), QStringLiteral("HIZMET"), QStringLiteral("150"));
        seed(QStringLiteral("SAUNA"), QStringLiteral("HIZMET"), QStringLiteral("80"));
        // This name has an apostrophe, so that the filter, search and lookup tests can check
        // quoting with a real row.
        seed(QStringLiteral("O'NEIL KURS"), QStringLiteral("KURS"), QStringLiteral("300"));
        seed(QStringLiteral("HAVLU"), QStringLiteral("SATIS"), QStringLiteral("10"));
        // Drops any messages produced while seeding, so texts() and questions hold only what the
        // form did.
        fx().ui.clear();
    }

    // Clears every static hook the tests install. Several lambdas capture a test's local variables
    // by reference, so leaving them set would let a later test call into a finished stack frame.
    void cleanup()
    {
        PasswordPrompts::installedPrompt() = nullptr;
        TFStdAdo::listOutput() = nullptr;
        TFStdAdo::textTemplate() = nullptr;
        TFStdAdo::listTemplateDesigner() = nullptr;
        TFStdAdo::textFileEditor() = nullptr;
        TFStdAdo::reportDesigner() = nullptr;
        TFStdAdo::phoneBook() = nullptr;
        TFStdAdo::calculator() = nullptr;
        TFStdAdo::oldLiraConverter() = nullptr;
        // The hooks are cleared before the fixture goes away, because any of them might still be
        // called while a form is torn down.
        m_fx.reset();
    }

    // The inner block destroys the first form before the limited one opens, so the two never share
    // the table at once.
    void opensWithCountAndRowLimit()
    {
        {
            TFTestIslem form(fx().sdm());
            form.show();
            QCOMPARE(form.tDBG->recordCount(), 4);
            QCOMPARE(form.LCount->text(), QStringLiteral("Toplam : 4 Kayıt"));
            QVERIFY(
                !form.DBG->isColumnHidden(form.dsDBG->columnOfField(QStringLiteral("ISLEMADI"))));
            // ID is the key but is not listed in Columns, so the grid keeps it hidden. Filter
            // boxes exist for the listed columns, such as TIPI.
            QVERIFY(form.DBG->isColumnHidden(form.dsDBG->columnOfField(QStringLiteral("ID"))));
            QVERIFY(form.filterBox(QStringLiteral("TIPI")));
        }
        TFTestIslem limited(fx().sdm());
        // MaxKayit must be set before show(). With a limit of 2, only HAVLU and MASAJ load, and
        // the count label tells the user to filter with % to see all rows.
        limited.MaxKayit = 2;
        limited.show();
        QCOMPARE(limited.tDBG->recordCount(), 2);
        QCOMPARE(limited.LCount->text(),
                 QStringLiteral("İlk 2 Kayıt ... Hepsi İçin % İle Filitreleyiniz... "));
        // a filter lifts the limit
        limited.filterBox(QStringLiteral("TIPI"))->setText(QStringLiteral("%"));
        // Any applied filter lifts the row limit: TIPI like % matches all four rows, so the count
        // goes back to 4.
        limited.applyFilter();
        QCOMPARE(limited.tDBG->recordCount(), 4);
    }

    // Runs the opening repair once accepted and once declined.
    void openingRepairsAnOlderTable_data()
    {
        QTest::addColumn<bool>("agree");
        QTest::newRow("repaired") << true;
        QTest::newRow("declined") << false;
    }

    // The declared fields include ACIKLAMA, which ISLEMTIP lacks, so the first open fails and the
    // form asks whether to repair the table. The answer is queued before the form exists, because
    // the question comes during show().
    void openingRepairsAnOlderTable()
    {
        QFETCH(bool, agree);
        fx().ui.confirmAnswers.enqueue(agree);
        TFTestIslem form(fx().sdm());
        form.tDBG->addField(QStringLiteral("ID"), FieldKind::Integer);
        form.tDBG->addField(QStringLiteral("ISLEMADI"), FieldKind::String, 50);
        form.tDBG->addField(QStringLiteral("TIPI"), FieldKind::String, 15);
        form.tDBG->addField(QStringLiteral("FIYAT"), FieldKind::Currency);
        form.tDBG->addField(QStringLiteral("ACIKLAMA"), FieldKind::String, 40);
        form.tDBG->eColumns = QStringLiteral("ID,ISLEMADI,TIPI,FIYAT,ACIKLAMA");
        form.show();
        QVERIFY(fx().ui.questions.last().startsWith(QStringLiteral(
            "Table Açılamadı, Yapısı Kontrol Edilip Versiyon Düzeltilsin mi?\n\nHata Mesajı : ")));
        // If accepted, the table is repaired and opened with its four rows. If declined, the
        // dataset stays closed and empty.
        QCOMPARE(form.tDBG->isActive(), agree);
        QCOMPARE(form.tDBG->recordCount(), agree ? 4 : 0);
        if (agree) {
            // Updating ACIKLAMA only works if the repair really added that column to the database
            // table.
            fx().exec(QStringLiteral("UPDATE ISLEMTIP SET ACIKLAMA='X' WHERE ISLEMADI='SAUNA'"));
            QCOMPARE(fx().scalar(QStringLiteral("SELECT COUNT(*) FROM ISLEMTIP WHERE ACIKLAMA='X'"))
                         .toInt(),
                     1);
        }
    }

    // With an EN session the same count label is shown in English.
    void englishSessionCount()
    {
        fx().setSessionLanguage(QStringLiteral("EN"));
        TFTestIslem form(fx().sdm());
        form.show();
        QCOMPARE(form.LCount->text(), QStringLiteral("Total : 4 Records"));
    }

    // Each row names a filter box, the text typed into it and the rows expected. Text fields match
    // by prefix unless = or <> is typed first. Number fields match equality by default and accept
    // >=, < and the like. Text that does not parse as a number adds no term at all, so every row
    // comes back. Text holding quotes, a semicolon or SQL keywords must match nothing in a text
    // field and must leave the table untouched.
    void filterPanel_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("text prefix") << "ISLEMADI"
                                     << "MA" << QStringList {"MASAJ"};
        QTest::newRow("text equal") << "TIPI"
                                    << "=KURS" << QStringList {"O'NEIL KURS"};
        QTest::newRow("text not equal") << "TIPI"
                                        << "<>HIZMET" << QStringList {"HAVLU", "O'NEIL KURS"};
        QTest::newRow("quote in text") << "ISLEMADI"
                                       << "O'NE" << QStringList {"O'NEIL KURS"};
        // "80" alone means FIYAT = 80, so only SAUNA matches.
        QTest::newRow("number default equal") << "FIYAT"
                                              << "80" << QStringList {"SAUNA"};
        // >=150 keeps MASAJ (150) and O'NEIL KURS (300). <80 keeps only HAVLU (10).
        QTest::newRow("number at least") << "FIYAT"
                                         << ">=150" << QStringList {"MASAJ", "O'NEIL KURS"};
        QTest::newRow("number below") << "FIYAT"
                                      << "<80" << QStringList {"HAVLU"};
        QTest::newRow("no number adds no term")
            << "FIYAT"
            << "abc" << QStringList {"HAVLU", "MASAJ", "O'NEIL KURS", "SAUNA"};
        QTest::newRow("hostile or") << "ISLEMADI"
                                    << "x' OR '1'='1" << QStringList {};
        QTest::newRow("hostile statement") << "TIPI"
                                           << "=x'; DELETE FROM ISLEMTIP; --" << QStringList {};
        // "1 OR 1=1" is handled like any other non-number: no term is added and all four rows
        // stay.
        QTest::newRow("hostile number")
            << "FIYAT"
            << "1 OR 1=1" << QStringList {"HAVLU", "MASAJ", "O'NEIL KURS", "SAUNA"};
    }

    // Return in a filter box applies the filter just as the filter button does. The count label
    // then reports the number of rows left.
    void filterPanel()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        TFTestIslem form(fx().sdm());
        form.show();
        form.filterBox(field)->setText(typed);
        QTest::keyClick(form.filterBox(field), Qt::Key_Return);
        QCOMPARE(names(form), expected);
        QCOMPARE(form.LCount->text(), QStringLiteral("Toplam : %1 Kayıt").arg(expected.size()));
        // The table still holds four rows, so no typed text ran as its own statement.
        QCOMPARE(fx().scalar(QStringLiteral("SELECT COUNT(*) FROM ISLEMTIP")).toInt(), 4);
        // clearing the filters shows every row again
        form.SBSil->click();
        QCOMPARE(form.tDBG->recordCount(), 4);
        // SBSil empties the filter boxes and reloads the full list.
        QVERIFY(form.filterBox(field)->text().isEmpty());
    }

    // Terms from different boxes are combined with AND. TIPI prefix HIZ keeps MASAJ and SAUNA,
    // FIYAT > 100 keeps MASAJ and O'NEIL KURS, and only MASAJ is in both.
    void filtersAreAnded()
    {
        TFTestIslem form(fx().sdm());
        form.show();
        form.filterBox(QStringLiteral("TIPI"))->setText(QStringLiteral("HIZ"));
        form.filterBox(QStringLiteral("FIYAT"))->setText(QStringLiteral(">100"));
        form.btnFilitrele->click();
        QCOMPARE(names(form), QStringList {QStringLiteral("MASAJ")});
    }

    // Search matches ISLEMADI by prefix regardless of letter case, so "sau" finds SAUNA. A miss
    // leaves the cursor on the first row, HAVLU.
    void searchBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("current");
        QTest::newRow("prefix") << "sau" << true << "SAUNA";
        QTest::newRow("quote") << "o'n" << true << "O'NEIL KURS";
        QTest::newRow("no match") << "ZZZ" << false << "HAVLU";
        QTest::newRow("hostile") << "' OR 1=1 --" << false << "HAVLU";
    }

    // first() fixes the start row, so a failed search can be seen as the cursor staying on HAVLU.
    void searchBox()
    {
        QFETCH(QString, typed);
        QFETCH(bool, found);
        QFETCH(QString, current);
        TFTestIslem form(fx().sdm());
        form.show();
        form.tDBG->first();
        form.EAra->setText(typed);
        form.BBul->click();
        QCOMPARE(form.tDBG->value(QStringLiteral("ISLEMADI")).toString(), current);
        // search() returns whether it found a row, and it only moves the cursor: the record count
        // stays 4.
        QCOMPARE(form.search(typed), found);
        QCOMPARE(form.tDBG->recordCount(), 4);
    }

    // With four rows, typing into EAra searches on each key, so "MAS" lands on MASAJ without
    // pressing BBul.
    void typingSearchesSmallLists()
    {
        TFTestIslem form(fx().sdm());
        form.show();
        form.tDBG->first();
        QTest::keyClicks(form.EAra, QStringLiteral("MAS"));
        QCOMPARE(form.tDBG->value(QStringLiteral("ISLEMADI")).toString(), QStringLiteral("MASAJ"));
        // above the threshold typing alone does not search
        core().settings->ConfigWrite(
            QStringLiteral("Genel Tanimlar"),
            QStringLiteral("NORMAL MOD da otomatik arama yapilacak maximum kayit sayisi"),
            QStringLiteral("2"));
        // The threshold is read while typing, not when the form opens. After it drops to 2, which
        // is below the four loaded rows, typing no longer moves the cursor and it stays on HAVLU.
        form.tDBG->first();
        form.EAra->clear();
        QTest::keyClicks(form.EAra, QStringLiteral("SAU"));
        QCOMPARE(form.tDBG->value(QStringLiteral("ISLEMADI")).toString(), QStringLiteral("HAVLU"));
    }

    // An extra free SQL condition, typed after a password check that applies only when one is
    // stored. A wrong password, a second statement, a comment or an unknown column leaves all rows
    // and an empty label.
    void extraFilter_data()
    {
        // An empty stored password means no password is configured, so the typed one does not
        // matter.
        QTest::addColumn<QString>("password"); // the stored operation password
        QTest::addColumn<QString>("typedPassword");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("label");
        const QStringList all {"HAVLU", "MASAJ", "O'NEIL KURS", "SAUNA"};
        QTest::newRow("no password")
            << ""
            << ""
            << "FIYAT > 100" << QStringList {"MASAJ", "O'NEIL KURS"} << "FIYAT > 100";
        QTest::newRow("right password")
            << "gizli"
            << "gizli"
            << "TIPI = 'SATIS'" << QStringList {"HAVLU"} << "TIPI = 'SATIS'";
        QTest::newRow("wrong password") << "gizli"
                                        << "yanlis"
                                        << "TIPI = 'SATIS'" << all << "";
        QTest::newRow("second statement") << ""
                                          << ""
                                          << "1=1; DELETE FROM ISLEMTIP" << all << "";
        QTest::newRow("comment") << ""
                                 << ""
                                 << "1=1 --" << all << "";
        QTest::newRow("not a condition") << ""
                                         << ""
                                         << "NOSUCHCOLUMN = 1" << all << "";
    }

    // The password prompt is replaced by a lambda that answers with typedPassword whatever it is
    // asked. The condition is queued as the next input answer, before the button asks for it.
    void extraFilter()
    {
        QFETCH(QString, password);
        QFETCH(QString, typedPassword);
        QFETCH(QString, condition);
        QFETCH(QStringList, expected);
        QFETCH(QString, label);
        if (!password.isEmpty())
            core().settings->ConfigWrite(QStringLiteral("Sistem"),
                                         QStringLiteral("Ek Filitre Şifresi"), password);
        PasswordPrompts::installedPrompt()
            = [typedPassword](const QString &) { return std::optional<QString>(typedPassword); };
        TFTestIslem form(fx().sdm());
        form.show();
        fx().ui.inputAnswers.enqueue(condition);
        form.SBEkFilitre->click();
        QCOMPARE(names(form), expected);
        QCOMPARE(form.EkFilitre->text(), label);
        // The table still has four rows, so a condition holding a DELETE never ran.
        QCOMPARE(fx().scalar(QStringLiteral("SELECT COUNT(*) FROM ISLEMTIP")).toInt(), 4);
        // the extra filter stays with the panel's filter
        form.filterBox(QStringLiteral("ISLEMADI"))->setText(QStringLiteral("M"));
        // The extra filter is kept when the panel filter is applied. For example, FIYAT > 100
        // gives MASAJ and O'NEIL KURS, and adding the M prefix leaves only MASAJ.
        form.applyFilter();
        QCOMPARE(names(form), expected.filter(QRegularExpression(QStringLiteral("^M"))));
    }

    // A USERD row, when present, sets each right directly. Without one, the session level decides.
    // "row all" at level 1 enables everything, while level 1 without a row enables nothing, which
    // shows that the row wins over the level.
    void rights_data()
    {
        QTest::addColumn<QString>(
            "row"); // EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY or "" for none
        QTest::addColumn<int>("level");
        QTest::addColumn<QList<bool>>(
            "enabled"); // new, edit, delete, select, copy, print, list, details
        // The eight flags follow the same order as the button list in rights(): new, edit, delete,
        // select, copy, print, list, details.
        QTest::newRow("row all") << "1,1,1,1,1,1,1,1" << 1
                                 << QList<bool> {true, true, true, true, true, true, true, true};
        QTest::newRow("row none") << "0,0,0,0,0,0,0,0" << 7
                                  << QList<bool> {false, false, false, false,
                                                  false, false, false, false};
        QTest::newRow("row mixed")
            << "1,0,0,1,0,1,0,1" << 7
            << QList<bool> {true, false, false, true, false, true, false, true};
        QTest::newRow("level 1") << "" << 1 << QList<bool> {false, false, false, false,
                                                            false, false, false, false};
        QTest::newRow("level 2") << "" << 2
                                 << QList<bool> {true, false, false, true, true, true, true, true};
        QTest::newRow("level 3") << "" << 3
                                 << QList<bool> {true, true, false, true, true, true, true, true};
        QTest::newRow("level 4") << "" << 4
                                 << QList<bool> {true, true, true, true, true, true, true, true};
    }

    // Turns rights checks on for this test only and sets the session level before the form opens,
    // since the buttons are enabled when the form is shown.
    void rights()
    {
        QFETCH(QString, row);
        QFETCH(int, level);
        QFETCH(QList<bool>, enabled);
        fx().context.rightsChecking = true;
        fx().context.sessionLevel = level;
        // The row's eight flags are appended after LISTE=1, so they fill EKLE through DETAY in
        // that order.
        if (!row.isEmpty())
            fx().exec(
                QStringLiteral("INSERT INTO USERD "
                               "(KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY) "
                               "VALUES ('ADMIN','TEST ISLEM TANIMLARI',1,%1)")
                    .arg(row));
        // the print and list commands also need their services
        TFStdAdo::textTemplate() = [](TFStdAdo &, TDDSet &, const QString &) {};
        // Print and list also need their services installed, so both get stub services. Otherwise
        // those buttons would stay disabled for a reason other than rights.
        TFStdAdo::listOutput() = [](TFStdAdo &, QAbstractItemView &, const QString &,
                                    const QString &) {};
        TFTestIslem form(fx().sdm());
        form.show();
        const QList<QPushButton *> buttons {form.NewRec,    form.EditRec,  form.DeleteRec,
                                            form.SelectRec, form.CloneRec, form.PrintRec,
                                            form.Report,    form.BtnDetay};
        QCOMPARE(form.CloneRec->text(), QStringLiteral("Ç&oğalt"));
        QCOMPARE(form.PrintRec->text(), QStringLiteral("Ya&z"));
        QCOMPARE(form.Report->text(), QStringLiteral("&Listele"));
        QCOMPARE(form.BtnDetay->text(), QStringLiteral("&Detay"));
        for (int i = 0; i < buttons.size(); ++i)
            QCOMPARE(buttons.at(i)->isEnabled(), enabled.at(i));
        // Typing in the grid follows the edit right: without it the grid gets NoEditTriggers.
        QCOMPARE(form.DBG->editTriggers() == QAbstractItemView::NoEditTriggers, !enabled.at(1));
        // without the add right a new record is refused
        form.newRecord();
        QCOMPARE(form.tDBG->state() == TDDSet::State::Insert, enabled.at(0));
    }

    // NewRec opens the record page TSR, and a successful save returns to the list page TSG.
    void recordFormAddsARow()
    {
        TFTestIslem form(fx().sdm());
        form.show();
        form.NewRec->click();
        QCOMPARE(form.PC->currentWidget(), form.TSR);
        auto *name = qobject_cast<QLineEdit *>(form.recordEditor(QStringLiteral("ISLEMADI")));
        auto *price = qobject_cast<QLineEdit *>(form.recordEditor(QStringLiteral("FIYAT")));
        QVERIFY(name && price);
        QTest::keyClicks(name, QStringLiteral("PILATES"));
        // setText does not emit textEdited, so the signal is emitted by hand to push the value
        // into the record. The comma decimal "45,5" must be stored as 45.5.
        price->setText(QStringLiteral("45,5"));
        emit price->textEdited(price->text());
        form.BtnKaydet->click();
        QCOMPARE(form.PC->currentWidget(), form.TSG);
        QCOMPARE(fx().scalar(QStringLiteral("SELECT FIYAT FROM ISLEMTIP WHERE ISLEMADI='PILATES'"))
                     .toDouble(),
                 45.5);
    }

    // BitBtn10 saves the row and immediately starts another insert. So after it, the dataset is in
    // Insert state, TSR stays open and the name editor is empty, while ZUMBA is already in the
    // table.
    void saveAndNewStartsTheNextRecord()
    {
        TFTestIslem form(fx().sdm());
        form.show();
        form.newRecord();
        auto *name = qobject_cast<QLineEdit *>(form.recordEditor(QStringLiteral("ISLEMADI")));
        QTest::keyClicks(name, QStringLiteral("ZUMBA"));
        form.BitBtn10->click();
        QCOMPARE(fx().scalar(QStringLiteral("SELECT COUNT(*) FROM ISLEMTIP WHERE ISLEMADI='ZUMBA'")).toInt(), 1);
        QCOMPARE(form.tDBG->state(), TDDSet::State::Insert);
        QCOMPARE(form.PC->currentWidget(), form.TSR);
        QVERIFY(name->text().isEmpty());
    }

    // EditRec fills the record editors from the current row, here SAUNA's TIPI. saveRecord()
    // returns true once the change is stored.
    void recordFormEditsARow()
    {
        TFTestIslem form(fx().sdm());
        form.show();
        QVERIFY(form.search(QStringLiteral("SAUNA")));
        form.EditRec->click();
        auto *tip = qobject_cast<QLineEdit *>(form.recordEditor(QStringLiteral("TIPI")));
        QCOMPARE(tip->text(), QStringLiteral("HIZMET"));
        tip->clear();
        QTest::keyClicks(tip, QStringLiteral("ISLAK"));
        QVERIFY(form.saveRecord());
        QCOMPARE(fx().scalar(QStringLiteral("SELECT TIPI FROM ISLEMTIP WHERE ISLEMADI='SAUNA'"))
                     .toString(),
                 QStringLiteral("ISLAK"));
        // cancel leaves the row as it was
        form.EditRec->click();
        tip->clear();
        QTest::keyClicks(tip, QStringLiteral("XX"));
        // BtnVazgec drops the unsaved XX, so the table keeps ISLAK from the earlier save.
        form.BtnVazgec->click();
        QCOMPARE(fx().scalar(QStringLiteral("SELECT TIPI FROM ISLEMTIP WHERE ISLEMADI='SAUNA'"))
                     .toString(),
                 QStringLiteral("ISLAK"));
    }

    // The required-field list lives in the form's tnm file, under section Zorunlu Alanlar. The
    // value Tipi is the caption the warning message shows. It is written before the form opens,
    // which is when the form reads it.
    void requiredFieldStopsSaving()
    {
        core().settings->TnmWrite(QStringLiteral("FTestIslem"), QStringLiteral("Zorunlu Alanlar"),
                                  QStringLiteral("TIPI"), QStringLiteral("Tipi"));
        TFTestIslem form(fx().sdm());
        form.show();
        form.newRecord();
        QTest::keyClicks(qobject_cast<QLineEdit *>(form.recordEditor(QStringLiteral("ISLEMADI"))),
                         QStringLiteral("YOGA"));
        // Saving with TIPI empty fails, shows the message and inserts nothing. After TIPI is
        // filled, the same save goes through.
        QVERIFY(!form.saveRecord());
        QCOMPARE(fx().ui.texts().last(),
                 QStringLiteral("Tipi Alanı Doldurulması Zorunludur\n"
                                "Lütfen Kaydetmeden Önce Bu Alanı Doldurunuz"));
        QCOMPARE(fx().scalar(QStringLiteral("SELECT COUNT(*) FROM ISLEMTIP WHERE ISLEMADI='YOGA'"))
                     .toInt(),
                 0);
        QTest::keyClicks(qobject_cast<QLineEdit *>(form.recordEditor(QStringLiteral("TIPI"))),
                         QStringLiteral("DERS"));
        QVERIFY(form.saveRecord());
        QCOMPARE(fx().scalar(QStringLiteral("SELECT COUNT(*) FROM ISLEMTIP WHERE ISLEMADI='YOGA'"))
                     .toInt(),
                 1);
    }

    // Selects rows 0 and 1, HAVLU and MASAJ, and the question names the count of selected rows. No
    // answer is queued, so the confirm reads as no and nothing is deleted.
    void deleteAsksWithTheCount()
    {
        TFTestIslem form(fx().sdm());
        form.show();
        form.DBG->selectRow(0);
        form.DBG->selectionModel()->select(form.dsDBG->index(1, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        form.DeleteRec->click(); // unanswered: no
        QCOMPARE(fx().ui.questions.last(),
                 QStringLiteral("2 Adet Seçili Kayıt Silinecektir. Emin misiniz ? "));
        QCOMPARE(form.tDBG->recordCount(), 4);
        // The same two rows are selected again, this time with a yes queued, so HAVLU and MASAJ go
        // away and O'NEIL KURS and SAUNA remain.
        form.DBG->selectRow(0);
        form.DBG->selectionModel()->select(form.dsDBG->index(1, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        fx().ui.confirmAnswers.enqueue(true);
        form.DeleteRec->click();
        QCOMPARE(names(form), (QStringList {"O'NEIL KURS", "SAUNA"}));
    }

    // CloneRec opens TSR with a copy of the current row's values but a null ID, so saving makes a
    // new row. Afterwards the table has two MASAJ rows at 150, while the original ID still belongs
    // to one row.
    void copySkipsIdentityFields()
    {
        TFTestIslem form(fx().sdm());
        form.show();
        QVERIFY(form.search(QStringLiteral("MASAJ")));
        const int id = form.tDBG->value(QStringLiteral("ID")).toInt();
        form.CloneRec->click();
        QCOMPARE(form.PC->currentWidget(), form.TSR);
        QVERIFY(form.tDBG->value(QStringLiteral("ID")).isNull());
        QCOMPARE(form.tDBG->value(QStringLiteral("TIPI")).toString(), QStringLiteral("HIZMET"));
        QVERIFY(form.saveRecord());
        QCOMPARE(
            fx().scalar(QStringLiteral(
                            "SELECT COUNT(*) FROM ISLEMTIP WHERE ISLEMADI='MASAJ' AND FIYAT=150"))
                .toInt(),
            2);
        QCOMPARE(fx().scalar(QStringLiteral("SELECT COUNT(*) FROM ISLEMTIP WHERE ID=%1").arg(id))
                     .toInt(),
                 1);
    }

    // In select mode, SelectRec ends the dialog with result 99 and puts the row's first field, its
    // ID, into SelectedValue.
    void selectGivesTheFirstField()
    {
        TFTestIslem form(fx().sdm());
        form.SelectMode = true;
        form.show();
        QVERIFY(form.search(QStringLiteral("SAUNA")));
        const QVariant id = form.tDBG->value(QStringLiteral("ID"));
        form.SelectRec->click();
        QCOMPARE(form.result(), 99);
        QCOMPARE(form.SelectedValue.toInt(), id.toInt());
    }

    // A range includes the whole end day: a note at 23:30 on the 15th still matches a filter
    // ending on the 15th. The third row turns the filter on through the tnm setting rather than
    // the checkbox.
    void dateFilter_data()
    {
        QTest::addColumn<bool>(
            "fromFile"); // turned on by "Tarih Filitresi Aktif" rather than the box
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one day with times") << false << QDate(2026, 12, 15) << QDate(2026, 12, 15)
                                            << QStringList {"AKSAM", "SABAH"};
        QTest::newRow("range") << false << QDate(2026, 12, 1) << QDate(2026, 12, 14)
                               << QStringList {"ONCE"};
        QTest::newRow("from the file")
            << true << QDate(2026, 12, 16) << QDate(2026, 12, 31) << QStringList {"SONRA"};
    }

    // The note lambda quotes date-time text, so the stored times of day reach the filter.
    void dateFilter()
    {
        QFETCH(bool, fromFile);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, expected);
        const auto note = [this](const QString &when, const QString &text) {
            fx().exec(QStringLiteral("INSERT INTO UYENOTLAR (UYEID,TARIH,NOTLAR) VALUES (1,%1,%2)")
                          .arg(SqlDialect::quote(when), SqlDialect::quote(text)));
        };
        note(QStringLiteral("2026-12-15 08:00:00"), QStringLiteral("SABAH"));
        note(QStringLiteral("2026-12-15 23:30:00"), QStringLiteral("AKSAM"));
        note(QStringLiteral("2026-12-10 12:00:00"), QStringLiteral("ONCE"));
        note(QStringLiteral("2026-12-20 12:00:00"), QStringLiteral("SONRA"));
        // The tnm setting is written before the form opens, and then the date checkbox starts out
        // checked.
        if (fromFile)
            core().settings->TnmWrite(QStringLiteral("FTestNot"), QStringLiteral("Genel"),
                                      QStringLiteral("Tarih Filitresi Aktif"), QStringLiteral("1"));
        TFTestNot form(fx().sdm());
        form.show();
        QCOMPARE(form.cbTarihFiltreVar->isChecked(), fromFile);
        form.TarihBas->setDate(from);
        form.TarihBit->setDate(to);
        // If the box is already on, changing the dates alone does not refilter, so applyFilter is
        // called. Otherwise, checking the box applies the filter with the dates just set.
        if (fromFile)
            form.applyFilter();
        else
            form.cbTarihFiltreVar->setChecked(true);
        QStringList got;
        for (int r = 0; r < form.tDBG->recordCount(); ++r)
            got << form.tDBG->rowValue(r, form.tDBG->fieldByName(QStringLiteral("NOTLAR"))->index())
                       .toString();
        QCOMPARE(got, expected);
        // Unchecking the box drops the date term, and all four notes come back.
        form.cbTarihFiltreVar->setChecked(false);
        QCOMPARE(form.tDBG->recordCount(), 4);
    }

    // In one case the post while closing succeeds, and in the other the table is gone when the
    // post runs.
    void closingPostsAnUnsavedRow_data()
    {
        QTest::addColumn<bool>("tableGone");
        QTest::newRow("posted") << false;
        QTest::newRow("post fails") << true;
    }

    // Leaves HAVLU in Edit state with an unsaved TIPI, then closes through BtnPost. The form posts
    // the pending edit and hides in both cases.
    void closingPostsAnUnsavedRow()
    {
        QFETCH(bool, tableGone);
        TFTestIslem form(fx().sdm());
        form.show();
        QVERIFY(form.search(QStringLiteral("HAVLU")));
        form.editRecord();
        auto *tip = qobject_cast<QLineEdit *>(form.recordEditor(QStringLiteral("TIPI")));
        tip->setText(QStringLiteral("KIRALIK"));
        emit tip->textEdited(tip->text());
        QCOMPARE(form.tDBG->state(), TDDSet::State::Edit);
        // Renaming the table after the row was loaded makes the post fail. Then the form shows its
        // closing warning, and the renamed table still holds the old SATIS.
        if (tableGone)
            fx().exec(QStringLiteral("ALTER TABLE ISLEMTIP RENAME TO ISLEMTIPX"));
        form.BtnPost->click();
        QVERIFY(!form.isVisible());
        if (tableGone) {
            QCOMPARE(
                fx().ui.texts().last(),
                QStringLiteral("Test İşlem Tanımları : Form Kapanacaktır ! Kayıt Yapılamadı."));
            QCOMPARE(
                fx().scalar(QStringLiteral("SELECT TIPI FROM ISLEMTIPX WHERE ISLEMADI='HAVLU'"))
                    .toString(),
                QStringLiteral("SATIS"));
        } else {
            QCOMPARE(fx().scalar(QStringLiteral("SELECT TIPI FROM ISLEMTIP WHERE ISLEMADI='HAVLU'"))
                         .toString(),
                     QStringLiteral("KIRALIK"));
        }
        // Whether the post succeeded or failed, the dataset leaves Edit state and ends in Browse.
        QCOMPARE(form.tDBG->state(), TDDSet::State::Browse);
    }

    // This tnm setting only stops typing in the grid. EditRec stays enabled, so records can still
    // be edited on the record page.
    void listTypingOffByTheFile()
    {
        core().settings->TnmWrite(QStringLiteral("FTestIslem"), QStringLiteral("Genel"),
                                  QStringLiteral("Listeden Bilgi Girilemesin"),
                                  QStringLiteral("1"));
        TFTestIslem form(fx().sdm());
        form.show();
        QCOMPARE(form.DBG->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(form.EditRec->isEnabled());
    }

    // The history hook is saved and put back right after the trigger, before any QCOMPARE can
    // return early, so the lambda that captures these locals is not left installed.
    void historyOfTheCurrentRecord()
    {
        QString table, recordNo;
        const auto saved = TFStdDev::recordHistory();
        TFStdDev::recordHistory() = [&](TFSDM &, const QString &t, const QString &r) {
            table = t;
            recordNo = r;
        };
        TFTestIslem form(fx().sdm());
        form.show();
        QVERIFY(form.search(QStringLiteral("SAUNA")));
        // The history menu passes the form's table name and the current row's ID as text.
        form.mnuKayitTarihcesi->trigger();
        TFStdDev::recordHistory() = saved;
        QCOMPARE(table, QStringLiteral("ISLEMTIP"));
        QCOMPARE(recordNo, form.tDBG->value(QStringLiteral("ID")).toString());
    }

    // The title strip's marks follow the session and open what they promise.
    void titleStripMarks_data()
    {
        // An empty user code means nobody is logged in. The second row has a user and rights
        // checks both on.
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("rightsOn");
        QTest::newRow("nobody logged in, rights off") << QString() << false;
        QTest::newRow("a user works, rights on") << QStringLiteral("ADMIN") << true;
    }
    // The rights editor hook is replaced so that clicking the security mark records which widget
    // it was opened for.
    void titleStripMarks()
    {
        QFETCH(QString, user);
        QFETCH(bool, rightsOn);
        fx().db().eUserCode = user;
        fx().context.rightsChecking = rightsOn;
        QWidget *editedFor = nullptr;
        const auto savedEditor = TFormML::rightsEditor();
        TFormML::rightsEditor() = [&](QWidget *w) { editedFor = w; };
        TFTestIslem form(fx().sdm());
        form.show();
        // Some title strip widgets are built while the form is shown, so events are processed
        // before their visibility is read.
        QCoreApplication::processEvents(); // widgets built while showing appear with the next events
        QCOMPARE(form.LblFormAdi->text(), form.windowTitle());
        // The login mark shows only with a user, and the security mark only with rights checks on.
        // The report mark stays disabled while the form has no report design.
        QCOMPARE(form.LogImage->isVisible(), !user.isEmpty());
        QCOMPARE(form.GuvenlikImage->isVisible(), rightsOn);
        QVERIFY(!form.RapImg->isEnabled()); // no report design yet
        if (rightsOn) {
            form.GuvenlikImage->click();
            QCOMPARE(editedFor, static_cast<QWidget *>(&form));
        }
        // The hook and the user code go back to what they were, so later tests see no logged-in
        // user.
        TFormML::rightsEditor() = savedEditor;
        fx().db().eUserCode.clear();
    }

    // When saving the design is guarded, only the system password lets the new caption Tür reach
    // the file. A wrong password leaves Tipi, which the form wrote when it opened.
    void savingTheDesignMayNeedTheSystemPassword_data()
    {
        QTest::addColumn<bool>("guarded");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("open") << false << ""
                              << "Tür";
        QTest::newRow("right password") << true << "sys"
                                        << "Tür";
        QTest::newRow("wrong password") << true << "xxx"
                                        << "Tipi";
    }

    void savingTheDesignMayNeedTheSystemPassword()
    {
        QFETCH(bool, guarded);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        // Both settings go into the main configuration before the form opens: one turns the guard
        // on and the other stores the password sys.
        if (guarded) {
            core().settings->ConfigWrite(QStringLiteral("Genel"),
                                         QStringLiteral("Form Tasarımını Kaydet Şifreli"),
                                         QStringLiteral("1"));
            core().settings->ConfigWrite(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"),
                                         QStringLiteral("sys"));
        }
        // The prompt answers with the row's typed text whatever the question is.
        PasswordPrompts::installedPrompt()
            = [typed](const QString &) { return std::optional<QString>(typed); };
        TFTestIslem form(fx().sdm());
        form.show();
        // Changes TIPI's caption only in memory. The file changes only if the save command goes
        // through.
        form.Columns[1].second = QStringLiteral("Tür");
        form.mnuFormTasarimKaydet->trigger();
        QCOMPARE(tnmValue(QStringLiteral("Alanlar"), QStringLiteral("TIPI")), written);
    }

    // The inner block opens and closes a form, so that its tnm file exists before the file is read
    // below.
    void tnmSettingsWrittenAndRead()
    {
        {
            TFTestIslem form(fx().sdm());
            form.show();
        }
        // missing entries are written with the form's values
        QCOMPARE(tnmValue(QStringLiteral("Alanlar"), QStringLiteral("ISLEMADI")),
                 QStringLiteral("İşlem"));
        QCOMPARE(tnmValue(QStringLiteral("Genel"), QStringLiteral("Tablodaki Tarih Alaninin Adi")),
                 QStringLiteral("TARIH"));
        QCOMPARE(tnmValue(QStringLiteral("Genel"), QStringLiteral("Listeden Bilgi Girilemesin")),
                 QStringLiteral("0"));
        QCOMPARE(tnmValue(QStringLiteral("Başlık"), QStringLiteral("Kart Başlığı")),
                 QStringLiteral("Kayit"));
        // the file's columns and titles win
        IniFile ini(core().settings->tnmPath(QStringLiteral("FTestIslem")));
        ini.load();
        ini.setValue(QStringLiteral("Alanlar"), QStringLiteral("ISLEMADI"), QStringLiteral("Ad"));
        ini.setValue(QStringLiteral("Başlık"), QStringLiteral("Kart Başlığı"),
                     QStringLiteral("İşlem Kartı"));
        ini.save();
        TFTestIslem again(fx().sdm());
        again.show();
        // Captions from the file win over those set in the constructor. They reach Columns, the
        // grid header, the filter box placeholder and the record page's tab text, while the list
        // tab keeps Liste.
        QCOMPARE(again.Columns.first(),
                 qMakePair(QStringLiteral("ISLEMADI"), QStringLiteral("Ad")));
        QCOMPARE(
            again.dsDBG
                ->headerData(again.dsDBG->columnOfField(QStringLiteral("ISLEMADI")), Qt::Horizontal)
                .toString(),
            QStringLiteral("Ad"));
        QCOMPARE(again.filterBox(QStringLiteral("ISLEMADI"))->placeholderText(),
                 QStringLiteral("Ad"));
        QCOMPARE(again.PC->tabText(again.PC->indexOf(again.TSR)), QStringLiteral("İşlem Kartı"));
        QCOMPARE(again.PC->tabText(again.PC->indexOf(again.TSG)), QStringLiteral("Liste"));
        // saving the design writes the current titles
        again.Columns[1].second = QStringLiteral("Tür");
        // saveFormDesign writes the in-memory captions, so Tür replaces the stored TIPI caption.
        again.saveFormDesign();
        QCOMPARE(tnmValue(QStringLiteral("Alanlar"), QStringLiteral("TIPI")),
                 QStringLiteral("Tür"));
    }
    // Types are 1 MASAJ ODASI for A and D, 2 O'NEIL SALON for B, and 3 HAVUZ for C. A filter on
    // the lookup column matches the looked-up text with the same prefix, = and <> rules as a plain
    // text field. Text with quotes, brackets or SQL keywords matches nothing.
    void lookupColumnFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("prefix") << "MAS" << QStringList{"A", "D"};
        QTest::newRow("equal") << "=HAVUZ" << QStringList{"C"};
        QTest::newRow("not equal") << "<>HAVUZ" << QStringList{"A", "B", "D"};
        QTest::newRow("quote") << "O'NE" << QStringList{"B"};
        QTest::newRow("hostile or") << "x' OR '1'='1" << QStringList{};
        QTest::newRow("hostile statement") << "=x'); DELETE FROM TESTTIP; --" << QStringList{};
        QTest::newRow("hostile subquery") << "') OR TIPID IN (SELECT TIPID FROM TESTTIP) --"
                                          << QStringList{};
    }

    // Both tables are created per test, because the seeded fixture holds only ISLEMTIP. TESTTIP's
    // TIPADI values are chosen so that a prefix, an exact match and an apostrophe each give a
    // different set of services.
    void lookupColumnFilter()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        fx().exec(fx().db().dialect().applyTokens(QStringLiteral(
            "CREATE TABLE TESTHIZMET (ID @IDENTITY@, ADI VARCHAR(20), TIPID INTEGER)")));
        fx().exec(QStringLiteral("CREATE TABLE TESTTIP (TIPID INTEGER, TIPADI VARCHAR(30))"));
        fx().exec(QStringLiteral("INSERT INTO TESTTIP (TIPID,TIPADI) VALUES "
                                 "(1,'MASAJ ODASI'),(2,'O''NEIL SALON'),(3,'HAVUZ')"));
        fx().exec(QStringLiteral("INSERT INTO TESTHIZMET (ADI,TIPID) VALUES "
                                 "('A',1),('B',2),('C',3),('D',1)"));
        TFTestHizmet form(fx().sdm());
        form.show();
        // the column shows the lookup table's text
        QCOMPARE(rowsOf(form.tDBG, QStringLiteral("TIPADI")),
                 (QStringList{"MASAJ ODASI", "O'NEIL SALON", "HAVUZ", "MASAJ ODASI"}));
        QVERIFY(!form.DBG->isColumnHidden(form.dsDBG->columnOfField(QStringLiteral("TIPADI"))));
        form.filterBox(QStringLiteral("TIPADI"))->setText(typed);
        form.btnFilitrele->click();
        QCOMPARE(rowsOf(form.tDBG, QStringLiteral("ADI")), expected);
        // TESTTIP still has three rows, so no typed text ran as a statement.
        QCOMPARE(fx().scalar(QStringLiteral("SELECT COUNT(*) FROM TESTTIP")).toInt(), 3);
        // with the list's own column
        form.filterBox(QStringLiteral("ADI"))->setText(QStringLiteral("D"));
        form.btnFilitrele->click();
        QCOMPARE(rowsOf(form.tDBG, QStringLiteral("ADI")),
                 expected.filter(QRegularExpression(QStringLiteral("^D"))));
    }

    // The tab strip takes its field and SQL from the tnm file. Its captions are "&0 HEPSI"
    // followed by one "&n value" per row of the query, in query order. Choosing a tab keeps the
    // rows whose field matches that tab. With no field, or with a query that fails, the strip is
    // hidden and every row shows.
    void tabStrip_data()
    {
        QTest::addColumn<QString>("tabField");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("captions"); // shown tabs ({} for a hidden strip)
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("expected");
        const QStringList all{"HAVLU", "MASAJ", "O'NEIL KURS", "SAUNA"};
        const QStringList kinds{"&0 HEPSI", "&1 HIZMET", "&2 KURS", "&3 SATIS"};
        const QString sql = QStringLiteral("SELECT DISTINCT TIPI FROM ISLEMTIP ORDER BY TIPI");
        QTest::newRow("a kind") << "TIPI" << sql << kinds << 1 << QStringList{"MASAJ", "SAUNA"};
        QTest::newRow("another kind") << "TIPI" << sql << kinds << 3 << QStringList{"HAVLU"};
        QTest::newRow("all") << "TIPI" << sql << kinds << 0 << all;
        // The query returns text, not numbers. Tab 2 keeps only O'NEIL KURS, the row priced 300.
        QTest::newRow("numbers") << "FIYAT"
                                 << "SELECT CAST(FIYAT AS INTEGER) || '::' FROM ISLEMTIP WHERE FIYAT > 100 "
                                    "ORDER BY FIYAT"
                                 << QStringList{"&0 HEPSI", "&1 150::", "&2 300::"} << 2
                                 << QStringList{"O'NEIL KURS"};
        // A tab of -1 means no tab is chosen, because the strip is hidden.
        QTest::newRow("no tab field") << "" << sql << QStringList{} << -1 << all;
        QTest::newRow("failing query") << "TIPI" << "SELECT NOSUCH FROM ISLEMTIP"
                                       << QStringList{} << -1 << all;
    }

    // Both tab settings are written before the form opens, which is when it builds the strip.
    void tabStrip()
    {
        QFETCH(QString, tabField);
        QFETCH(QString, sql);
        QFETCH(QStringList, captions);
        QFETCH(int, tab);
        QFETCH(QStringList, expected);
        const QString section = QStringLiteral("Ilk Formdaki Tab Ayarlari");
        core().settings->TnmWrite(QStringLiteral("FTestIslem"), section,
                                  QStringLiteral("Tab de kullanilacak Alan"), tabField);
        core().settings->TnmWrite(QStringLiteral("FTestIslem"), section, QStringLiteral("SQL"), sql);
        TFTestIslem form(fx().sdm());
        form.show();
        QStringList shown;
        for (int i = 0; i < form.TabG->count(); ++i)
            shown << form.TabG->tabText(i);
        // Visibility is checked relative to the list page, so the answer does not depend on
        // whether the form's window is on screen. A hidden strip counts as having no captions.
        QCOMPARE(form.TabG->isVisibleTo(form.TSG) ? shown : QStringList{}, captions);
        if (tab >= 0)
            form.TabG->setCurrentIndex(tab);
        QCOMPARE(names(form), expected);
        // With a kind chosen, the panel filter narrows further. For example, tab 1 (MASAJ, SAUNA)
        // with ISLEMADI prefix S leaves SAUNA.
        if (tab > 0) {
            // the tab stays with the panel's filter
            form.filterBox(QStringLiteral("ISLEMADI"))->setText(QStringLiteral("S"));
            form.applyFilter();
            QCOMPARE(names(form), expected.filter(QRegularExpression(QStringLiteral("^S"))));
        }
        // Only the failing query shows a message. Every other row must finish without one.
        QCOMPARE(fx().ui.texts().isEmpty(), !sql.contains(QLatin1String("NOSUCH")));
    }

    // In the balance text, debit minus credit uses thousands dots and decimal commas. For example,
    // debits 1000 and 250.5 make 1.250,50 and credit 300 leaves 950,50. With only a debit column
    // the shorter "Bakiye :" form is used without TL. With no amount columns the text is empty,
    // and a debit that is not a number gives the failure text.
    void detailBalance_data()
    {
        QTest::addColumn<QString>("amounts"); // the amount columns of TESTHAREKET
        // NULL amounts count as nothing, so the first row's three entries sum to 1250.5 debit and
        // 300 credit.
        QTest::addColumn<QString>("rows");    // values of those columns, one row per ";"
        QTest::addColumn<QString>("balance");
        QTest::newRow("debit and credit")
            << "BORC @MONEY@, ALACAK @MONEY@"
            << "1000,NULL;250.5,0;NULL,300"
            << "Borç :1.250,50 TL  Alacak :300,00 TL  Bakiye :950,50 TL";
        // 100 debit against 2500 credit gives -2.400,00. A negative balance keeps its minus sign.
        QTest::newRow("credit above debit")
            << "BORC @MONEY@, ALACAK @MONEY@"
            << "100,2500" << "Borç :100,00 TL  Alacak :2.500,00 TL  Bakiye :-2.400,00 TL";
        QTest::newRow("debit only") << "BORC @MONEY@"
                                    << "1000;250.5" << "Bakiye : 1.250,50";
        QTest::newRow("no amounts") << ""
                                    << "" << "";
        QTest::newRow("debit that is no number")
            << "BORC VARCHAR(10), ALACAK @MONEY@"
            << "'12',1;'abc',2" << "Bakiye Hesaplanamadı ";
    }

    // Creates TESTHAREKET with the row's amount columns, then inserts MASAJ's movements H1, H2 and
    // so on, in order.
    void detailBalance()
    {
        QFETCH(QString, amounts);
        QFETCH(QString, rows);
        QFETCH(QString, balance);
        createHareket(amounts.isEmpty() ? QString()
                                        : fx().db().dialect().applyTokens(amounts));
        const int masaj = islemId(QStringLiteral("MASAJ"));
        // Takes the column names from the amount declarations. For example, "BORC @MONEY@, ALACAK
        // @MONEY@" splits into two parts, each reduced to its first word, giving ",BORC,ALACAK".
        // Splitting works here because no declaration in the data holds a comma.
        const QString cols = amounts.isEmpty()
            ? QString()
            : QStringLiteral(",") + amounts.split(QLatin1Char(',')).replaceInStrings(
                  QRegularExpression(QStringLiteral("^\\s*(\\w+).*$")), QStringLiteral("\\1"))
                  .join(QLatin1Char(','));
        int n = 0;
        // Each ";" part is one row's amounts. n counts the rows, so the descriptions run H1, H2,
        // H3.
        for (const QString &r : rows.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            fx().exec(QStringLiteral("INSERT INTO TESTHAREKET (ISLEMTIPID,ACIKLAMA%1) VALUES "
                                     "(%2,'H%3',%4)")
                          .arg(cols).arg(masaj).arg(++n).arg(r));
        }
        // another type's movement is not this one's
        fx().exec(QStringLiteral("INSERT INTO TESTHAREKET (ISLEMTIPID,ACIKLAMA) VALUES (%1,'X')")
                      .arg(islemId(QStringLiteral("SAUNA"))));
        // With no rows in the data, one bare H1 row is still added, so the detail page has
        // something to show. That is why the expected count is max(n, 1).
        if (rows.isEmpty())
            fx().exec(QStringLiteral("INSERT INTO TESTHAREKET (ISLEMTIPID,ACIKLAMA) VALUES (%1,'H1')")
                          .arg(masaj));
        TFTestHareket form(fx().sdm());
        form.show();
        // The detail page follows the list's current row, so MASAJ must be current before BtnDetay
        // is clicked.
        QVERIFY(form.search(QStringLiteral("MASAJ")));
        QCOMPARE(form.BtnDetay->text(), QStringLiteral("&Detay"));
        form.BtnDetay->click();
        QCOMPARE(form.PC->currentWidget(), form.TSD);
        QCOMPARE(rowsOf(form.TSD->TDBD, QStringLiteral("ACIKLAMA")).first(), QStringLiteral("H1"));
        QCOMPARE(form.TSD->DLCount->text(),
                 QStringLiteral("Toplam : %1 Kayıt").arg(std::max(n, 1)));
        QCOMPARE(form.TSD->DBakiye->text(), balance);
        // DBtnKapat goes back to the list page and closes the detail dataset.
        form.TSD->DBtnKapat->click();
        QCOMPARE(form.PC->currentWidget(), form.TSG);
        QVERIFY(!form.TSD->TDBD->isActive());
    }

    // While the data module is deleting items, the balance is not computed from the rows. A debit
    // and credit pair shows nothing, and a lone debit shows zero.
    void detailBalanceWaitsWhileDeleting_data()
    {
        QTest::addColumn<QString>("amounts");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("whileDeleting");
        QTest::newRow("debit and credit") << "BORC VARCHAR(10), ALACAK @MONEY@" << "'abc',2"
                                          << "";
        QTest::newRow("debit only") << "BORC VARCHAR(10)" << "'abc'" << "Bakiye : 0,00";
    }

    // While the central data module deletes items the rows are not walked: a value that is no
    // number is not even read.
    void detailBalanceWaitsWhileDeleting()
    {
        QFETCH(QString, amounts);
        QFETCH(QString, row);
        QFETCH(QString, whileDeleting);
        // Here the amount declarations always contain tokens, so they are applied before
        // createHareket, which applies them again over the whole statement.
        createHareket(fx().db().dialect().applyTokens(amounts));
        const QString cols = amounts.contains(QLatin1String("ALACAK"))
            ? QStringLiteral("BORC,ALACAK") : QStringLiteral("BORC");
        fx().exec(QStringLiteral("INSERT INTO TESTHAREKET (ISLEMTIPID,ACIKLAMA,%1) VALUES "
                                 "(%2,'H1',%3)")
                      .arg(cols).arg(islemId(QStringLiteral("MASAJ"))).arg(row));
        TFTestHareket form(fx().sdm());
        form.show();
        QVERIFY(form.search(QStringLiteral("MASAJ")));
        // The flag is raised before the detail page opens, so the balance is computed while it is
        // set. It is lowered before the reload, so the reload walks the rows and hits the
        // non-number text.
        fx().sdm().DeletingItems = true;
        form.BtnDetay->click();
        QCOMPARE(form.TSD->DBakiye->text(), whileDeleting);
        fx().sdm().DeletingItems = false;
        form.TSD->DBtnReload->click();
        QCOMPARE(form.TSD->DBakiye->text(), QStringLiteral("Bakiye Hesaplanamadı "));
    }

    // Checks the detail page's button captions, then adds, copies and deletes movements. The
    // balance is recomputed after each step.
    void detailPageButtons()
    {
        createHareket(QStringLiteral("BORC REAL"));
        const int masaj = islemId(QStringLiteral("MASAJ"));
        fx().exec(QStringLiteral("INSERT INTO TESTHAREKET (ISLEMTIPID,ACIKLAMA,BORC) VALUES "
                                 "(%1,'ILK',10)").arg(masaj));
        TFTestHareket form(fx().sdm());
        form.show();
        QVERIFY(form.search(QStringLiteral("MASAJ")));
        form.showDetails();
        const QList<QPair<QPushButton *, QString>> captions{
            {form.TSD->DBtnKapat, "&Kapat"},     {form.TSD->DBtnEkle, "&Ekle"},
            {form.TSD->DBtnYenile, "&Yenile"},   {form.TSD->DBtnSil, " &Sil  "},
            {form.TSD->DBtnSec, " Se&ç "},       {form.TSD->DBtnCogalt, "Ç&oğalt"},
            {form.TSD->DBtnYazdir, "Ya&zdır"},   {form.TSD->DBtnExcel, "&Excel"},
            {form.TSD->DBtnReload, "&Yenile"}};
        for (const auto &[b, text] : captions)
            QCOMPARE(b->text(), text);
        // a new movement is linked to the list's row
        form.TSD->DBtnEkle->click();
        form.TSD->TDBD->setValue(QStringLiteral("ACIKLAMA"), QStringLiteral("YENI"));
        form.TSD->TDBD->setValue(QStringLiteral("BORC"), 5);
        form.TSD->DBtnReload->click();
        QCOMPARE(fx().scalar(QStringLiteral("SELECT ISLEMTIPID FROM TESTHAREKET WHERE "
                                            "ACIKLAMA='YENI'")).toInt(),
                 masaj);
        // After the reload, the balance is 10 from ILK plus 5 from YENI, which is 15,00.
        QCOMPARE(form.TSD->DBakiye->text(), QStringLiteral("Bakiye : 15,00"));
        // copy and delete
        form.TSD->TDBD->first();
        // Copying the first row appends a new ILK. Ordering by HAREKETID puts it last, after YENI.
        form.TSD->DBtnCogalt->click();
        form.TSD->DBtnReload->click();
        QCOMPARE(rowsOf(form.TSD->TDBD, QStringLiteral("ACIKLAMA")),
                 (QStringList{"ILK", "YENI", "ILK"}));
        // Deleting the last row, the copy, leaves two movements in the table, and the balance
        // stays at 15,00.
        form.TSD->TDBD->last();
        fx().ui.confirmAnswers.enqueue(true);
        form.TSD->DBtnSil->click();
        QCOMPARE(fx().ui.questions.last(),
                 QStringLiteral("1 Adet Seçili Kayıt Silinecektir. Emin misiniz ? "));
        QCOMPARE(fx().scalar(QStringLiteral("SELECT COUNT(*) FROM TESTHAREKET")).toInt(), 2);
        QCOMPARE(form.TSD->DBakiye->text(), QStringLiteral("Bakiye : 15,00"));
        // a row still being typed is only dropped
        form.TSD->TDBD->first();
        form.TSD->DBtnEkle->click();
        QCOMPARE(form.TSD->TDBD->state(), TDDSet::State::Insert);
        fx().ui.confirmAnswers.enqueue(true);
        form.TSD->DBtnSil->click();
        QCOMPARE(form.TSD->TDBD->state(), TDDSet::State::Browse);
        QCOMPARE(form.TSD->TDBD->recordCount(), 2);
        QCOMPARE(fx().scalar(QStringLiteral("SELECT COUNT(*) FROM TESTHAREKET")).toInt(), 2);
    }

    // The detail page's print and Excel buttons depend on the list output service being installed.
    void detailOutputNeedsTheListOutput_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("no list output") << false;
        QTest::newRow("list output") << true;
    }

    // Without the service both buttons are visible but disabled, so the clicks below call nothing.
    void detailOutputNeedsTheListOutput()
    {
        QFETCH(bool, installed);
        createHareket(QString());
        QStringList calls;
        if (installed)
            TFStdAdo::listOutput() = [&calls](TFStdAdo &form, QAbstractItemView &grid,
                                              const QString &title, const QString &type) {
                calls << grid.objectName() + QLatin1Char('|') + title + QLatin1Char('|') + type;
                Q_UNUSED(form)
            };
        TFTestHareket form(fx().sdm());
        form.show();
        form.showDetails();
        QVERIFY(form.TSD->DBtnYazdir->isVisibleTo(form.TSD));
        QCOMPARE(form.TSD->DBtnYazdir->isEnabled(), installed);
        QCOMPARE(form.TSD->DBtnExcel->isEnabled(), installed);
        form.TSD->DBtnYazdir->click();
        form.TSD->DBtnExcel->click();
        // The service receives the detail grid DBD and the title Detay. Print passes an empty type
        // and Excel passes xls.
        const QStringList expected
            = installed ? QStringList{"DBD|Detay|", "DBD|Detay|xls"} : QStringList{};
        QCOMPARE(calls, expected);
    }

    // A tnm setting turns off typing in the detail grid, and with it the detail page's add button.
    void detailTypingOffByTheFile_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::newRow("typing allowed") << "0";
        QTest::newRow("typing off") << "1";
    }

    // The setting is written before the form opens. TSD->newRow() is called directly to show the
    // detail page itself refuses an insert when typing is off.
    void detailTypingOffByTheFile()
    {
        QFETCH(QString, setting);
        createHareket(QString());
        core().settings->TnmWrite(QStringLiteral("FTestIslem"), QStringLiteral("Genel"),
                                  QStringLiteral("Detay Listeden Bilgi Girilemesin"), setting);
        TFTestHareket form(fx().sdm());
        form.show();
        QVERIFY(form.search(QStringLiteral("MASAJ")));
        form.showDetails();
        const bool off = setting == QLatin1String("1");
        QCOMPARE(form.TSD->DBD->editTriggers() == QAbstractItemView::NoEditTriggers, off);
        QCOMPARE(form.TSD->DBtnEkle->isEnabled(), !off);
        form.TSD->newRow();
        QCOMPARE(form.TSD->TDBD->state() == TDDSet::State::Insert, !off);
    }

    // The delete confirmation is answered once with yes and once with no.
    void recordSubGridRowDelete_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("confirmed") << true;
        QTest::newRow("declined") << false;
    }

    // Editing MASAJ shows the record page's sub-grid with only MASAJ's two movements, since BASKA
    // belongs to SAUNA. The sub-total is 10.5 + 1000 = 1.010,50.
    void recordSubGridRowDelete()
    {
        QFETCH(bool, answer);
        createHareket(QStringLiteral("BORC REAL"));
        const int masaj = islemId(QStringLiteral("MASAJ"));
        fx().exec(QStringLiteral("INSERT INTO TESTHAREKET (ISLEMTIPID,ACIKLAMA,BORC) VALUES "
                                 "(%1,'BIR',10.5),(%1,'IKI',1000),(%2,'BASKA',7)")
                      .arg(masaj)
                      .arg(islemId(QStringLiteral("SAUNA"))));
        TFTestHareket form(fx().sdm());
        form.show();
        QVERIFY(form.search(QStringLiteral("MASAJ")));
        form.editRecord();
        QVERIFY(form.RDBD->isVisibleTo(form.TSR));
        QCOMPARE(rowsOf(form.tRDBD, QStringLiteral("ACIKLAMA")), (QStringList{"BIR", "IKI"}));
        QVERIFY(form.RDBD->isColumnHidden(form.dsRDBD->columnOfField(QStringLiteral("HAREKETID"))));
        QCOMPARE(form.LAltToplam->text(), QStringLiteral("Borç : 1.010,50"));
        QCOMPARE(form.BitBtn22->text(), QStringLiteral("Satır &Sil  "));
        // Makes row 1, IKI, current. The row delete acts on the current row, after its own
        // question.
        form.RDBD->setCurrentIndex(form.dsRDBD->index(1, 0));
        fx().ui.confirmAnswers.enqueue(answer);
        form.BitBtn22->click();
        QCOMPARE(fx().ui.questions.last(),
                 QStringLiteral("Seçili Satır Silinecektir ; Emin misiniz ?"));
        QCOMPARE(fx().scalar(QStringLiteral("SELECT COUNT(*) FROM TESTHAREKET WHERE "
                                            "ACIKLAMA='IKI'")).toInt(),
                 answer ? 0 : 1);
        // A yes removes IKI, leaving two rows in the table and a sub-total of 10,50. A no changes
        // nothing.
        QCOMPARE(fx().scalar(QStringLiteral("SELECT COUNT(*) FROM TESTHAREKET")).toInt(),
                 answer ? 2 : 3);
        QCOMPARE(form.LAltToplam->text(),
                 answer ? QStringLiteral("Borç : 10,50") : QStringLiteral("Borç : 1.010,50"));
    }

    // A sub-grid row needs its master's ID. Adding a row to an unsaved new record saves the record
    // first, so PILATES gets an ID before DERS is linked to it.
    void subGridRowsOfANewRecord()
    {
        createHareket(QStringLiteral("BORC REAL"));
        TFTestHareket form(fx().sdm());
        form.show();
        form.newRecord();
        QTest::keyClicks(qobject_cast<QLineEdit *>(form.recordEditor(QStringLiteral("ISLEMADI"))),
                         QStringLiteral("PILATES"));
        // the record is saved first, so its row has a record to belong to
        form.appendRecordDetailRow();
        form.tRDBD->setValue(QStringLiteral("ACIKLAMA"), QStringLiteral("DERS"));
        form.tRDBD->setValue(QStringLiteral("BORC"), 40);
        QVERIFY(form.saveRecord());
        QCOMPARE(fx().scalar(QStringLiteral("SELECT ISLEMTIPID FROM TESTHAREKET WHERE "
                                            "ACIKLAMA='DERS'")).toInt(),
                 islemId(QStringLiteral("PILATES")));
    }

    // KYaz saves and then prints through the text template service.
    void saveAndPrint_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("no text templates") << false;
        QTest::newRow("text templates") << true;
    }

    // The template hook records the row's TIPI, the template file's name and its upper-cased
    // folder name.
    void saveAndPrint()
    {
        QFETCH(bool, installed);
        QStringList printed;
        if (installed)
            TFStdAdo::textTemplate() = [&printed](TFStdAdo &, TDDSet &ds, const QString &path) {
                printed << ds.value(QStringLiteral("TIPI")).toString() + QLatin1Char('|')
                        + QFileInfo(path).fileName() + QLatin1Char('|')
                        + QFileInfo(path).dir().dirName().toUpper();
            };
        TFTestIslem form(fx().sdm());
        form.show();
        QCOMPARE(form.KYaz->text(), QStringLiteral("Kaydet ve Ya&zdır"));
        QVERIFY(form.KYaz->isVisibleTo(form.TSR));
        // Without the service, KYaz is shown but disabled, and so is PrintRec.
        QCOMPARE(form.KYaz->isEnabled(), installed);
        QCOMPARE(form.PrintRec->isEnabled(), installed);
        QVERIFY(form.search(QStringLiteral("SAUNA")));
        form.editRecord();
        auto *tip = qobject_cast<QLineEdit *>(form.recordEditor(QStringLiteral("TIPI")));
        tip->setText(QStringLiteral("ISLAK"));
        emit tip->textEdited(tip->text());
        // KYaz saves only when it can also print: without the service, the edited ISLAK never
        // reaches the table.
        form.KYaz->click();
        // without the service nothing is saved behind the user's back
        QCOMPARE(fx().scalar(QStringLiteral("SELECT TIPI FROM ISLEMTIP WHERE ISLEMADI='SAUNA'"))
                     .toString(),
                 installed ? QStringLiteral("ISLAK") : QStringLiteral("HIZMET"));
        const QStringList expected
            = installed ? QStringList{"ISLAK|FTestIsl.Rpf|TSR"} : QStringList{};
        QCOMPARE(printed, expected);
    }

    // The answer is the index of the output kind picked: 0 for the list output, 1 for a text
    // template, empty for cancel. An empty table stops the command before the question is asked.
    void listCommand_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<std::optional<int>>("answer");
        QTest::addColumn<QString>("called");
        // The list output gets the main grid DBG and the title Liste. The template gets the list's
        // dataset with its four rows.
        QTest::newRow("list output") << false << std::optional<int>(0) << "output|DBG|Liste";
        QTest::newRow("text template") << false << std::optional<int>(1)
                                       << "template|FTestIsl.Lst|4";
        QTest::newRow("cancelled") << false << std::optional<int>() << "";
        QTest::newRow("empty list") << true << std::optional<int>(0) << "";
    }

    // Installs both output services, so the recorded call shows which one the chosen kind reached.
    void listCommand()
    {
        QFETCH(bool, empty);
        QFETCH(std::optional<int>, answer);
        QFETCH(QString, called);
        QString call;
        TFStdAdo::listOutput() = [&call](TFStdAdo &, QAbstractItemView &grid, const QString &title,
                                         const QString &) {
            call = QStringLiteral("output|") + grid.objectName() + QLatin1Char('|') + title;
        };
        TFStdAdo::textTemplate() = [&call](TFStdAdo &, TDDSet &ds, const QString &path) {
            call = QStringLiteral("template|") + QFileInfo(path).fileName() + QLatin1Char('|')
                + QString::number(ds.recordCount());
        };
        // Emptying the table before the form opens gives an empty list.
        if (empty)
            fx().exec(QStringLiteral("DELETE FROM ISLEMTIP"));
        TFTestHareket form(fx().sdm());
        // The answer must be set before the command runs. Setting it before show() also works,
        // since only Report asks.
        form.outputAnswer = answer;
        form.show();
        QCOMPARE(form.Report->text(), QStringLiteral("&Listele"));
        form.Report->click();
        QCOMPARE(call, called);
        if (empty) {
            // With nothing to print, the form shows a message and never offers the output kinds.
            QCOMPARE(fx().ui.texts().last(), QStringLiteral("Yazdırılacak Kayıt Yok !"));
            QVERIFY(form.offeredKinds.isEmpty());
        } else {
            QCOMPARE(form.offeredKinds.size(), 2);
        }
    }

    // The popup menu enables each service-backed item only when its service is installed. The
    // check happens when the menu is about to show. The field chooser needs no service and is
    // always enabled.
    void popupItemsFollowTheirServices()
    {
        TFTestIslem without(fx().sdm());
        without.show();
        emit without.PopupMenu->aboutToShow();
        const QList<QAction *> hooked{without.mnuListeDizayn,    without.mnuListeOtoDizayn,
                                      without.mnuKayitYazDizayn, without.mnuDetayRaporDizayn,
                                      without.mnuDetayKayitYaz,  without.mnuFormDosyasiAc,
                                      without.mnuTelefonRehberi, without.mnuHesapMakinesi,
                                      without.mnuTLYTL,          without.mnuRaporTasarimi};
        for (QAction *a : hooked)
            QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
        QVERIFY(without.mnuAlanSec->isEnabled());

        QStringList calls;
        TFStdAdo::textFileEditor() = [&calls](const QString &path) {
            calls << QFileInfo(path).fileName();
        };
        TFStdAdo::listTemplateDesigner() = [&calls](TFStdAdo &, const QString &path) {
            calls << QStringLiteral("design ") + QFileInfo(path).fileName();
        };
        TFStdAdo::phoneBook() = [&calls] { calls << QStringLiteral("phone"); };
        TFStdAdo::calculator() = [&calls] { calls << QStringLiteral("calculator"); };
        TFStdAdo::oldLiraConverter() = [&calls] { calls << QStringLiteral("old lira"); };
        TFStdAdo::reportDesigner() = [&calls](TFStdAdo &) { calls << QStringLiteral("report"); };
        TFTestIslem form(fx().sdm());
        form.show();
        emit form.PopupMenu->aboutToShow();
        QStringList texts;
        for (QAction *a : form.PopupMenu->actions()) {
            // With every service in place, only the language design, rights and active parameter
            // items may stay disabled.
            QVERIFY2(a->isEnabled() || a == form.mnuLanguageDesign || a == form.mnuYetkiTanimlari
                         || a == form.mnuAktifParametreler,
                     qPrintable(a->text()));
            texts << a->text();
        }
        QCOMPARE(texts,
                 (QStringList{"Kayıt Tarihçesi (Log)", "Liste Çıktısı Dizaynını Göster",
                              "Liste Çıktısını Otomaik Dizayn Et", "Kayıt Yaz Formu Dizaynı",
                              "Detay Listesi Rapor Dizaynı", "Detay Listesi Kayıt Yaz Formu ",
                              "Formda Gözükecek Alanları Seç", "Form Tasarım Dosyasını Aç",
                              "Form Tasarımını Kaydet", "Language Design",
                              "Tüm Kayıtları Seçili Yap", "Aktif Parametreler", "Telefon Rehberi",
                              "Hesap Makinesi", "TL-YTL Dönüsüm", "Yetki Tanımları", "Rapor Tasarımı"}));
        // Any password prompt in these commands is answered with empty text. The yes queued after
        // it answers the question about redoing the automatic list design.
        PasswordPrompts::installedPrompt()
            = [](const QString &) { return std::optional<QString>(QString()); };
        fx().ui.confirmAnswers.enqueue(true);
        for (QAction *a : {form.mnuListeDizayn, form.mnuKayitYazDizayn, form.mnuDetayRaporDizayn,
                           form.mnuDetayKayitYaz, form.mnuListeOtoDizayn, form.mnuFormDosyasiAc,
                           form.mnuTelefonRehberi, form.mnuHesapMakinesi, form.mnuTLYTL,
                           form.mnuRaporTasarimi})
            a->trigger();
        // Calls come in trigger order. The two list and record designs open FTestIsl files, the
        // two detail designs open FTestIslD files, the automatic design goes to the template
        // designer, and the form file opens as FTestIslem.Tnm.
        QCOMPARE(calls, (QStringList{"FTestIsl.Lst", "FTestIsl.Rpf", "FTestIslD.Lst",
                                     "FTestIslD.Rpf", "design FTestIsl.Lst", "FTestIslem.Tnm",
                                     "phone", "calculator", "old lira", "report"}));
        QCOMPARE(fx().ui.questions.last(),
                 QStringLiteral("Mevcut Forma Göre Liste Çıktı Dizaynı Yeniden Yapılacak"));
        QVERIFY(fx().ui.texts().contains(
            QStringLiteral("Mevcut Forma Göre Liste Çıktı Dizaynı Yapıldı")));
    }

    // The first form chooses fields and saves its design inside the block. The later forms must
    // read that design back.
    void formFieldsChosenAndSaved()
    {
        {
            TFTestHareket form(fx().sdm());
            form.show();
            // Before any choice, every field has a record editor, TIPI included.
            QVERIFY(form.recordEditor(QStringLiteral("TIPI")));
            // cancelled: nothing changes
            form.mnuAlanSec->trigger();
            // Fields are offered in table order, with all of them preselected. A cancelled choice
            // changes nothing.
            QCOMPARE(form.offeredFields, (QStringList{"ID", "ISLEMADI", "TIPI", "FIYAT"}));
            QCOMPARE(form.currentFields, form.offeredFields);
            QVERIFY(form.recordEditor(QStringLiteral("TIPI")));
            // chosen in another order: the form keeps the table's order
            form.fieldsAnswer = QStringList{"FIYAT", "ISLEMADI"};
            form.mnuAlanSec->trigger();
            QCOMPARE(form.FormFields, (QStringList{"ISLEMADI", "FIYAT"}));
            QVERIFY(!form.recordEditor(QStringLiteral("TIPI")));
            QWidget *name = form.recordEditor(QStringLiteral("ISLEMADI"));
            QWidget *price = form.recordEditor(QStringLiteral("FIYAT"));
            QVERIFY(name && price);
            QVERIFY(name->y() < price->y());
            // the form still edits through the chosen fields
            QVERIFY(form.search(QStringLiteral("HAVLU")));
            form.editRecord();
            // Editing still works through the reduced editors: "12,5" is stored as 12.5.
            auto *edit = qobject_cast<QLineEdit *>(price);
            edit->setText(QStringLiteral("12,5"));
            emit edit->textEdited(edit->text());
            QVERIFY(form.saveRecord());
            QCOMPARE(fx().scalar(QStringLiteral("SELECT FIYAT FROM ISLEMTIP WHERE ISLEMADI='HAVLU'"))
                         .toDouble(),
                     12.5);
            // Saving the design writes the field choice, and the next form of the same name starts
            // with it.
            form.mnuFormTasarimKaydet->trigger();
        }
        TFTestHareket again(fx().sdm());
        again.show();
        QCOMPARE(again.FormFields, (QStringList{"ISLEMADI", "FIYAT"}));
        QVERIFY(!again.recordEditor(QStringLiteral("TIPI")));
        QVERIFY(again.recordEditor(QStringLiteral("FIYAT")));
        // every field again
        again.fieldsAnswer = QStringList{"ID", "ISLEMADI", "TIPI", "FIYAT"};
        again.chooseFormFields();
        again.saveFormDesign();
        TFTestHareket third(fx().sdm());
        third.show();
        QVERIFY(third.recordEditor(QStringLiteral("TIPI")));
    }

    // Writes a small valid PNG and a text file with a .png name. The exact file bytes are kept to
    // compare with what ends up in the table.
    void pictureStoredOnce()
    {
        fx().exec(QStringLiteral("INSERT INTO EGZERSIZ (EGZERSIZID,ADI) VALUES (1,'SQUAT')"));
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = fx().folder() + QStringLiteral("/resim.png");
        QVERIFY(image.save(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const QString broken = fx().folder() + QStringLiteral("/bozuk.png");
        QFile b(broken);
        QVERIFY(b.open(QIODevice::WriteOnly));
        b.write("no picture");
        b.close();

        TFTestEgzersiz form(fx().sdm());
        form.show();
        // FOTO is found as the picture field and gets a label and two buttons instead of a line
        // editor.
        QCOMPARE(form.pictureField(), QStringLiteral("FOTO"));
        QVERIFY(form.ResimLabel && form.BtnResimYukle && form.BtnResimSil);
        QVERIFY(!form.recordEditor(QStringLiteral("FOTO")));
        form.editRecord();
        // a file that is no picture is refused
        form.fileAnswer = broken;
        form.BtnResimYukle->click();
        QVERIFY(fx().ui.texts().last().endsWith(broken));
        QVERIFY(form.tDBG->value(QStringLiteral("FOTO")).isNull());
        form.fileAnswer = path;
        form.BtnResimYukle->click();
        QVERIFY(!form.ResimLabel->pixmap().isNull());
        QVERIFY(form.saveRecord());
        // The stored value equals the file's bytes exactly.
        QCOMPARE(fx().scalar(QStringLiteral("SELECT FOTO FROM EGZERSIZ WHERE EGZERSIZID=1"))
                     .toByteArray(),
                 bytes);
        // saving other fields leaves the stored picture alone
        fx().exec(QStringLiteral("UPDATE EGZERSIZ SET FOTO=NULL"));
        form.editRecord();
        auto *name = qobject_cast<QLineEdit *>(form.recordEditor(QStringLiteral("ADI")));
        name->setText(QStringLiteral("LUNGE"));
        emit name->textEdited(name->text());
        QVERIFY(form.saveRecord());
        QCOMPARE(fx().scalar(QStringLiteral("SELECT ADI FROM EGZERSIZ")).toString(),
                 QStringLiteral("LUNGE"));
        QVERIFY(fx().scalar(QStringLiteral("SELECT FOTO FROM EGZERSIZ")).isNull());
        // clearing
        form.applyFilter();
        form.editRecord();
        form.fileAnswer = path;
        form.BtnResimYukle->click();
        QVERIFY(form.saveRecord());
        form.editRecord();
        // BtnResimSil empties the label and the field, so the next save stores null.
        form.BtnResimSil->click();
        QVERIFY(form.ResimLabel->pixmap().isNull());
        QVERIFY(form.saveRecord());
        QVERIFY(fx().scalar(QStringLiteral("SELECT FOTO FROM EGZERSIZ")).isNull());
    }
};

// QTEST_MAIN creates the application and runs every private slot as a test. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestStdAdo)
#include "tst_stdado.moc"

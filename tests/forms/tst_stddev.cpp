/*
 * Drives the standard list window (TFStdDev) end to end against a seeded database held by a
 * TestFixture that is built fresh for every test function. Two small subclasses declare a member
 * list and a type list the way application windows do. Helpers in the anonymous namespace read row
 * keys and imitate the user on the filter row, header and date bar. Each test opens a window, acts
 * through its actions, widgets or FormOpener, then checks the data set, the grid model and the
 * database. The fixture's ui records the messages and questions shown and answers confirmations
 * from a queue; cleanup closes FormOpener's windows and clears its host and creation hook.
 */
#include "TestFixture.h"
#include "core/DDSet.h"
#include "core/DDSetModel.h"
#include "core/SqlDialect.h"
#include "forms/FormMeta.h"
#include "forms/GridFilterSql.h"
#include "forms/GridLayoutStore.h"
#include "forms/StdDevRules.h"
#include "forms/ui/FieldBinder.h"
#include "forms/ui/FormOpener.h"
#include "forms/ui/StdDateBar.h"
#include "forms/ui/StdGrid.h"
#include "forms/ui/TFStdDev.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <memory>

namespace {

// A member list over UYEKART written the way the program's lists are: table, fields, columns,
// a lookup, record controls and two events.
class TFTestUye : public TFStdDev
{
    Q_OBJECT
public:
    // Everything is declared in the constructor, before ensureCreated or show, because the first
    // opening writes the window's FORMLAR row from these values and later ones read it back. A
    // non-empty dateField becomes the date bar's caption; datePeriodsFilterTheList and
    // dateBarEdgesAndQuickButtons pass UYEBAS, and the other tests leave the bar unused.
    explicit TFTestUye(TFSDM &sdm, const QString &dateField = {})
        : TFStdDev(sdm)
    {
        // The object name is the FORMADI key that every FORMLAR query and changeFormRowOutside
        // below filter on. It is also what FormOpener::find looks windows up by and the stem of
        // the layout file names (Tnm/U1/FTestUye2.tnm).
        setObjectName(QStringLiteral("FTestUye"));
        // The title is stored as the row's CAPTION and is the name the rights use: the USERD row
        // in aRightsRowDecidesOverTheLevel names the window by this title in upper case, and the
        // refusal message quotes it.
        setWindowTitle(QStringLiteral("Test Üye Listesi"));
        tDBG->eTableName = QStringLiteral("UYEKART");
        // With UYEID as the default order, ids() lists the seeded members as 1..5, and deleting a
        // saved layout in layoutsAreSavedAndRestored brings the order back to UYEID.
        tDBG->eOrder = QStringLiteral("UYEID");
        // The tests rely on these kinds: DateTime fields take dd.MM.yyyy dates and ranges in the
        // filter row, the Float field takes a decimal comma ("150,5"), and the Boolean field gets
        // a choice list with yes and no entries instead of a text editor.
        tDBG->addField(QStringLiteral("UYEID"), FieldKind::Integer);
        // The number is the field's length, kept for the two name fields only.
        tDBG->addField(QStringLiteral("ADI"), FieldKind::String, 25);
        tDBG->addField(QStringLiteral("SOYADI"), FieldKind::String, 25);
        tDBG->addField(QStringLiteral("DTARIHI"), FieldKind::DateTime);
        tDBG->addField(QStringLiteral("UYEBAS"), FieldKind::DateTime);
        tDBG->addField(QStringLiteral("BASSAAT"), FieldKind::DateTime);
        tDBG->addField(QStringLiteral("UYETUTAR"), FieldKind::Float);
        tDBG->addField(QStringLiteral("VIP"), FieldKind::Boolean);
        tDBG->addField(QStringLiteral("UTIPID"), FieldKind::Integer);
        // UTIPADI is not a column of UYEKART: it shows the UYELIKTIPI of the UYELIKTIP row whose
        // UTIPID matches the member's, so filtering it by GOLD gives members 1 and 3. It is read
        // as a second statement at each opening, is not sorted on the server and is not offered as
        // a required field.
        addLookupField(QStringLiteral("UTIPADI"),
                       {QStringLiteral("UTIPID"), QStringLiteral("UYELIKTIP"), QStringLiteral("UTIPID"),
                        QStringLiteral("UYELIKTIPI")});
        // Columns are listed in the designed order, which is what the grid falls back to after
        // AKolonTasSifirla (first column UYEID). Each caption is the header text and also the
        // header row that clipboardText writes and pasteRows matches.
        addColumn(QStringLiteral("UYEID"), QStringLiteral("No"), 50);
        addColumn(QStringLiteral("ADI"), QStringLiteral("Adı"), 120);
        addColumn(QStringLiteral("SOYADI"), QStringLiteral("Soyadı"), 120);
        addColumn(QStringLiteral("DTARIHI"), QStringLiteral("Doğum Tarihi"), 90);
        addColumn(QStringLiteral("UYEBAS"), QStringLiteral("Üyelik Başlangıcı"), 90);
        // timeOfDay makes BASSAAT compare by time in the filter row, so ">= 12:00" keeps the 14:00
        // and 18:15 members and leaves out member 4, whose time is NULL.
        addColumn(QStringLiteral("BASSAAT"), QStringLiteral("Giriş Saati"), 60).timeOfDay = true;
        // A Sum summary gives the footer a total for UYETUTAR: 150.5 + 80 + 300 + 0 = 530.50,
        // shown as "530,50", with member 4's NULL adding nothing.
        addColumn(QStringLiteral("UYETUTAR"), QStringLiteral("Tutar"), 80).summary = GridGroupModel::Summary::Sum;
        addColumn(QStringLiteral("VIP"), QStringLiteral("VIP"), 40);
        addColumn(QStringLiteral("UTIPID"), QStringLiteral("Tip No"), 40);
        addColumn(QStringLiteral("UTIPADI"), QStringLiteral("Üyelik Tipi"), 100);
        // Each record control is bound to a field with a caption. The caption is what the
        // required-field message names ("Soyadı Alanı ..."), and the tests find the label made for
        // ADI by the name LADI.
        edAdi = new QLineEdit;
        addRecordField(QStringLiteral("Adı"), edAdi, QStringLiteral("ADI"));
        edSoyadi = new QLineEdit;
        addRecordField(QStringLiteral("Soyadı"), edSoyadi, QStringLiteral("SOYADI"));
        cbVip = new QCheckBox;
        addRecordField(QStringLiteral("VIP"), cbVip, QStringLiteral("VIP"));
        // Only set when a date field is given, so a plain TFTestUye leaves the date bar's controls
        // unmade, as hiddenPartsAreMadeWhenUsed expects.
        if (!dateField.isEmpty())
            PStdT->setCaption(dateField);
    }

    // The editors stay public so the tests can type into them with QTest and read their read-only
    // and "required" properties.
    QLineEdit *edAdi;
    QLineEdit *edSoyadi;
    QCheckBox *cbVip;
    // Counts onNewRecord calls; newEditCopyDeleteSave expects exactly one after a single AEkle.
    int newRecordEvents = 0;
    // What askRequiredFields hands back; it is left empty unless a test sets it, as
    // choosingRequiredFieldsNeedsLevelFive does with {ADI}.
    std::optional<QStringList> requiredAnswer;
    // Records the field list the window offered; it stays empty when the rights check stops the
    // command before the question is asked.
    QStringList requiredOffered;

protected:
    // Runs for a record started by the window; forcing VIP to 0 means a new member is never left
    // without a VIP value even if the user never touches the check box.
    void onNewRecord(TDDSet &ds) override
    {
        ++newRecordEvents;
        ds.setValue(QStringLiteral("VIP"), 0);
    }
    // Stands in for the user's choice of required fields: it keeps the offered names for
    // inspection and returns the preset answer, ignoring the second list.
    std::optional<QStringList> askRequiredFields(const QStringList &fields, const QStringList &) override
    {
        requiredOffered = fields;
        return requiredAnswer;
    }
};

// A list without record controls: its rows are edited in the grid.
class TFTestTip : public TFStdDev
{
    Q_OBJECT
public:
    // Declares only the table and the order, with no fields and no record controls, so the fields
    // come from UYELIKTIP itself, hasRecordPage is false and rows are edited in the grid.
    explicit TFTestTip(TFSDM &sdm)
        : TFStdDev(sdm)
    {
        setObjectName(QStringLiteral("FTestTip"));
        setWindowTitle(QStringLiteral("Test Tipler"));
        tDBG->eTableName = QStringLiteral("UYELIKTIP");
        tDBG->eOrder = QStringLiteral("UTIPID");
    }
};

// The UYEID of every row of the list, in the list's order.
QList<int> ids(const TDDSet *ds)
{
    QList<int> out;
    // The f check in the loop condition turns a data set without UYEID into an empty list instead
    // of a crash.
    const TField *f = ds->findField(QStringLiteral("UYEID"));
    for (int r = 0; f && r < ds->recordCount(); ++r)
        out << ds->rowValue(r, f->index()).toInt();
    return out;
}

bool moveToId(TDDSet *ds, int id)
{
    // locate reports whether the key was found; callers wrap this in QVERIFY so a missing member
    // fails the test rather than acting on the wrong row.
    return ds->locate(QStringLiteral("UYEID"), id);
}

// Picks an operator from a filter cell's operator menu, as the user does.
void chooseOp(StdFilterCell *cell, const QString &op)
{
    // The operator button is found as the cell's child named "op"; a cell without one, or one
    // already set to the wanted operator, is left as it is.
    auto *button = cell->findChild<QToolButton *>(QStringLiteral("op"));
    if (!button || cell->op() == op)
        return;
    // The menu action whose text equals the operator is triggered as a user click would; an
    // operator with no matching action changes nothing.
    for (QAction *a : button->menu()->actions()) {
        if (a->text() == op)
            a->trigger();
    }
}

// Sets one column's filter the way a user would and lets the window react; the cell's own signals,
// not this helper, apply the filter.
void typeFilter(TFStdDev &form, const QString &field, const QString &op, const QString &text)
{
    StdFilterCell *cell = form.DBG->filterCell(field);
    // QVERIFY2 inside a helper returns only from the helper, but the failure is still recorded and
    // the test ends up failed.
    QVERIFY2(cell, qPrintable(field));
    // Columns with a choice list (the Boolean VIP column) are set by picking the entry whose text
    // matches; op is ignored for them.
    if (QComboBox *choice = cell->choice()) {
        const int i = choice->findText(text);
        choice->setCurrentIndex(i);
        // setCurrentIndex alone emits only currentIndexChanged, so activated is emitted by hand to
        // stand in for the user's pick. A text that is not in the list gives index -1.
        emit choice->activated(i);
        return;
    }
    chooseOp(cell, op);
    // The blank and not-blank operators need no text, so nothing is typed for them.
    if (op == StdFilterCell::blankOp() || op == StdFilterCell::notBlankOp())
        return;
    // The text is typed key by key and Return applies the filter, as in the filter row itself.
    QTest::keyClicks(cell->lineEdit(), text);
    QTest::keyClick(cell->lineEdit(), Qt::Key_Return);
}

// Looks a period up by the text of its entry in the date bar's period menu; null when no entry has
// that text, which the callers check.
QAction *periodAction(TFStdDev &form, const QString &name)
{
    for (QAction *a : form.PStdT->periodMenu()->actions()) {
        if (a->text() == name)
            return a;
    }
    return nullptr;
}

// Clicks 5 pixels inside the left edge of the column's header section and 6 pixels down; mods
// carries a modifier such as Shift when a test needs one.
void clickHeader(TStdGridView *view, int column, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QHeaderView *h = view->horizontalHeader();
    // sectionViewportPosition follows moved sections and scrolling, so the click lands on the
    // right column even after moveSection.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, mods, QPoint(h->sectionViewportPosition(column) + 5, 6));
}

} // namespace

// Each private slot is a test function; QtTest runs init before and cleanup after every one, so
// each starts with the two membership types and five members seeded and no window open.
class tst_StdDev : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;

    // Valid only between init and cleanup, while m_fx holds a fixture.
    TestFixture &fx() { return *m_fx; }

    // Dates and times are written as literals of the current database's dialect, so the seeding
    // INSERTs fit whichever engine the fixture runs.
    QString d(int y, int m, int day) const { return m_fx->db().dialect().dateLiteral(QDate(y, m, day)); }
    // The time literal is asked for in the "hh:nn" format.
    QString t(int h, int m) const { return m_fx->db().dialect().timeLiteral(QTime(h, m), QStringLiteral("hh:nn")); }

    void seedMember(int id, const QString &name, const QString &birth, const QString &start, const QString &time,
                    const QString &amount, int vip, const QString &type)
    {
        // QString::arg fills the lowest-numbered marker, so .arg(id) replaces both %1 markers (the
        // key and the 'S%1' surname, e.g. 'S4'). The five-argument call then fills %2..%6, and the
        // last two fill %7 and %8. Only the name is quoted, as O'NEIL needs; the other values go
        // in raw, so callers pass dialect literals or NULL.
        fx().exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI,DTARIHI,UYEBAS,BASSAAT,UYETUTAR,VIP,UTIPID) "
                                 "VALUES (%1,%2,'S%1',%3,%4,%5,%6,%7,%8)")
                      .arg(id)
                      .arg(SqlDialect::quote(name), birth, start, time, amount)
                      .arg(vip)
                      .arg(type));
    }

    int memberCount(const QString &where = QStringLiteral("1=1"))
    {
        // The where text is pasted into the statement as it is; the default 1=1 counts every
        // member.
        return fx().scalar(QStringLiteral("SELECT COUNT(*) FROM UYEKART WHERE ") + where).toInt();
    }

    // A translation row of the setup database (ids from 1000 on, clear of the counter's).
    void addTranslation(const QString &form, const QString &component, const QString &source,
                        const QString &translation)
    {
        // The static counter lives for the whole run, so each call across all tests gets a new id,
        // the first being 1001.
        static int id = 1000;
        ++id;
        // The source sentence is stored with its form and component names; the English row below
        // shares its id.
        fx().sdm().DBSetup.execOrThrow(QStringLiteral("INSERT INTO LANGSENT (LANGSENTID,FORMNAME,COMPNAME,LANGSENT) "
                                                      "VALUES (%1,%2,%3,%4)")
                                           .arg(id)
                                           .arg(SqlDialect::quote(form), SqlDialect::quote(component),
                                                SqlDialect::quote(source)));
        fx().sdm().DBSetup.execOrThrow(QStringLiteral("INSERT INTO LANGSENTD (LANGSENTID,LANGCODE,TRANSLATION,CTYPE) "
                                                      "VALUES (%1,'EN',%2,0)")
                                           .arg(id)
                                           .arg(SqlDialect::quote(translation)));
    }

    // A change made to the window's FORMLAR row outside the program: the lists keep the rows
    // they read for the session, so it applies from the next session on.
    void changeFormRowOutside(const QString &assignments)
    {
        // The assignments are pasted raw into the SET clause, so callers quote their own values,
        // as fixedTabsFilterTheList does with SqlDialect::quote.
        fx().exec(QStringLiteral("UPDATE FORMLAR SET ") + assignments + QStringLiteral(" WHERE FORMADI='FTestUye'"));
        // Without forget the cached row would be used again and the change would not show in this
        // test.
        FormMeta::forget(fx().db()); // as the next session starts
    }

    // The administrator's way: the window's row in the FORMLAR design list, edited and saved.
    void editInDesignList(const QVariantMap &values)
    {
        // A generic list over FORMLAR filtered to this window's row. It needs the row to exist
        // already, hence the check for exactly one record, and the first opening in the calling
        // test writes it.
        TFStdDev list(fx().sdm());
        list.setObjectName(QStringLiteral("FORMLAR"));
        list.setWindowTitle(QStringLiteral("Form Tasarımı"));
        list.tDBG->eTableName = QStringLiteral("FORMLAR");
        list.tDBG->eFilter = QStringLiteral("FORMADI='FTestUye'");
        list.ensureCreated();
        QVERIFY(list.load());
        QCOMPARE(list.tDBG->recordCount(), 1);
        // The row is put in edit state, each value is set by field name and post writes them. No
        // FormMeta::forget follows, yet the next window reads the new values.
        list.tDBG->edit();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            list.tDBG->setValue(it.key(), it.value());
        list.tDBG->post();
    }

    void setLevel(int level, bool checking = true)
    {
        // With checking off the level does not matter: the "rights off" case passes level 0 and
        // still expects every command enabled.
        fx().context.sessionLevel = level;
        fx().context.rightsChecking = checking;
    }

private slots:
    void init()
    {
        // The fixture macro runs before anything else in each test, ahead of the fixture and the
        // database.
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        // The supervisor login is the ADMIN user named by the USERD rows and the refusal messages
        // below.
        fx().loginSupervisor();
        // Type 1 is GOLD and type 2 SILVER; the lookup, tab and grouping tests count on these two
        // rows.
        fx().exec(QStringLiteral("INSERT INTO UYELIKTIP (UTIPID,UYELIKTIPI) VALUES (1,'GOLD')"));
        fx().exec(QStringLiteral("INSERT INTO UYELIKTIP (UTIPID,UYELIKTIPI) VALUES (2,'SILVER')"));
        // The seeded members, by ADI: AHMET (1), ABDULLAH (2), BURAK (3), O'NEIL (4), CEM (5).
        // Member 3 has no birth date, member 4 has no time, amount or type but is VIP, and member
        // 5's amount is 0. Most filter and period expectations are traced from these rows.
        seedMember(1, QStringLiteral("AHMET"), d(1980, 5, 10), d(2026, 12, 15), t(9, 30), QStringLiteral("150.5"), 1,
                   QStringLiteral("1"));
        seedMember(2, QStringLiteral("ABDULLAH"), d(1990, 1, 20), d(2026, 12, 18), t(14, 0), QStringLiteral("80"), 0,
                   QStringLiteral("2"));
        seedMember(3, QStringLiteral("BURAK"), QStringLiteral("NULL"), d(2026, 12, 2), t(18, 15), QStringLiteral("300"),
                   0, QStringLiteral("1"));
        seedMember(4, QStringLiteral("O'NEIL"), d(2000, 12, 31), d(2026, 11, 20), QStringLiteral("NULL"),
                   QStringLiteral("NULL"), 1, QStringLiteral("NULL"));
        seedMember(5, QStringLiteral("CEM"), d(1975, 3, 3), d(2026, 3, 1), t(7, 0), QStringLiteral("0"), 0,
                   QStringLiteral("2"));
        // Clears whatever seeding put in the fixture's ui, so tests that check ui.messages or
        // texts().last() see only their own output.
        fx().ui.clear();
    }

    void cleanup()
    {
        // Windows are closed first, while the fixture still exists, and then the static host and
        // creation hook are cleared so the next test's FormOpener calls start without them.
        FormOpener::closeAll();
        FormOpener::setHost(nullptr, nullptr);
        FormOpener::onCreated() = nullptr;
        m_fx.reset();
    }

    // ---------------------------------------------------------------- FORMLAR

    void firstOpeningWritesTheFormRowAndLaterOnesReadIt()
    {
        {
            // The form lives in its own block so it is destroyed before the FORMLAR row is read
            // back from the database.
            TFTestUye form(fx().sdm());
            form.show();
            // metaCreatedNow is true only for the opening that wrote the row; the opening below
            // expects false.
            QVERIFY(form.metaCreatedNow());
        }
        QCOMPARE(fx().scalar(QStringLiteral("SELECT COUNT(*) FROM FORMLAR WHERE FORMADI='FTestUye'")).toInt(), 1);
        QCOMPARE(fx().scalar(QStringLiteral("SELECT ETABLENAME FROM FORMLAR WHERE FORMADI='FTestUye'")).toString(),
                 QStringLiteral("UYEKART"));
        QCOMPARE(fx().scalar(QStringLiteral("SELECT CAPTION FROM FORMLAR WHERE FORMADI='FTestUye'")).toString(),
                 QStringLiteral("Test Üye Listesi"));
        // A new row starts with MAXKAYIT 1000 and TASARIMAKTIF 1.
        QCOMPARE(fx().scalar(QStringLiteral("SELECT MAXKAYIT FROM FORMLAR WHERE FORMADI='FTestUye'")).toInt(), 1000);
        QCOMPARE(fx().scalar(QStringLiteral("SELECT TASARIMAKTIF FROM FORMLAR WHERE FORMADI='FTestUye'")).toInt(), 1);

        // an administrator's changes in the design list apply the next time the window is created
        editInDesignList({{QStringLiteral("LBASLIK"), QStringLiteral("Üyeler")},
                          {QStringLiteral("KBASLIK"), QStringLiteral("Üye Kaydı")},
                          {QStringLiteral("MAXKAYIT"), 2}});
        // The design list saved LBASLIK, KBASLIK and MAXKAYIT 2: the caption is "Üyeler" on the
        // list, "Üye Kaydı" once a record is started, and only 2 of the 5 members are loaded.
        TFTestUye again(fx().sdm());
        again.show();
        QVERIFY(!again.metaCreatedNow());
        QCOMPARE(fx().scalar(QStringLiteral("SELECT COUNT(*) FROM FORMLAR WHERE FORMADI='FTestUye'")).toInt(), 1);
        QCOMPARE(again.FormBaslik, QStringLiteral("Üyeler"));
        QCOMPARE(again.mnuFormCaption->text(), QStringLiteral("Üyeler"));
        QCOMPARE(again.tDBG->recordCount(), 2);
        again.newRecord();
        QCOMPARE(again.mnuFormCaption->text(), QStringLiteral("Üye Kaydı"));
    }

    void labelPairsOfTheFormRowSetTexts()
    {
        {
            // The first opening writes the row, so the UPDATE in changeFormRowOutside has a row to
            // change.
            TFTestUye form(fx().sdm());
            form.ensureCreated();
        }
        // ETIKETLER holds name=text pairs, each ended by a semicolon; the names are the labels'
        // object names.
        changeFormRowOutside(QStringLiteral("ETIKETLER='LADI=İsim;LSOYADI=Soy İsim;'"));
        TFTestUye form(fx().sdm());
        form.show();
        QCOMPARE(form.findChild<QLabel *>(QStringLiteral("LADI"))->text(), QStringLiteral("İsim"));
        QCOMPARE(form.findChild<QLabel *>(QStringLiteral("LSOYADI"))->text(), QStringLiteral("Soy İsim"));
    }

    // ---------------------------------------------------------------- filter row

    void filterRowFiltersOnTheServer_data()
    {
        // One row per filter case: the column, the operator picked in its menu, the text typed and
        // the UYEID list expected after the reload.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("expected");
        const QString blank = StdFilterCell::blankOp();
        const QString notBlank = StdFilterCell::notBlankOp();
        const QString range = StdFilterCell::rangeOp();
        // "=" on a text column matches the start of the value: AB matches ABDULLAH (2) but not
        // AHMET (1).
        QTest::newRow("text starts with") << "ADI" << "=" << "AB" << QList<int>{2};
        // The quote in the text must reach the server escaped; O'N finds only O'NEIL (4).
        QTest::newRow("text with a quote") << "ADI" << "=" << "O'N" << QList<int>{4};
        // NOT LIKE A drops the names starting with A (1 and 2) and keeps 3, 4 and 5.
        QTest::newRow("text not like") << "ADI" << "NOT LIKE" << "A" << QList<int>{3, 4, 5};
        // Amounts 150.5 (1) and 300 (3) pass; 80, 0 and member 4's NULL do not.
        QTest::newRow("number greater") << "UYETUTAR" << ">" << "100" << QList<int>{1, 3};
        // The decimal comma is read as a point, so "150,5" matches 150.5 (member 1).
        QTest::newRow("number with decimal comma") << "UYETUTAR" << "=" << "150,5" << QList<int>{1};
        // Text that is no number matches nothing, and the test also requires that no message was
        // shown for it.
        QTest::newRow("number that is none") << "UYETUTAR" << "=" << "abc" << QList<int>{};
        // Births are 1980 (1), 1990 (2), none (3), 2000 (4) and 1975 (5); only 1990 falls in the
        // range, so only member 2.
        QTest::newRow("date range") << "DTARIHI" << range << "01.01.1985 - 31.12.1999" << QList<int>{2};
        // After the first day of 1995 only the 2000 birth (member 4) is left.
        QTest::newRow("date after") << "DTARIHI" << ">" << "01.01.1995" << QList<int>{4};
        // Blank keeps the rows whose date is NULL, here member 3; no text is typed for it.
        QTest::newRow("empty date") << "DTARIHI" << blank << "" << QList<int>{3};
        QTest::newRow("date not empty") << "DTARIHI" << notBlank << "" << QList<int>{1, 2, 4, 5};
        // Filtering the lookup column by GOLD keeps the type 1 members 1 and 3; member 4, with no
        // type, is not matched.
        QTest::newRow("lookup") << "UTIPADI" << "=" << "GOLD" << QList<int>{1, 3};
        // Times 14:00 (2) and 18:15 (3) are from noon on; 09:30, 07:00 and member 4's NULL are
        // not.
        QTest::newRow("time from noon") << "BASSAAT" << ">=" << "12:00" << QList<int>{2, 3};
        // Boolean columns use the choice list, so op is empty and the text is the entry picked:
        // yes gives the VIP members 1 and 4.
        QTest::newRow("boolean yes") << "VIP" << "" << "Evet" << QList<int>{1, 4};
        QTest::newRow("boolean no") << "VIP" << "" << "Hayır" << QList<int>{2, 3, 5};
    }

    void filterRowFiltersOnTheServer()
    {
        QFETCH(QString, field);
        QFETCH(QString, op);
        QFETCH(QString, text);
        QFETCH(QList<int>, expected);
        TFTestUye form(fx().sdm());
        form.show();
        // The model tester checks the view model's consistency through every reset and row change
        // the filter causes, and fails the test on any breach.
        QAbstractItemModelTester tester(form.DBG->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(ids(form.tDBG), (QList<int>{1, 2, 3, 4, 5}));
        typeFilter(form, field, op, text);
        // The filter text must be non-empty, equal to what gridFilterText builds and included in
        // the data set's eFilterUser, which shows the filtering is done in the server's statement.
        QVERIFY(!form.FGridFilter.isEmpty());
        QCOMPARE(form.FGridFilter, form.gridFilterText());
        QVERIFY(form.tDBG->eFilterUser.contains(form.FGridFilter.trimmed()));
        QCOMPARE(ids(form.tDBG), expected);
        // No case, including the number that is none, may show a message.
        QVERIFY(fx().ui.messages.isEmpty());
    }

    // A reload through the filter row closes and opens the list with the same columns: the grid
    // is not reset, its rows are replaced; the header keeps its sections, so a moved and widened
    // column keeps its place; one statement; the current row is the first of the new rows.
    void filterRowReloadReplacesTheRowsOnly()
    {
        TFTestUye form(fx().sdm());
        form.show();
        QHeaderView *h = form.DBG->horizontalHeader();
        const int adi = form.DBG->columnOfField(QStringLiteral("ADI"));
        const int sections = h->count();
        // ADI is moved to the first visual place and widened to 171 pixels, and source row 2 is
        // selected, so the checks below can see whether the reload kept or lost them.
        h->moveSection(h->visualIndex(adi), 0);
        h->resizeSection(adi, 171);
        form.DBG->selectSourceRow(2);
        // Both the view model and the source model are watched, since a reset of either would
        // rebuild the header and lose the moved and widened section.
        QSignalSpy viewResets(form.DBG->model(), &QAbstractItemModel::modelReset);
        QSignalSpy sourceResets(form.DBG->sourceModel(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(form.DBG->model(), &QAbstractItemModel::rowsInserted);
        QSignalSpy resized(h, &QHeaderView::sectionResized);
        // whoever follows the data set's reopening finds the grid on its first row already
        int currentWhenReopened = -2;
        QObject guard;
        // guard is the connection's context object, so the lambda is disconnected when guard goes
        // out of scope at the end of the test.
        connect(form.tDBG, &TDDSet::dataReset, &guard, [&] { currentWhenReopened = form.DBG->currentSourceRow(); });
        QStringList statements;
        const auto before = fx().db().onStatementBegin;
        // Every statement is recorded and handed on to any hook that was there before; the old
        // hook is put back right after the filter is applied.
        fx().db().onStatementBegin = [&](TMorvaniDB &db, const QString &sql) {
            statements << sql;
            if (before)
                before(db, sql);
        };
        typeFilter(form, QStringLiteral("ADI"), QStringLiteral("="), QStringLiteral("AB"));
        fx().db().onStatementBegin = before;
        QCOMPARE(ids(form.tDBG), (QList<int>{2}));
        QCOMPARE(viewResets.count(), 0);
        QCOMPARE(sourceResets.count(), 0);
        // The new rows arrive as one rowsInserted batch, with no reset and no section resized.
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(resized.count(), 0);
        // Exactly one statement reads UYEKART for the reload.
        QVERIFY2(statements.filter(QStringLiteral("FROM UYEKART")).size() == 1, qPrintable(statements.join('\n')));
        QCOMPARE(h->count(), sections);
        QCOMPARE(h->visualIndex(form.DBG->columnOfField(QStringLiteral("ADI"))), 0);
        QCOMPARE(h->sectionSize(form.DBG->columnOfField(QStringLiteral("ADI"))), 171);
        QCOMPARE(form.DBG->model()->rowCount(), 1);
        QCOMPARE(form.DBG->model()->index(0, adi).data().toString(), form.tDBG->value(QStringLiteral("ADI")).toString());
        QCOMPARE(form.DBG->currentSourceRow(), 0);
        QCOMPARE(currentWhenReopened, 0);
        QCOMPARE(form.DBG->selectedSourceRows(), QVector<int>{0});
        // The row counter label follows the new count, here the single ABDULLAH row.
        QCOMPARE(form.LCount->text(), QStringLiteral("1"));
        // the layout the window keeps is the one on screen
        const GridViewLayout layout = form.DBG->currentLayout();
        QCOMPARE(layout.columns.first().field, QStringLiteral("ADI"));
        QCOMPARE(layout.columns.first().width, 171);
    }

    // A reopening with other columns rebuilds the header; the columns that stay keep their
    // place and width by field name.
    void reopeningWithOtherColumnsRebuildsTheHeader()
    {
        TFTestUye form(fx().sdm());
        form.show();
        QHeaderView *h = form.DBG->horizontalHeader();
        const int soyadi = form.DBG->columnOfField(QStringLiteral("SOYADI"));
        h->moveSection(h->visualIndex(soyadi), 0);
        h->resizeSection(soyadi, 133);
        QSignalSpy viewResets(form.DBG->model(), &QAbstractItemModel::modelReset);
        {
            // Closing, changing the declared fields and reopening all happen inside one OneReset
            // scope; the view model is expected to report exactly one reset for all of them.
            TDDSet::OneReset once(*form.tDBG);
            form.tDBG->close();
            form.tDBG->clearDeclaredFields();
            // eColumns cuts the list to three columns, so the header must end up with three
            // sections.
            form.tDBG->eColumns = QStringLiteral("UYEID,ADI,SOYADI");
            form.tDBG->open();
        }
        QCOMPARE(viewResets.count(), 1);
        QCOMPARE(h->count(), 3);
        QCOMPARE(form.DBG->fieldOfColumn(form.DBG->columnOfField(QStringLiteral("ADI"))), QStringLiteral("ADI"));
        // SOYADI keeps its first place and its 133-pixel width although its section index may
        // change: columns are matched by field name.
        QCOMPARE(h->visualIndex(form.DBG->columnOfField(QStringLiteral("SOYADI"))), 0);
        QCOMPARE(h->sectionSize(form.DBG->columnOfField(QStringLiteral("SOYADI"))), 133);
        QCOMPARE(form.DBG->model()->rowCount(), form.tDBG->recordCount());
        QCOMPARE(form.DBG->currentSourceRow(), 0);
    }

    void filterRowCriteriaKeepTheirValues()
    {
        TFTestUye form(fx().sdm());
        form.show();
        typeFilter(form, QStringLiteral("DTARIHI"), StdFilterCell::rangeOp(), QStringLiteral("01.01.1985 - 31.12.1999"));
        // Besides its text, the filter row keeps each criterion as a field, operator and typed
        // values.
        const FilterGroup group = form.DBG->filter();
        QCOMPARE(group.criteria.size(), 1);
        const FilterCriterion &c = group.criteria.first();
        QCOMPARE(c.field, QStringLiteral("DTARIHI"));
        // The range operator is stored as BETWEEN, with both ends parsed from dd.MM.yyyy into
        // dates.
        QCOMPARE(c.op, QStringLiteral("BETWEEN"));
        QCOMPARE(c.value.toDate(), QDate(1985, 1, 1));
        QCOMPARE(c.value2.toDate(), QDate(1999, 12, 31));
        // a reopening of the data set keeps the filter row's editors and their text
        form.tDBG->refresh();
        StdFilterCell *kept = form.DBG->filterHeader()->existingCell(QStringLiteral("DTARIHI"));
        QVERIFY(kept);
        QCOMPARE(kept->text(), QStringLiteral("01.01.1985 - 31.12.1999"));
        QCOMPARE(form.DBG->filter().criteria.size(), 1);
    }

    // The filter row is painted: a list opens without editors, and a column's editor is made
    // when the user clicks into its filter cell; typing there and Enter filter the list, Tab
    // and Shift+Tab go on to the neighbouring columns' editors.
    void filterEditorsAreMadeWhenAColumnIsFiltered()
    {
        TFTestUye form(fx().sdm());
        // The window is made wide enough for every column to have a section in the viewport, so
        // the click and the Tab order can reach them.
        form.resize(1200, 500);
        form.show();
        form.activateWindow();
        // Focus checks need the window active, so the test waits for that first.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        StdFilterHeader *header = form.DBG->filterHeader();
        QWidget *row = header->filterRow();
        QVERIFY(header->cells().isEmpty());
        QVERIFY(form.findChildren<StdFilterCell *>().isEmpty());
        QVERIFY(row->isVisible());
        // grab forces a paint of the filter row; painting alone must not make any editor.
        QVERIFY(!row->grab().isNull()); // painted without editors
        QVERIFY(form.findChildren<StdFilterCell *>().isEmpty());

        const int adi = form.DBG->columnOfField(QStringLiteral("ADI"));
        // The click lands 10 pixels short of the right edge of ADI's section, away from the
        // operator at the left where theOperatorMenuOpensFromThePaintedRow clicks.
        const int x = header->sectionViewportPosition(adi) + header->sectionSize(adi) - 10;
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(x, row->height() / 2));
        QCOMPARE(header->cells().size(), 1);
        StdFilterCell *cell = header->existingCell(QStringLiteral("ADI"));
        QVERIFY(cell);
        QVERIFY(cell->isVisible());
        // The editor is placed over its section and takes the keyboard focus at once.
        QCOMPARE(cell->geometry().left(), header->sectionViewportPosition(adi));
        QCOMPARE(QApplication::focusWidget(), cell->lineEdit());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("AH"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // "AH" with the default operator matches the start of AHMET only, since ABDULLAH starts
        // with AB.
        QCOMPARE(ids(form.tDBG), QList<int>{1});
        QCOMPARE(QApplication::focusWidget(), cell->lineEdit());

        // Tab: the next column in sight (SOYADI), then back
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        StdFilterCell *next = header->existingCell(QStringLiteral("SOYADI"));
        QVERIFY(next);
        QCOMPARE(QApplication::focusWidget(), next->lineEdit());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), cell->lineEdit());
        // Moving back keeps the editor Tab made, so two cells exist now.
        QCOMPARE(header->cells().size(), 2);

        // the filter holds through a reload; clearing it opens every row again
        QVERIFY(form.load());
        QCOMPARE(ids(form.tDBG), QList<int>{1});
        form.DBG->clearFilter();
        QCOMPARE(ids(form.tDBG), (QList<int>{1, 2, 3, 4, 5}));
    }

    // A click on a painted cell's operator opens the operator menu of the editor made for it.
    void theOperatorMenuOpensFromThePaintedRow()
    {
        TFTestUye form(fx().sdm());
        form.resize(1200, 500);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        StdFilterHeader *header = form.DBG->filterHeader();
        QWidget *row = header->filterRow();
        const int column = form.DBG->columnOfField(QStringLiteral("UYETUTAR"));
        bool menuShown = false;
        // The click opens the operator menu as a popup; the zero-delay timer runs once that
        // popup's event loop spins, picks ">" and closes the menu.
        QTimer::singleShot(0, this, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            menuShown = true;
            for (QAction *a : menu->actions()) {
                if (a->text() == QLatin1String(">"))
                    a->trigger();
            }
            menu->close();
        });
        // 4 pixels from the section's left edge is where the painted row draws the operator.
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier,
                          QPoint(header->sectionViewportPosition(column) + 4, row->height() / 2));
        // If no popup came up, menuShown stays false and the test fails here.
        QVERIFY(menuShown);
        StdFilterCell *cell = header->existingCell(QStringLiteral("UYETUTAR"));
        QVERIFY(cell);
        QCOMPARE(cell->op(), QStringLiteral(">"));
        QTest::keyClicks(cell->lineEdit(), QStringLiteral("100"));
        QTest::keyClick(cell->lineEdit(), Qt::Key_Return);
        // With ">" chosen through the painted row, typing 100 keeps amounts 150.5 and 300, members
        // 1 and 3.
        QCOMPARE(ids(form.tDBG), (QList<int>{1, 3}));
    }

    // The keyboard reaches the filter row too: the row gives the focus to the editor of the
    // first column (Tab) or the last (Shift+Tab).
    void theFilterRowTakesTheKeyboardFocus()
    {
        TFTestUye form(fx().sdm());
        form.resize(1200, 500);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        StdFilterHeader *header = form.DBG->filterHeader();
        // A focus reason of Tab gives the focus to the first column's editor (UYEID), Backtab to
        // the last column's (UTIPADI), making those editors on the way.
        header->filterRow()->setFocus(Qt::TabFocusReason);
        StdFilterCell *first = header->existingCell(QStringLiteral("UYEID"));
        QVERIFY(first);
        QCOMPARE(QApplication::focusWidget(), first->lineEdit());
        header->filterRow()->setFocus(Qt::BacktabFocusReason);
        StdFilterCell *last = header->existingCell(QStringLiteral("UTIPADI"));
        QVERIFY(last);
        QCOMPARE(QApplication::focusWidget(), last->lineEdit());
        // past the last column the keyboard goes back to the rows
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.DBG);
    }

    // What a list does not show is not made: without a date field, a record sub-grid or a
    // detail list, their controls are made only when something uses them.
    void hiddenPartsAreMadeWhenUsed()
    {
        TFTestUye form(fx().sdm());
        form.show();
        // A list without a date field, record sub-grid or detail list must not have made their
        // controls, data set, own menu or menu bar.
        QVERIFY(!form.PStdT->controlsMade());
        QVERIFY(form.findChildren<QDateEdit *>().isEmpty());
        QVERIFY(!form.cxStdRGrid.made());
        QVERIFY(!form.cxStdDGrid.made());
        QVERIFY(!form.dsDBD);
        QVERIFY(!form.StdMenu.made());
        QVERIFY(!form.findChild<QMenuBar *>());
        // the window's own menu comes with its first item, under the rights like every item
        QAction *item = form.StdMenu->addAction(QStringLiteral("Özel"));
        QCOMPARE(form.findChild<QMenuBar *>(QStringLiteral("StdMenu")), form.StdMenu.ifMade());
        // The window's own item passes through applyRights like the standard commands and comes
        // out enabled for the supervisor.
        form.applyRights();
        QVERIFY(item->isEnabled());
        // the date filter reads the bar's dates all the same
        form.PStdT->setDates(QDate(2026, 12, 1), QDate(2026, 12, 31));
        QCOMPARE(form.PStdT->firstDate(), QDate(2026, 12, 1));
        QVERIFY(!form.PStdT->controlsMade());
        QCOMPARE(form.SDTP1->date(), QDate(2026, 12, 1)); // made on use, with the dates
        QVERIFY(form.PStdT->controlsMade());
        // a grid used through its member is made in its page
        TStdGridView *detail = form.DBD;
        QCOMPARE(detail->parentWidget(), form.cxStdDGrid.ifMade());
        QVERIFY(form.TSD->isAncestorOf(detail));
        QVERIFY(form.dsDBD);
        QCOMPARE(form.dsDBD->columnCount(), 0);
    }

    // Opening a list reads its FORMLAR row once in a session: the second opening sends only
    // the statements of its data.
    void openingTwiceReadsTheFormRowOnce()
    {
        setLevel(7, false); // the rights of a shown window are read at every showing
        QStringList statements;
        const auto before = fx().db().onStatementBegin;
        fx().db().onStatementBegin = [&](TMorvaniDB &db, const QString &sql) {
            statements << sql;
            if (before)
                before(db, sql);
        };
        // Counts the recorded statements that read FORMLAR.
        auto formRowReads = [&] {
            return int(std::count_if(statements.cbegin(), statements.cend(), [](const QString &sql) {
                return sql.contains(QLatin1String("FROM FORMLAR"));
            }));
        };
        {
            TFTestUye form(fx().sdm());
            form.show();
            QVERIFY(form.metaCreatedNow());
        }
        FormMeta::forget(fx().db()); // a new session
        statements.clear();
        {
            TFTestUye form(fx().sdm());
            form.show();
        }
        // Exactly one read of FORMLAR in the new session.
        QCOMPARE(formRowReads(), 1);
        statements.clear();
        {
            TFTestUye form(fx().sdm());
            form.show();
            QCOMPARE(form.tDBG->recordCount(), 5);
        }
        fx().db().onStatementBegin = before;
        // A third opening in the same session does not read FORMLAR again.
        QCOMPARE(formRowReads(), 0);
        // the list's rows and its lookup table
        QVERIFY2(statements.size() == 2, qPrintable(statements.join(QLatin1Char('\n'))));
        QVERIFY2(statements.filter(QStringLiteral("FROM UYEKART")).size() == 1, qPrintable(statements.join('\n')));
        QVERIFY2(statements.filter(QStringLiteral("FROM UYELIKTIP")).size() == 1, qPrintable(statements.join('\n')));
    }

    void filterLiftsTheRowLimitAndTurningTheRowOffClearsIt()
    {
        {
            TFTestUye form(fx().sdm());
            form.ensureCreated();
        }
        // MAXKAYIT 2 sets the data set's eTop to "2", so only 2 of the 5 members load.
        changeFormRowOutside(QStringLiteral("MAXKAYIT=2"));
        TFTestUye form(fx().sdm());
        form.show();
        QCOMPARE(form.tDBG->recordCount(), 2);
        QCOMPARE(form.tDBG->eTop, QStringLiteral("2"));
        // A filter lifts the limit: amounts above 50 are members 1, 2 and 3, all listed although
        // there are more than 2.
        typeFilter(form, QStringLiteral("UYETUTAR"), QStringLiteral(">"), QStringLiteral("50"));
        QCOMPARE(form.tDBG->eTop, QString());
        QCOMPARE(ids(form.tDBG), (QList<int>{1, 2, 3}));
        // Turning the filter row off empties FGridFilter and brings back the 2-row limit.
        form.AGFilitre->trigger(); // the filter row off
        QCOMPARE(form.FGridFilter, QString());
        QCOMPARE(form.tDBG->recordCount(), 2);
    }

    // ---------------------------------------------------------------- sorting

    void headerClicksSortOnTheServer()
    {
        TFTestUye form(fx().sdm());
        form.show();
        const int adi = form.DBG->columnOfField(QStringLiteral("ADI"));
        // The first click sorts ascending on the server: ABDULLAH, AHMET, BURAK, CEM, O'NEIL gives
        // {2, 1, 3, 5, 4}; the second click turns it to DESC.
        clickHeader(form.DBG, adi);
        QCOMPARE(form.tDBG->eOrder, QStringLiteral("ADI"));
        QCOMPARE(ids(form.tDBG), (QList<int>{2, 1, 3, 5, 4}));
        clickHeader(form.DBG, adi);
        QCOMPARE(form.tDBG->eOrder, QStringLiteral("ADI DESC"));
        QCOMPARE(ids(form.tDBG), (QList<int>{4, 5, 3, 1, 2}));
        // a second column joins with Shift
        form.DBG->sortByColumn(form.DBG->columnOfField(QStringLiteral("UTIPID")), true);
        QCOMPARE(form.tDBG->eOrder, QStringLiteral("ADI DESC,UTIPID"));
        // a lookup column is not sorted on the server
        clickHeader(form.DBG, form.DBG->columnOfField(QStringLiteral("UTIPADI")));
        QCOMPARE(form.tDBG->eOrder, QStringLiteral("ADI DESC,UTIPID"));
    }

    // ---------------------------------------------------------------- tabs

    void tabsFromTheirQueryFilterTheList()
    {
        {
            TFTestUye form(fx().sdm());
            form.ensureCreated();
        }
        // TABALAN names the field the tabs filter on and TABSQL gives their values, 1 and 2; with
        // the all tab first there are 3 tabs, labelled "&0 HEPSI", "&1 1" and "&2 2".
        changeFormRowOutside(QStringLiteral("TABALAN='UTIPID', TABSQL='SELECT UTIPID FROM UYELIKTIP ORDER BY UTIPID'"));
        TFTestUye form(fx().sdm());
        form.show();
        QVERIFY(!form.TabG->isHidden());
        QCOMPARE(form.TabG->count(), 3);
        QCOMPARE(form.TabG->tabText(0), QStringLiteral("&0 HEPSI"));
        QCOMPARE(form.TabG->tabText(2), QStringLiteral("&2 2"));
        form.TabG->setCurrentIndex(1);
        // Tab 1 filters UTIPID=1 (members 1 and 3), tab 2 UTIPID=2 (members 2 and 5); member 4,
        // with no type, shows only on the first tab, which clears FTabFilter.
        QCOMPARE(ids(form.tDBG), (QList<int>{1, 3}));
        form.TabG->setCurrentIndex(2);
        QCOMPARE(ids(form.tDBG), (QList<int>{2, 5}));
        form.TabG->setCurrentIndex(0);
        QCOMPARE(form.FTabFilter, QString());
        QCOMPARE(ids(form.tDBG), (QList<int>{1, 2, 3, 4, 5}));
    }

    void fixedTabsFilterTheList()
    {
        {
            TFTestUye form(fx().sdm());
            form.ensureCreated();
        }
        // Fixed tabs are given one per line as "&n value"; with the all tab that makes 3, and tab
        // 2 filters ADI to BURAK, member 3.
        changeFormRowOutside(QStringLiteral("TABALAN='ADI', TABS=") + SqlDialect::quote(QStringLiteral("&1 AHMET\n&2 BURAK")));
        TFTestUye form(fx().sdm());
        form.show();
        QCOMPARE(form.TabG->count(), 3);
        form.TabG->setCurrentIndex(2);
        QCOMPARE(ids(form.tDBG), (QList<int>{3}));
    }

    // ---------------------------------------------------------------- date bar

    void datePeriodsFilterTheList_data()
    {
        // Each period's entry text, the dates it puts in the two date editors, and the members
        // whose UYEBAS falls between them.
        QTest::addColumn<QString>("period");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QList<int>>("expected");
        // Start days are the 15th (1), 18th (2) and 2nd (3) of the bar's current month, the 20th
        // of the month before (4) and the 1st of the year's third month (5). Today takes member 1,
        // the week from the 14th to the 20th members 1 and 2.
        QTest::newRow("today") << "Bugün" << QDate(2026, 12, 15) << QDate(2026, 12, 15) << QList<int>{1};
        QTest::newRow("this week") << "Bu Hafta" << QDate(2026, 12, 14) << QDate(2026, 12, 20) << QList<int>{1, 2};
        QTest::newRow("this month") << "Bu Ay" << QDate(2026, 12, 1) << QDate(2026, 12, 31) << QList<int>{1, 2, 3};
        // Last month holds only member 4's start; this year holds all five.
        QTest::newRow("last month") << "Geçen Ay" << QDate(2026, 11, 1) << QDate(2026, 11, 30) << QList<int>{4};
        QTest::newRow("this year") << "Bu Yıl" << QDate(2026, 1, 1) << QDate(2026, 12, 31) << QList<int>{1, 2, 3, 4, 5};
    }

    void datePeriodsFilterTheList()
    {
        QFETCH(QString, period);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QList<int>, expected);
        // Passing UYEBAS as the date field turns the date filter on and shows the bar.
        TFTestUye form(fx().sdm(), QStringLiteral("UYEBAS"));
        form.show();
        QVERIFY(form.TarihFiltresiAktif);
        QVERIFY(!form.PStdT->isHidden());
        QAction *a = periodAction(form, period);
        QVERIFY(a);
        a->trigger();
        QCOMPARE(form.SDTP1->date(), first);
        QCOMPARE(form.SDTP2->date(), last);
        // After a pick the period button shows the name of the chosen period.
        QCOMPARE(form.PStdT->periodButton()->text(), period);
        QCOMPARE(ids(form.tDBG), expected);
    }

    void dateBarEdgesAndQuickButtons()
    {
        TFTestUye form(fx().sdm(), QStringLiteral("UYEBAS"));
        form.SDTP1->setProperty("Tag", 2); // this month by default
        form.show();
        // The date field is stored in the FORMLAR row as TARIHALANI.
        QCOMPARE(fx().scalar(QStringLiteral("SELECT TARIHALANI FROM FORMLAR WHERE FORMADI='FTestUye'")).toString(),
                 QStringLiteral("UYEBAS"));
        // The first date opens the month, and the month's members 1, 2 and 3 are listed.
        QCOMPARE(form.PStdT->firstDate(), QDate(2026, 12, 1));
        QCOMPARE(ids(form.tDBG), (QList<int>{1, 2, 3}));
        // an empty last date adds no date term
        form.PStdT->setDates(QDate(2026, 12, 1), QDate());
        QCOMPARE(form.dateFilterText(), QString());
        form.AFilitre->trigger();
        QCOMPARE(ids(form.tDBG), (QList<int>{1, 2, 3, 4, 5}));
        // a first date after the last one takes the last one along
        form.PStdT->setDates(QDate(2026, 12, 10), QDate(2026, 12, 12));
        // Setting the first date to the 18th, past the last date of the 12th, moves the last date
        // to the 18th as well.
        form.SDTP1->setDate(QDate(2026, 12, 18));
        QCOMPARE(form.PStdT->secondDate(), QDate(2026, 12, 18));
        // The day buttons move both ends: back to the 17th, forward twice to the 19th, back to the
        // 18th, which leaves only member 2, who started on the 18th.
        form.PStdT->previousDayButton()->click();
        QCOMPARE(form.PStdT->firstDate(), QDate(2026, 12, 17));
        QCOMPARE(form.PStdT->secondDate(), QDate(2026, 12, 17));
        form.PStdT->nextDayButton()->click();
        form.PStdT->nextDayButton()->click();
        QCOMPARE(form.PStdT->firstDate(), QDate(2026, 12, 19));
        form.PStdT->previousDayButton()->click();
        QCOMPARE(ids(form.tDBG), (QList<int>{2}));
        // The month button keeps the first date and puts the last date on the month's final day.
        form.PStdT->monthButton()->click();
        QCOMPARE(form.PStdT->secondDate(), QDate(2026, 12, 31));
    }

    // ---------------------------------------------------------------- record commands and rights

    void newEditCopyDeleteSave()
    {
        TFTestUye form(fx().sdm());
        form.show();
        // One tester watches the view model and one the source model through the inserts, edits
        // and deletes below.
        QAbstractItemModelTester tester(form.DBG->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester sourceTester(form.dsDBG, QAbstractItemModelTester::FailureReportingMode::QtTest);

        // AEkle opens the record page in Insert state, runs onNewRecord once and gives the new row
        // the key 6 with five members seeded; the record info shows position and count.
        form.AEkle->trigger();
        QCOMPARE(form.currentPage(), int(TFStdDev::RecordPage));
        QCOMPARE(form.tDBG->state(), TDDSet::State::Insert);
        QCOMPARE(form.newRecordEvents, 1);
        QCOMPARE(form.tDBG->value(QStringLiteral("UYEID")).toInt(), 6);
        QCOMPARE(form.mnuRecInfo->text(), QStringLiteral("6 / 6"));
        QTest::keyClicks(form.edAdi, QStringLiteral("DENIZ"));
        QTest::keyClicks(form.edSoyadi, QStringLiteral("KAYA"));
        // A successful save returns true, writes the row and goes back to the list.
        QVERIFY(form.saveRecord());
        QCOMPARE(form.currentPage(), int(TFStdDev::ListPage));
        QCOMPARE(memberCount(QStringLiteral("UYEID=6 AND ADI='DENIZ' AND SOYADI='KAYA'")), 1);

        // edit
        QVERIFY(moveToId(form.tDBG, 2));
        // AYenile opens the current record for editing with its values in the editors.
        form.AYenile->trigger();
        QCOMPARE(form.tDBG->state(), TDDSet::State::Edit);
        QCOMPARE(form.edAdi->text(), QStringLiteral("ABDULLAH"));
        form.edSoyadi->clear();
        QTest::keyClicks(form.edSoyadi, QStringLiteral("YILMAZ"));
        QVERIFY(form.saveRecord());
        QCOMPARE(memberCount(QStringLiteral("UYEID=2 AND SOYADI='YILMAZ'")), 1);

        // shown without editing: typing does not change the record
        form.AGor->trigger();
        QCOMPARE(form.tDBG->state(), TDDSet::State::Browse);
        QVERIFY(form.edAdi->isReadOnly());
        form.Kapat->trigger();
        QCOMPARE(form.currentPage(), int(TFStdDev::ListPage));

        // copy takes the values but not the key
        QVERIFY(moveToId(form.tDBG, 1));
        // ACogalt starts an Insert with the current record's values but a new key above 6, since 6
        // is taken.
        form.ACogalt->trigger();
        QCOMPARE(form.tDBG->state(), TDDSet::State::Insert);
        QCOMPARE(form.edAdi->text(), QStringLiteral("AHMET"));
        QVERIFY(form.tDBG->value(QStringLiteral("UYEID")).toInt() > 6);
        QVERIFY(form.saveRecord());
        QCOMPARE(memberCount(QStringLiteral("ADI='AHMET'")), 2);

        // delete asks with the number of rows and keeps them on no
        QVERIFY(moveToId(form.tDBG, 3));
        // Each confirmation takes the next queued answer: no keeps member 3 after the one-row
        // delete question, yes deletes it from the database and the list.
        fx().ui.confirmAnswers.enqueue(false);
        form.ASil->trigger();
        QCOMPARE(fx().ui.questions.last(), StdDevRules::deleteQuestion(1));
        QCOMPARE(memberCount(QStringLiteral("UYEID=3")), 1);
        fx().ui.confirmAnswers.enqueue(true);
        form.ASil->trigger();
        QCOMPARE(memberCount(QStringLiteral("UYEID=3")), 0);
        QVERIFY(!ids(form.tDBG).contains(3));

        // several selected rows
        form.DBG->selectAll();
        const int listed = form.tDBG->recordCount();
        fx().ui.confirmAnswers.enqueue(true);
        form.ASil->trigger();
        QCOMPARE(fx().ui.questions.last(), StdDevRules::deleteQuestion(listed));
        QCOMPARE(memberCount(), 0);
    }

    void cancellingANewRecordAsksAndDropsIt()
    {
        TFTestUye form(fx().sdm());
        form.show();
        form.AEkle->trigger();
        QTest::keyClicks(form.edAdi, QStringLiteral("X"));
        // No to the cancel question keeps the Insert on the record page; yes drops the new row and
        // nothing reaches the database.
        fx().ui.confirmAnswers.enqueue(false);
        form.Kapat->trigger(); // no: stays on the record
        QCOMPARE(form.currentPage(), int(TFStdDev::RecordPage));
        QCOMPARE(form.tDBG->state(), TDDSet::State::Insert);
        fx().ui.confirmAnswers.enqueue(true);
        form.Kapat->trigger();
        QCOMPARE(form.currentPage(), int(TFStdDev::ListPage));
        QCOMPARE(form.tDBG->state(), TDDSet::State::Browse);
        QCOMPARE(form.tDBG->recordCount(), 5);
        QCOMPARE(memberCount(), 5);
    }

    void rightsGateTheCommands_data()
    {
        // For each rights level, whether add, edit and delete are allowed; copy follows add.
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("checking");
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("del");
        // From level 7 down: 3 loses delete, 2 keeps only add, 1 has nothing. With checking off,
        // level 0 still allows everything.
        QTest::newRow("level 7") << 7 << true << true << true << true;
        QTest::newRow("level 3: no delete") << 3 << true << true << true << false;
        QTest::newRow("level 2: add only") << 2 << true << true << false << false;
        QTest::newRow("level 1: nothing") << 1 << true << false << false << false;
        QTest::newRow("rights off") << 0 << false << true << true << true;
    }

    void rightsGateTheCommands()
    {
        QFETCH(int, level);
        QFETCH(bool, checking);
        QFETCH(bool, add);
        QFETCH(bool, edit);
        QFETCH(bool, del);
        setLevel(level, checking);
        TFTestUye form(fx().sdm());
        form.show();
        QCOMPARE(form.AEkle->isEnabled(), add);
        QCOMPARE(form.AYenile->isEnabled(), edit);
        QCOMPARE(form.ASil->isEnabled(), del);
        QCOMPARE(form.ACogalt->isEnabled(), add);

        // The record methods are called directly, not through the disabled actions, so the rights
        // must also stop the methods themselves.
        form.newRecord();
        QCOMPARE(form.tDBG->state() == TDDSet::State::Insert, add);
        // Each attempt is undone and the list page shown again before the next one.
        form.tDBG->cancel();
        form.showPage(TFStdDev::ListPage);
        QVERIFY(moveToId(form.tDBG, 1));
        form.editRecord();
        QCOMPARE(form.tDBG->state() == TDDSet::State::Edit, edit);
        form.tDBG->cancel();
        form.showPage(TFStdDev::ListPage);
        // A yes is queued for the delete question; the row is gone only where delete is allowed.
        fx().ui.confirmAnswers.enqueue(true);
        form.deleteRecords();
        QCOMPARE(memberCount(QStringLiteral("UYEID=1")), del ? 0 : 1);
    }

    void aRightsRowDecidesOverTheLevel()
    {
        // Level 1 alone would allow nothing, so whatever is enabled comes from the USERD row.
        setLevel(1);
        // The row names the window by its title in upper case and allows add and delete but
        // neither edit (YENILE 0) nor copy (COGALT 0).
        fx().exec(QStringLiteral("INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY) "
                                 "VALUES ('ADMIN','TEST ÜYE LİSTESİ',1,1,0,1,1,0,1,1,1)"));
        TFTestUye form(fx().sdm());
        form.show();
        QVERIFY(form.AEkle->isEnabled());
        QVERIFY(!form.AYenile->isEnabled());
        QVERIFY(form.ASil->isEnabled());
        QVERIFY(!form.ACogalt->isEnabled());
        // printing and output wait for their services
        QVERIFY(!form.AYazdir->isEnabled());
        QVERIFY(!form.AListele->isEnabled());
        QVERIFY(!form.AExceleGonder->isEnabled());
        QVERIFY(form.StdBar->widgetForAction(form.AYazdir));
        QVERIFY(form.StdBar->widgetForAction(form.AListele));
    }

    void requiredFieldsStopTheSave()
    {
        {
            TFTestUye form(fx().sdm());
            form.ensureCreated();
        }
        // ZORUNLUALAN is a comma-ended list of field names; the editor of each listed field gets a
        // true "required" property.
        changeFormRowOutside(QStringLiteral("ZORUNLUALAN='SOYADI,'"));
        TFTestUye form(fx().sdm());
        form.show();
        QVERIFY(form.edSoyadi->property("required").toBool());
        QVERIFY(!form.edAdi->property("required").toBool()); // ADI is not SOYADI
        form.AEkle->trigger();
        QTest::keyClicks(form.edAdi, QStringLiteral("DENIZ"));
        // Saving without a surname is refused with a message naming the field by its caption, and
        // the record stays in Insert state unsaved.
        QVERIFY(!form.saveRecord());
        QCOMPARE(fx().ui.texts().last(),
                 QStringLiteral("Soyadı Alanı Doldurulması Zorunludur. Lütfen Kaydetmeden Önce Bu Alanı Doldurunuz"));
        QCOMPARE(form.tDBG->state(), TDDSet::State::Insert);
        QCOMPARE(memberCount(QStringLiteral("ADI='DENIZ'")), 0);
        // Once the surname is typed the same record saves.
        QTest::keyClicks(form.edSoyadi, QStringLiteral("KAYA"));
        QVERIFY(form.saveRecord());
        QCOMPARE(memberCount(QStringLiteral("ADI='DENIZ'")), 1);
    }

    void choosingRequiredFieldsNeedsLevelFive()
    {
        setLevel(4);
        TFTestUye form(fx().sdm());
        form.show();
        form.requiredAnswer = QStringList{QStringLiteral("ADI")};
        form.AZorunlu->trigger();
        // Below level 5 the command only shows the rights message and never offers fields.
        QCOMPARE(fx().ui.texts().last(), QStringLiteral("Yetki Seviyesi 5 ten küçük olduğu için yapılamaz."));
        QVERIFY(form.requiredOffered.isEmpty());
        setLevel(5);
        form.AZorunlu->trigger();
        // At level 5 the record fields are offered but not the lookup field. The answer {ADI} is
        // stored as "ADI,", the same comma-ended form, and applies to the editor at once.
        QVERIFY(form.requiredOffered.contains(QStringLiteral("SOYADI")));
        QVERIFY(!form.requiredOffered.contains(QStringLiteral("UTIPADI")));
        QCOMPARE(fx().scalar(QStringLiteral("SELECT ZORUNLUALAN FROM FORMLAR WHERE FORMADI='FTestUye'")).toString(),
                 QStringLiteral("ADI,"));
        QVERIFY(form.edAdi->property("required").toBool());
    }

    // ---------------------------------------------------------------- key error repair

    void keyErrorRepairsTheCounter()
    {
        // A counter of 2 for UYEKART hands out key 2, which member 2 already holds, so the save
        // has to fail on the key.
        fx().exec(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME,SIRANO) VALUES ('UYEKART',2)"));
        TFTestUye form(fx().sdm());
        form.show();
        form.AEkle->trigger();
        QCOMPARE(form.tDBG->value(QStringLiteral("UYEID")).toInt(), 2);
        QTest::keyClicks(form.edAdi, QStringLiteral("EDA"));
        // The queued yes answers the counter question that the failed save asks.
        fx().ui.confirmAnswers.enqueue(true);
        QVERIFY(!form.saveRecord());
        QCOMPARE(fx().ui.questions.last(), QStringLiteral("Sayaç Otomatik Düzeltilsin mi ?"));
        QVERIFY(fx().ui.texts().join(QLatin1Char('\n')).contains(QStringLiteral(" Hatası Düzeltildi")));
        // After the counter is brought past the keys in use, the record stays in Insert with the
        // new key 6.
        QCOMPARE(form.tDBG->state(), TDDSet::State::Insert);
        QCOMPARE(form.tDBG->value(QStringLiteral("UYEID")).toInt(), 6);
        // the failed record was kept beside the program
        const QString saved = fx().context.resolvePath(QStringLiteral("SAVEDRECS/UYEKART/2.ini"));
        QVERIFY(QFileInfo::exists(saved));
        // The lambda opens and reads the file inline; a file that cannot be opened reads as empty
        // and fails the check.
        QVERIFY(QString::fromUtf8([&] { QFile f(saved); f.open(QIODevice::ReadOnly); return f.readAll(); }())
                    .contains(QStringLiteral("ADI=EDA")));
        // The second save, now with key 6, succeeds.
        QVERIFY(form.saveRecord());
        QCOMPARE(memberCount(QStringLiteral("UYEID=6 AND ADI='EDA'")), 1);
    }

    void declinedRepairLeavesTheCounter()
    {
        fx().exec(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME,SIRANO) VALUES ('UYEKART',2)"));
        TFTestUye form(fx().sdm());
        form.show();
        form.AEkle->trigger();
        // With the repair declined the key stays 2 and the counter reads 3.
        fx().ui.confirmAnswers.enqueue(false);
        QVERIFY(!form.saveRecord());
        QVERIFY(!fx().ui.texts().join(QLatin1Char('\n')).contains(QStringLiteral(" Hatası Düzeltildi")));
        QCOMPARE(form.tDBG->value(QStringLiteral("UYEID")).toInt(), 2);
        QCOMPARE(fx().scalar(QStringLiteral("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='UYEKART'")).toInt(), 3);
    }

    // ---------------------------------------------------------------- picker and opener

    void pickerReturns99AndTheFirstField()
    {
        // onCreated runs on each window FormOpener makes; the zero-delay timer lets the pick loop
        // start before the row is chosen and picked.
        FormOpener::onCreated() = [](TFStdDev &f) {
            QTimer::singleShot(0, &f, [&f] {
                f.tDBG->locate(QStringLiteral("UYEID"), 3);
                f.ASec->trigger();
            });
        };
        QVariant picked;
        QCOMPARE(FormOpener::pick<TFTestUye>(fx().sdm(), &picked), FormOpener::Picked);
        // The picked value is the first field, UYEID, of the chosen row.
        QCOMPARE(picked.toInt(), 3);

        // closing the picker is no pick
        FormOpener::onCreated() = [](TFStdDev &f) { QTimer::singleShot(0, &f, [&f] { f.Kapat->trigger(); }); };
        // picked is preset so that closing the picker is seen to clear it.
        picked = 42;
        QVERIFY(FormOpener::pick<TFTestUye>(fx().sdm(), &picked) != FormOpener::Picked);
        QVERIFY(!picked.isValid());

        // a double click picks as well; an empty list picks an empty value
        FormOpener::onCreated() = [](TFStdDev &f) {
            // A row activation, as a double click gives, picks too; the filter UYEID=5 leaves that
            // member as row 0.
            QTimer::singleShot(0, &f, [&f] { emit f.DBG->rowActivated(0); });
        };
        QCOMPARE(FormOpener::pick<TFTestUye>(fx().sdm(), &picked, QStringLiteral("UYEID=5")), FormOpener::Picked);
        QCOMPARE(picked.toInt(), 5);
        FormOpener::onCreated() = [](TFStdDev &f) { QTimer::singleShot(0, &f, [&f] { f.ASec->trigger(); }); };
        // An always-false filter lists no rows; picking still succeeds but gives no usable value.
        QCOMPARE(FormOpener::pick<TFTestUye>(fx().sdm(), &picked, QStringLiteral("1=0")), FormOpener::Picked);
        QVERIFY(!picked.isValid() || picked.isNull());
    }

    void openerModes()
    {
        // new record
        QCOMPARE(FormOpener::open<TFTestUye>(fx().sdm(), FormOpener::NewRecord), FormOpener::Shown);
        TFStdDev *form = FormOpener::find(QStringLiteral("FTestUye"));
        QVERIFY(form);
        QCOMPARE(form->currentPage(), int(TFStdDev::RecordPage));
        QCOMPARE(form->tDBG->state(), TDDSet::State::Insert);
        QCOMPARE(form->tDBG->recordCount(), 1);
        FormOpener::closeAll();

        // edit a record: saving closes the window and gives its key
        QCOMPARE(FormOpener::open<TFTestUye>(fx().sdm(), FormOpener::EditRecord, false, QStringLiteral("UYEID=2")), FormOpener::Shown);
        form = FormOpener::find(QStringLiteral("FTestUye"));
        QCOMPARE(form->tDBG->state(), TDDSet::State::Edit);
        QCOMPARE(form->currentPage(), int(TFStdDev::RecordPage));
        auto *edit = static_cast<TFTestUye *>(form);
        edit->edSoyadi->clear();
        QTest::keyClicks(edit->edSoyadi, QStringLiteral("ARI"));
        QVERIFY(form->saveRecord());
        QVERIFY(form->isHidden());
        QCOMPARE(form->PickedValue.toInt(), 2);
        QCOMPARE(memberCount(QStringLiteral("UYEID=2 AND SOYADI='ARI'")), 1);
        FormOpener::closeAll();

        // a record that is not there
        QCOMPARE(FormOpener::open<TFTestUye>(fx().sdm(), FormOpener::EditRecord, false, QStringLiteral("UYEID=99")), FormOpener::NotShown);
        QCOMPARE(fx().ui.texts().last(), QStringLiteral("Aradığınız kayıt bulunmadı !"));
        QVERIFY(!FormOpener::find(QStringLiteral("FTestUye")));

        // a list with a filter is ANDed to the window's own
        QCOMPARE(FormOpener::open<TFTestUye>(fx().sdm(), FormOpener::List, false, QStringLiteral("UTIPID=1")), FormOpener::Shown);
        QCOMPARE(ids(FormOpener::find(QStringLiteral("FTestUye"))->tDBG), (QList<int>{1, 3}));
    }

    void refusedOpeningShowsTheRightsMessage()
    {
        // Level 0 with rights checking on is refused the list right.
        setLevel(0);
        QCOMPARE(FormOpener::open<TFTestUye>(fx().sdm(), FormOpener::List), FormOpener::NotShown);
        QCOMPARE(fx().ui.texts().last(),
                 QStringLiteral("ADMIN Kodlu Grup veya Kullanıcının Test Üye Listesi Formunu Açma Yetkisi Yok"));
        QVERIFY(!FormOpener::find(QStringLiteral("FTestUye")));
        QVariant picked;
        // Picking is refused as well, and its message is expected in its own spelling.
        QCOMPARE(FormOpener::pick<TFTestUye>(fx().sdm(), &picked), FormOpener::NotShown);
        QCOMPARE(fx().ui.texts().last(),
                 QStringLiteral("ADMIN Kodlu Grup veya Kullanicinin Test Üye Listesi Formunu Acma Yetkisi Yok"));
    }

    void nonModalWindowsLiveInTheMdiAreaWithATab()
    {
        QMdiArea mdi;
        QTabBar tabs;
        tabs.setObjectName(QStringLiteral("PCForms"));
        tabs.hide();
        mdi.show();
        // With a host set, non-modal windows open in the MDI area and get a tab in the tab bar,
        // which shows once it has a tab.
        FormOpener::setHost(&mdi, &tabs);
        QCOMPARE(FormOpener::open<TFTestUye>(fx().sdm(), FormOpener::List), FormOpener::Shown);
        QCOMPARE(mdi.subWindowList().size(), 1);
        QCOMPARE(tabs.count(), 1);
        QCOMPARE(tabs.tabText(0), QStringLiteral("Test Üye Listesi"));
        QVERIFY(!tabs.isHidden());
        QCOMPARE(tabs.height(), 25);
        TFStdDev *form = FormOpener::find(QStringLiteral("FTestUye"));

        // opening again brings the same window with its new filter
        QCOMPARE(FormOpener::open<TFTestUye>(fx().sdm(), FormOpener::List, false, QStringLiteral("UYEID=4")), FormOpener::Shown);
        QCOMPARE(FormOpener::find(QStringLiteral("FTestUye")), form);
        QCOMPARE(mdi.subWindowList().size(), 1);
        QCOMPARE(tabs.count(), 1);
        QCOMPARE(ids(form->tDBG), (QList<int>{4}));

        // closing keeps it in memory (the default) and drops its tab
        form->Kapat->trigger();
        QCOMPARE(tabs.count(), 0);
        QCOMPARE(FormOpener::find(QStringLiteral("FTestUye")), form);
        QVERIFY(form->isHidden());

        // with the setting off the window goes
        fx().sdm().ConfigWrite(QStringLiteral("Sistem"), QStringLiteral("Formlar Kapata Bastıgında Hafizada Kalsın"),
                               QStringLiteral("0"));
        QCOMPARE(FormOpener::open<TFTestUye>(fx().sdm(), FormOpener::List), FormOpener::Shown);
        QCOMPARE(tabs.count(), 1);
        QPointer<TFStdDev> watched = FormOpener::find(QStringLiteral("FTestUye"));
        watched->Kapat->trigger();
        QTRY_VERIFY(!watched);
        QVERIFY(!FormOpener::find(QStringLiteral("FTestUye")));
        QCOMPARE(tabs.count(), 0);
    }

    void genericListOfATableAndOfASelect()
    {
        TFStdDev *seen = nullptr;
        QString name, title;
        int rows = -1;
        bool readOnly = true;
        // The hook records what the window looked like and closes it at once, so openTableList
        // returns without a user.
        FormOpener::onCreated() = [&](TFStdDev &f) {
            QTimer::singleShot(0, &f, [&] {
                seen = &f;
                name = f.objectName();
                title = f.windowTitle();
                rows = f.tDBG->recordCount();
                readOnly = f.ReadOnly;
                f.Kapat->trigger();
            });
        };
        // A table name gives a window named after the table, titled "<table> Listesi", editable,
        // with both types listed.
        FormOpener::openTableList(fx().sdm(), QStringLiteral("UYELIKTIP"));
        QVERIFY(seen);
        QCOMPARE(name, QStringLiteral("UYELIKTIP"));
        QCOMPARE(title, QStringLiteral("UYELIKTIP Listesi"));
        QCOMPARE(rows, 2);
        QVERIFY(!readOnly);
        // A SELECT gives a window named F plus the table it reads, with the title given and
        // read-only; its WHERE keeps one type.
        FormOpener::openTableList(fx().sdm(), QStringLiteral("SELECT UTIPID,UYELIKTIPI FROM UYELIKTIP WHERE UTIPID=2"), {},
                                  QStringLiteral("Tipler"));
        QCOMPARE(name, QStringLiteral("FUYELIKTIP"));
        QCOMPARE(title, QStringLiteral("Tipler"));
        QCOMPARE(rows, 1);
        QVERIFY(readOnly);
        // the list right on its title decides
        fx().exec(QStringLiteral("INSERT INTO USERD (KODU,FORM,LISTE) VALUES ('ADMIN','TIPLER',0)"));
        seen = nullptr;
        QCOMPARE(FormOpener::openTableList(fx().sdm(), QStringLiteral("UYELIKTIP"), {}, QStringLiteral("Tipler")), FormOpener::NotShown);
        QVERIFY(!seen);
    }

    // ---------------------------------------------------------------- more of the window

    void translationAppliesOnShowAndTurkishRestoresIt()
    {
        // Translations are kept in the fixture's own setup database, where addTranslation writes
        // them.
        fx().useOwnSetupDatabase();
        // Shared commands are translated under FSTDDEV with the action's name and its exact source
        // text, trailing space included; the window's texts go under FTESTUYE.
        addTranslation(QStringLiteral("FSTDDEV"), QStringLiteral("AEkle"), QStringLiteral("&Ekle "), QStringLiteral("&New"));
        addTranslation(QStringLiteral("FTESTUYE"), QStringLiteral("FTestUye"), QStringLiteral("Test Üye Listesi"),
                       QStringLiteral("Test Members"));
        // A column header is found by the data set's name followed by the field name.
        addTranslation(QStringLiteral("FTESTUYE"), QStringLiteral("tDBGADI"), QStringLiteral("Adı"), QStringLiteral("Name"));
        fx().setSessionLanguage(QStringLiteral("EN"));
        TFTestUye form(fx().sdm());
        form.show();
        QCOMPARE(form.AEkle->text(), QStringLiteral("&New"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Test Members"));
        QCOMPARE(form.mnuFormCaption->text(), QStringLiteral("Test Members"));
        QCOMPARE(form.dsDBG->headerData(form.DBG->columnOfField(QStringLiteral("ADI")), Qt::Horizontal).toString(),
                 QStringLiteral("Name"));
        // The group box is made only when grouping is turned on, and its label carries its own
        // English text without a translation row.
        form.AGruplama->setChecked(true); // the group box is made when grouping is offered
        QCOMPARE(form.cxStdGrid->findChild<QLabel *>(QStringLiteral("DBGGroupLabel"))->text(), QStringLiteral("Group By"));
        // ATurkish brings back every source text, the group label included.
        form.ATurkish->trigger();
        QCOMPARE(form.AEkle->text(), QStringLiteral("&Ekle "));
        QCOMPARE(form.windowTitle(), QStringLiteral("Test Üye Listesi"));
        QCOMPARE(form.dsDBG->headerData(form.DBG->columnOfField(QStringLiteral("ADI")), Qt::Horizontal).toString(),
                 QStringLiteral("Adı"));
        QCOMPARE(form.cxStdGrid->findChild<QLabel *>(QStringLiteral("DBGGroupLabel"))->text(),
                 QStringLiteral("Gruplama Alanı"));
    }

    void shortcutsOfTheButtonsComeFromTheSettings()
    {
        // Shortcut settings are looked up by the action's text inside "Standart Form ...
        // Kısayolu", ampersand and trailing space included, so the Ekle key has two spaces.
        fx().sdm().ConfigWrite(QStringLiteral("Sistem"), QStringLiteral("Standart Form &Ekle  Kısayolu"), QStringLiteral("F9"));
        fx().sdm().ConfigWrite(QStringLiteral("Sistem"), QStringLiteral("Standart Form Ç&oğalt Kısayolu"),
                               QStringLiteral("Ctrl+K"));
        TFTestUye form(fx().sdm());
        form.show();
        QCOMPARE(form.AEkle->shortcut(), QKeySequence(QStringLiteral("F9")));
        // The tooltip gets the shortcut appended in parentheses.
        QVERIFY(form.AEkle->toolTip().endsWith(QStringLiteral(" (F9)")));
        QCOMPARE(form.ACogalt->shortcut(), QKeySequence(QStringLiteral("Ctrl+K")));
        // Delete keeps its Ctrl+Delete shortcut, as no setting is written for it.
        QCOMPARE(form.ASil->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    }

    void detailTableOfTheFormRowFillsTheDetailPage()
    {
        // Member 1 has two membership rows and member 2 one.
        fx().exec(QStringLiteral("INSERT INTO KRUYEUYELIK (UUYELIKID,UYEID,UTIPID) VALUES (1,1,1)"));
        fx().exec(QStringLiteral("INSERT INTO KRUYEUYELIK (UUYELIKID,UYEID,UTIPID) VALUES (2,1,2)"));
        fx().exec(QStringLiteral("INSERT INTO KRUYEUYELIK (UUYELIKID,UYEID,UTIPID) VALUES (3,2,1)"));
        {
            TFTestUye form(fx().sdm());
            form.show();
            // Without a detail table in the FORMLAR row there is no detail page and ADetay is
            // disabled.
            QVERIFY(!form.hasDetailPage());
            QVERIFY(!form.ADetay->isEnabled());
        }
        // The detail table, its key, the master key and the detail caption all come from the row.
        changeFormRowOutside(QStringLiteral("DETAYTABLO='KRUYEUYELIK', DETAYKEY='UYEID', MASTERKEY='UYEID', "
                                            "DBASLIK='Üyelikler'"));
        TFTestUye form(fx().sdm());
        form.show();
        QVERIFY(form.hasDetailPage());
        // The detail data set is opened only when its page is shown and closed when the page is
        // left.
        QVERIFY(!form.TDBD->isActive()); // only on its page
        QVERIFY(moveToId(form.tDBG, 1));
        form.ADetay->trigger();
        QCOMPARE(form.currentPage(), int(TFStdDev::DetailPage));
        QCOMPARE(form.mnuFormCaption->text(), QStringLiteral("Üyelikler"));
        QCOMPARE(form.TDBD->recordCount(), 2);
        // recNo 1 of the two rows is the last one.
        QCOMPARE(form.TDBD->recNo(), 1); // the last row
        form.Kapat->trigger();
        QCOMPARE(form.currentPage(), int(TFStdDev::ListPage));
        QVERIFY(!form.TDBD->isActive());
        QVERIFY(moveToId(form.tDBG, 2));
        form.ADetay->trigger();
        QCOMPARE(form.TDBD->recordCount(), 1);
    }

    void aListWithoutRecordControlsEditsInTheGrid()
    {
        // With no record controls AEkle stays on the list and starts an Insert in the grid; the
        // new key is 3, after the two seeded types.
        TFTestTip form(fx().sdm());
        form.show();
        QVERIFY(!form.hasRecordPage());
        QVERIFY(form.DBG->editTriggers() != QAbstractItemView::NoEditTriggers);
        QAbstractItemModelTester tester(form.DBG->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        form.AEkle->trigger();
        QCOMPARE(form.currentPage(), int(TFStdDev::ListPage));
        QCOMPARE(form.tDBG->state(), TDDSet::State::Insert);
        QCOMPARE(form.tDBG->value(QStringLiteral("UTIPID")).toInt(), 3);
        QAbstractItemModel *m = form.DBG->model();
        // The group model maps the data set's row to the view's row, so the edited cell is the new
        // row's.
        const int row = form.DBG->groupModel()->mapFromSource(form.tDBG->recNo());
        // Writing through the view model sets UYELIKTIPI on the inserted row.
        QVERIFY(m->setData(m->index(row, form.DBG->columnOfField(QStringLiteral("UYELIKTIPI"))), QStringLiteral("BRONZE")));
        form.AFilitre->trigger(); // the list posts its row before it reloads
        QCOMPARE(fx().scalar(QStringLiteral("SELECT UYELIKTIPI FROM UYELIKTIP WHERE UTIPID=3")).toString(),
                 QStringLiteral("BRONZE"));
        // At level 2 there is no edit right, so a new list of this kind is not editable in the
        // grid.
        setLevel(2);
        TFTestTip readOnly(fx().sdm());
        readOnly.show();
        QCOMPARE(readOnly.DBG->editTriggers(), QAbstractItemView::NoEditTriggers);
    }

    void recordHistoryListsTheLogRowsOfTheRecord()
    {
        // The user code is set before the edit so the log row is written under it.
        fx().db().eUserCode = QStringLiteral("U1");
        TFTestUye form(fx().sdm());
        form.show();
        QVERIFY(moveToId(form.tDBG, 1));
        form.AYenile->trigger();
        form.edSoyadi->clear();
        QTest::keyClicks(form.edSoyadi, QStringLiteral("YENI"));
        QVERIFY(form.saveRecord());
        QString name, title;
        int rows = -1;
        FormOpener::onCreated() = [&](TFStdDev &f) {
            QTimer::singleShot(0, &f, [&] {
                name = f.objectName();
                title = f.windowTitle();
                rows = f.tDBG->recordCount();
                f.Kapat->trigger();
            });
        };
        // The history command opens a LOGLISTESI window titled Kayıt Geçmişi, holding the one log
        // row of the saved edit.
        form.AKayitGecmisi->trigger();
        QCOMPARE(name, QStringLiteral("LOGLISTESI"));
        QCOMPARE(title, QStringLiteral("Kayıt Geçmişi"));
        QCOMPARE(rows, 1);
    }

    void deletingAReferencedRowNamesTheTableAndKeepsIt()
    {
        // A row in another table refers to member 1, so the database refuses to delete that
        // member.
        fx().exec(QStringLiteral("CREATE TABLE TSTREF (REFID INTEGER PRIMARY KEY, UYEID INTEGER REFERENCES UYEKART(UYEID))"));
        fx().exec(QStringLiteral("INSERT INTO TSTREF (REFID,UYEID) VALUES (1,1)"));
        TFTestUye form(fx().sdm());
        form.show();
        QVERIFY(moveToId(form.tDBG, 1));
        fx().ui.confirmAnswers.enqueue(true);
        form.ASil->trigger();
        // The refusal message starts with a fixed text and ends with the related table's name;
        // only on PostgreSQL is the name also checked.
        const QString shown = fx().ui.texts().last();
        QVERIFY2(shown.startsWith(QStringLiteral("Silinen kayıtla ilişkili kayıtlar olduğu için kayıt silinemiyor! İlişkili tablo: ")),
                 qPrintable(shown));
        if (fx().kind() == DbKind::PostgreSQL)
            QVERIFY(shown.endsWith(QStringLiteral("TSTREF")));
        // The member stays in the database and in the list.
        QCOMPARE(memberCount(QStringLiteral("UYEID=1")), 1);
        QVERIFY(ids(form.tDBG).contains(1));
    }

    // A record being typed is dropped by a delete; the saved row it was typed in front of stays.
    void deletingANewRecordDropsOnlyIt()
    {
        TFTestUye form(fx().sdm());
        form.show();
        const int before = memberCount();
        QVERIFY(moveToId(form.tDBG, 2));
        // The new record is started while member 2 is current; the delete question counts one row,
        // the new one.
        form.AEkle->trigger();
        QCOMPARE(form.tDBG->state(), TDDSet::State::Insert);
        fx().ui.confirmAnswers.enqueue(true);
        form.ASil->trigger();
        QCOMPARE(fx().ui.questions.last(), StdDevRules::deleteQuestion(1));
        // The delete only drops the unsaved row: state goes back to Browse and member 2 and the
        // counts are unchanged.
        QCOMPARE(form.tDBG->state(), TDDSet::State::Browse);
        QCOMPARE(memberCount(), before);
        QCOMPARE(memberCount(QStringLiteral("UYEID=2")), 1);
        QCOMPARE(form.tDBG->recordCount(), before);
    }

    void keysOfTheWindow()
    {
        TFTestUye form(fx().sdm());
        form.show();
        QVERIFY(moveToId(form.tDBG, 2));
        form.AGor->trigger();
        QCOMPARE(form.currentPage(), int(TFStdDev::RecordPage));
        // Enter moves on to the next control
        form.edAdi->setFocus();
        // Enter on a record editor moves the focus to another control instead of saving.
        QTest::keyClick(form.edAdi, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget() == form.edAdi, false);
        // Esc goes back to the list, and from the list closes the window
        QTest::keyClick(&form, Qt::Key_Escape);
        QCOMPARE(form.currentPage(), int(TFStdDev::ListPage));
        // Esc on the list hides the window and closes its data set.
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(form.isHidden());
        QVERIFY(!form.tDBG->isActive());
    }

    void modalOpeningOfANewRecord()
    {
        // A non-modal window of the same name is opened first, to see what a modal opening does
        // with it.
        QCOMPARE(FormOpener::open<TFTestUye>(fx().sdm(), FormOpener::List), FormOpener::Shown);
        QPointer<TFStdDev> earlier = FormOpener::find(QStringLiteral("FTestUye"));
        QVERIFY(earlier);
        bool insertingOnRecordPage = false;
        FormOpener::onCreated() = [&](TFStdDev &f) {
            QTimer::singleShot(0, &f, [&] {
                auto &form = static_cast<TFTestUye &>(f);
                insertingOnRecordPage = form.currentPage() == TFStdDev::RecordPage
                                        && form.tDBG->state() == TDDSet::State::Insert;
                // The hook types a name and saves through AKaydet, which ends the modal opening
                // with Accepted.
                QTest::keyClicks(form.edAdi, QStringLiteral("GUL"));
                form.AKaydet->trigger();
            });
        };
        // The third argument opens the window modally, so the call returns the dialog result,
        // compared here with QDialog::Accepted.
        QCOMPARE(FormOpener::open<TFTestUye>(fx().sdm(), FormOpener::NewRecord, true), int(QDialog::Accepted));
        QVERIFY(insertingOnRecordPage);
        QVERIFY(!earlier); // the non-modal window of that name was destroyed first
        QCOMPARE(memberCount(QStringLiteral("ADI='GUL'")), 1);
    }

    void laterServicesEnableTheirCommands()
    {
        TFTestUye form(fx().sdm());
        form.show();
        QVERIFY(!form.AListele->isEnabled());
        QVERIFY(!form.AYazdir->isEnabled());
        QString title, type;
        QAbstractItemView *grid = nullptr;
        // listOutput is a static hook; once set, applyRights enables the list and output commands,
        // and HTML output calls it with the grid, title and file type.
        TFStdDev::listOutput() = [&](TFStdDev &, QAbstractItemView &view, const QString &t, const QString &fileType) {
            grid = &view;
            title = t;
            type = fileType;
        };
        form.applyRights();
        QVERIFY(form.AListele->isEnabled());
        QVERIFY(form.AHTMLGonder->isEnabled());
        form.AHTMLGonder->trigger();
        // The hook is cleared before the checks so a failing compare does not leave it set for
        // later tests; applyRights then disables HTML output again.
        TFStdDev::listOutput() = nullptr;
        QCOMPARE(grid, static_cast<QAbstractItemView *>(form.DBG));
        QCOMPARE(title, QStringLiteral("Test Üye Listesi"));
        QCOMPARE(type, QStringLiteral("html"));
        form.applyRights();
        QVERIFY(!form.AHTMLGonder->isEnabled());
    }

    void deletingTheFormDesign()
    {
        TFTestUye form(fx().sdm());
        form.show();
        // A saved layout file and a FORMDETAY row are made first, so the delete has something to
        // remove.
        QVERIFY(form.saveLayouts());
        const QString layout = fx().context.resolvePath(form.TnmFile2);
        fx().exec(QStringLiteral("INSERT INTO FORMDETAY (FORMDETAYID,FORMADI) VALUES (1,'FTestUye')"));
        // Two yes answers: one for deleting the design, one for deleting the column designs too,
        // asked in that order.
        fx().ui.confirmAnswers.enqueue(true);
        fx().ui.confirmAnswers.enqueue(true);
        form.AFormSil->trigger();
        QCOMPARE(fx().ui.questions,
                 (QStringList{QStringLiteral("Kullanıcı Form Dizaynı Silinecektir; Emin misiniz ?"),
                              QStringLiteral("Kolon Tasarımları da Silinsin mi ?")}));
        QCOMPARE(fx().ui.texts().last(), QStringLiteral("Lütfen Formu Kapatıp Tekrar Açınız"));
        // The FORMLAR row, the FORMDETAY rows and the layout file are all removed, and the user is
        // asked to reopen the form.
        QCOMPARE(fx().scalar(QStringLiteral("SELECT COUNT(*) FROM FORMLAR WHERE FORMADI='FTestUye'")).toInt(), 0);
        QCOMPARE(fx().scalar(QStringLiteral("SELECT COUNT(*) FROM FORMDETAY")).toInt(), 0);
        QVERIFY(!QFileInfo::exists(layout));
    }

    void recordSubGridFollowsTheRecordPage()
    {
        fx().exec(QStringLiteral("INSERT INTO KRUYEUYELIK (UUYELIKID,UYEID,UTIPID) VALUES (1,1,1)"));
        fx().exec(QStringLiteral("INSERT INTO KRUYEUYELIK (UUYELIKID,UYEID,UTIPID) VALUES (2,1,2)"));
        TFTestUye form(fx().sdm());
        // The sub-grid's data set is a child of the form, filtered by :UYEID taken from its
        // master, the list's data set.
        auto *memberships = new TDDSet(&form, QStringLiteral("tUyelik"));
        memberships->eTableName = QStringLiteral("KRUYEUYELIK");
        memberships->eFilter = QStringLiteral("UYEID=:UYEID");
        memberships->setMaster(form.tDBG);
        // bindRecordGrid makes it the record sub-grid's source, tRec; it stays closed until the
        // record page is shown.
        form.bindRecordGrid(memberships);
        form.show();
        QCOMPARE(form.tRec, memberships);
        QVERIFY(!form.tRec->isActive());
        QVERIFY(moveToId(form.tDBG, 1));
        form.AGor->trigger();
        QVERIFY(!form.cxStdRGrid->isHidden());
        // Showing member 1's record opens it with that member's two rows; closing the page closes
        // it again.
        QCOMPARE(memberships->recordCount(), 2);
        form.Kapat->trigger();
        QVERIFY(!memberships->isActive());
    }

    // ---------------------------------------------------------------- layouts, grouping, footer

    void layoutsAreSavedAndRestored()
    {
        GridViewLayout saved;
        QString path;
        {
            TFTestUye form(fx().sdm());
            form.show();
            QHeaderView *h = form.DBG->horizontalHeader();
            const int adi = form.DBG->columnOfField(QStringLiteral("ADI"));
            // SOYADI is hidden, ADI moved first and widened to 222, the list sorted by ADI and the
            // footer turned on before saving.
            h->setSectionHidden(form.DBG->columnOfField(QStringLiteral("SOYADI")), true);
            h->moveSection(h->visualIndex(adi), 0);
            h->resizeSection(adi, 222);
            clickHeader(form.DBG, adi);
            form.AAltBilgi->trigger();
            QVERIFY(form.saveLayouts());
            saved = form.DBG->currentLayout();
            path = fx().context.resolvePath(form.TnmFile2);
            // Layouts are saved per user under Tnm/U1.
            QCOMPARE(form.TnmFile2, QStringLiteral("Tnm/U1/FTestUye2.tnm"));
        }
        QVERIFY(QFileInfo::exists(path));
        TFTestUye form(fx().sdm());
        form.show();
        const GridViewLayout restored = form.DBG->currentLayout();
        // A new window restores the same columns with ADI first at 222, the ADI order and the
        // footer.
        QCOMPARE(restored.columns, saved.columns);
        QCOMPARE(restored.columns.first().field, QStringLiteral("ADI"));
        QCOMPARE(restored.columns.first().width, 222);
        QCOMPARE(form.tDBG->eOrder, QStringLiteral("ADI"));
        QVERIFY(form.cxStdGrid->footerVisible());

        // deleting the layout brings the designed columns back
        form.AKolonTasSifirla->trigger();
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(form.DBG->currentLayout().columns.first().field, QStringLiteral("UYEID"));
        QVERIFY(!form.DBG->horizontalHeader()->isSectionHidden(form.DBG->columnOfField(QStringLiteral("SOYADI"))));
        QCOMPARE(form.tDBG->eOrder, QStringLiteral("UYEID"));
    }

    void sharedLayoutsWhenNotPerUser()
    {
        // With per-user layouts off, the layout files sit directly under Tnm.
        fx().sdm().ConfigWrite(QStringLiteral("Formlar"), QStringLiteral("Kolon Dizaynlari Kullaniciya Gore Degissin"),
                               QStringLiteral("0"));
        TFTestUye form(fx().sdm());
        form.show();
        QCOMPARE(form.TnmFile, QStringLiteral("Tnm/FTestUye.tnm"));
        QVERIFY(form.saveLayouts());
        QVERIFY(QFileInfo::exists(fx().context.resolvePath(QStringLiteral("Tnm/FTestUye2.tnm"))));
    }

    void groupingAndFooterSummaries()
    {
        TFTestUye form(fx().sdm());
        form.show();
        QAbstractItemModelTester tester(form.DBG->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        form.AAltBilgi->trigger();
        // The footer total of all five amounts is 530.50, shown with a decimal comma.
        QCOMPARE(form.cxStdGrid->footer()->textOf(QStringLiteral("UYETUTAR")), QStringLiteral("530,50"));
        form.AGruplama->trigger();
        // Grouping by the lookup field gives 3 groups, no type (member 4), GOLD (1, 3) and SILVER
        // (2, 5): 3 group rows plus 5 member rows make 8.
        form.DBG->setGroupField(QStringLiteral("UTIPADI"));
        GridGroupModel *groups = form.DBG->groupModel();
        QCOMPARE(groups->groupCount(), 3); // empty, GOLD, SILVER
        QCOMPARE(groups->rowCount(), 8);
        // The empty group's label shows the caption, an empty value and its count of 1, hence the
        // double space.
        QCOMPARE(groups->data(groups->index(0, groups->labelColumn())).toString(), QStringLiteral("Üyelik Tipi :  (1)"));
        // Group footers add one row per group, 8 + 3 = 11.
        form.AGrupAltBilgi->trigger();
        QCOMPARE(groups->rowCount(), 11);
        // the row chosen in a grouped grid is the data set's row
        const int row = groups->mapFromSource(form.tDBG->recordCount() - 1);
        form.DBG->setCurrentIndex(groups->index(row, 0));
        QCOMPARE(form.tDBG->recNo(), form.tDBG->recordCount() - 1);
        // a filter keeps the grouping
        typeFilter(form, QStringLiteral("UYETUTAR"), QStringLiteral(">"), QStringLiteral("100"));
        QCOMPARE(groups->groupCount(), 1);
        QCOMPARE(form.cxStdGrid->footer()->textOf(QStringLiteral("UYETUTAR")), QStringLiteral("450,50"));
    }

    void copyAndPasteThroughTheClipboard()
    {
        TFTestUye form(fx().sdm());
        form.show();
        QVERIFY(moveToId(form.tDBG, 1));
        // With true the copy carries the header captions, tab separated, and the current row,
        // whose surname was seeded as S1.
        const QString copied = form.DBG->clipboardText(true);
        QVERIFY(copied.startsWith(QStringLiteral("No\tAdı\tSoyadı")));
        QVERIFY(copied.contains(QStringLiteral("1\tAHMET\tS1")));
        // The pasted text has a column the list lacks; the queued yes lets the paste go on without
        // it.
        fx().ui.confirmAnswers.enqueue(true); // a column the list does not have
        // The header line maps columns by caption, and the two data lines become two new members.
        const int added = form.pasteRows(QStringLiteral("Adı\tSoyadı\tYok\nELIF\tTAN\tx\nFUAT\tER\ty\n"));
        QCOMPARE(added, 2);
        QCOMPARE(memberCount(QStringLiteral("ADI IN ('ELIF','FUAT')")), 2);
    }
};

// Builds the application object and runs every test slot of tst_StdDev.
QTEST_MAIN(tst_StdDev)
#include "tst_stddev.moc"

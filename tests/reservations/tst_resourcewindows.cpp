/*
 * Qt Test cases that open the resource definition windows and dialogs directly, trigger their
 * actions and buttons, and compare what they show and what they write to the fixture's database.
 * Each test starts from a new TestFixture made in init, logged in as supervisor and seeded with
 * three KRGUN days and five KRHIZMET services; service 30 is the one package and holds 12 and 15.
 * Dialogs that run modally are answered from static hooks through a zero-delay timer, so the
 * answer runs inside the dialog's own event loop. cleanup closes forms the opener left open before
 * the fixture goes.
 */
#include "TestFixture.h"

#include "core/DDSet.h"
#include "forms/ui/FormOpener.h"
#include "forms/ui/FormRegistry.h"
#include "reservations/ui/OffTimeWindows.h"
#include "reservations/ui/ResourceWindows.h"
#include "reservations/ui/TFEsleme.h"
#include "reservations/ui/TFHizmet.h"
#include "reservations/ui/TFItemSec.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTimeEdit>

#include <memory>

// The resource definition windows: defaults of new rows, the package content editor, the link
// editor, the names they are opened by, and their size on the smallest screen.
namespace {

// 1366×768 less a taskbar of 40 and a window frame (8 wide, 34 high)
const QSize Client(1366 - 8, 768 - 40 - 34);

// Clears a static hook when the guard leaves scope, so a lambda that captures the test's locals is
// dropped even when a failed QCOMPARE returns from the test early.
template <class Hook>
struct HookGuard
{
    explicit HookGuard(Hook &hook) : m_hook(hook) {}
    ~HookGuard() { m_hook = nullptr; }
    Hook &m_hook;
};

// Collects the text of the last column of every row, top to bottom; a table with no rows gives an
// empty list, which linkEditorCreatesAndRemoves uses to show that no link is left.
QStringList rows(const QTableWidget *t)
{
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r)
        out << t->item(r, t->columnCount() - 1)->text(); // the names sit in the last column
    return out;
}

// Returns the first row whose last column equals name exactly, or -1 when none does, so a test can
// both select a row by name and prove that a row has left the grid.
int rowOf(const QTableWidget *t, const QString &name)
{
    for (int r = 0; r < t->rowCount(); ++r) {
        if (t->item(r, t->columnCount() - 1)->text() == name)
            return r;
    }
    return -1;
}

} // namespace

class tst_ResourceWindows : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestFixture> m_fx;
    // Valid only between init, which creates the fixture, and cleanup, which resets it.
    TestFixture &fx() { return *m_fx; }

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        fx().loginSupervisor();
        fx().exec(QStringLiteral("INSERT INTO KRGUN (GUNID,GUN) VALUES (0,'Tatil Yok'),(1,'Pazar'),(2,'Pazartesi')"));
        // Services 12, 15 and 20 are plain; 30 is the package whose PAKETICERIK lists 12 and 15
        // between commas; 40 is not a package yet carries the content 'abc', which the package
        // editor must leave untouched.
        fx().exec(QStringLiteral("INSERT INTO KRHIZMET (HIZMETID,HIZMETADI,PAKETMI,PAKETICERIK,ADET) VALUES "
                                 "(12,'Masaj',0,NULL,1),(15,'Kese',0,NULL,1),(20,'Sauna',0,NULL,1),"
                                 "(30,'Hamam Paketi',1,',12 ,15 ,',1),(40,'Tek Seans',0,'abc',1)"));
        // Empties the messages recorded during login and seeding, so every test compares only what
        // its own steps showed.
        fx().ui.clear();
    }
    void cleanup()
    {
        // Closes windows opened through FormOpener while the fixture and its data module still
        // exist.
        FormOpener::closeAll();
        m_fx.reset();
    }

    void newStaffWorksSevenToEleven()
    {
        TFGorevli form(fx().sdm());
        form.show();
        form.AEkle->trigger();
        // A new staff row starts its span at 07:00 and ends it at 23:00, stored as date-times of
        // which only the time is compared.
        QCOMPARE(form.tDBG->fieldByName(QStringLiteral("ASAAT"))->asDateTime().time(), QTime(7, 0));
        QCOMPARE(form.tDBG->fieldByName(QStringLiteral("KSAAT"))->asDateTime().time(), QTime(23, 0));
        // the grid shows them as times of day
        const int row = form.tDBG->recNo();
        // The grid cell of ASAAT in the current record's row; its display text must drop the date
        // part.
        const QModelIndex cell = form.DBG->model()->index(row, form.DBG->columnOfField(QStringLiteral("ASAAT")));
        QCOMPARE(form.DBG->model()->data(cell).toString(), QStringLiteral("07:00"));
        // and edits them without their day
        std::unique_ptr<QWidget> editor(
            form.DBG->itemDelegate()->createEditor(form.DBG->viewport(), QStyleOptionViewItem(), cell));
        // qobject_cast gives null unless the delegate's editor is a QDateTimeEdit or a subclass
        // such as QTimeEdit, and the QVERIFY then stops the test before the null is used.
        auto *time = qobject_cast<QDateTimeEdit *>(editor.get());
        QVERIFY(time);
        QCOMPARE(time->displayFormat(), QStringLiteral("HH:mm"));
    }

    // A click on the choice dialog's heading shows the statement that gave its names.
    void choiceHeadingShowsItsStatement()
    {
        TFItemSec dialog;
        dialog.setItems({{1, QStringLiteral("Elif")}});
        dialog.setQueryText(QStringLiteral("SELECT GOREVLIID AS ID,GOREVLIADI AS AD FROM KRGOREVLI"));
        dialog.show();
        // One click must record exactly one message, whose text is the statement given by
        // setQueryText.
        QTest::mouseClick(dialog.Panel2, Qt::LeftButton);
        QCOMPARE(fx().ui.messages.size(), 1);
        QCOMPARE(fx().ui.messages.first().text, dialog.queryText());
    }

    void newServiceCountsOneRound()
    {
        TFHizmet form(fx().sdm());
        form.show();
        form.AEkle->trigger();
        // A new service row counts one round both in the dataset's ADET and in the spin box bound
        // to it.
        QCOMPARE(form.tDBG->value(QStringLiteral("ADET")).toInt(), 1);
        QCOMPARE(form.spAdet->value(), 1);
    }

    // Not a package: the warning alone, no list, the content as it was.
    void packageEditorOnANonPackage()
    {
        TFHizmet form(fx().sdm());
        form.show();
        // Service 40 is not a package, so the package button must refuse it.
        QVERIFY(form.tDBG->locate(QStringLiteral("HIZMETID"), 40));
        bool listShown = false;
        HookGuard guard(TFHizmet::onListCreated());
        // The hook only notes that a list was opened and rejects it from the event loop, so a list
        // shown by mistake cannot block the test.
        TFHizmet::onListCreated() = [&listShown](TFListeSec &l) {
            listShown = true;
            QTimer::singleShot(0, &l, &QDialog::reject);
        };
        form.btnPaket->click();
        QVERIFY(!listShown);
        QCOMPARE(fx().ui.texts(), QStringList{QStringLiteral("Sadece paket olan ürünler için çalışır !")});
        // The content 'abc' stays and the dataset stays in Browse, so the refusal does not even
        // start an edit.
        QCOMPARE(form.tDBG->value(QStringLiteral("PAKETICERIK")).toString(), QStringLiteral("abc"));
        QCOMPARE(form.tDBG->state(), TDDSet::State::Browse);
    }

    // Three ways to leave the package list of service 30, which starts with 12 and 15 ticked:
    // ticking 20 and confirming writes "12 ,15 ,20 ," with no leading comma; closing keeps the
    // stored ",12 ,15 ,"; unticking all and confirming leaves ",".
    void packageEditor_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("content");
        QTest::newRow("tick 20 and confirm") << "add20" << "12 ,15 ,20 ,";
        QTest::newRow("close keeps the content") << "close" << ",12 ,15 ,";
        QTest::newRow("untick all and confirm") << "none" << ",";
    }
    void packageEditor()
    {
        QFETCH(QString, how);
        QFETCH(QString, content);
        TFHizmet form(fx().sdm());
        form.show();
        QVERIFY(form.tDBG->locate(QStringLiteral("HIZMETID"), 30));
        QStringList ticked, offered;
        HookGuard guard(TFHizmet::onListCreated());
        // Reads what the list offers and has ticked as soon as it is created; the chosen action is
        // queued with a zero-delay timer so it runs once the list's modal loop has started.
        TFHizmet::onListCreated() = [&](TFListeSec &l) {
            for (int i = 0; i < l.CLB->count(); ++i)
                offered << l.CLB->item(i)->text();
            ticked = l.tickedItems();
            QTimer::singleShot(0, &l, [&l, how] {
                if (how == QLatin1String("close")) {
                    l.BtnKapat->click();
                    return;
                }
                if (how == QLatin1String("none")) {
                    // Ticking and then unticking the "all" box unticks every item, whatever state
                    // the box had before.
                    l.CBTumu->setChecked(true);
                    l.CBTumu->setChecked(false);
                } else {
                    // Items read "id name", so the prefix "20 " with its space matches only
                    // service 20.
                    for (int i = 0; i < l.CLB->count(); ++i)
                        if (l.CLB->item(i)->text().startsWith(QLatin1String("20 ")))
                            l.CLB->item(i)->setCheckState(Qt::Checked);
                }
                l.BtnAktar->click();
            });
        };
        form.btnPaket->click();
        offered.sort();
        // Every service but the package itself is offered, 40 included although it carries
        // content; sorting keeps the comparison independent of the list's order.
        QCOMPARE(offered, (QStringList{"12 Masaj", "15 Kese", "20 Sauna", "40 Tek Seans"}));
        ticked.sort();
        QCOMPARE(ticked, (QStringList{"12 Masaj", "15 Kese"}));
        QCOMPARE(form.tDBG->value(QStringLiteral("PAKETICERIK")).toString(), content);
        // Closing leaves nothing to save; the other two paths must also reach the database once
        // the record is saved.
        if (how != QLatin1String("close")) {
            QVERIFY(form.saveRecord());
            QCOMPARE(fx().scalar(QStringLiteral("SELECT PAKETICERIK FROM KRHIZMET WHERE HIZMETID=30")).toString(),
                     content);
        }
    }

    // Clicking the left list with no second word: the message, and the focus on "2. Tablo".
    void linkEditorAsksForTheSecondTable()
    {
        // One place, so the MEKAN grid has a row to click.
        fx().exec(QStringLiteral("INSERT INTO KRMEKAN (MEKANID,MEKANADI) VALUES (1,'Hamam')"));
        TFEsleme dialog(fx().sdm());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The dialog opens with the focus on the first table box and both buttons disabled, since
        // no pair is chosen yet.
        QCOMPARE(QApplication::focusWidget(), dialog.cbTablo1);
        QVERIFY(!dialog.btnOlustur->isEnabled());
        QVERIFY(!dialog.btnGeriAl->isEnabled());
        dialog.chooseFirst(QStringLiteral("MEKAN"));
        QCOMPARE(rows(dialog.grdTablo1), QStringList{"Hamam"});
        // Clicks the middle of cell (0,1) of the left grid in viewport coordinates, as mouseClick
        // on a viewport needs.
        QTest::mouseClick(dialog.grdTablo1->viewport(), Qt::LeftButton, {},
                          dialog.grdTablo1->visualItemRect(dialog.grdTablo1->item(0, 1)).center());
        QCOMPARE(fx().ui.texts(), QStringList{QStringLiteral("Lütfen 2. Tabloyu Seçiniz.")});
        QCOMPARE(QApplication::focusWidget(), dialog.cbTablo2);
    }

    // Each first table offers as seconds only the tables after it in MEKAN, HIZMET, ALET, GOREVLI:
    // three after MEKAN, two after HIZMET, one after ALET.
    void linkEditorOffersOnlyThePairs_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QStringList>("second");
        QTest::newRow("MEKAN") << "MEKAN" << QStringList{"HIZMET", "ALET", "GOREVLI"};
        QTest::newRow("HIZMET") << "HIZMET" << QStringList{"ALET", "GOREVLI"};
        QTest::newRow("ALET") << "ALET" << QStringList{"GOREVLI"};
    }
    void linkEditorOffersOnlyThePairs()
    {
        QFETCH(QString, first);
        QFETCH(QStringList, second);
        TFEsleme dialog(fx().sdm());
        QStringList firsts;
        for (int i = 0; i < dialog.cbTablo1->count(); ++i)
            firsts << dialog.cbTablo1->itemText(i);
        QCOMPARE(firsts, (QStringList{"MEKAN", "HIZMET", "ALET"}));
        dialog.chooseFirst(first);
        QStringList seconds;
        for (int i = 0; i < dialog.cbTablo2->count(); ++i)
            seconds << dialog.cbTablo2->itemText(i);
        QCOMPARE(seconds, second);
        // The second box must start without a current item, so no table is chosen for the user.
        QCOMPARE(dialog.cbTablo2->currentIndex(), -1);
    }

    void linkEditorCreatesAndRemoves()
    {
        fx().exec(QStringLiteral("INSERT INTO KRMEKAN (MEKANID,MEKANADI) VALUES (1,'Hamam')"));
        TFEsleme dialog(fx().sdm());
        dialog.show();
        dialog.chooseFirst(QStringLiteral("MEKAN"));
        dialog.chooseSecond(QStringLiteral("HIZMET"));
        QVERIFY(dialog.btnOlustur->isEnabled());
        // All five seeded services count as linkable to the place, package 30 included.
        QCOMPARE(rows(dialog.grdUygun).size(), 5);
        // Selects Kese (service 15) before btnOlustur, which links the current row.
        dialog.grdUygun->setCurrentCell(rowOf(dialog.grdUygun, QStringLiteral("Kese")), 1);
        dialog.btnOlustur->click();
        // Creating moves Kese from the linkable grid to the linked one and writes one
        // KRMEKANHIZMET row for place 1 and service 15.
        QCOMPARE(rowOf(dialog.grdUygun, QStringLiteral("Kese")), -1);
        QCOMPARE(rows(dialog.grdEslesen), QStringList{"Kese"});
        // a link shows both names under the two words
        QCOMPARE(dialog.grdEslesen->item(0, 1)->text(), QStringLiteral("Hamam"));
        QCOMPARE(dialog.grdEslesen->horizontalHeaderItem(1)->text(), QStringLiteral("MEKAN"));
        QCOMPARE(dialog.grdEslesen->horizontalHeaderItem(2)->text(), QStringLiteral("HIZMET"));
        QCOMPARE(fx().scalar(QStringLiteral("SELECT HIZMETID FROM KRMEKANHIZMET WHERE MEKANID=1")).toInt(), 15);
        // Undoing the current link removes it from the grid and the table and puts Kese back among
        // the linkable rows.
        dialog.grdEslesen->setCurrentCell(0, 1);
        dialog.btnGeriAl->click();
        QCOMPARE(rows(dialog.grdEslesen), QStringList());
        QVERIFY(rowOf(dialog.grdUygun, QStringLiteral("Kese")) >= 0);
        QCOMPARE(fx().scalar(QStringLiteral("SELECT COUNT(*) FROM KRMEKANHIZMET")).toInt(), 0);
    }

    // Each registry name with the title its window must show.
    void registeredByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("places") << "Mekan" << "Mekan Tanımları";
        QTest::newRow("staff") << "Gorevli" << "Görevli Tanımları";
        QTest::newRow("devices") << "Alet" << "Alet Tanımları";
        QTest::newRow("services") << "Hizmet" << "Hizmet Tanımları";
        QTest::newRow("sellers") << "Satici" << "Satış Temsilcisi";
        QTest::newRow("place off times") << "MekanOff" << "Mekanların Kapalı Olduğu Tarihler";
        QTest::newRow("staff off times") << "GrvlOff" << "Görevlilerin İzinli Olduğu Tarihler";
        QTest::newRow("service off times") << "HizmetOff" << "Hizmetlerin Verilmediği Tarihler";
        QTest::newRow("device off times") << "AletOff" << "Aletlerin Kullanılmadığı Tarihler";
    }
    void registeredByName()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        // install must have registered the names before FormRegistry::has and open can find them.
        ResourceWindows::install(fx().sdm());
        QVERIFY(FormRegistry::has(name));
        QString shownTitle;
        QSize shownSize;
        bool fits = false;
        // Runs once the window is created; the zero-delay timer waits for the modal open to start
        // its loop, then reads the title, checks the minimum size against Client and rejects, so
        // open returns.
        FormOpener::onCreated() = [&](TFStdDev &w) {
            QTimer::singleShot(0, &w, [&, p = &w] {
                shownTitle = p->windowTitle();
                shownSize = p->size();
                fits = p->minimumSizeHint().width() <= Client.width() && p->minimumSizeHint().height() <= Client.height();
                p->reject();
            });
        };
        FormRegistry::open(name, {FormRegistry::List, true, {}, {}});
        // Reset at once so a later test does not call a lambda that holds this test's locals.
        FormOpener::onCreated() = nullptr;
        QCOMPARE(shownTitle, title);
        QVERIFY(fits);
        // The same install also registers these three names, which have no data row of their own.
        for (const char *n : {"GMekan", "Gun", "Esleme"})
            QVERIFY(FormRegistry::has(QString::fromLatin1(n)));
    }

    // The link editor and the choice dialog must fit the client area both at their minimum size
    // and at their preferred height; the object name labels a failure.
    void dialogsFitTheScreen()
    {
        TFEsleme esleme(fx().sdm());
        TFItemSec itemSec;
        for (QWidget *w : {static_cast<QWidget *>(&esleme), static_cast<QWidget *>(&itemSec)}) {
            QVERIFY2(w->minimumSizeHint().width() <= Client.width(), qPrintable(w->objectName()));
            QVERIFY2(w->minimumSizeHint().height() <= Client.height(), qPrintable(w->objectName()));
            QVERIFY2(w->sizeHint().height() <= Client.height(), qPrintable(w->objectName()));
        }
    }
};

QTEST_MAIN(tst_ResourceWindows)
#include "tst_resourcewindows.moc"

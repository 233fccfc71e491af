/*
 * Drives the TFRaporSec window from a TFStdDev list form built here, over three members, four
 * account rows, a fixed balance query and a third data set. Every report is the same saved design
 * from slotDesign, which reads the list, detail, balance and third data set slots. Output never
 * reaches a printer or a designer: DesignedReportSinks::installed() is replaced, so preview page
 * texts, print targets and designer calls are captured and compared. Tests replace the
 * TFRaporSec::showModal hook to act on the window where it would run modally. cleanup puts the
 * chooser, modal, printer and sink hooks back to their defaults before the fixture goes.
 */
#include "TestFixture.h"

#include "core/DDSet.h"
#include "core/EException.h"
#include "core/SqlDialect.h"
#include "forms/ui/StdGrid.h"
#include "forms/ui/TFStdDev.h"
#include "reports/DesignedReportSinks.h"
#include "reports/ReportRunner.h"
#include "reports/design/ReportDesign.h"
#include "reports/ui/TFRaporSec.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// A member list with the members' account rows as its detail, a record sub-grid and a
// balance query named "QBAKIYE"; it counts the after-scroll events it gets.
class TFTestListe : public TFStdDev
{
public:
    // The master tDBG lists UYEKART by UYEID; TDBD follows it through setMaster, with :UYEID bound
    // from the current member. Tests show the slots as frDB for tDBG, frDB2 for TDBD and frDB4 for
    // the set named "QBAKIYE".
    explicit TFTestListe(TFSDM &sdm)
        : TFStdDev(sdm)
        , qBakiye(new TDDSet(this, QStringLiteral("QBAKIYE")))
        , tUcuncu(new TDDSet(this, QStringLiteral("tUcuncu")))
    {
        // The object name gives the folder RPRTSR/FTestListe that the tests write into and that
        // the "Güncelle" tooltip names.
        setObjectName(QStringLiteral("FTestListe"));
        setWindowTitle(QStringLiteral("Test Listesi"));
        tDBG->eTableName = QStringLiteral("UYEKART");
        tDBG->eOrder = QStringLiteral("UYEID");
        addRecordField(QStringLiteral("Adı"), new QLineEdit, QStringLiteral("ADI"));
        TDBD->eTableName = QStringLiteral("UYEISLEM");
        TDBD->eFilter = QStringLiteral("UYEID=:UYEID");
        TDBD->eOrder = QStringLiteral("ISLEM");
        TDBD->setMaster(tDBG);
        qBakiye->setConnection(&sdm.DB);
        // A constant query, so the balance reads 75 whatever member is current.
        qBakiye->setCommandText(QStringLiteral("SELECT 75 AS BAKIYE"));
        tUcuncu->setConnection(&sdm.DB);
        tUcuncu->setCommandText(QStringLiteral("SELECT 'UCUNCU' AS AD3"));
        // Bound as the record grid; its AD3 value "UCUNCU" reaches the report through the frDB3
        // memo.
        bindRecordGrid(tUcuncu);
    }
    TDDSet *qBakiye;
    TDDSet *tUcuncu;
    // Tests compare this count before and after a run to show the chooser kept after-scroll
    // handling from firing.
    int scrolls = 0;

protected:
    void afterScroll(TDDSet &) override { ++scrolls; }
};

// All memos share the same size and top; the x offset keeps them apart on the band.
ReportObject memo(const QString &name, const QString &text, double x)
{
    ReportObject o;
    o.name = name;
    o.text = text;
    o.rect = QRectF(x, 0, 180, 18);
    return o;
}

// The member of the current row, the balance, the third data set, and the detail rows.
ReportDesign slotDesign()
{
    ReportDesign d;
    ReportBand title;
    title.kind = ReportBand::Kind::ReportTitle;
    title.name = QStringLiteral("ReportTitle1");
    // Title memos print once per run; tests find them by their "UYE " and "BAKIYE " prefixes.
    title.objects = {memo(QStringLiteral("M1"), QStringLiteral("UYE [frDB.\"ADI\"]"), 0),
                     memo(QStringLiteral("M4"), QStringLiteral("BAKIYE [frDB4.\"BAKIYE\"]"), 200),
                     memo(QStringLiteral("M3"), QStringLiteral("[frDB3.\"AD3\"]"), 400)};
    ReportBand rows;
    rows.kind = ReportBand::Kind::MasterData;
    rows.name = QStringLiteral("MasterData1");
    // The MasterData band repeats once per row of the frDB2 slot, so each account row yields its
    // own "ISLEM " line.
    rows.dataSlot = QStringLiteral("frDB2");
    rows.objects = {memo(QStringLiteral("D1"), QStringLiteral("ISLEM [frDB2.\"ISLEM\"]"), 0)};
    d.bands = {title, rows};
    return d;
}

} // namespace

// The report chooser opened from a list form: the folder's files, the slots a run hands over,
// maintenance by authority level, the form held still while open, one run per chosen row.
class tst_ReportChooserWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    TestFixture &fx() { return *m_fx; }
    // One entry per preview call, holding that run's page texts.
    QList<QStringList> m_previews;
    QStringList m_titles;

    QString folder() const { return m_fx->folder() + QStringLiteral("/RPRTSR/FTestListe/"); }

    // Every name gets the same design, so a test can tell the files apart only by name or title.
    void saveDesign(const QString &name)
    {
        QDir().mkpath(folder());
        QString error;
        // The save error is printed if the check fails.
        QVERIFY2(slotDesign().save(folder() + name, &error), qPrintable(error));
    }

    // The form shown over three members, its detail, balance and third data set open.
    void openForm(TFTestListe &form)
    {
        // Showing the form opens the list, checked at three rows; the other data sets are opened
        // explicitly.
        form.show();
        QCOMPARE(form.tDBG->recordCount(), 3);
        form.TDBD->open();
        form.qBakiye->open();
        form.tUcuncu->open();
        // AYazdir must be enabled, or trigger() would do nothing.
        QVERIFY(form.AYazdir->isEnabled());
    }

    // Returns the first text starting with the prefix, or an empty string, so a missing line fails
    // the comparison with an empty value.
    static QString line(const QStringList &texts, const QString &start)
    {
        for (const QString &t : texts) {
            if (t.startsWith(start))
                return t;
        }
        return {};
    }

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        fx().loginSupervisor();
        // Set after the login so that rights are not checked for the actions these tests trigger.
        fx().context.rightsChecking = false;
        fx().exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI) VALUES (1,'AHMET','A')"));
        fx().exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI) VALUES (2,'AYSE','B')"));
        fx().exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI) VALUES (3,'MEHMET','C')"));
        fx().exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID,ISLEM) VALUES (1,'GIRIS')"));
        fx().exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID,ISLEM) VALUES (2,'MASAJ')"));
        fx().exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID,ISLEM) VALUES (3,'PILATES')"));
        // Member 3 has two account rows, so a run for that member shows more than one detail line.
        fx().exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID,ISLEM) VALUES (3,'SAUNA')"));
        TFRaporSec::install();
        // A fixed list with "Ofis" as the default, so printer tests do not depend on the machine.
        TFRaporSec::printers() = [] {
            return PrinterList::from({QStringLiteral("Ofis"), QStringLiteral("Mutfak")},
                                     QStringLiteral("Ofis"));
        };
        m_previews.clear();
        m_titles.clear();
        // Records the page texts and the title of every preview instead of showing it.
        DesignedReportSinks::installed().preview
            = [this](TFSDM &, const PageModel &pages, const QString &title) {
                  m_previews << pages.texts();
                  m_titles << title;
              };
    }
    void cleanup()
    {
        TFStdDev::reportChooser() = nullptr;
        // Restores a real modal exec; later tests' windows must not inherit a test's lambda.
        TFRaporSec::showModal() = [](TFRaporSec &w) { return w.exec(); };
        TFRaporSec::printers() = [] { return PrinterList::fromSystem(); };
        DesignedReportSinks::installed() = DesignedReportSinks();
        ReportRunner::serverUpdate() = nullptr;
        m_fx.reset();
    }

    // "Ya&zdır" opens "Rapor Seç" on the form's folder, first file chosen and focused; "&Ekran"
    // hands the list (current row), detail, third data set and "QBAKIYE" to the preview. While
    // open the list is held (no after-scroll, views disabled); on close both are back.
    void opensFromTheListForm()
    {
        // Saved B before A, so the listed order must come from the chooser, not from the order of
        // writing.
        saveDesign(QStringLiteral("B Liste.FR3"));
        saveDesign(QStringLiteral("A Fis.FR3"));
        TFTestListe form(fx().sdm());
        openForm(form);
        // moveTo takes a zero-based row, so AYSE becomes current, as the preview check shows.
        form.tDBG->moveTo(1);
        // Taken after the move, so only scrolls during the chooser would change the count.
        const int scrolls = form.scrolls;

        QString caption, chosen;
        QStringList files;
        bool focused = false, handlerHeld = false, viewsDisabled = false;
        // Inspects the window while it is open, then picks the second file and previews it;
        // returning 0 ends the modal call.
        TFRaporSec::showModal() = [&](TFRaporSec &w) {
            w.show();
            caption = w.windowTitle();
            chosen = w.selectedFile();
            for (int i = 0; i < w.FileList->count(); ++i)
                files << w.FileList->item(i)->text();
            focused = w.focusWidget() == w.FileList;
            // A null AfterScroll means the chooser detached the form's handler for as long as the
            // window was open.
            handlerHeld = !form.tDBG->AfterScroll;
            viewsDisabled = !form.DBG->isEnabled() && !form.PKayit->isEnabled();
            w.FileList->setCurrentRow(1);
            w.BEkran->click();
            return 0;
        };
        form.AYazdir->trigger();
        QCOMPARE(caption, QStringLiteral("Rapor Seç"));
        QCOMPARE(files, (QStringList {QStringLiteral("A Fis.FR3"), QStringLiteral("B Liste.FR3")}));
        QCOMPARE(chosen, QStringLiteral("A Fis.FR3"));
        QVERIFY(focused);
        QVERIFY(handlerHeld);
        QVERIFY(viewsDisabled);

        QCOMPARE(m_previews.size(), 1);
        // The preview title is the file name without ".FR3".
        QCOMPARE(m_titles, QStringList {QStringLiteral("B Liste")});
        const QStringList texts = m_previews.first();
        QCOMPARE(line(texts, QStringLiteral("UYE ")), QStringLiteral("UYE AYSE"));
        QCOMPARE(line(texts, QStringLiteral("BAKIYE ")), QStringLiteral("BAKIYE 75"));
        QVERIFY(texts.contains(QStringLiteral("UCUNCU")));
        // The detail followed the current member, so only AYSE's row is printed.
        QCOMPARE(line(texts, QStringLiteral("ISLEM ")), QStringLiteral("ISLEM MASAJ"));

        QVERIFY(form.tDBG->AfterScroll);
        QVERIFY(form.DBG->isEnabled());
        QVERIFY(form.PKayit->isEnabled());
        // The count is unchanged: moving the data set for the run fired no after-scroll.
        QCOMPARE(form.scrolls, scrolls);
        form.tDBG->moveTo(2);
        // After closing, the handler is back and a move counts again.
        QCOMPARE(form.scrolls, scrolls + 1);
    }

    // With several rows chosen in the grid, one run per row with that row current and the
    // detail reopened for it; the list is back on its row and no after-scroll ran.
    void oneRunPerSelectedRow()
    {
        saveDesign(QStringLiteral("Fis.FR3"));
        TFTestListe form(fx().sdm());
        openForm(form);
        QItemSelectionModel *sm = form.DBG->selectionModel();
        sm->clearSelection();
        // Rows are selected as 2 then 0, but selectedSourceRows sorts them, and the runs follow
        // that sorted order.
        for (int row : {2, 0})
            sm->select(form.DBG->model()->index(row, 0),
                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(form.DBG->selectedSourceRows(), (QVector<int> {0, 2}));
        const int current = form.tDBG->recNo();
        const int scrolls = form.scrolls;
        // Previews the preselected first file, the only one saved here.
        TFRaporSec::showModal() = [](TFRaporSec &w) {
            w.BEkran->click();
            return 0;
        };
        form.AYazdir->trigger();

        QCOMPARE(m_previews.size(), 2);
        QCOMPARE(line(m_previews.at(0), QStringLiteral("UYE ")), QStringLiteral("UYE AHMET"));
        QCOMPARE(line(m_previews.at(1), QStringLiteral("UYE ")), QStringLiteral("UYE MEHMET"));
        QStringList first, second;
        for (const QString &t : m_previews.at(0))
            if (t.startsWith(QLatin1String("ISLEM ")))
                first << t;
        for (const QString &t : m_previews.at(1))
            if (t.startsWith(QLatin1String("ISLEM ")))
                second << t;
        QCOMPARE(first, QStringList {QStringLiteral("ISLEM GIRIS")});
        // The detail was reopened for each run: MEHMET gets both of his rows, AHMET only his own.
        QCOMPARE(second,
                 (QStringList {QStringLiteral("ISLEM PILATES"), QStringLiteral("ISLEM SAUNA")}));
        // The list returns to the row it had, although each run moved it.
        QCOMPARE(form.tDBG->recNo(), current);
        QCOMPARE(form.scrolls, scrolls);
    }

    // A run that fails half-way puts the list back on its row; a chooser that ends by an
    // exception still gives the form its handler and views back.
    void restoredOnEveryPath()
    {
        saveDesign(QStringLiteral("Fis.FR3"));
        TFTestListe form(fx().sdm());
        openForm(form);
        // The current row, AYSE, is not among the selected rows 0 and 2.
        form.tDBG->moveTo(1);
        QItemSelectionModel *sm = form.DBG->selectionModel();
        for (int row : {0, 2})
            sm->select(form.DBG->model()->index(row, 0),
                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        DesignedReportSinks::installed().preview
            = [this](TFSDM &, const PageModel &pages, const QString &) {
                  m_previews << pages.texts();
                  if (m_previews.size() == 2)
                      throw EException(QStringLiteral("Önizleme açılamadı"));
              };
        bool threw = false;
        int rowAfter = -1;
        TFRaporSec::showModal() = [&](TFRaporSec &w) -> int {
            try {
                // Caught inside the hook so that the row can be read while the window is still
                // open.
                w.produce(DesignedReports::Run::Output::Preview);
            } catch (const EException &) {
                threw = true;
            }
            rowAfter = form.tDBG->recNo();
            // Ends the chooser by exception, so the form's restoration on that path is checked
            // too.
            throw EException(QStringLiteral("Pencere kapandı"));
        };
        // TFRaporSec::open passes the exception on to its caller.
        QVERIFY_THROWS_EXCEPTION(EException, TFRaporSec::open(form));
        QVERIFY(threw);
        // The failure stopped the loop: there is no third preview.
        QCOMPARE(m_previews.size(), 2);
        // The list is already back on AYSE before the window closes.
        QCOMPARE(rowAfter, 1);
        QVERIFY(form.tDBG->AfterScroll);
        QVERIFY(form.DBG->isEnabled());
        QVERIFY(form.PKayit->isEnabled());
    }

    // Maintenance buttons only from authority level 5; "Güncelle" names the folder.
    void maintenanceByLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("shown");
        QTest::newRow("level 4") << 4 << false;
        QTest::newRow("level 5") << 5 << true;
    }
    void maintenanceByLevel()
    {
        QFETCH(int, level);
        QFETCH(bool, shown);
        fx().context.sessionLevel = level;
        TFTestListe form(fx().sdm());
        openForm(form);
        // Constructed directly and never shown, so no modal hook is involved.
        TFRaporSec w(form, &form);
        // isHidden is used because widgets of a window that was never shown all report isVisible()
        // false.
        for (QPushButton *b :
             {w.BAdDegistir, w.BSil, w.BKopyala, w.BTasarla, w.BYeniRapor, w.BGuncelle, w.BUpload})
            QCOMPARE(!b->isHidden(), shown);
        for (QPushButton *b : {w.BEkran, w.BYazici, w.BMail, w.BSabitle})
            QVERIFY(!b->isHidden());
        QCOMPARE(w.BGuncelle->toolTip(),
                 QStringLiteral("RPRTSR/FTestListe Dizinindeki dosyalar gunceller."));
        QCOMPARE(w.BAdDegistir->text(), QStringLiteral("&Ad Değiştir"));
        QCOMPARE(w.BKopyala->text(), QStringLiteral("K&opyala"));
    }

    // Printer memory per file: the kept printer comes back for its file, the default for
    // another; "&Yazıcı" prints on the chosen printer without the dialog.
    void printerKeptPerFile()
    {
        fx().sdm().ConfigWrite(QStringLiteral("Rapor Seç"),
                               QStringLiteral("Form Adı bazinda Yazici Sabitlensin"),
                               QStringLiteral("1"));
        saveDesign(QStringLiteral("A.FR3"));
        saveDesign(QStringLiteral("B.FR3"));
        QStringList printed;
        DesignedReportSinks::installed().print
            = [&](TFSDM &, const PageModel &, const QString &printer, bool ask) {
                  printed << printer + (ask ? QStringLiteral(" dialog") : QString());
                  return true;
              };
        TFTestListe form(fx().sdm());
        openForm(form);
        {
            TFRaporSec w(form, &form);
            // With nothing remembered, the combo starts on the printer list's default.
            QCOMPARE(w.CBYazici->currentText(), QStringLiteral("Ofis"));
            w.CBYazici->setCurrentText(QStringLiteral("Mutfak"));
            // Remembers Mutfak for the selected file, A.FR3.
            w.BSabitle->click();
            // This print is the one entry expected in printed at the end.
            w.BYazici->click();
            w.FileList->setCurrentRow(1);
            // B.FR3 has nothing remembered, so the default comes back.
            QCOMPARE(w.CBYazici->currentText(), QStringLiteral("Ofis"));
        }
        TFRaporSec again(form, &form);
        QCOMPARE(again.selectedFile(), QStringLiteral("A.FR3"));
        // The new window finds A.FR3's printer in CONFIG.
        QCOMPARE(again.CBYazici->currentText(), QStringLiteral("Mutfak"));
        // Printed on Mutfak without " dialog", so "&Yazıcı" did not ask.
        QCOMPARE(printed, QStringList {QStringLiteral("Mutfak")});
    }

    // A form on its record page saves the record first and stays open.
    void savesTheRecordFirst()
    {
        saveDesign(QStringLiteral("A.FR3"));
        TFTestListe form(fx().sdm());
        form.OpenedForRecord = true; // would close after a save of its own
        openForm(form);
        // Puts the form on its record page, where a pending edit exists.
        form.editRecord();
        QCOMPARE(form.currentPage(), int(TFStdDev::RecordPage));
        // Changes the record without saving it; only the chooser's save can write it to UYEKART.
        form.tDBG->setValue(QStringLiteral("ADI"), QStringLiteral("AHMET CAN"));
        int shown = 0;
        // Counts openings and does nothing in the window.
        TFRaporSec::showModal() = [&](TFRaporSec &) { return ++shown; };
        form.AYazdir->trigger();
        QCOMPARE(shown, 1);
        // The table holds the edited name, so the record was posted by the trigger.
        QCOMPARE(fx().scalar(QStringLiteral("SELECT ADI FROM UYEKART WHERE UYEID=1")).toString(),
                 QStringLiteral("AHMET CAN"));
        QVERIFY(form.isVisible());
        QVERIFY(!form.KaydettenSonraKapatma);
    }

    // Maintenance from the window keeps the list current: a copy and a renamed file are
    // chosen, a deleted one leaves the list, files the update service brings appear.
    void maintenanceKeepsTheListCurrent()
    {
        // Level 5 shows the maintenance buttons.
        fx().context.sessionLevel = 5;
        saveDesign(QStringLiteral("A.FR3"));
        saveDesign(QStringLiteral("B.FR3"));
        // Plays the server: drops C.FR3 into the folder and reports success only for this form's
        // folder name.
        ReportRunner::serverUpdate() = [this](TFSDM &, const QString &name) {
            saveDesign(QStringLiteral("C.FR3"));
            return name == QLatin1String("RPRTSR/FTestListe");
        };
        TFTestListe form(fx().sdm());
        openForm(form);
        TFRaporSec w(form, &form);
        auto files = [&w] {
            QStringList out;
            for (int i = 0; i < w.FileList->count(); ++i)
                out << w.FileList->item(i)->text();
            return out;
        };
        // Copies the preselected A.FR3, and the copy becomes the selected file.
        w.BKopyala->click();
        QCOMPARE(w.selectedFile(), QStringLiteral("A.FR3 Kopya 1"));
        fx().ui.inputAnswers << QStringLiteral("D.FR3");
        // Renames the selected copy, which is why no "Kopya" entry remains in the list.
        w.BAdDegistir->click();
        QCOMPARE(w.selectedFile(), QStringLiteral("D.FR3"));
        QCOMPARE(files(),
                 (QStringList {QStringLiteral("A.FR3"), QStringLiteral("B.FR3"),
                               QStringLiteral("D.FR3")}));
        w.FileList->setCurrentRow(0);
        fx().ui.confirmAnswers << true;
        // Deletion moves A.FR3 into SIL, and the selection passes to B.FR3, now the first row.
        w.BSil->click();
        QCOMPARE(files(), (QStringList {QStringLiteral("B.FR3"), QStringLiteral("D.FR3")}));
        QCOMPARE(w.selectedFile(), QStringLiteral("B.FR3"));
        QVERIFY(QFileInfo::exists(folder() + QStringLiteral("SIL/A.FR3 Sil-1")));
        // The list is reloaded after the update, yet the selection stays on B.FR3.
        w.BGuncelle->click();
        QCOMPARE(files(),
                 (QStringList {QStringLiteral("B.FR3"), QStringLiteral("C.FR3"),
                               QStringLiteral("D.FR3")}));
        QCOMPARE(w.selectedFile(), QStringLiteral("B.FR3"));
    }

    // "Yeni Rapor": the designer on an empty design saved into the folder under the given name.
    void newReportInTheFolder()
    {
        fx().context.sessionLevel = 5;
        QStringList designed;
        QMap<QString, const TDDSet *> handed;
        // Records the path and the slot map in place of opening the designer.
        DesignedReportSinks::installed().design
            = [&](TFSDM &, const QString &path, const QMap<QString, const TDDSet *> &s) {
                  designed << path;
                  handed = s;
              };
        TFTestListe form(fx().sdm());
        openForm(form);
        TFRaporSec w(form, &form);
        // Given without an extension; ".FR3" is added to it.
        fx().ui.inputAnswers << QStringLiteral("Yeni Fis");
        w.BYeniRapor->click();
        QCOMPARE(designed, QStringList {folder() + QStringLiteral("Yeni Fis.FR3")});
        ReportDesign d;
        QString error;
        // The sink writes nothing, so the empty design on disk was saved by the chooser before the
        // designer was called.
        QVERIFY2(d.load(designed.first(), &error), qPrintable(error));
        QVERIFY(d.bands.isEmpty());
        QCOMPARE(w.selectedFile(), QStringLiteral("Yeni Fis.FR3"));
        // The designer receives the form's own data sets under the same slot names a run uses.
        QCOMPARE(handed.value(QStringLiteral("frDB")), form.tDBG);
        QCOMPARE(handed.value(QStringLiteral("frDB2")), form.TDBD);
        QCOMPARE(handed.value(QStringLiteral("frDB4")), form.qBakiye);
        // "&Tasarla" opens the chosen file
        w.BTasarla->click();
        QCOMPARE(designed.last(), folder() + QStringLiteral("Yeni Fis.FR3"));
    }
};

QTEST_MAIN(tst_ReportChooserWindow)
#include "tst_reportchooserwindow.moc"

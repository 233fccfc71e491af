/*
 * Tests the report query dialog headless against a five-row table, covering the rows it hands on,
 * its refusals, the report runner opened by name and the two field choosers. Each test starts from
 * a fresh fixture with a supervisor login, an RTEST table and a TST.rpr template.
 * ReportWindows::install runs before the text runner is replaced by a recorder, so no real list is
 * ever produced. The recorder fills m_got, which tests compare afterwards. cleanup puts back every
 * static hook a test may have replaced, so that none leaks into the next test.
 */
#include "TestFixture.h"

#include "core/DDSet.h"
#include "forms/ui/FormRegistry.h"
#include "reports/ReportValueHelp.h"
#include "reports/ui/ReportWindows.h"
#include "reports/ui/TFAlanSec.h"
#include "reports/ui/TFFilitre.h"
#include "security/PasswordPrompts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QTableView>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

// The query dialog run headless over a small report, the report runner's refusals and the
// field choosers.
class tst_Filitre : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    TestFixture &fx() { return *m_fx; }

    // Everything the recording text runner saw on its last call; init resets it before each test.
    struct Received
    {
        int calls = 0;
        // A copy of the runner's input; only its band pointer still refers to the dialog's rows.
        TextReportInput input;
        QStringList names; // ADI of the band's rows
        // The session's listOutputKind at run time; -1 until the runner is called.
        int kind = -1;
    } m_got;

    // Writes the lines as a UTF-8 template into the RPR subfolder. A failed QVERIFY here leaves
    // only this helper, not the calling test.
    void writeReport(const QString &name, const QStringList &lines)
    {
        QFile f(fx().context.subFolder(QStringLiteral("RPR")) + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(lines.join(QLatin1Char('\n')).toUtf8());
    }

    // Builds a template: the statement, a second line of "0" (designedReportAndChartHooks sets it
    // to " 7"), a title padded with spaces that the dialog reads trimmed, two header lines and the
    // band line with its field types.
    static QStringList report(const QString &sql)
    {
        return {sql, QStringLiteral("0"), QStringLiteral("        TEST LISTESI"),
                QStringLiteral("ID ADI        TARIH        TUTAR"), QStringLiteral("-- ---------- ---------- -------"),
                QStringLiteral("{[ID:N][ADI       ][TARIH:D   ][+TUTAR:N]}")};
    }

    // Fills condition row `row` with a field and its first and last values, then checks connector
    // button 1 when orConnector is set and button 0 otherwise. An empty last value leaves the
    // range open at the top.
    static void setRow(TFFilitre &d, int row, const QString &field, const QString &first, const QString &last,
                       bool orConnector = false)
    {
        d.TableCB[row]->setCurrentText(field);
        d.EDeger[row]->setText(first);
        d.EDegerS[row]->setText(last);
        d.RGBaglac[row]->button(orConnector ? 1 : 0)->setChecked(true);
    }

    // The messages the fixture's headless UI has shown so far.
    QStringList texts() const { return m_fx->ui.texts(); }

private slots:
    void init()
    {
        // Skips the test when no database engine is available.
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        fx().loginSupervisor();
        // applyTokens swaps @DATETIME@ and @MONEY@ for the dialect's own column types.
        fx().exec(fx().db().dialect().applyTokens(
            QStringLiteral("CREATE TABLE RTEST (ID INTEGER, ADI VARCHAR(20), TARIH @DATETIME@, TUTAR @MONEY@, "
                           "SUBEID INTEGER)")));
        fx().exec(QStringLiteral(
            "INSERT INTO RTEST (ID,ADI,TARIH,TUTAR,SUBEID) VALUES "
            "(1,'ALI','2026-12-01 00:00:00',10,1),(2,'BEKIR','2026-12-05 00:00:00',20,2),"
            "(3,'CEM','2026-12-10 00:00:00',5,1),(4,'CANAN','2026-12-12 00:00:00',30,2),"
            "(5,'DENIZ','2026-12-20 00:00:00',40,1)"));
        writeReport(QStringLiteral("TST.rpr"), report(QStringLiteral("SELECT ID, ADI, TARIH, TUTAR FROM RTEST")));
        // The install also sets chartRunner, which raporlaWaitsForTheEngine clears by hand.
        ReportWindows::install(fx().sdm()); // before the recorder, which takes the engine's place
        m_got = Received();
        // The recorder copies each ADI value out of the band while the band still lives inside the
        // dialog. It returns true so that the dialog goes on as if a list had been made.
        TFFilitre::textReportRunner() = [this](TFSDM &sdm, const TextReportInput &in) {
            ++m_got.calls;
            m_got.input = in;
            m_got.kind = sdm.context().listOutputKind;
            m_got.names.clear();
            // A null band gives an empty names list rather than a crash.
            for (int r = 0; in.band && r < in.band->recordCount(); ++r)
                m_got.names << in.band->rowValue(r, in.band->fieldByName(QStringLiteral("ADI"))->index()).toString();
            return true;
        };
    }
    void cleanup()
    {
        TFFilitre::textReportRunner() = nullptr;
        // Modal showing goes back to a real exec after runnerOpensTheDialog and the refusal tests
        // replace it.
        ReportWindows::showModal() = [](TFFilitre &d) { return d.exec(); };
        PasswordPrompts::installedPrompt() = nullptr;
        // Drops the forms registered during the test so that the next install starts clean.
        FormRegistry::remove(QStringLiteral("RunReport"));
        FormRegistry::remove(QStringLiteral("AlanSec"));
        FormRegistry::remove(QStringLiteral("KolonD"));
        m_fx.reset();
    }

    void raporlaHandsTheFilteredRowsOn()
    {
        TFFilitre d(fx().sdm(), QStringLiteral("TST.rpr"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Sorgu"));
        QVERIFY(d.BRaporla->isEnabled());
        // ADI from B to CZ keeps BEKIR, CEM and CANAN. TUTAR of at least 15 then drops CEM (5),
        // and ordering by ADI gives BEKIR, CANAN.
        setRow(d, 0, QStringLiteral("ADI"), QStringLiteral("B"), QStringLiteral("CZ"));
        setRow(d, 1, QStringLiteral("TUTAR"), QStringLiteral("15"), QString());
        d.OrderByEdit->setText(QStringLiteral("ADI"));
        d.RGCiktiTuru->button(TFFilitre::Spreadsheet)->setChecked(true);
        d.BRaporla->click();
        // No message may appear on a good run; the join shows any message that does.
        QVERIFY2(texts().isEmpty(), qPrintable(texts().join(QLatin1Char('|'))));
        QCOMPARE(m_got.calls, 1);
        QCOMPARE(m_got.names, QStringList({QStringLiteral("BEKIR"), QStringLiteral("CANAN")}));
        QCOMPARE(m_got.input.templateName, QStringLiteral("TST.rpr"));
        QCOMPARE(m_got.input.title, QStringLiteral("TEST LISTESI"));
        // The conditions text lists each row as "field: first .. last", with nothing after ".."
        // when the last value is empty.
        QCOMPARE(m_got.input.conditions, QStringLiteral(" Koşullar : ADI: B .. CZ, TUTAR: 15 .. , "));
        QCOMPARE(m_got.input.extraWhere, QString());
        // The runner gets the dialog's own rows, not a copy.
        QCOMPARE(m_got.input.band, &d.rows());
        // The Spreadsheet choice shows up as listOutputKind 2.
        QCOMPARE(m_got.kind, 2);
        QCOMPARE(d.DBGrid1->model()->rowCount(), 2);
        // the engine finds the layout without the statement in "Tsr"
        QFile layout(fx().context.subFolder(QStringLiteral("Tsr")) + QStringLiteral("TST.rpr"));
        // The layout copy in Tsr must hold no SELECT statement.
        QVERIFY(layout.open(QIODevice::ReadOnly));
        QVERIFY(!QString::fromUtf8(layout.readAll()).contains(QStringLiteral("SELECT")));
    }

    void connectorsDatesAndExtraConditions()
    {
        TFFilitre d(fx().sdm(), QStringLiteral("TST.rpr"));
        // The date range takes day.month.year input and includes 5 December at midnight, so it
        // matches ALI and BEKIR.
        setRow(d, 0, QStringLiteral("TARIH"), QStringLiteral("01.12.2026"), QStringLiteral("05.12.2026"));
        // An OR row with ID of at least 5 adds DENIZ.
        setRow(d, 1, QStringLiteral("ID"), QStringLiteral("5"), QString(), true);
        d.EkWhere->setText(QStringLiteral("AND ADI <> 'ALI'"));
        d.OrderByEdit->setText(QStringLiteral("ID DESC"));
        d.BRaporla->click();
        QCOMPARE(m_got.calls, 1);
        // ALI matches the date row yet is dropped, so the extra condition limits the whole filter
        // and not only the OR row. ID DESC then puts DENIZ before BEKIR.
        QCOMPARE(m_got.names, QStringList({QStringLiteral("DENIZ"), QStringLiteral("BEKIR")}));
        QCOMPARE(m_got.input.extraWhere, QStringLiteral("AND ADI <> 'ALI'"));
    }

    void numberFieldRefusesText()
    {
        TFFilitre d(fx().sdm(), QStringLiteral("TST.rpr"));
        // A number field holding anything but a number stops the run before the runner is called,
        // and the message repeats the typed text.
        setRow(d, 0, QStringLiteral("ID"), QStringLiteral("1 OR 1=1"), QString());
        d.BRaporla->click();
        QCOMPARE(m_got.calls, 0);
        QCOMPARE(texts(), QStringList({QStringLiteral("ID alanına sayı giriniz : 1 OR 1=1")}));
    }

    void branchRowLocked()
    {
        writeReport(QStringLiteral("SUBE.rpr"), report(QStringLiteral("SELECT ID, ADI, TARIH, TUTAR, SUBEID FROM RTEST")));
        // With a session branch of 2 and a template whose statement selects SUBEID, row 0 is taken
        // over and locked to SUBEID from 2 to 2.
        fx().db().eSUBEID = QStringLiteral("2");
        TFFilitre d(fx().sdm(), QStringLiteral("SUBE.rpr"));
        QCOMPARE(d.TableCB[0]->currentText(), QStringLiteral("SUBEID"));
        QVERIFY(!d.TableCB[0]->isEnabled());
        QCOMPARE(d.EDeger[0]->text(), QStringLiteral("2"));
        QCOMPARE(d.EDegerS[0]->text(), QStringLiteral("2"));
        QVERIFY(d.EDeger[0]->isReadOnly());
        QVERIFY(d.EDegerS[0]->isReadOnly());
        d.BRaporla->click();
        // Only the branch-2 rows, BEKIR and CANAN, reach the runner.
        QCOMPARE(m_got.names.size(), 2);
        QVERIFY(m_got.names.contains(QStringLiteral("BEKIR")));
        QVERIFY(m_got.names.contains(QStringLiteral("CANAN")));
    }

    void noBranchNoLock()
    {
        writeReport(QStringLiteral("SUBE.rpr"), report(QStringLiteral("SELECT ID, ADI, SUBEID FROM RTEST")));
        // With no session branch, row 0 stays empty and editable even though the statement selects
        // SUBEID.
        fx().db().eSUBEID.clear();
        TFFilitre d(fx().sdm(), QStringLiteral("SUBE.rpr"));
        QVERIFY(d.TableCB[0]->currentText().isEmpty());
        QVERIFY(d.TableCB[0]->isEnabled());
    }

    void raporlaWaitsForTheEngine()
    {
        // With both runners cleared, nothing can produce output, so Raporla, Dizayn and the chart
        // choice are all disabled.
        TFFilitre::textReportRunner() = nullptr;
        TFFilitre::chartRunner() = nullptr; // the install of init fills it
        TFFilitre d(fx().sdm(), QStringLiteral("TST.rpr"));
        QVERIFY(!d.BRaporla->isEnabled());
        QVERIFY(!d.BDizayn->isEnabled());
        QVERIFY(!d.RGCiktiTuru->button(TFFilitre::Chart)->isEnabled());
        // with only the charts there, a report runs when its output is the chart
        int charted = 0;
        // A chart runner alone enables only the chart choice, and Raporla only while that choice
        // is checked.
        TFFilitre::chartRunner() = [&charted](TFSDM &, TDDSet &, const QString &) { ++charted; };
        TFFilitre c(fx().sdm(), QStringLiteral("TST.rpr"));
        QVERIFY(!c.RGCiktiTuru->button(TFFilitre::ScreenI)->isEnabled());
        QVERIFY(!c.BRaporla->isEnabled());
        c.RGCiktiTuru->button(TFFilitre::Chart)->setChecked(true);
        QVERIFY(c.BRaporla->isEnabled());
        c.BRaporla->click();
        // Cleared before the compare so that a failing compare cannot leave the hook pointing at
        // the local counter.
        TFFilitre::chartRunner() = nullptr;
        QCOMPARE(charted, 1);
    }

    void designedReportAndChartHooks()
    {
        QStringList lines = report(QStringLiteral("SELECT ID, ADI FROM RTEST"));
        // A second line of " 7", together with an empty TASARIM.FR3 in the FR3 subfolder, makes
        // this a designed report.
        lines[1] = QStringLiteral(" 7");
        writeReport(QStringLiteral("TASARIM.rpr"), lines);
        QFile design(fx().context.subFolder(QStringLiteral("FR3")) + QStringLiteral("TASARIM.FR3"));
        QVERIFY(design.open(QIODevice::WriteOnly));
        design.close();
        QStringList designed;
        // Records each call as "name show|design count", with -1 when no rows are passed.
        TFFilitre::designedReport() = [&designed](TFSDM &, const QString &name, TDDSet *rows, bool design) {
            designed << name + (design ? QStringLiteral(" design ") : QStringLiteral(" show "))
                            + QString::number(rows ? rows->recordCount() : -1);
        };
        int charted = 0;
        TFFilitre::chartRunner() = [&charted](TFSDM &, TDDSet &rows, const QString &title) {
            charted = rows.recordCount();
            QCOMPARE(title, QStringLiteral("TEST LISTESI"));
        };
        {
            // The dialog lives in its own block so that it is destroyed before the hooks it uses
            // are cleared.
            TFFilitre d(fx().sdm(), QStringLiteral("TASARIM.rpr"));
            QVERIFY(!d.BDizayn->isHidden());
            QVERIFY(d.BDizayn->isEnabled());
            // A designed report opens with the Designed output already chosen.
            QCOMPARE(d.RGCiktiTuru->checkedId(), int(TFFilitre::Designed));
            d.BRaporla->click();
            d.BDizayn->click();
            // Raporla shows the FR3 design and Dizayn opens it for editing; both get all 5 rows.
            QCOMPARE(designed, QStringList({QStringLiteral("TASARIM.FR3 show 5"), QStringLiteral("TASARIM.FR3 design 5")}));
            d.RGCiktiTuru->button(TFFilitre::Chart)->setChecked(true);
            d.BRaporla->click();
            QCOMPARE(charted, 5);
            // Neither the designed path nor the chart path goes through the text runner.
            QCOMPARE(m_got.calls, 0);
            // designing is refused without the list right when reports are limited to it
            fx().sdm().ConfigWrite(QStringLiteral("Raporlar"), QStringLiteral("Menudeki Raporlar Liste Yetkisi Ile Sinirli"),
                                   QStringLiteral("1"));
            // Level 0 and a group with no rights rows mean no list right, so with the limit
            // switched on, designing is refused with the report's name in the message.
            fx().context.sessionLevel = 0;
            fx().sdm().UserG = QStringLiteral("KASA");
            d.BDizayn->click();
            QCOMPARE(designed.size(), 2);
            QCOMPARE(texts(), QStringList({QStringLiteral("TASARIM.rpr raporunu almaya yetkili degilsiniz.")}));
        }
        TFFilitre::designedReport() = nullptr;
        TFFilitre::chartRunner() = nullptr;
        TFFilitre plain(fx().sdm(), QStringLiteral("TST.rpr"));
        // Without an FR3 design the Dizayn button is hidden.
        QVERIFY(plain.BDizayn->isHidden());
    }

    void rightsEditorOnTheReportName()
    {
        QStringList edited;
        // The rights editor gets a widget titled with the report's name, not the dialog's "Sorgu".
        TFormML::rightsEditor() = [&edited](QWidget *w) { edited << w->windowTitle(); };
        TFFilitre d(fx().sdm(), QStringLiteral("TST.rpr"));
        QVERIFY(d.BYetkiler->isEnabled());
        d.BYetkiler->click();
        TFormML::rightsEditor() = nullptr;
        QCOMPARE(edited, QStringList({QStringLiteral("TST.rpr")}));
    }

    void designPageSaves()
    {
        TFFilitre d(fx().sdm(), QStringLiteral("TST.rpr"));
        // Page 1 holds the template text. There Raporla becomes a save button, and going back to
        // page 0 restores its label.
        d.PageControl1->setCurrentIndex(1);
        QCOMPARE(d.BRaporla->text(), QStringLiteral("Kayde&t"));
        QVERIFY(d.MemoTasarim->toPlainText().startsWith(QStringLiteral("SELECT ID, ADI")));
        QStringList lines = report(QStringLiteral("SELECT ID, ADI, TARIH, TUTAR FROM RTEST"));
        lines[2] = QStringLiteral("  YENI LISTESI");
        d.MemoTasarim->setPlainText(lines.join(QLatin1Char('\n')));
        // The queued yes answers the save question. The saved template is then read back both by
        // the dialog and from the file.
        fx().ui.confirmAnswers.enqueue(true);
        d.BRaporla->click();
        QCOMPARE(fx().ui.questions, QStringList({QStringLiteral("Rapor Tasarımında Değişiklikleri kaydetmek İstiyor musunuz")}));
        QCOMPARE(texts(), QStringList({QStringLiteral("Yaptığınız Değişiklikler Kaydedildi.")}));
        QCOMPARE(d.report().title, QStringLiteral("YENI LISTESI"));
        QCOMPARE(ReportFile::load(fx().context, QStringLiteral("TST.rpr")).title, QStringLiteral("YENI LISTESI"));
        d.PageControl1->setCurrentIndex(0);
        QCOMPARE(d.BRaporla->text(), QStringLiteral("&Raporla"));
        QCOMPARE(m_got.calls, 0);
    }

    void menuyeEkle()
    {
        TFFilitre d(fx().sdm(), QStringLiteral("TST.rpr"));
        fx().context.userMenuFile = fx().context.subFolder(QStringLiteral("MNU")) + QStringLiteral("DESK1.MNU");
        // With no answer queued, the confirmation counts as declined and no menu file is written.
        d.BMenuyeEkle->click(); // declined
        QVERIFY(!QFile::exists(fx().context.userMenuFile));
        fx().ui.confirmAnswers.enqueue(true);
        d.BMenuyeEkle->click();
        QFile f(fx().context.userMenuFile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The menu entry is "title=template name" on a line of its own.
        QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("TEST LISTESI=TST.rpr\n"));
        QCOMPARE(texts(), QStringList({QStringLiteral("Seçtiğiniz Rapor Raporlar Menüsüne Eklendi.")}));
    }

    void valueHelp()
    {
        TFFilitre d(fx().sdm(), QStringLiteral("TST.rpr"));
        d.show();
        d.TableCB[0]->setCurrentText(QStringLiteral("ADI"));
        d.EDeger[0]->setText(QStringLiteral("BEKIR"));
        // Down moves to the next ADI value in sorted order after BEKIR (ALI, BEKIR, CANAN, CEM,
        // DENIZ), and Up moves back.
        QTest::keyClick(d.EDeger[0], Qt::Key_Down);
        QCOMPARE(d.EDeger[0]->text(), QStringLiteral("CANAN"));
        QTest::keyClick(d.EDeger[0], Qt::Key_Up);
        QCOMPARE(d.EDeger[0]->text(), QStringLiteral("BEKIR"));
        // typed text is a value, never SQL
        const ReportValueHelp::Found f = ReportValueHelp::nearest(fx().db(), d.report(), QStringLiteral("ADI"),
                                                                  QStringLiteral("x' OR '1'='1"), true);
        QVERIFY(f.error.isEmpty());
        QVERIFY(!f.found);
        // A field name with extra words is refused with an error rather than built into the
        // statement.
        const ReportValueHelp::Found bad = ReportValueHelp::nearest(fx().db(), d.report(), QStringLiteral("ADI FROM X"),
                                                                    QString(), true);
        QVERIFY(!bad.found);
        QVERIFY(!bad.error.isEmpty());
    }

    void runnerOpensTheDialog()
    {
        QString shown;
        ReportWindows::showModal() = [&shown](TFFilitre &d) {
            shown = d.RaporAdi;
            return 1;
        };
        // RunReport is registered by ReportWindows::install in init.
        QVERIFY(FormRegistry::has(QStringLiteral("RunReport")));
        // Opening by name builds the dialog for that template and returns the showModal hook's
        // result.
        QCOMPARE(FormRegistry::open(QStringLiteral("RunReport"), {FormRegistry::List, false, {}, QStringLiteral("TST.rpr")}).code, 1);
        QCOMPARE(shown, QStringLiteral("TST.rpr"));
    }

    void runnerRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("limited");
        QTest::addColumn<QString>("message");
        QTest::newRow("no list right when reports are limited")
            << "TST.rpr" << true << "TST.rpr raporunu almaya yetkili degilsiniz.";
        QTest::newRow("missing file") << "YOK.rpr" << false << "/RPR/YOK.rpr Dosyası Bulunamadı";
    }
    void runnerRefusals()
    {
        QFETCH(QString, name);
        QFETCH(bool, limited);
        QFETCH(QString, message);
        int shown = 0;
        // A test fails if the dialog is shown, because the counter must stay at zero.
        ReportWindows::showModal() = [&shown](TFFilitre &) { return ++shown; };
        fx().sdm().ConfigWrite(QStringLiteral("Raporlar"), QStringLiteral("Menudeki Raporlar Liste Yetkisi Ile Sinirli"),
                               limited ? QStringLiteral("1") : QStringLiteral("0"));
        // a group without rights rows at level 0 has no list right
        fx().context.sessionLevel = 0;
        fx().sdm().UserG = QStringLiteral("KASA");
        // Both refusals return code 0 and show exactly one message.
        QCOMPARE(FormRegistry::open(QStringLiteral("RunReport"), {FormRegistry::List, false, {}, name}).code, 0);
        QCOMPARE(shown, 0);
        QCOMPARE(texts().size(), 1);
        QVERIFY2(texts().constFirst().endsWith(message), qPrintable(texts().constFirst()));
        // For the missing file, the whole message starts with the full RPR subfolder path.
        if (message.startsWith(QLatin1Char('/')))
            QCOMPARE(texts().constFirst(), fx().context.subFolder(QStringLiteral("RPR")) + QStringLiteral("YOK.rpr Dosyası Bulunamadı"));
    }

    void runnerAsksTheReportPassword()
    {
        int shown = 0;
        ReportWindows::showModal() = [&shown](TFFilitre &) { return ++shown; };
        // Once a report password is set, opening a report asks for it exactly once. A wrong answer
        // stops the open before the dialog is shown.
        PasswordPrompts(fx().sdm()).setPassword(QStringLiteral("Raporlama Şifresi"), QStringLiteral("4321"));
        QStringList asked;
        PasswordPrompts::installedPrompt() = [&asked](const QString &caption) {
            asked << caption;
            return std::optional<QString>(QStringLiteral("1111"));
        };
        QCOMPARE(FormRegistry::open(QStringLiteral("RunReport"), {FormRegistry::List, false, {}, QStringLiteral("TST.rpr")}).code, 0);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(shown, 0);
        // The right answer lets the dialog open and passes on its code of 1.
        PasswordPrompts::installedPrompt() = [](const QString &) { return std::optional<QString>(QStringLiteral("4321")); };
        QCOMPARE(FormRegistry::open(QStringLiteral("RunReport"), {FormRegistry::List, false, {}, QStringLiteral("TST.rpr")}).code, 1);
        QCOMPARE(shown, 1);
    }

    void fieldChooser()
    {
        TFAlanSec a(fx().sdm(), QStringLiteral("RTEST"));
        QCOMPARE(a.windowTitle(), QStringLiteral("Alan Seçimi"));
        // The source list holds all five RTEST columns; nothing is chosen yet, so nothing can be
        // removed.
        QCOMPARE(a.LBKaynak->count(), 5);
        QVERIFY(!a.BCikar->isEnabled());
        QString handed;
        connect(&a, &TFAlanSec::selectReady, this, [&handed](const QString &sql) { handed = sql; });
        a.LBKaynak->setCurrentRow(1); // ADI
        a.BEkle->click();
        a.LBKaynak->setCurrentRow(0); // ID
        a.BEkle->click();
        QVERIFY(a.BCikar->isEnabled());
        a.LBSecilen->setCurrentRow(1);
        // Moving the second chosen field up swaps ADI and ID.
        a.BYukari->click();
        QCOMPARE(a.chosenFields(), QStringList({QStringLiteral("ID"), QStringLiteral("ADI")}));
        a.CBSiralama->setCurrentText(QStringLiteral("TUTAR"));
        a.BAktar->click();
        // The statement always carries WHERE 1=1, and a chosen sort field adds ORDER BY after two
        // spaces.
        QCOMPARE(handed, QStringLiteral("SELECT ID,ADI FROM RTEST WHERE 1=1  ORDER BY TUTAR"));
        QCOMPARE(a.selectText(), handed);
        a.CBTumAlanlar->setChecked(true);
        // With all fields checked the list becomes *, and sort index 0 adds no ORDER BY, leaving a
        // trailing space.
        a.CBSiralama->setCurrentIndex(0);
        a.BAktar->click();
        QCOMPARE(handed, QStringLiteral("SELECT * FROM RTEST WHERE 1=1 "));
        // Removing all puts every field back in the source list, and with nothing chosen, Yukari
        // is disabled.
        a.BTumCikar->click();
        QCOMPARE(a.LBKaynak->count(), 5);
        QVERIFY(!a.BYukari->isEnabled());
    }

    void columnDesigner()
    {
        TFKolonD k(fx().sdm(), QStringLiteral("RTEST"));
        QCOMPARE(k.windowTitle(), QStringLiteral("Kolon Dizayn"));
        // The column designer hides the sort and all-fields controls. It hands back only the
        // comma-joined columns, with no SELECT.
        QVERIFY(k.CBSiralama->isHidden());
        QVERIFY(k.CBTumAlanlar->isHidden());
        k.BTumEkle->click();
        k.BAktar->click();
        QCOMPARE(k.selectText(), QStringLiteral("ID,ADI,TARIH,TUTAR,SUBEID"));
    }
};

QTEST_MAIN(tst_Filitre)
#include "tst_filitre.moc"

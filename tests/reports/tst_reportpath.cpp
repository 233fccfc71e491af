/*
 * Drives a shipped text report end to end inside one test. init logs a supervisor in with rights
 * checking off, deploys the shipped files, inserts one membership type and three member cards, and
 * installs the printing and report windows. The test swaps the modal query-dialog hook for a
 * lambda that fills a SOYADI range, picks screen output and presses the report button. It then
 * opens the RunReport form on F401.rpr and reads the top-level text viewer the report leaves open.
 * cleanup deletes that viewer and puts back every replaced hook, sink and registered form before
 * the fixture is released.
 */
#include "TestFixture.h"

#include "core/SqlDialect.h"
#include "forms/ui/FormRegistry.h"
#include "output/OutputSinks.h"
#include "output/ui/PrintingWindows.h"
#include "output/ui/TFCikti.h"
#include "reports/ui/ReportWindows.h"
#include "reports/ui/TFFilitre.h"
#include "session/ShippedFiles.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

// A shipped report the whole way a desk runs it: the report menu's runner, the query dialog
// with a condition, the text report engine and the text viewer.
class tst_ReportPath : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    // Valid only between init and cleanup, because m_fx is null before init and after cleanup
    // resets it.
    TestFixture &fx() { return *m_fx; }

    // The report path opens the viewer without handing it back, so it is found by scanning the
    // top-level widgets. Returns the first TFCikti found, or null when none is open.
    static TFCikti *viewer()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *v = qobject_cast<TFCikti *>(w))
                return v;
        return nullptr;
    }

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        fx().loginSupervisor();
        // Rights checking is turned off after the login, so per-user permissions cannot stop the
        // menu runner or the query dialog.
        fx().context.rightsChecking = false;
        // Deployed before the rows and windows exist, so F401.rpr is in place when RunReport opens
        // it.
        ShippedFiles::deploy(fx().context);
        const SqlDialect &d = fx().db().dialect();
        fx().exec(QStringLiteral("INSERT INTO UYELIKTIP (UTIPID,UYELIKTIPI) VALUES (1,'Yıllık')"));
        // All three members share one type and one period, so only the surnames decide the D..Y
        // condition: Demir is inside, Çelik sorts before D and Yılmaz after Y.
        fx().exec(QStringLiteral("INSERT INTO UYEKART (UYEID,KARTNO,ADI,SOYADI,UTIPID,UYEBAS,UYEBITIS) VALUES "
                                 "(1,'K001','Ayşe','Yılmaz',1,%1,%2),(2,'K002','Mehmet','Demir',1,%1,%2),"
                                 "(3,'K003','Zeynep','Çelik',1,%1,%2)")
                      .arg(d.dateLiteral(QDate(2026, 1, 1)), d.dateLiteral(QDate(2026, 12, 31))));
        PrintingWindows::install(fx().sdm());
        ReportWindows::install(fx().sdm());
    }
    void cleanup()
    {
        // The viewer is a top-level window the report leaves open, and deleting it keeps the next
        // test's viewer() from finding a stale one.
        if (TFCikti *v = viewer())
            delete v;
        // Puts back the default hook, which runs the dialog's own exec, in place of the scripted
        // lambda.
        ReportWindows::showModal() = [](TFFilitre &d) { return d.exec(); };
        TFFilitre::textReportRunner() = nullptr;
        OutputSinks::installed().screen = nullptr;
        OutputSinks::installed().characterPrinter = nullptr;
        FormRegistry::remove(QStringLiteral("RunReport"));
        FormRegistry::remove(QStringLiteral("AlanSec"));
        FormRegistry::remove(QStringLiteral("KolonD"));
        m_fx.reset();
    }

    // "Üye Listesi" with the surnames from D to Y on the screen: the two members in range, in
    // the report's order, under its heading, counted at the end.
    void memberListOnTheScreen()
    {
        // The scripted dialog fills the first condition row (SOYADI from D to Y), chooses screen
        // output and clicks the report button. It returns 1 as the dialog's result.
        ReportWindows::showModal() = [](TFFilitre &d) {
            d.TableCB[0]->setCurrentText(QStringLiteral("SOYADI"));
            d.EDeger[0]->setText(QStringLiteral("D"));
            d.EDegerS[0]->setText(QStringLiteral("Y"));
            d.RGCiktiTuru->button(TFFilitre::ScreenI)->setChecked(true);
            d.BRaporla->click();
            return 1;
        };
        QVERIFY(FormRegistry::has(QStringLiteral("RunReport")));
        FormRegistry::open(QStringLiteral("RunReport"), {FormRegistry::List, true, {}, QStringLiteral("F401.rpr")});
        // No message may reach the UI seam. If any does, the failure text shows all of them joined
        // by '|'.
        QVERIFY2(fx().ui.texts().isEmpty(), qPrintable(fx().ui.texts().join(QLatin1Char('|'))));
        TFCikti *v = viewer();
        QVERIFY(v);
        const QString text = v->lines().join(QLatin1Char('\n'));
        QVERIFY(text.contains(QStringLiteral("ÜYE LİSTESİ")));
        QVERIFY(text.contains(QStringLiteral(" Koşullar : SOYADI: D .. Y")));
        const int demir = text.indexOf(QStringLiteral("Demir"));
        const int celik = text.indexOf(QStringLiteral("Çelik"));
        QVERIFY(demir > 0);
        QVERIFY2(celik < 0, "Çelik is outside D..Y in byte order and in a Turkish collation alike");
        QVERIFY(text.indexOf(QStringLiteral("Yılmaz")) < 0); // "Yılmaz" > "Y"
        // Only Demir passes the condition, so the closing count reads 1.
        QVERIFY(text.contains(QStringLiteral(" Listelenen    1")));
        // The page header has two lines, and the second holds the column rulers.
        QCOMPARE(v->pageHeader().size(), 2);
        QVERIFY(v->pageHeader().at(1).contains(QLatin1String("-- --")));
    }
};

QTEST_MAIN(tst_ReportPath)
#include "tst_reportpath.moc"

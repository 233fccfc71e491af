/*
 * Checks the run-mode dialog TFRaporMod and the hooks that send other windows' report requests to
 * the designed reports. `init` builds a fresh fixture, logs in the supervisor and installs a
 * password prompt that answers with `m_systemPassword`. `cleanup` puts every static hook back
 * before dropping the fixture, so nothing installed by one test reaches the next. Most tests
 * replace `showModal` so that a button is clicked instead of waiting in `exec`. They read the
 * outcome from the fixture's recorded messages and questions and from `m_transfers`, which the
 * replaced server hooks fill.
 */
#include "TestFixture.h"

#include "core/DDSet.h"
#include "output/OutputSinks.h"
#include "output/OutputTable.h"
#include "reports/DesignedReportSinks.h"
#include "reports/DesignedReports.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportRunner.h"
#include "reports/design/ReportDesign.h"
#include "reports/ui/DesignedReportHooks.h"
#include "reports/ui/TFFilitre.h"
#include "reports/ui/TFRaporMod.h"
#include "security/PasswordPrompts.h"

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <memory>

// The run-mode dialog and the hooks that put the designed reports behind the windows.
class tst_RaporMod : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    // Valid only between `init` and `cleanup`, which create and reset `m_fx`.
    TestFixture &fx() { return *m_fx; }
    TFSDM &sdm() { return fx().sdm(); }
    QStringList m_transfers; // "down:" / "up:" + files
    // The answer the installed prompt gives; `init` resets it to empty.
    std::optional<QString> m_systemPassword;

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        fx().loginSupervisor();
        m_transfers.clear();
        m_systemPassword.reset();
        // The prompt captures `this`, so `cleanup` removes it before the fixture goes.
        PasswordPrompts::installedPrompt() = [this](const QString &) { return m_systemPassword; };
    }
    void cleanup()
    {
        // `showModal` goes back to a plain `exec`, and the other hooks are cleared. The fixture is
        // reset last, after nothing refers to it any more.
        TFRaporMod::showModal() = [](TFRaporMod &d) { return d.exec(); };
        ReportRunner::serverUpdate() = nullptr;
        ReportRunner::serverUpload() = nullptr;
        PasswordPrompts::installedPrompt() = nullptr;
        DesignedReportSinks::installed() = DesignedReportSinks();
        DesignedReports::runModeDialog() = nullptr;
        DesignedReports::queryDialogOpen() = nullptr;
        OutputSinks::installed().designedReport = nullptr;
        TFFilitre::designedReport() = nullptr;
        m_fx.reset();
    }

    // No caption, the five choices, the screen first and focused, the design hint naming the
    // report; it fits the smallest desk screen.
    void looks()
    {
        TFRaporMod d(sdm(), QStringLiteral("UYEKART.FR3"));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.windowTitle(), QString());
        QCOMPARE(d.BEkran->text(), QStringLiteral("&Ekranda Göster"));
        QCOMPARE(d.BVazgec->text(), QStringLiteral("&Vazgeç"));
        QCOMPARE(d.BDizayn->text(), QStringLiteral("&Dizayn"));
        QCOMPARE(d.BYazdir->text(), QStringLiteral("&Yazdır"));
        QCOMPARE(d.BMail->text(), QStringLiteral("E-&Mail"));
        QCOMPARE(d.BUpload->text(), QStringLiteral("&Upload"));
        QCOMPARE(d.BFtp->toolTip(), QStringLiteral("FTP den Güncelle"));
        // The design button's tooltip names the report file the dialog was opened for.
        QCOMPARE(d.BDizayn->toolTip(), QStringLiteral("UYEKART.FR3"));
        QVERIFY(d.BEkran->isDefault());
        QCOMPARE(QApplication::focusWidget(), d.BEkran);
        QVERIFY(d.width() <= 1366 && d.height() <= 768);
    }

    void answers_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        // The result code `ask` must return for each button.
        QTest::newRow("screen") << "BEkran" << 11;
        QTest::newRow("cancel") << "BVazgec" << 12;
        QTest::newRow("design") << "BDizayn" << 13;
        QTest::newRow("print") << "BYazdir" << 14;
        QTest::newRow("mail") << "BMail" << 15;
    }
    void answers()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        // Stands in for the modal loop: it clicks the named button and returns the result that the
        // click set.
        TFRaporMod::showModal() = [button](TFRaporMod &d) {
            d.findChild<QPushButton *>(button)->click();
            return d.result();
        };
        QCOMPARE(TFRaporMod::ask(sdm(), QStringLiteral("UYEKART.FR3")), result);
    }

    // Closing the dialog any other way is a cancel.
    void closedIsCancel()
    {
        TFRaporMod::showModal() = [](TFRaporMod &) { return 0; };
        // A `showModal` that returns 0, as when the dialog is closed otherwise, is turned by `ask`
        // into 12, the same as BVazgec.
        QCOMPARE(TFRaporMod::ask(sdm(), QStringLiteral("UYEKART.FR3")), 12);
    }

    // "FTP den Güncelle" asks the system password and fetches the design folder's file.
    void updateFromServer_data()
    {
        QTest::addColumn<bool>("rightPassword");
        QTest::addColumn<bool>("service");
        QTest::addColumn<QStringList>("transfers");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("fetched") << true << true
                                 << QStringList {QStringLiteral("down:FR3/UYEKART.FR3")}
                                 << QStringList();
        QTest::newRow("wrong password")
            << false << true << QStringList() << QStringList {PasswordPrompts::deniedMessage()};
        QTest::newRow("no update service")
            << true << false << QStringList()
            << QStringList {QStringLiteral("Güncelleme Hizmeti Bu Programda Kullanılamıyor")};
    }
    void updateFromServer()
    {
        QFETCH(bool, rightPassword);
        QFETCH(bool, service);
        QFETCH(QStringList, transfers);
        QFETCH(QStringList, messages);
        // Stores 9876 as the system password; the prompt then answers either 9876 or 0000.
        PasswordPrompts(sdm()).setPassword(QString::fromUtf8(PasswordPrompts::SystemPasswordKey),
                                           QStringLiteral("9876"));
        m_systemPassword = rightPassword ? QStringLiteral("9876") : QStringLiteral("0000");
        // Without the service, `serverUpdate` stays null from `cleanup`, and the dialog reports
        // that updating is unavailable.
        if (service)
            ReportRunner::serverUpdate() = [this](TFSDM &, const QString &files) {
                m_transfers << QStringLiteral("down:") + files;
                return true;
            };
        TFRaporMod d(sdm(), QStringLiteral("UYEKART.FR3"));
        d.BFtp->click();
        // A fetch is asked for the file under "FR3/".
        QCOMPARE(m_transfers, transfers);
        QCOMPARE(fx().ui.texts(), messages);
        QVERIFY(!d.isVisible() || d.result() == 0); // the dialog stays for the choice
    }

    // "&Upload" takes the upload password in the input box "Zomar"; an installation without
    // one never uploads.
    void upload_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("uploads");
        QTest::newRow("right") << "2468"
                               << "2468" << true;
        QTest::newRow("wrong") << "2468"
                               << "1357" << false;
        QTest::newRow("none set") << ""
                                               << "" << false;
    }
    void upload()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, uploads);
        // The "none set" row stores nothing, so no question is asked and the refusal names the
        // missing password.
        if (!stored.isEmpty())
            PasswordPrompts(sdm()).setPassword(
                QString::fromUtf8(ReportCatalogue::UploadPasswordKey), stored);
        ReportRunner::serverUpload() = [this](TFSDM &, const QString &files) {
            m_transfers << QStringLiteral("up:") + files;
            return true;
        };
        // Queues the answer that the "Zomar" input box will get.
        fx().ui.inputAnswers.enqueue(typed);
        TFRaporMod d(sdm(), QStringLiteral("SPACheck.Fr3"));
        d.BUpload->click();
        // with no password set nothing is asked
        QCOMPARE(fx().ui.questions, stored.isEmpty() ? QStringList()
                                                     : QStringList {QStringLiteral("Zomar|ftp upload şifresi")});
        QCOMPARE(m_transfers,
                 uploads ? QStringList {QStringLiteral("up:FR3/SPACheck.Fr3")} : QStringList());
        const QString refusal = stored.isEmpty() ? QStringLiteral("Upload Şifresi Tanımlanmamış")
                                                 : PasswordPrompts::deniedMessage();
        QCOMPARE(fx().ui.texts(), uploads ? QStringList() : QStringList {refusal});
    }

    // The installed hooks: a run asks through this dialog; the text report engine's designed
    // output and the query dialog's design button reach the designed reports.
    void hooks()
    {
        // Installing sets both the text engine's designed-report sink and the query dialog's hook,
        // while `queryDialogOpen` reports false.
        DesignedReportHooks::install(sdm());
        QVERIFY(bool(OutputSinks::installed().designedReport));
        QVERIFY(bool(TFFilitre::designedReport()));
        QVERIFY(!DesignedReports::queryDialogOpen()());

        QStringList shown;
        // The preview and design sinks are replaced by recorders of the title and the design path.
        DesignedReportSinks::installed().preview
            = [&](TFSDM &, const PageModel &, const QString &title) { shown << title; };
        QStringList designed;
        DesignedReportSinks::installed().design
            = [&](TFSDM &, const QString &path, const QMap<QString, const TDDSet *> &) {
                  designed << path;
              };
        int asked = 0;
        // The dialog answers "screen" every time, so a run reaches `preview`, and `asked` counts
        // the dialogs shown.
        TFRaporMod::showModal() = [&asked](TFRaporMod &d) {
            ++asked;
            d.BEkran->click();
            return d.result();
        };
        TDDSet rows(nullptr, QStringLiteral("qRows"));
        QVERIFY(sdm().OpenSQL(&rows, QStringLiteral("SELECT UYEID,ADI FROM UYEKART")));
        const QString path = ReportCatalogue(sdm()).designPath(QStringLiteral("F401.FR3"));
        QString error;
        // Saves the starter design so that F401.FR3 exists before it is used.
        QVERIFY(ReportDesign::starter().save(path, &error));

        // the text engine's "designed report of the same name"
        OutputSinks::installed().designedReport(sdm(), QStringLiteral("F401.FR3"),
                                                DataSetTable(rows));
        QCOMPARE(shown, QStringList {QStringLiteral("F401.FR3")});
        QCOMPARE(asked, 1);

        // the query dialog's design button: its design in the designer
        TFFilitre::designedReport()(sdm(), QStringLiteral("F401.FR3"), &rows, true);
        QCOMPARE(designed, QStringList {path});

        // a design made on first use from the query dialog
        TFFilitre::designedReport()(sdm(), QStringLiteral("F402.FR3"), &rows, true);
        QVERIFY(QFileInfo::exists(ReportCatalogue(sdm()).designPath(QStringLiteral("F402.FR3"))));
        QCOMPARE(fx().ui.texts(),
                 QStringList {QStringLiteral(
                     "Dizayn Dosyası Yaratıldı ; Rapor İçin FSDM.q tablosunu kullanınız...")});
    }
};

QTEST_MAIN(tst_RaporMod)
#include "tst_rapormod.moc"

/*
 * Tests running designed reports by name: rights checks, language copies, server updates, the
 * run-mode dialog and its answers, missing designs, detail queries, the mail export and text
 * layouts shown as designed reports. Each test starts from a fresh fixture with a supervisor
 * login, two member rows and an open member data set. init installs lambdas into the process-wide
 * sinks, the run-mode dialog hook, the query-dialog probe and the password prompt, so every
 * outcome lands in the recording fields instead of on a screen, printer or mail service. cleanup
 * clears every hook again, because each one captures this test object or a test's locals.
 * Data-driven cases pair a _data table with the test of the same name.
 */
#include "TestFixture.h"

#include "core/DDSet.h"
#include "reports/DesignedReportSinks.h"
#include "reports/DesignedReports.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportRunner.h"
#include "reports/design/ReportDesign.h"
#include "reports/design/ReportLayout.h"
#include "security/PasswordPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <memory>

// Designed reports run by name: the shared preparation (language copies, server updates,
// rights), the run-mode decision and its answers, missing designs, detail queries, the mail
// export, and text layouts shown as designed reports.
class tst_DesignedReports : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    // Member data set opened in init over both rows ordered by UYEID, so row 0 is the first member
    // and row 1 the second; tests pass it as the report's first source, slot frDB.
    std::unique_ptr<TDDSet> m_members;
    // Dereferences without a check, so it is only valid between init and cleanup.
    TestFixture &fx() { return *m_fx; }
    TFSDM &sdm() { return fx().sdm(); }

    // what reached the sinks
    QStringList m_previewTitles;
    QStringList m_previewTexts; // every item text of the last preview
    QStringList m_prints; // printer|askDialog
    QStringList m_designs; // path|slot names
    QList<ReportMail> m_mails;
    // What the mail sink returns, which decides whether a mail export counts as sent; mailDelivery
    // sets it false to stand for a refused mail.
    bool m_mailAnswer = true;
    QStringList m_modeAsked;
    // Value handed back by the installed run-mode dialog; runModeAnswers overwrites it with each
    // raw answer code of its table.
    int m_modeAnswer = DesignedReports::ShowOnScreen;
    // Returned by the installed password prompt; an empty optional acts as a cancelled prompt, a
    // set one as the typed text.
    std::optional<QString> m_passwordAnswer;

    // Flattens every page's item texts, page by page and item by item, so tests can check content
    // with contains or count without caring where an item sits.
    static QStringList textsOf(const PageModel &pages)
    {
        QStringList out;
        for (const ReportPage &p : pages.pages)
            for (const PageItem &i : p.items)
                out << i.text;
        return out;
    }

    // A design of the designed-report folder: the starter with the members' names in the data
    // band, and whatever the case adds.
    QString writeDesign(const QString &name, const std::function<void(ReportDesign &)> &edit = {})
    {
        // Relies on the starter design having a band named MasterData1, since band() is
        // dereferenced directly.
        ReportDesign d = ReportDesign::starter();
        ReportObject memo;
        memo.name = QStringLiteral("AdMemo");
        // Prints the ADI field of slot frDB, so a preview over both members contains each first
        // name, for example "Mehmet" from the second row.
        memo.text = QStringLiteral("[frDB.\"ADI\"]");
        memo.rect = QRectF(0, 0, 200, 18);
        d.band(QStringLiteral("MasterData1"))->objects << memo;
        // The edit runs after the memo is added, so a case builds its variables, bands and objects
        // on top of the standard data band.
        if (edit)
            edit(d);
        // The catalogue gives the path where the runner looks for designed reports, so a design
        // written here is the one a run by name finds.
        const QString path = ReportCatalogue(sdm()).designPath(name);
        QString error;
        // A failed save only warns; the test goes on and its later checks fail on the missing or
        // stale design.
        if (!d.save(path, &error))
            qWarning() << error;
        return path;
    }

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        // The rights rows the tests insert use the code ADMIN, and rights relies on that matching
        // this login.
        fx().loginSupervisor();
        sdm().UserName = QStringLiteral("Ayşe Kaya");
        // Two members with e-mail addresses: the mail tests expect the first address for row 0 and
        // the second for row 1, and the detail test relies on there being two master rows.
        fx().exec(QStringLiteral("INSERT INTO UYEKART (UYEID,KARTNO,ADI,SOYADI,EMAIL) VALUES "
                                 "(1,'K001','Ayşe','Yılmaz','ayse@ornek.com'),"
                                 "(2,'K002','Mehmet','Demir','mehmet@ornek.com')"));
        // No parent, so the unique_ptr alone owns the data set; cleanup drops it before the
        // fixture it was opened through.
        m_members = std::make_unique<TDDSet>(nullptr, QStringLiteral("qUyeler"));
        QVERIFY(sdm().OpenSQL(
            m_members.get(),
            QStringLiteral("SELECT UYEID,KARTNO,ADI,SOYADI,EMAIL FROM UYEKART ORDER BY UYEID")));

        // QTest keeps one test object for every test function and data row, so the recorded
        // results and answers must be reset here or they would leak from one case into the next.
        m_previewTitles.clear();
        m_previewTexts.clear();
        m_prints.clear();
        m_designs.clear();
        m_mails.clear();
        m_mailAnswer = true;
        m_modeAsked.clear();
        m_modeAnswer = DesignedReports::ShowOnScreen;
        m_passwordAnswer.reset();

        // installed() hands back a shared instance; each member set here replaces that sink for
        // every run until cleanup restores a default-constructed one.
        DesignedReportSinks &sinks = DesignedReportSinks::installed();
        sinks.preview = [this](TFSDM &, const PageModel &pages, const QString &title) {
            m_previewTitles << title;
            // Titles pile up over the test, but only the texts of the most recent preview are
            // kept.
            m_previewTexts = textsOf(pages);
        };
        sinks.print = [this](TFSDM &, const PageModel &, const QString &printer, bool ask) {
            // Records, for example, "|1" for no printer chosen and the dialog asked; returning
            // true makes the print count as done.
            m_prints << printer + QLatin1Char('|') + (ask ? QLatin1Char('1') : QLatin1Char('0'));
            return true;
        };
        sinks.design
            = [this](TFSDM &, const QString &path, const QMap<QString, const TDDSet *> &slots_) {
                  // QMap keys come out sorted, so the recorded slot list is in a fixed order, such
                  // as "frDB,frDB3".
                  m_designs << path + QLatin1Char('|')
                          + QStringList(slots_.keys()).join(QLatin1Char(','));
              };
        sinks.mail = [this](TFSDM &, const ReportMail &m) {
            m_mails << m;
            return m_mailAnswer;
        };
        // Every run-mode question is recorded by report name, so runModeAsked can check whether
        // the dialog was shown at all.
        DesignedReports::runModeDialog() = [this](TFSDM &, const QString &name) {
            m_modeAsked << name;
            return m_modeAnswer;
        };
        // Cleared here; only runModeAsked installs a probe, with its row's value.
        DesignedReports::queryDialogOpen() = nullptr;
        // The prompt ignores its caption and returns whatever the current case put into
        // m_passwordAnswer.
        PasswordPrompts::installedPrompt() = [this](const QString &) { return m_passwordAnswer; };
    }

    void cleanup()
    {
        // Replacing the sinks with a default-constructed set drops the lambdas that capture this,
        // so no later run can reach a finished test's fields.
        DesignedReportSinks::installed() = DesignedReportSinks();
        DesignedReports::runModeDialog() = nullptr;
        DesignedReports::queryDialogOpen() = nullptr;
        // The update tests install hooks that capture their locals by reference; clearing it keeps
        // a later call from touching a dead stack frame.
        ReportRunner::serverUpdate() = nullptr;
        PasswordPrompts::installedPrompt() = nullptr;
        // The data set goes first, then the fixture, reversing the order init created them in.
        m_members.reset();
        m_fx.reset();
    }

    // With the setting "0" every user runs every report; with "1" the list right on the
    // report's name decides.
    void rights_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("listRight"); // -1: no rights row
        QTest::addColumn<bool>("runs");
        // Setting "0" lets the report run whether or not a rights row exists; setting "1" lets it
        // run only when the row's LISTE is 1.
        QTest::newRow("open, no row") << "0" << -1 << true;
        QTest::newRow("open, list right taken") << "0" << 0 << true;
        QTest::newRow("limited, list right taken") << "1" << 0 << false;
        QTest::newRow("limited, list right given") << "1" << 1 << true;
    }
    void rights()
    {
        QFETCH(QString, setting);
        QFETCH(int, listRight);
        QFETCH(bool, runs);
        sdm().ConfigWrite(QStringLiteral("Raporlar"),
                          QStringLiteral("Menudeki Raporlar Liste Yetkisi Ile Sinirli"), setting);
        // A negative list right means no USERD row is written at all.
        if (listRight >= 0)
            fx().exec(QStringLiteral(
                          "INSERT INTO USERD (KODU,FORM,LISTE) VALUES ('ADMIN','UYEKART.FR3',%1)")
                          .arg(listRight));
        writeDesign(QStringLiteral("UYEKART.FR3"));
        // runOneSource returns whether the report ran; a refusal previews nothing and leaves
        // exactly one Error message naming the report.
        QCOMPARE(
            DesignedReports::runOneSource(sdm(), QStringLiteral("UYEKART.FR3"), m_members.get()),
            runs);
        QCOMPARE(m_previewTitles.size(), runs ? 1 : 0);
        if (!runs) {
            QCOMPARE(fx().ui.messages.size(), 1);
            QCOMPARE(fx().ui.messages.first().kind, UiSeam::Kind::Error);
            QCOMPARE(fx().ui.messages.first().text,
                     QStringLiteral("UYEKART.FR3 raporunu almaya yetkili degilsiniz."));
        }
    }

    // The text reports take the same rule before the query dialog opens.
    void textReportRights()
    {
        sdm().ConfigWrite(QStringLiteral("Raporlar"),
                          QStringLiteral("Menudeki Raporlar Liste Yetkisi Ile Sinirli"),
                          QStringLiteral("1"));
        fx().exec(
            QStringLiteral("INSERT INTO USERD (KODU,FORM,LISTE) VALUES ('ADMIN','F101.RPR',0)"));
        // A minimal text report, one query line and one line "0", so prepare has a file to read;
        // the rights check refuses before it runs.
        QVERIFY(TestFixture::writeFile(ReportCatalogue(sdm()).textPath(QStringLiteral("F101.rpr")), "SELECT 1\n0\n"));
        // prepare returns false on the refusal, and the only text shown uses the same wording as
        // for designed reports.
        QVERIFY(!ReportRunner(sdm()).prepare(QStringLiteral("F101.rpr")));
        QCOMPARE(fx().ui.texts(),
                 QStringList {QStringLiteral("F101.rpr raporunu almaya yetkili degilsiniz.")});
    }

    // Below authority level 6, and from within the query dialog, the run-mode dialog is not
    // shown and the report goes to the screen.
    void runModeAsked_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("queryDialogOpen");
        QTest::addColumn<bool>("asked");
        // Level 5 is below the threshold, 6 is the first level that asks, and 7 is not asked
        // because the query dialog probe says it is open.
        QTest::newRow("level 5") << 5 << false << false;
        QTest::newRow("level 6") << 6 << false << true;
        QTest::newRow("level 7 in the query dialog") << 7 << true << false;
    }
    void runModeAsked()
    {
        QFETCH(int, level);
        QFETCH(bool, queryDialogOpen);
        QFETCH(bool, asked);
        fx().context.sessionLevel = level;
        // The probe captures the row's flag by value, so it stays valid after this function
        // returns until cleanup clears it.
        DesignedReports::queryDialogOpen() = [queryDialogOpen] { return queryDialogOpen; };
        writeDesign(QStringLiteral("UyeRez1.FR3"));
        QVERIFY(
            DesignedReports::runOneSource(sdm(), QStringLiteral("UyeRez1.FR3"), m_members.get()));
        QCOMPARE(m_modeAsked, asked ? QStringList {QStringLiteral("UyeRez1.FR3")} : QStringList());
        // In every row the report ends up on screen, asked or not, because the recorded dialog
        // answers ShowOnScreen from init, and the preview title is the report's name.
        QCOMPARE(m_previewTitles, QStringList {QStringLiteral("UyeRez1.FR3")});
        // "Mehmet" comes from the second member row, so the data band ran past the first record.
        QVERIFY(m_previewTexts.contains(QStringLiteral("Mehmet")));
    }

    // Every answer of the run-mode dialog, for runs from one and from several data sets.
    void runModeAnswers_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("severalSources");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("previews");
        QTest::addColumn<int>("prints");
        QTest::addColumn<int>("designs");
        QTest::addColumn<int>("mails");
        // Each answer is tried once from a single data set and once from a list of sources.
        for (bool several : {false, true}) {
            const char *kind = several ? "several" : "one";
            // Raw answer codes 11 to 15 are paired with the outcome each should produce: show
            // previews, cancel makes the run fail with no output, design opens the designer, print
            // prints, mail mails.
            QTest::addRow("show, %s", kind) << 11 << several << true << 1 << 0 << 0 << 0;
            QTest::addRow("cancel, %s", kind) << 12 << several << false << 0 << 0 << 0 << 0;
            QTest::addRow("design, %s", kind) << 13 << several << true << 0 << 0 << 1 << 0;
            QTest::addRow("print, %s", kind) << 14 << several << true << 0 << 1 << 0 << 0;
            QTest::addRow("mail, %s", kind) << 15 << several << true << 0 << 0 << 0 << 1;
        }
    }
    void runModeAnswers()
    {
        QFETCH(int, answer);
        QFETCH(bool, severalSources);
        QFETCH(bool, result);
        QFETCH(int, previews);
        QFETCH(int, prints);
        QFETCH(int, designs);
        QFETCH(int, mails);
        m_modeAnswer = answer;
        const QString path = writeDesign(QStringLiteral("UYEKART.FR3"));
        bool ran;
        if (severalSources) {
            DesignedReports::Request r;
            r.name = QStringLiteral("UYEKART.FR3");
            // The null second source gets no slot, while the third takes frDB3: slot numbers
            // follow the position in the list, so the designer sees "frDB,frDB3".
            r.sources = {m_members.get(), nullptr, m_members.get()};
            ran = DesignedReports::run(sdm(), r);
        } else {
            ran = DesignedReports::runOneSource(sdm(), QStringLiteral("UYEKART.FR3"),
                                                m_members.get());
        }
        QCOMPARE(ran, result);
        QCOMPARE(m_previewTitles.size(), previews);
        QCOMPARE(m_prints.size(), prints);
        QCOMPARE(m_designs.size(), designs);
        QCOMPARE(m_mails.size(), mails);
        if (prints)
            QCOMPARE(m_prints.first(), QStringLiteral("|1")); // no printer chosen: the dialog
        if (designs)
            QCOMPARE(
                m_designs.first(),
                path + (severalSources ? QStringLiteral("|frDB,frDB3") : QStringLiteral("|frDB")));
        // The current report name stays set after the run whatever the answer, cancel included.
        QCOMPARE(DesignedReports::currentReportName(), QStringLiteral("UYEKART.FR3"));
    }

    // "&Dizayn" asks "FR Rapor Tasarım"; a wrong entry keeps the designer closed.
    void designPassword_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<bool>("opens");
        // The password is set to "4321" below, so "4321" opens the designer, "1111" is wrong, and
        // the cancelled row's typed text is never used.
        QTest::newRow("right") << "4321" << false << true;
        QTest::newRow("wrong") << "1111" << false << false;
        QTest::newRow("cancelled") << "" << true << false;
    }
    void designPassword()
    {
        QFETCH(QString, typed);
        QFETCH(bool, cancelled);
        QFETCH(bool, opens);
        PasswordPrompts(sdm()).setPassword(QStringLiteral("FR Rapor Tasarım"),
                                           QStringLiteral("4321"));
        // A cancelled row leaves the optional empty from init, which the prompt hands back as a
        // cancel.
        if (!cancelled)
            m_passwordAnswer = typed;
        // The design answer makes the run ask for the design password before opening the designer.
        m_modeAnswer = DesignedReports::Design;
        writeDesign(QStringLiteral("UYEKART.FR3"));
        // The run returns false when the designer stays closed; a wrong entry and a cancel both
        // lead to the same missing-right message.
        QCOMPARE(
            DesignedReports::runOneSource(sdm(), QStringLiteral("UYEKART.FR3"), m_members.get()),
            opens);
        QCOMPARE(m_designs.size(), opens ? 1 : 0);
        QCOMPARE(fx().ui.texts().contains(
                     QStringLiteral("Tasarım Degistirme Yetkiniz Sistemde Bulunamadı.")),
                 !opens);
    }

    // A detail query without its master fields says so and the report still runs, every
    // detail row under each master row.
    void detailWithoutMasterField()
    {
        // The design gets a detail query variable and a detail band bound to slot frDB2 but no
        // master field, which is the case the notice is about.
        writeDesign(QStringLiteral("UYEolcum.FR3"), [](ReportDesign &d) {
            d.setVariable(QStringLiteral("SQLD"),
                          QStringLiteral("SELECT KARTNO FROM UYEKART ORDER BY KARTNO"));
            ReportBand detail;
            detail.kind = ReportBand::Kind::DetailData;
            detail.name = QStringLiteral("DetailData1");
            detail.dataSlot = QStringLiteral("frDB2");
            ReportObject memo;
            memo.name = QStringLiteral("KartMemo");
            memo.text = QStringLiteral("[frDB2.\"KARTNO\"]");
            memo.rect = QRectF(0, 0, 200, 18);
            detail.objects << memo;
            d.bands << detail;
        });
        // Level 5 keeps the run-mode dialog away, so the run goes straight to the screen.
        fx().context.sessionLevel = 5;
        QVERIFY(
            DesignedReports::runOneSource(sdm(), QStringLiteral("UYEolcum.FR3"), m_members.get()));
        // The master-field notice is the only text shown, and the report still runs afterwards.
        QCOMPARE(
            fx().ui.texts(),
            QStringList {QStringLiteral("Detay SQL İçin Master Field Tanımlayınız : MFIELD ?")});
        QCOMPARE(m_previewTitles.size(), 1);
        // The unfiltered detail query returns both cards under each of the two master rows, so
        // "K002" appears 2 × 1 = 2 times.
        QCOMPARE(m_previewTexts.count(QStringLiteral("K002")), 2);
    }

    // A language folder lacking a design gets it from the English folder, else the base one;
    // English gets it from the base folder.
    void languageCopy_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("englishHasIt");
        QTest::addColumn<QByteArray>("copied");
        QTest::newRow("German from English") << "de" << true << QByteArray("english");
        QTest::newRow("German from base") << "de" << false << QByteArray("base");
        QTest::newRow("English from base") << "en" << false << QByteArray("base");
    }
    void languageCopy()
    {
        QFETCH(QString, language);
        QFETCH(bool, englishHasIt);
        QFETCH(QByteArray, copied);
        const QString folder = fx().folder();
        // The base folder FR3 always holds "base" and FR3_en optionally "english", so the copied
        // file's content tells which folder it came from.
        QVERIFY(TestFixture::writeFile(folder + QStringLiteral("/FR3/SPACheck.Fr3"), "base"));
        if (englishHasIt)
            QVERIFY(TestFixture::writeFile(folder + QStringLiteral("/FR3_en/SPACheck.Fr3"), "english"));
        // Language and report folder are set together; the design folder is named "FR3_" plus the
        // language code.
        fx().setSessionLanguage(language);
        fx().context.reportFolderFr3 = QStringLiteral("FR3_") + language;
        ReportCatalogue catalogue(sdm());
        // copyLanguageDesign returns true when it copied the design into the language folder.
        QVERIFY(catalogue.copyLanguageDesign(QStringLiteral("SPACheck.Fr3")));
        QCOMPARE(
            TestFixture::readFile(folder + QStringLiteral("/FR3_") + language + QStringLiteral("/SPACheck.Fr3")),
            copied);
    }

    // In Turkish the base folder is the design folder: nothing is copied.
    void noCopyInTurkish()
    {
        // Runs with the fixture's default session language; an English copy exists, yet none may
        // be made.
        QVERIFY(TestFixture::writeFile(fx().folder() + QStringLiteral("/FR3_en/SPACheck.Fr3"), "english"));
        // Returns false and copies nothing; the base folder stays without the file, so it was not
        // filled from the English one either.
        QVERIFY(!ReportCatalogue(sdm()).copyLanguageDesign(QStringLiteral("SPACheck.Fr3")));
        QVERIFY(!QFileInfo::exists(fx().folder() + QStringLiteral("/FR3/SPACheck.Fr3")));
    }

    // The version is recorded only when the download went through and left a fresh file, so
    // an update that failed is tried again at the next run.
    void versionAfterDownload_data()
    {
        QTest::addColumn<bool>("hadFile");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("writes");
        QTest::addColumn<QString>("recorded");
        // "yok" is the default passed to ConfigRead, so it means no version was recorded; the rows
        // "true without a file" and "true but unchanged" show that a true answer alone never
        // records the version.
        QTest::newRow("missing, downloaded") << false << true << true << "2.0";
        QTest::newRow("missing, failed") << false << false << false << "yok";
        QTest::newRow("missing, true without a file") << false << true << false << "yok";
        QTest::newRow("outdated, downloaded") << true << true << true << "2.0";
        QTest::newRow("outdated, failed") << true << false << false << "1.0";
        QTest::newRow("outdated, true but unchanged") << true << true << false << "1.0";
    }
    void versionAfterDownload()
    {
        QFETCH(bool, hadFile);
        QFETCH(bool, answer);
        QFETCH(bool, writes);
        QFETCH(QString, recorded);
        ReportCatalogue catalogue(sdm());
        const QString local = catalogue.designPath(QStringLiteral("SPAFatura.Fr3"));
        if (hadFile) {
            // The old copy is "old" and a download writes "new and longer", so a fresh file can be
            // told from an untouched one.
            QVERIFY(TestFixture::writeFile(local, "old"));
            sdm().ConfigWrite(QStringLiteral("Rapor Versiyon"), QStringLiteral("SPAFatura.Fr3"),
                              QStringLiteral("1.0"));
        }
        QStringList asked;
        // Captures asked, writes, answer and local by reference; cleanup clears the hook before
        // those locals could be reached again.
        ReportRunner::serverUpdate() = [&](TFSDM &, const QString &files) {
            asked << files;
            // If the file cannot be written the hook reports failure, whatever the row's answer.
            if (writes && !TestFixture::writeFile(local, "new and longer"))
                return false;
            return answer;
        };
        const bool came = catalogue.update(ReportCatalogue::Kind::Designed,
                                           QStringLiteral("SPAFatura.Fr3"), QStringLiteral("2.0"));
        // update returns true exactly when the new version was recorded.
        QCOMPARE(came, recorded == QLatin1String("2.0"));
        // The server is asked for the folder-relative name "FR3/SPAFatura.Fr3", not the local
        // path.
        QCOMPARE(asked, QStringList {QStringLiteral("FR3/SPAFatura.Fr3")});
        QCOMPARE(sdm().ConfigRead(QStringLiteral("Rapor Versiyon"), QStringLiteral("SPAFatura.Fr3"),
                                  QStringLiteral("yok")),
                 recorded);
        // a failed update is tried again
        catalogue.update(ReportCatalogue::Kind::Designed, QStringLiteral("SPAFatura.Fr3"),
                         QStringLiteral("2.0"));
        // After a recorded 2.0 the second update for 2.0 asks nothing, so one request in total;
        // after a failure it asks again, giving two.
        QCOMPARE(asked.size(), came ? 1 : 2);
    }

    // The switch "0" never asks the server; a current copy is not fetched again.
    void noUpdate_data()
    {
        QTest::addColumn<QString>("automatic");
        QTest::addColumn<QString>("version");
        // Switched off with a newer version 2.0 still makes no request; switched on with 1.0,
        // equal to the recorded version, makes none either.
        QTest::newRow("switched off") << "0"
                                      << "2.0";
        QTest::newRow("current") << "1"
                                 << "1.0";
    }
    void noUpdate()
    {
        QFETCH(QString, automatic);
        QFETCH(QString, version);
        sdm().ConfigWrite(QStringLiteral("ftp"),
                          QStringLiteral("Raporlari Otomatik ftp sitesinden guncelle"), automatic);
        ReportCatalogue catalogue(sdm());
        QVERIFY(TestFixture::writeFile(catalogue.designPath(QStringLiteral("SPAFatura.Fr3")), "old"));
        sdm().ConfigWrite(QStringLiteral("Rapor Versiyon"), QStringLiteral("SPAFatura.Fr3"),
                          QStringLiteral("1.0"));
        int calls = 0;
        // Counts requests; the hook would report success, so any call would show up in calls.
        ReportRunner::serverUpdate() = [&](TFSDM &, const QString &) { return ++calls > 0; };
        // update returns false when nothing was fetched.
        QVERIFY(!catalogue.update(ReportCatalogue::Kind::Designed, QStringLiteral("SPAFatura.Fr3"),
                                  version));
        QCOMPARE(calls, 0);
    }

    // A text report comes with its design twin, through the same update.
    void textReportUpdate()
    {
        QStringList asked;
        const QString local = ReportCatalogue(sdm()).textPath(QStringLiteral("F101.rpr"));
        ReportRunner::serverUpdate() = [&](TFSDM &, const QString &files) {
            asked << files;
            // Writing the text file gives the update its fresh file, so the version gets recorded.
            return TestFixture::writeFile(local, "SELECT 1\n0\n");
        };
        QVERIFY(ReportRunner(sdm()).prepare(QStringLiteral("F101.rpr"), QStringLiteral("1.0")));
        // One request lists both files joined by ";": the text report under RPR and its twin under
        // FR3, named by swapping the extension, "F101.rpr" to "F101.FR3".
        QCOMPARE(asked, QStringList {QStringLiteral("RPR/F101.rpr;FR3/F101.FR3")});
        // The version is recorded under the text report's name.
        QCOMPARE(sdm().ConfigRead(QStringLiteral("Rapor Versiyon"), QStringLiteral("F101.rpr"),
                                  QStringLiteral("yok")),
                 QStringLiteral("1.0"));
    }

    // A missing design: from one data set the question, then the starter design and the
    // designer; from several no question.
    void missingDesign_data()
    {
        QTest::addColumn<bool>("severalSources");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("created");
        QTest::newRow("one source, no") << false << false << false;
        QTest::newRow("one source, yes") << false << true << true;
        QTest::newRow("several sources") << true << false << true;
    }
    void missingDesign()
    {
        QFETCH(bool, severalSources);
        QFETCH(bool, yes);
        QFETCH(bool, created);
        // One confirm answer is queued; the several-sources path asks no question, so there it
        // stays unused.
        fx().ui.confirmAnswers.enqueue(yes);
        const QString path = ReportCatalogue(sdm()).designPath(QStringLiteral("EgzProg.FR3"));
        if (severalSources) {
            DesignedReports::Request r;
            r.name = QStringLiteral("EgzProg.FR3");
            // Two sources give the slots frDB and frDB2 to the starter design and the designer.
            r.sources = {m_members.get(), m_members.get()};
            QVERIFY(DesignedReports::run(sdm(), r));
            // From several sources the design is created with no question and no message at all.
            QVERIFY(fx().ui.questions.isEmpty());
            QVERIFY(fx().ui.messages.isEmpty());
        } else {
            // With one source the run returns whether the design was created; answering no writes
            // nothing and returns false.
            QCOMPARE(DesignedReports::runOneSource(sdm(), QStringLiteral("EgzProg.FR3"),
                                                   m_members.get()),
                     created);
            QCOMPARE(fx().ui.questions,
                     QStringList {QStringLiteral(
                         "FR3 dizaynı bulunmadı; şimdi siz oluşturmak ister misiniz ? ")});
            // After a yes, one message points to the table to use for the report.
            QCOMPARE(fx().ui.texts(),
                     created ? QStringList {QStringLiteral(
                         "Dizayn Dosyası Yaratıldı ; Rapor İçin FSDM.q tablosunu kullanınız...")}
                             : QStringList());
        }
        QCOMPARE(QFileInfo::exists(path), created);
        // The designer is opened on the new file with the slot names of the sources; answering no
        // opens nothing.
        QCOMPARE(m_designs,
                 created ? QStringList {path
                                        + (severalSources ? QStringLiteral("|frDB,frDB2")
                                                          : QStringLiteral("|frDB"))}
                         : QStringList());
        // A missing design never leads to a preview in any case; the designer is opened instead.
        QVERIFY(m_previewTitles.isEmpty());
        if (created) {
            ReportDesign saved;
            QString error;
            QVERIFY2(saved.load(path, &error), qPrintable(error));
            // The saved starter design carries an object named "Kosullar".
            QVERIFY(saved.findObject(QStringLiteral("Kosullar")));
        }
    }

    // The mail's recipient, subject and text from what the design gave ("." not given), the
    // member's e-mail and the report's name.
    void mailRules_data()
    {
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("currentRow"); // -1: no data set
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("expectedSubject");
        QTest::addColumn<QString>("expectedBody");
        const QString standard = QStringLiteral("Morvani SPAFatura.Fr3 Çıktısı");
        // "." means not given: the recipient then comes from the EMAIL field of the current row,
        // the subject from the standard pattern with the report's name, and the body stays empty.
        QTest::newRow("nothing given, first member")
            << "."
            << "."
            << "." << 0 << "ayse@ornek.com" << standard << "";
        QTest::newRow("nothing given, current member")
            << "."
            << "."
            << "." << 1 << "mehmet@ornek.com" << standard << "";
        // With no data set and no recipient given the mail has no address.
        QTest::newRow("nothing given, no data") << "."
                                                << "."
                                                << "." << -1 << "" << standard << "";
        QTest::newRow("all given") << "kasa@ornek.com"
                                   << "Faturanız"
                                   << "Ekte." << 0 << "kasa@ornek.com"
                                   << "Faturanız"
                                   << "Ekte.";
        // An empty recipient counts as given and is kept empty, unlike "." which falls back to the
        // member's address.
        QTest::newRow("empty recipient given") << ""
                                               << "."
                                               << "Ekte." << 0 << "" << standard << "Ekte.";
    }
    void mailRules()
    {
        QFETCH(QString, recipient);
        QFETCH(QString, subject);
        QFETCH(QString, body);
        QFETCH(int, currentRow);
        QFETCH(QString, to);
        QFETCH(QString, expectedSubject);
        QFETCH(QString, expectedBody);
        MailExportInfo info;
        info.recipient = recipient;
        info.subject = subject;
        info.body = body;
        // Moving the data set makes that row current, so mailOf reads its EMAIL, for example row 1
        // giving the second member's address.
        if (currentRow >= 0)
            m_members->moveTo(currentRow);
        const ReportMail m = DesignedReports::mailOf(
            info, currentRow >= 0 ? m_members.get() : nullptr, QStringLiteral("SPAFatura.Fr3"));
        QCOMPARE(m.to, to);
        QCOMPARE(m.subject, expectedSubject);
        QCOMPARE(m.body, expectedBody);
    }

    // A data set without an EMAIL field gives no recipient.
    void mailWithoutEmailField()
    {
        // The query leaves out EMAIL, so there is no field to take an address from.
        TDDSet plain(nullptr, QStringLiteral("qPlain"));
        QVERIFY(sdm().OpenSQL(&plain, QStringLiteral("SELECT UYEID,ADI FROM UYEKART")));
        QCOMPARE(DesignedReports::mailOf(MailExportInfo(), &plain, QStringLiteral("X.FR3")).to,
                 QString());
    }

    // The mail export writes the PDF into "Export" and hands it on; a refusal or no mail
    // service at all is said and never taken for sent.
    void mailDelivery_data()
    {
        QTest::addColumn<int>("service"); // 0 none, 1 sends, 2 refuses
        QTest::newRow("sent") << 1;
        QTest::newRow("refused") << 2;
        QTest::newRow("no mail service") << 0;
    }
    void mailDelivery()
    {
        QFETCH(int, service);
        // The sink reports sent only for service 1; for 2 it is called but refuses.
        m_mailAnswer = service == 1;
        // A null mail sink stands for no mail service at all; the run must then neither call a
        // sink nor report the mail as sent.
        if (service == 0)
            DesignedReportSinks::installed().mail = nullptr;
        writeDesign(QStringLiteral("UYEFAT.FR3"));
        DesignedReports::Request r;
        r.name = QStringLiteral("UYEFAT.FR3");
        r.sources = {m_members.get()};
        // A mail request goes straight to the mail export; level 5 also keeps the run-mode dialog
        // away.
        r.mail = true;
        fx().context.sessionLevel = 5;
        // The run succeeds only when the mail was handed on and accepted.
        QCOMPARE(DesignedReports::run(sdm(), r), service == 1);
        QCOMPARE(m_mails.size(), service == 0 ? 0 : 1);
        if (service == 1) {
            QCOMPARE(fx().ui.messages.size(), 0);
            const ReportMail &m = m_mails.first();
            QCOMPARE(m.to, QStringLiteral("ayse@ornek.com"));
            QCOMPARE(m.subject, QStringLiteral("Morvani UYEFAT.FR3 Çıktısı"));
            QCOMPARE(m.attachments.size(), 1);
            // The attachment is written into a folder named Export and is a PDF, as its "%PDF"
            // header shows.
            QCOMPARE(QFileInfo(m.attachments.first()).dir().dirName(), QStringLiteral("Export"));
            QVERIFY(TestFixture::readFile(m.attachments.first()).startsWith("%PDF"));
        } else {
            // A refusal and a missing mail service both leave the same single Error message.
            QCOMPARE(fx().ui.messages.size(), 1);
            QCOMPARE(fx().ui.messages.first().kind, UiSeam::Kind::Error);
            QCOMPARE(fx().ui.messages.first().text,
                     QStringLiteral("Mail atmayı denerken hata oluştu."));
        }
    }

    // "SetMailExportInfo" inside a design sets recipient, subject and text and prints nothing;
    // the next run starts from "." again.
    void setMailExportInfoInDesign()
    {
        // The call sits in the report title, taking the recipient from the member's EMAIL field, a
        // subject with a comma inside the quotes, "." as its third argument and a body.
        writeDesign(QStringLiteral("SPAFatura.Fr3"), [](ReportDesign &d) {
            ReportObject call;
            call.name = QStringLiteral("MailMemo");
            call.text = QStringLiteral(
                "[SetMailExportInfo(<frDB.\"EMAIL\">, 'Faturanız, ekte', '.', 'İyi günler')]");
            call.rect = QRectF(0, 0, 200, 18);
            d.band(QStringLiteral("ReportTitle1"))->objects << call;
        });
        fx().context.sessionLevel = 5;
        DesignedReports::Request r;
        r.name = QStringLiteral("SPAFatura.Fr3");
        r.sources = {m_members.get()};
        r.mail = true;
        QVERIFY(DesignedReports::run(sdm(), r));
        QCOMPARE(m_mails.size(), 1);
        // The first member's address, the subject and the body come from the call, not from the
        // "." defaults.
        QCOMPARE(m_mails.first().to, QStringLiteral("ayse@ornek.com"));
        QCOMPARE(m_mails.first().subject, QStringLiteral("Faturanız, ekte"));
        QCOMPARE(m_mails.first().body, QStringLiteral("İyi günler"));

        // on the screen the call leaves its memo empty and reads as no problem
        ReportDesign d;
        QString error;
        QVERIFY(d.load(ReportCatalogue(sdm()).designPath(QStringLiteral("SPAFatura.Fr3")), &error));
        // Running the layout directly, outside the runner, lets the test inspect the page and the
        // layout's problems.
        ReportLayout layout(d);
        layout.setSlot(QStringLiteral("frDB"), m_members.get());
        const PageModel pages = layout.run();
        QVERIFY2(layout.problems().isEmpty(),
                 qPrintable(layout.problems().join(QLatin1Char('\n'))));
        // The memo holding the call prints as empty text wherever it appears on the first page.
        for (const PageItem &i : pages.pages.first().items)
            if (i.objectName == QLatin1String("MailMemo"))
                QCOMPARE(i.text, QString());
        // The sender fields the call left alone stay ".", meaning not given.
        QCOMPARE(layout.mailExportInfo().fromAddress, QStringLiteral("."));
        QCOMPARE(layout.mailExportInfo().fromName, QStringLiteral("."));

        // A fresh layout of a design without the call starts again from "." as recipient, so one
        // run's mail settings do not carry over to the next.
        ReportDesign without = ReportDesign::starter();
        ReportLayout plain(without);
        plain.run();
        QCOMPARE(plain.mailExportInfo().recipient, QStringLiteral("."));
    }

    // A text layout of "Tsr" shown as a designed report: its design saved beside the others
    // once, then the preview.
    void textLayoutAsDesign()
    {
        // A title line, a header, a ruler and a braced row template with the bracketed field names
        // KARTNO and ADI.
        const QStringList layout = {
            QStringLiteral("ÜYE LİSTESİ"),
            QStringLiteral("Kart No  Adı"),
            QStringLiteral("-------- ----------"),
            QStringLiteral("{[KARTNO][ADI      ]}"),
        };
        // subFolder's result is joined directly to the file name, so it ends with a separator.
        QVERIFY(TestFixture::writeFile(fx().context.subFolder(QStringLiteral("Tsr")) + QStringLiteral("F401.RPR"),
                                       layout.join(QLatin1Char('\n')).toUtf8()));
        QVERIFY(
            DesignedReports::showTextLayout(sdm(), QStringLiteral("F401.RPR"), m_members.get()));
        // Showing the layout saves it as a design with the same base name and ".FR3" beside the
        // other designs, and "Sablon.FR3" is there as well.
        const QString saved = ReportCatalogue(sdm()).designPath(QStringLiteral("F401.FR3"));
        QVERIFY(QFileInfo::exists(saved));
        QVERIFY(QFileInfo::exists(ReportCatalogue(sdm()).designPath(QStringLiteral("Sablon.FR3"))));
        // The preview title is the layout's first line.
        QCOMPARE(m_previewTitles, QStringList {QStringLiteral("ÜYE LİSTESİ")});
        QVERIFY(m_previewTexts.contains(QStringLiteral("K002")));
        QVERIFY(m_previewTexts.contains(QStringLiteral("Yetkili:U1")));

        // a design somebody made of it stays
        QVERIFY(TestFixture::writeFile(saved, "edited"));
        QVERIFY(
            DesignedReports::showTextLayout(sdm(), QStringLiteral("F401.RPR"), m_members.get()));
        QCOMPARE(TestFixture::readFile(saved), QByteArray("edited"));
    }

    void textLayoutMissing()
    {
        // Returns false for a missing layout and shows one message built from the full path and
        // the file name.
        QVERIFY(
            !DesignedReports::showTextLayout(sdm(), QStringLiteral("F999.RPR"), m_members.get()));
        QCOMPARE(fx().ui.texts(),
                 QStringList {fx().context.subFolder(QStringLiteral("Tsr"))
                              + QStringLiteral("F999.RPR Form Dosyasi Bulunamadi")});
        QVERIFY(m_previewTitles.isEmpty());
    }
};

// The test class with Q_OBJECT lives in this .cpp, so its moc output has to be included here.
QTEST_MAIN(tst_DesignedReports)
#include "tst_designedreports.moc"

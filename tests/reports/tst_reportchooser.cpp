/*
 * Exercises ReportChooser with no window, against a TestFixture that supplies a scratch folder,
 * the CONFIG table and a scripted ui that records every question and message and hands back queued
 * answers. Each test builds a chooser for the form name "FUyeListe", whose folder lies under
 * RPRTSR below the fixture folder. It writes files there and checks the listing, the numbered
 * names given to deletions into SIL and to copies, rename refusals, printer keys stored in CONFIG,
 * and the static update and upload hooks on ReportRunner. init builds a fresh fixture per test,
 * and cleanup clears those hooks before dropping it, so no lambda capturing a finished test's
 * locals stays installed.
 */
#include "TestFixture.h"

#include "core/SqlDialect.h"
#include "reports/ReportChooser.h"
#include "reports/ReportRunner.h"
#include "security/PasswordPrompts.h"
#include "security/PasswordHash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <memory>

// The chooser's folder of a list form without the window: listing, the numbering of deleted
// and copied files, rename refusals, the printer keys of the workstation, the upload checks.
class tst_ReportChooser : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    // Dereferences m_fx unchecked, so it is valid only between init and cleanup.
    TestFixture &fx() { return *m_fx; }

    // Ends with a slash so bare file names can be appended, and listsTheFormFolder compares it
    // verbatim with chooser.folder().
    QString folder() const { return m_fx->folder() + QStringLiteral("/RPRTSR/FUyeListe/"); }
    // The default content suits tests that only need the file to exist.
    void write(const QString &path, const QByteArray &content = "x")
    {
        // On failure QVERIFY returns from this helper only; the failure is already recorded, and
        // the calling test goes on.
        QVERIFY(TestFixture::writeFile(path, content));
    }

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        // The computer name appears in the printer keys ("MASA1 Std Yazıcı") and in the CONFIG
        // section "MASA1-StdPrinter" checked in printerKeys.
        fx().context.computerName = QStringLiteral("MASA1");
    }
    void cleanup()
    {
        // Both hooks are static; updateAndUpload installs lambdas that capture its local list by
        // reference, so they must not survive into the next test.
        ReportRunner::serverUpdate() = nullptr;
        ReportRunner::serverUpload() = nullptr;
        m_fx.reset();
    }

    // The form's folder is made when missing; only files are listed, "SIL" is not.
    void listsTheFormFolder()
    {
        ReportChooser chooser(fx().sdm(), QStringLiteral("FUyeListe"));
        // The folder is still absent after construction, so the chooser creates it no earlier than
        // the first folder() call on the next line.
        QVERIFY(!QFileInfo::exists(folder()));
        QCOMPARE(chooser.folder(), folder());
        QVERIFY(QFileInfo(folder()).isDir());
        QVERIFY(chooser.files().isEmpty());
        // Written out of order to show that files() returns them in order, A before b.
        write(folder() + QStringLiteral("b.FR3"));
        write(folder() + QStringLiteral("A.FR3"));
        // Goes into the SIL subfolder, which must stay out of files() even though it holds a file.
        write(folder() + QStringLiteral("SIL/A.FR3 Sil-1"));
        QCOMPARE(chooser.files(), (QStringList {QStringLiteral("A.FR3"), QStringLiteral("b.FR3")}));
        // folderName is relative to the fixture folder, with no trailing slash.
        QCOMPARE(chooser.folderName(), QStringLiteral("RPRTSR/FUyeListe"));
    }

    // "Rapor Sil": the path and " Silinecektir; Emin misiniz?", "no" preset; two deletions of
    // the same name end as " Sil-1" and " Sil-2"; "no" keeps the file.
    void deletingNumbersIntoSil()
    {
        ReportChooser chooser(fx().sdm(), QStringLiteral("FUyeListe"));
        const QString path = folder() + QStringLiteral("Fatura.FR3");
        write(path, "first");
        // The queued "no" is consumed by this first remove; a refusal returns an empty string and
        // moves nothing.
        fx().ui.confirmAnswers << false;
        QVERIFY(chooser.remove(QStringLiteral("Fatura.FR3")).isEmpty());
        QVERIFY(QFileInfo::exists(path));
        // The question carries the full path of the file, not just its name.
        QCOMPARE(fx().ui.destructiveQuestions,
                 QStringList {path + QStringLiteral(" Silinecektir; Emin misiniz?")});

        fx().ui.confirmAnswers << true << true;
        // remove returns the full destination path; with SIL still empty the first free number is
        // 1.
        QCOMPARE(chooser.remove(QStringLiteral("Fatura.FR3")),
                 folder() + QStringLiteral("SIL/Fatura.FR3 Sil-1"));
        // Recreates the same name so that the second deletion collides with "Sil-1" and must take
        // 2.
        write(path, "second");
        QCOMPARE(chooser.remove(QStringLiteral("Fatura.FR3")),
                 folder() + QStringLiteral("SIL/Fatura.FR3 Sil-2"));
        QVERIFY(!QFileInfo::exists(path));
        // The differing contents show that the second move did not overwrite the first.
        QCOMPARE(TestFixture::readFile(folder() + QStringLiteral("SIL/Fatura.FR3 Sil-1")), QByteArray("first"));
        QCOMPARE(TestFixture::readFile(folder() + QStringLiteral("SIL/Fatura.FR3 Sil-2")), QByteArray("second"));
        // One question per remove call, including the refused one.
        QCOMPARE(fx().ui.destructiveQuestions.size(), 3);
    }

    // The first free number from 1, whatever numbers are taken.
    void firstFreeNumber_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("expected");
        QTest::newRow("copy, none")
            << QStringLiteral(" Kopya ") << QStringList {} << QStringLiteral("R.FR3 Kopya 1");
        QTest::newRow("copy, 1 taken")
            << QStringLiteral(" Kopya ") << QStringList {QStringLiteral("R.FR3 Kopya 1")}
            << QStringLiteral("R.FR3 Kopya 2");
        // Numbers 2 and 3 taken yields 1: the lowest free number from 1, not one past the highest.
        QTest::newRow("copy, gap")
            << QStringLiteral(" Kopya ")
            << QStringList {QStringLiteral("R.FR3 Kopya 2"), QStringLiteral("R.FR3 Kopya 3")}
            << QStringLiteral("R.FR3 Kopya 1");
        // A " Kopya " file does not occupy a number for the " Sil-" separator; only names built
        // from the same separator count.
        QTest::newRow("delete, other separator")
            << QStringLiteral(" Sil-") << QStringList {QStringLiteral("R.FR3 Kopya 1")}
            << QStringLiteral("R.FR3 Sil-1");
        QTest::newRow("delete, 1 and 2 taken")
            << QStringLiteral(" Sil-")
            << QStringList {QStringLiteral("R.FR3 Sil-1"), QStringLiteral("R.FR3 Sil-2")}
            << QStringLiteral("R.FR3 Sil-3");
    }
    void firstFreeNumber()
    {
        QFETCH(QString, separator);
        QFETCH(QStringList, taken);
        QFETCH(QString, expected);
        // Only the taken names are created; R.FR3 itself is never written, so firstFree does not
        // need the base file to exist.
        for (const QString &t : taken)
            write(folder() + t);
        // firstFree is static and needs no chooser; it returns a full path built as base path,
        // separator, number.
        QCOMPARE(ReportChooser::firstFree(folder() + QStringLiteral("R.FR3"), separator),
                 folder() + expected);
    }

    // "K&opyala": beside itself as " Kopya 1", then " Kopya 2", with the same content.
    void copyingBesideItself()
    {
        ReportChooser chooser(fx().sdm(), QStringLiteral("FUyeListe"));
        write(folder() + QStringLiteral("Liste.FR3"), "design");
        // Unlike remove, copy returns the bare file name, not a path.
        QCOMPARE(chooser.copy(QStringLiteral("Liste.FR3")), QStringLiteral("Liste.FR3 Kopya 1"));
        QCOMPARE(chooser.copy(QStringLiteral("Liste.FR3")), QStringLiteral("Liste.FR3 Kopya 2"));
        QCOMPARE(TestFixture::readFile(folder() + QStringLiteral("Liste.FR3 Kopya 2")), QByteArray("design"));
        // The original keeps its content beside its copies.
        QCOMPARE(TestFixture::readFile(folder() + QStringLiteral("Liste.FR3")), QByteArray("design"));
    }

    // "&Ad Değiştir" asks "Yeni adı" in "Zomar" and refuses paths, empty names and names of
    // other entries (letter case aside); a refusal leaves the file as it was.
    void renameRefusals_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("empty") << QStringLiteral("  ") << QStringLiteral("Dosya adı boş olamaz");
        // ".." counts as an empty name, not as a path.
        QTest::newRow("dots") << QStringLiteral("..") << QStringLiteral("Dosya adı boş olamaz");
        QTest::newRow("slash") << QStringLiteral("../Dis.FR3")
                               << QStringLiteral("Dosya adında dizin ayracı olamaz");
        QTest::newRow("backslash")
            << QStringLiteral("SIL\\B.FR3") << QStringLiteral("Dosya adında dizin ayracı olamaz");
        QTest::newRow("exists") << QStringLiteral("Diger.FR3")
                                << QStringLiteral("Diger.FR3 Dosyası Zaten Var");
        // The match ignores case, and the refusal echoes the name as typed.
        QTest::newRow("exists, other case")
            << QStringLiteral("DIGER.fr3") << QStringLiteral("DIGER.fr3 Dosyası Zaten Var");
        // "sil" collides with the SIL subfolder, so folders count as existing entries too.
        QTest::newRow("the bin") << QStringLiteral("sil")
                                 << QStringLiteral("sil Dosyası Zaten Var");
    }
    void renameRefusals()
    {
        QFETCH(QString, answer);
        QFETCH(QString, refusal);
        ReportChooser chooser(fx().sdm(), QStringLiteral("FUyeListe"));
        write(folder() + QStringLiteral("Liste.FR3"), "liste");
        write(folder() + QStringLiteral("Diger.FR3"), "diger");
        // Makes sure SIL exists for the "the bin" row.
        QDir().mkpath(folder() + QStringLiteral("SIL"));
        fx().ui.inputAnswers << answer;
        // One answer is queued per rename; every row is refused, so rename returns an empty
        // string.
        QVERIFY(chooser.rename(QStringLiteral("Liste.FR3")).isEmpty());
        // The fixture records the caption and the prompt joined by '|'.
        QCOMPARE(fx().ui.questions, QStringList {QStringLiteral("Zomar|Yeni adı")});
        // Exactly one message, the refusal.
        QCOMPARE(fx().ui.texts(), QStringList {refusal});
        QCOMPARE(TestFixture::readFile(folder() + QStringLiteral("Liste.FR3")), QByteArray("liste"));
        QCOMPARE(TestFixture::readFile(folder() + QStringLiteral("Diger.FR3")), QByteArray("diger"));
    }

    // A good name renames within the folder; the same name or a cancel changes nothing.
    void renameWithinTheFolder()
    {
        ReportChooser chooser(fx().sdm(), QStringLiteral("FUyeListe"));
        write(folder() + QStringLiteral("Liste.FR3"), "liste");
        // Three answers for three calls: a cancel, the unchanged name, and a name with spaces
        // around it.
        fx().ui.inputAnswers << std::nullopt << QStringLiteral("Liste.FR3")
                             << QStringLiteral(" Yeni Liste.FR3 ");
        QVERIFY(chooser.rename(QStringLiteral("Liste.FR3")).isEmpty());
        // The file's own name is not refused as "Zaten Var"; it just changes nothing.
        QVERIFY(chooser.rename(QStringLiteral("Liste.FR3")).isEmpty());
        // The answer is trimmed before use, and the new bare name is returned.
        QCOMPARE(chooser.rename(QStringLiteral("Liste.FR3")), QStringLiteral("Yeni Liste.FR3"));
        QCOMPARE(chooser.files(), QStringList {QStringLiteral("Yeni Liste.FR3")});
        QCOMPARE(TestFixture::readFile(folder() + QStringLiteral("Yeni Liste.FR3")), QByteArray("liste"));
        // Neither the cancel nor the unchanged name produced a message.
        QVERIFY(fx().ui.messages.isEmpty());
    }

    // The printer of the workstation setting "StdPrinter": one per computer, or one per file
    // when "Rapor Seç"/"Form Adı bazinda Yazici Sabitlensin" is "1".
    void printerKeys_data()
    {
        QTest::addColumn<QString>("perFile");
        QTest::addColumn<QString>("key");
        QTest::newRow("per computer") << QStringLiteral("0") << QStringLiteral("MASA1 Std Yazıcı");
        // The per-file key is the computer, the folder name, the folder-relative file path, then "
        // Std Yazıcı".
        QTest::newRow("per file") << QStringLiteral(
            "1") << QStringLiteral("MASA1 RPRTSR/FUyeListe RPRTSR/FUyeListe/Fiş.FR3 Std Yazıcı");
    }
    void printerKeys()
    {
        QFETCH(QString, perFile);
        QFETCH(QString, key);
        ReportChooser chooser(fx().sdm(), QStringLiteral("FUyeListe"));
        // Reading the setting with no CONFIG row stores "0", which the query below confirms.
        QCOMPARE(chooser.printerPerFile(), false); // the default, written on first read
        QCOMPARE(fx().scalar(QStringLiteral(
                                 "SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR='Rapor Seç' AND "
                                 "KEYNAME='Form Adı bazinda Yazici Sabitlensin'"))
                     .toString(),
                 QStringLiteral("0"));
        fx().sdm().ConfigWrite(QStringLiteral("Rapor Seç"),
                               QStringLiteral("Form Adı bazinda Yazici Sabitlensin"), perFile);
        // The value written after construction is what the chooser reports now.
        QCOMPARE(chooser.printerPerFile(), perFile == QLatin1String("1"));
        QCOMPARE(chooser.printerKey(QStringLiteral("Fiş.FR3")), key);
        // Nothing has been remembered under this key yet.
        QVERIFY(chooser.rememberedPrinter(QStringLiteral("Fiş.FR3")).isEmpty());

        chooser.rememberPrinter(QStringLiteral("Fiş.FR3"), QStringLiteral("Mutfak Yazıcısı"));
        // Clearing the config cache makes the next read come from the table, so a value kept only
        // in memory would not pass.
        fx().sdm().ConfigCacheClear();
        QCOMPARE(chooser.rememberedPrinter(QStringLiteral("Fiş.FR3")),
                 QStringLiteral("Mutfak Yazıcısı"));
        // SqlDialect::quote wraps the key, which holds spaces and non-ASCII letters, as an SQL
        // literal.
        QCOMPARE(fx().scalar(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE "
                                            "SECTIONSTR='MASA1-StdPrinter' AND KEYNAME=%1")
                                 .arg(SqlDialect::quote(key)))
                     .toString(),
                 QStringLiteral("Mutfak Yazıcısı"));
        // another file shares the printer only when printers are kept per computer
        QCOMPARE(chooser.rememberedPrinter(QStringLiteral("Diger.FR3")).isEmpty(),
                 perFile == QLatin1String("1"));
    }

    // "Güncelle" and "&Upload" without their service say so; the upload needs the configured
    // password (none configured: nobody uploads, nothing asked).
    void updateAndUpload()
    {
        ReportChooser chooser(fx().sdm(), QStringLiteral("FUyeListe"));
        write(folder() + QStringLiteral("Liste.FR3"));
        // With no hooks installed, update and upload return false, and each shows one message.
        QVERIFY(!chooser.update());
        QVERIFY(!chooser.uploadFile(QStringLiteral("Liste.FR3")));
        QCOMPARE(fx().ui.messages.size(), 2);
        fx().ui.clear();

        QStringList calls;
        // Each hook records its direction and the name it was given, and reports success.
        ReportRunner::serverUpdate() = [&](TFSDM &, const QString &f) {
            calls << QStringLiteral("down ") + f;
            return true;
        };
        ReportRunner::serverUpload() = [&](TFSDM &, const QString &f) {
            calls << QStringLiteral("up ") + f;
            return true;
        };
        QVERIFY(chooser.update());
        // Upload still fails with the service present, because no password is configured; no
        // prompt appears before the refusal.
        QVERIFY(!chooser.uploadFile(QStringLiteral("Liste.FR3")));
        QVERIFY(fx().ui.questions.isEmpty());
        QCOMPARE(fx().ui.texts(), QStringList {QStringLiteral("Upload Şifresi Tanımlanmamış")});

        // stored as the operation passwords are
        fx().sdm().ConfigWrite(QStringLiteral("Sistem"), QStringLiteral("Ftp Upload Şifresi"),
                               PasswordHash::hash(QStringLiteral("4821")));
        fx().ui.clear();
        // One answer per uploadFile call: the wrong password first, then the right one.
        fx().ui.inputAnswers << QStringLiteral("1111") << QStringLiteral("4821");
        QVERIFY(!chooser.uploadFile(QStringLiteral("Liste.FR3")));
        QCOMPARE(fx().ui.texts(), QStringList {PasswordPrompts::deniedMessage()});
        QVERIFY(chooser.uploadFile(QStringLiteral("Liste.FR3")));
        // Each attempt asks once, under the same caption and prompt.
        QCOMPARE(fx().ui.questions,
                 (QStringList {QStringLiteral("Zomar|ftp upload şifresi"),
                               QStringLiteral("Zomar|ftp upload şifresi")}));
        // update receives the folder name and upload the folder-relative file path; the refused
        // uploads never reached the hook, so it shows a single "up".
        QCOMPARE(calls,
                 (QStringList {QStringLiteral("down RPRTSR/FUyeListe"),
                               QStringLiteral("up RPRTSR/FUyeListe/Liste.FR3")}));
    }
};

QTEST_MAIN(tst_ReportChooser)
#include "tst_reportchooser.moc"

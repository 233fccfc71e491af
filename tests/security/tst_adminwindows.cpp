/*
 * Drives the administration windows (log browser, user and group lists, rights editor) against a
 * fresh database fixture that init creates and cleanup destroys. Each test seeds rows with raw SQL
 * helpers, opens a window, triggers its actions or clicks its buttons, and then checks both the
 * widgets and the table contents with COUNT queries. Tests install static hooks to answer pickers
 * and prompts or to capture calls: the form-created callback, the rights editor, the password
 * prompt and the workbench. cleanup clears all four so that no later test inherits a lambda that
 * refers to a finished test's locals. Messages and questions shown to the user are collected in
 * fx().ui, which init empties after login.
 */
#include "TestFixture.h"
#include "core/DDSet.h"
#include "core/SqlDialect.h"
#include "forms/ui/FormOpener.h"
#include "forms/ui/TFStdDev.h"
#include "forms/ui/TFormML.h"
#include "security/LogRestore.h"
#include "security/PasswordHash.h"
#include "security/PasswordPrompts.h"
#include "security/RightsAdmin.h"
#include "security/ui/TFLog.h"
#include "security/ui/TFUserWindows.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// User code put on the connection before the restore test writes and deletes its member record.
const QString Editor = QStringLiteral("ADMIN (DESK1)");

// Reads LOGID from every loaded row in grid order so a test can assert the list's sort order. The
// loop condition also tests f, so a dataset without a LOGID field gives an empty list rather than
// dereferencing null.
QList<qint64> logIds(const TDDSet *ds)
{
    QList<qint64> out;
    const TField *f = ds->findField(QStringLiteral("LOGID"));
    for (int r = 0; f && r < ds->recordCount(); ++r)
        out << ds->rowValue(r, f->index()).toLongLong();
    return out;
}

} // namespace

class tst_AdminWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    TestFixture &fx() { return *m_fx; }

    // Inserts one LOG row with fixed user U1, table UYEKART, record number '7' and DEGISIKLIK
    // 'ADI'. The date goes through the connection's dialect literal, and the time is stored as
    // quoted HH:mm:ss text. USER and TABLE are double-quoted because they are reserved words.
    void addLogRow(qint64 id, const QDate &date, const QTime &time, const QString &operation,
                   const QString &content)
    {
        const SqlDialect &d = fx().db().dialect();
        fx().exec(QStringLiteral("INSERT INTO LOG (LOGID,TARIH,SAAT,\"USER\",ISLEM,\"TABLE\",ICERIK1,KAYITNO,"
                                 "DEGISIKLIK) VALUES (%1,%2,%3,'U1',%4,'UYEKART',%5,'7','ADI')")
                      .arg(id)
                      .arg(d.dateLiteral(date), SqlDialect::quote(time.toString(QStringLiteral("HH:mm:ss"))),
                           SqlDialect::quote(operation), SqlDialect::quote(content)));
    }

    // Inserts a USER row whose ADI is the code plus " Adı", the text later compared with
    // group-name labels and USERADI cells. isGroup goes to YGRUBU (1 for a group, 0 for a user)
    // and level goes to YETKISI.
    void addUser(const QString &code, int isGroup, int level = 0)
    {
        fx().exec(QStringLiteral("INSERT INTO \"USER\" (KODU,ADI,YETKISI,YGRUBU) VALUES (%1,%2,%3,%4)")
                      .arg(SqlDialect::quote(code), SqlDialect::quote(code + QStringLiteral(" Adı")))
                      .arg(level)
                      .arg(isGroup));
    }

    // Counts the rows of table that match a raw WHERE clause. tableRef lets reserved names such as
    // USER be passed, and where is spliced in as is, so callers quote their own literals.
    int count(const QString &table, const QString &where)
    {
        return fx().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + SqlDialect::tableRef(table)
                           + QStringLiteral(" WHERE ") + where)
            .toInt();
    }

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        // Each test gets its own fixture, so rows seeded by one test never reach another.
        m_fx = std::make_unique<TestFixture>();
        fx().loginSupervisor();
        // Drops anything shown during login so that each test's ui.texts() holds only its own
        // messages.
        fx().ui.clear();
    }

    void cleanup()
    {
        // Windows are closed first and the fixture is reset last, because open forms and hooks
        // still refer to the fixture's sdm.
        FormOpener::closeAll();
        FormOpener::onCreated() = nullptr;
        TFormML::rightsEditor() = nullptr;
        PasswordPrompts::installedPrompt() = nullptr;
        TFLog::workbench() = nullptr;
        m_fx.reset();
    }

    // ---------------------------------------------------------------- log browser

    void logListShowsNewestFirstAndOnlyReads()
    {
        // Row 3 is later on the same day as row 2, and row 2 is a day after row 1, so newest-first
        // order gives 3, 2, 1.
        addLogRow(1, QDate(2026, 12, 14), QTime(9, 0), QStringLiteral("EKLE"), QStringLiteral("ADI : A"));
        addLogRow(2, QDate(2026, 12, 15), QTime(8, 0), QStringLiteral("YENILE"), QStringLiteral("ADI : B"));
        // The content holds a CR/LF pair; the later comparison strips '\r' so it passes whether or
        // not the memo keeps the CR.
        addLogRow(3, QDate(2026, 12, 15), QTime(10, 0), QStringLiteral("SIL"),
                  QStringLiteral("UYEID : 7\r\nADI : C"));
        TFLog form(fx().sdm());
        form.show();
        QCOMPARE(form.windowTitle(), QStringLiteral("Log Listesi"));
        QCOMPARE(logIds(form.tDBG), (QList<qint64>{3, 2, 1}));
        // The log is read-only, so the add, delete and copy actions must all be disabled.
        for (QAction *a : {form.AEkle, form.ASil, form.ACogalt})
            QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        // the workbench does not exist yet: its command is there but disabled
        QVERIFY(form.ASQLTasarim->isVisible());
        // cleanup left the workbench hook null, so the SQL design command is visible but disabled;
        // the workbench test installs the hook before constructing the form.
        QVERIFY(!form.ASQLTasarim->isEnabled());

        // editing only shows the record; nothing can be changed
        form.AYenile->trigger();
        // Editing the current row, the newest (LOGID 3), opens the record page, but the dataset
        // stays in Browse rather than an edit state.
        QCOMPARE(form.currentPage(), int(TFStdDev::RecordPage));
        QCOMPARE(form.tDBG->state(), TDDSet::State::Browse);
        QCOMPARE(form.mIcerik->toPlainText().remove(QLatin1Char('\r')), QStringLiteral("UYEID : 7\nADI : C"));
        QCOMPARE(form.edIslem->text(), QStringLiteral("SIL"));
        QCOMPARE(form.edDosya->text(), QStringLiteral("UYEKART"));
        QVERIFY(form.mIcerik->isReadOnly());
        QVERIFY(form.edDegisiklik->isReadOnly());
        // Moves to the next row in list order, the YENILE entry, and then back again.
        form.btnSonraki->click();
        QCOMPARE(form.edIslem->text(), QStringLiteral("YENILE"));
        form.btnOnceki->click();
        QCOMPARE(form.edIslem->text(), QStringLiteral("SIL"));

        // picking a row also only shows it
        form.Kapat->trigger();
        QCOMPARE(form.currentPage(), int(TFStdDev::ListPage));
        // Choosing a row on the list page also opens the record page and leaves the window open,
        // instead of closing the window the way a picker would.
        form.ASec->trigger();
        QCOMPARE(form.currentPage(), int(TFStdDev::RecordPage));
        QVERIFY(!form.isHidden());
        // All three seeded rows are still there, showing that browsing wrote nothing.
        QCOMPARE(count(QStringLiteral("LOG"), QStringLiteral("1=1")), 3);
    }

    void restoringFromTheRecordPage_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("restored");
        // Restoring from a SIL entry brings the member back, while an EKLE entry is refused with a
        // message and restores nothing.
        QTest::newRow("deleted record comes back") << "SIL" << LogRestore::restoredMessage() << 1;
        QTest::newRow("added record row is refused") << "EKLE" << LogRestore::notDeletedRowMessage() << 0;
    }
    void restoringFromTheRecordPage()
    {
        QFETCH(QString, operation);
        QFETCH(QString, message);
        QFETCH(int, restored);
        fx().db().eUserCode = Editor;
        QVariant key;
        {
            // An empty dataset (filter 1=0) is used to append, post and then delete one member, so
            // both an EKLE and a SIL log row exist for it; the lookup below checks that.
            TDDSet ds;
            ds.eTableName = QStringLiteral("UYEKART");
            ds.eFilter = QStringLiteral("1=0");
            ds.open();
            ds.append();
            ds.setValue(QStringLiteral("ADI"), QStringLiteral("SELIN"));
            ds.setValue(QStringLiteral("SOYADI"), QStringLiteral("KAYA"));
            ds.post();
            // The first field's value is captured before deletion and later compared against UYEID
            // to show that the same key comes back.
            key = ds.field(0)->value();
            ds.deleteRecord();
        }
        QCOMPARE(count(QStringLiteral("UYEKART"), QStringLiteral("ADI='SELIN'")), 0);
        // Picks the newest log row for the operation under test. The assertion that follows
        // requires the write above to have logged it.
        const qint64 logId
            = fx().scalar(QStringLiteral("SELECT MAX(LOGID) FROM LOG WHERE ISLEM=") + SqlDialect::quote(operation))
                  .toLongLong();
        QVERIFY(logId > 0);
        // Clears messages produced by the write and delete so that only the restore's message is
        // compared.
        fx().ui.clear();

        TFLog form(fx().sdm());
        form.show();
        // The form must be able to find the chosen row by LOGID before the record page is opened
        // for it.
        QVERIFY(form.tDBG->locate(QStringLiteral("LOGID"), logId));
        form.AGor->trigger();
        QCOMPARE(form.currentPage(), int(TFStdDev::RecordPage));
        form.btnGeriAl->click();
        // Exactly one message is expected: the restore success text, or the refusal.
        QCOMPARE(fx().ui.texts(), QStringList{message});
        // Succeeds only if a row with the same names and the original key exists, one for SIL and
        // none for EKLE.
        QCOMPARE(count(QStringLiteral("UYEKART"),
                       QStringLiteral("ADI='SELIN' AND SOYADI='KAYA' AND UYEID=") + QString::number(key.toLongLong())),
                 restored);
    }

    void statementGoesToTheWorkbench()
    {
        addLogRow(1, QDate(2026, 12, 15), QTime(9, 0), QStringLiteral("SQL"),
                  QStringLiteral("SELECT * FROM UYEKART WHERE ADI=\"AHMET\""));
        QString received;
        TFLog::workbench() = [&](const QString &sql) { received = sql; };
        TFLog form(fx().sdm());
        form.show();
        QVERIFY(form.ASQLTasarim->isEnabled());
        form.ASQLTasarim->trigger();
        QCOMPARE(received, QStringLiteral("SELECT * FROM UYEKART WHERE ADI='AHMET'"));
    }

    // ---------------------------------------------------------------- users and groups

    void newUserPasswordIsStoredHashed()
    {
        // A group at level 3. The user list shows no rows because it leaves groups out.
        addUser(QStringLiteral("KASA"), 1, 3);
        TFUserSimple form(fx().sdm());
        form.show();
        QCOMPARE(form.tDBG->recordCount(), 0); // groups are not users
        form.AEkle->trigger();
        QCOMPARE(form.currentPage(), int(TFStdDev::RecordPage));
        QTest::keyClicks(form.edKodu, QStringLiteral("AYSE"));
        QTest::keyClicks(form.edAdi, QStringLiteral("Ayse"));
        QTest::keyClicks(form.edSifre, QStringLiteral("gizli1"));
        // Typing a group code looks the group up and shows its ADI in the label.
        QTest::keyClicks(form.edGrubu, QStringLiteral("KASA"));
        QCOMPARE(form.lGrupAdi->text(), QStringLiteral("KASA Adı"));
        QVERIFY(form.saveRecord());

        QSqlQuery q = fx().db().query();
        // Reads the stored row directly rather than through the form, so the check sees what
        // really reached the database.
        QVERIFY(fx().db().exec(q, QStringLiteral("SELECT SIFRESI,SIFRESIFRELI,YGRUBU,GRUBU FROM \"USER\" "
                                                 "WHERE KODU='AYSE'")));
        QVERIFY(q.next());
        // SIFRESI must hold a hash that verifies against the typed text, SIFRESIFRELI must be 1,
        // YGRUBU must be 0 (a user) and GRUBU must be the typed group.
        QVERIFY(PasswordHash::isHash(q.value(0).toString()));
        QCOMPARE(q.value(1).toInt(), 1);
        QCOMPARE(q.value(2).toInt(), 0);
        QCOMPARE(q.value(3).toString(), QStringLiteral("KASA"));
        QVERIFY(PasswordHash::verify(QStringLiteral("gizli1"), q.value(0).toString()));
    }

    void userListIsNeverPrinted()
    {
        TFUserSimple form(fx().sdm());
        form.show();
        // The print command is enabled, but triggering it only shows the refusal text and prints
        // nothing.
        QVERIFY(form.AYazdir->isEnabled());
        form.AYazdir->trigger();
        QCOMPARE(fx().ui.texts(), QStringList{RightsAdmin::printRefusal()});
    }

    void groupWindowAddsAllModules()
    {
        addUser(QStringLiteral("KASA"), 1, 2);
        addUser(QStringLiteral("AYSE"), 0);
        {
            // Writes the file RightsAdmin reads module names from. It holds two CR/LF-terminated
            // captions, and the modules button turns them into rights rows.
            QFile f(RightsAdmin(fx().sdm()).captureFilePath());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QStringLiteral("Üye Listesi\r\nKasa\r\n").toUtf8());
        }
        TFUserGrup form(fx().sdm());
        form.show();
        QCOMPARE(form.tDBG->recordCount(), 1); // users are not groups
        // Opens the only group on its record page; its rights grid starts empty.
        QVERIFY(form.tDBG->locate(QStringLiteral("KODU"), QStringLiteral("KASA")));
        form.AYenile->trigger();
        QCOMPARE(form.currentPage(), int(TFStdDev::RecordPage));
        QCOMPARE(form.tHaklar->recordCount(), 0);
        form.btnModuller->click();
        // The two captured names give four USERD rows for the group, one of them "Kasa Menu" with
        // LISTE=1.
        QCOMPARE(count(QStringLiteral("USERD"), QStringLiteral("KODU='KASA'")), 4);
        QCOMPARE(form.tHaklar->recordCount(), 4);
        // Pressing the button again adds no duplicates; the count stays at four.
        form.btnModuller->click(); // no second copies
        QCOMPARE(count(QStringLiteral("USERD"), QStringLiteral("KODU='KASA'")), 4);
        QCOMPARE(count(QStringLiteral("USERD"), QStringLiteral("KODU='KASA' AND FORM='Kasa Menu' AND LISTE=1")), 1);

        // the grid finds a form by the first letters of its name
        QTest::keyClicks(form.edAra, QStringLiteral("kasa m"));
        QCOMPARE(form.tHaklar->value(QStringLiteral("FORM")).toString(), QStringLiteral("Kasa Menu"));
        // and the row buttons change the current row only
        form.btnKaldir->click();
        QCOMPARE(count(QStringLiteral("USERD"), QStringLiteral("KODU='KASA' AND FORM='Kasa Menu' AND LISTE=0 "
                                                                "AND RAPOR=0")),
                 1);
        QCOMPARE(count(QStringLiteral("USERD"), QStringLiteral("KODU='KASA' AND LISTE=0")), 1);
    }

    void userWithoutGroupPicksOne()
    {
        addUser(QStringLiteral("KASA"), 1, 2);
        addUser(QStringLiteral("BAR"), 1, 2);
        addUser(QStringLiteral("AYSE"), 0);
        bool picker = false;
        // Runs when FormOpener creates the group picker. It records whether the picker opened in
        // selection mode and then picks BAR from a zero-delay timer. The timer fires inside the
        // event loop the picker waits in, so by the time btnGrup's click returns the choice has
        // been made.
        FormOpener::onCreated() = [&](TFStdDev &f) {
            picker = f.SecModu;
            QTimer::singleShot(0, &f, [&f] {
                QVERIFY(f.tDBG->locate(QStringLiteral("KODU"), QStringLiteral("BAR")));
                f.ASec->trigger();
            });
        };
        TFUserSimple form(fx().sdm());
        form.show();
        QVERIFY(form.tDBG->locate(QStringLiteral("KODU"), QStringLiteral("AYSE")));
        form.AYenile->trigger();
        form.btnGrup->click();
        // Confirms that the button opened the list as a picker rather than as a plain window.
        QVERIFY(picker);
        QCOMPARE(form.edGrubu->text(), QStringLiteral("BAR"));
        QCOMPARE(form.lGrupAdi->text(), QStringLiteral("BAR Adı"));
        QVERIFY(form.saveRecord());
        // The chosen group is saved to the user's GRUBU column.
        QCOMPARE(count(QStringLiteral("USER"), QStringLiteral("KODU='AYSE' AND GRUBU='BAR'")), 1);
    }

    void newGroupIsAGroup()
    {
        TFUserGrup form(fx().sdm());
        form.show();
        form.AEkle->trigger();
        QTest::keyClicks(form.edKodu, QStringLiteral("RESEPSIYON"));
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the
        // form's handler; index 3 is saved as YETKISI=3.
        form.cbSeviye->setCurrentIndex(3);
        emit form.cbSeviye->activated(3);
        QVERIFY(form.saveRecord());
        // A record added in the group window is saved with YGRUBU=1.
        QCOMPARE(count(QStringLiteral("USER"), QStringLiteral("KODU='RESEPSIYON' AND YGRUBU=1 AND YETKISI=3")), 1);
    }

    // ---------------------------------------------------------------- rights editor

    void rightsEditorShowsTheRowsOfOneWindow()
    {
        addUser(QStringLiteral("KASA"), 1, 2);
        addUser(QStringLiteral("BAR"), 1, 2);
        // KASA has rights rows for the log window, for its Menu entry and for an unrelated form.
        // The editor must show only the first two.
        fx().exec(QStringLiteral("INSERT INTO USERD (KODU,FORM,LISTE) VALUES ('KASA','Log Listesi',1)"));
        fx().exec(QStringLiteral("INSERT INTO USERD (KODU,FORM,LISTE) VALUES ('KASA','Log Listesi Menu',1)"));
        fx().exec(QStringLiteral("INSERT INTO USERD (KODU,FORM,LISTE) VALUES ('KASA','Kasa',1)"));
        QStringList forms, names;
        QString title;
        int added = -1;
        // Runs once the editor is created. It reads the title and the FORM and USERADI of every
        // row, answers yes to the confirmation that adding groups asks for, adds the groups, notes
        // the new row count and closes the editor.
        FormOpener::onCreated() = [&](TFStdDev &f) {
            QTimer::singleShot(0, &f, [&] {
                auto &editor = static_cast<TFYetkiTDev &>(f);
                title = editor.LBaslik->text();
                for (int r = 0; r < f.tDBG->recordCount(); ++r) {
                    forms << f.tDBG->rowValue(r, f.tDBG->findField(QStringLiteral("FORM"))->index()).toString();
                    names << f.tDBG->rowValue(r, f.tDBG->findField(QStringLiteral("USERADI"))->index()).toString();
                }
                fx().ui.confirmAnswers.enqueue(true);
                editor.AGruplariEkle->trigger();
                added = f.tDBG->recordCount();
                f.Kapat->trigger();
            });
        };
        // Installs the rights editor; without it the list's rights command is disabled.
        installRightsEditor(fx().sdm());
        TFLog list(fx().sdm());
        list.show();
        QVERIFY(list.AYetkiler->isEnabled());
        QCOMPARE(list.AYetkiler->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Y));
        // No system password is stored in this test, and an empty answer to the prompt is enough
        // to open the editor.
        PasswordPrompts::installedPrompt() = [](const QString &) { return std::optional<QString>(QString()); };
        list.AYetkiler->trigger();
        QCOMPARE(title, QStringLiteral("Log Listesi Yetkileri"));
        QCOMPARE(forms, (QStringList{QStringLiteral("Log Listesi"), QStringLiteral("Log Listesi Menu")}));
        QCOMPARE(names, (QStringList{QStringLiteral("KASA Adı"), QStringLiteral("KASA Adı")}));
        // Adding groups brings the count from two rows to three: the window row for BAR, the group
        // that had none.
        QCOMPARE(added, 3); // BAR's row for the window
        // The row added for BAR is granted RAPOR=1.
        QCOMPARE(count(QStringLiteral("USERD"), QStringLiteral("KODU='BAR' AND FORM='Log Listesi' AND RAPOR=1")), 1);
    }

    void grantingOnAnEmptyEditorOnlyTells()
    {
        // Sets the caption the editor works on before constructing it.
        TFYetkiTDev::editedCaption() = QStringLiteral("Kasa");
        TFYetkiTDev form(fx().sdm());
        form.show();
        QCOMPARE(form.tDBG->recordCount(), 0);
        // With no groups or users in the grid, granting all rights only shows a message and writes
        // no USERD rows.
        form.ATumYetkiVer->trigger();
        QCOMPARE(fx().ui.texts(), QStringList{QStringLiteral("Önce Grup ve Kullanıcıları Ekleyiniz...")});
        QVERIFY(!form.AKullanicilariEkle->isVisible());
        QCOMPARE(count(QStringLiteral("USERD"), QStringLiteral("1=1")), 0);
    }

    void rightsEditorNeedsTheSystemPassword_data()
    {
        QTest::addColumn<bool>("listWindow");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opened");
        // The list window's own command and Ctrl+Alt+Y on any other window both ask for the system
        // password; only the matching answer opens the editor.
        QTest::newRow("list window, right password") << true << "GIZLI" << true;
        QTest::newRow("list window, wrong password") << true << "YANLIS" << false;
        QTest::newRow("other window, right password") << false << "GIZLI" << true;
        QTest::newRow("other window, wrong password") << false << "YANLIS" << false;
    }
    void rightsEditorNeedsTheSystemPassword()
    {
        QFETCH(bool, listWindow);
        QFETCH(QString, typed);
        QFETCH(bool, opened);
        // Stores GIZLI as the system password in the Sistem section of the configuration.
        fx().sdm().ConfigWrite(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), QStringLiteral("GIZLI"));
        int asked = 0;
        // Counts how often the password is asked and answers with the row's typed text.
        PasswordPrompts::installedPrompt() = [&](const QString &) {
            ++asked;
            return std::optional<QString>(typed);
        };
        QString caption;
        // Runs only if the editor opens. It records the caption it edits and then closes it from
        // the event loop. caption therefore stays empty when the wrong password is typed.
        FormOpener::onCreated() = [&](TFStdDev &f) {
            caption = static_cast<TFYetkiTDev &>(f).caption();
            QTimer::singleShot(0, &f, [&f] { f.Kapat->trigger(); });
        };
        installRightsEditor(fx().sdm());
        if (listWindow) {
            TFLog list(fx().sdm());
            list.show();
            list.AYetkiler->trigger(); // Ctrl+Alt+Y of the list
        } else {
            TFormML window;
            window.setWindowTitle(QStringLiteral("Kasa"));
            window.show();
            // The shortcut on an ordinary window opens the editor for that window's title, here
            // Kasa.
            QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
        }
        // Exactly one prompt per attempt, whether the password is right or wrong.
        QCOMPARE(asked, 1);
        QCOMPARE(caption, opened ? (listWindow ? QStringLiteral("Log Listesi") : QStringLiteral("Kasa")) : QString());
    }
};

// The moc include is needed because the test class is declared with Q_OBJECT in this .cpp file.
QTEST_MAIN(tst_AdminWindows)
#include "tst_adminwindows.moc"

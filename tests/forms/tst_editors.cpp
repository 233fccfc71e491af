/*
 * Drives the settings, translation and caption editor forms through their real widgets and checks
 * what ends up in the CONFIG, LANGSENT, LANGSENTD and LANGCAPT tables. Forms opened by a command
 * are inspected through the FormOpener::onCreated hook, which queues a zero-delay call on the new
 * form; that call records the caption, filter or rows and then triggers Kapat, and the assertions
 * after the open call read what it recorded. Password prompts are answered by a lambda installed
 * in PasswordPrompts. Confirmations and messages go through fx().ui, whose confirmAnswers queue
 * supplies answers and whose lists record what was asked or told. cleanup clears both hooks and
 * closes every form, so no lambda holding references to a finished test's locals is left behind.
 */
#include "TestFixture.h"
#include "core/DDSet.h"
#include "core/SqlDialect.h"
#include "forms/ui/FormOpener.h"
#include "forms/ui/FormTranslation.h"
#include "forms/ui/StdGrid.h"
#include "forms/ui/TFConfig.h"
#include "forms/ui/TFLangSentD.h"
#include "forms/ui/TFormML.h"
#include "security/PasswordPrompts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// Rows of the translation store are numbered from 1000, away from the counter's numbers.
void addTranslation(TestFixture &fx, int id, const QString &form, const QString &comp, const QString &source,
                    const QString &lang, const QString &translation)
{
    // QString::arg with several arguments fills the lowest remaining placeholders, so once
    // .arg(id) has taken %1, the quoted form, component and source text fill %2 to %4.
    fx.sdm().DBSetup.execOrThrow(
        QStringLiteral("INSERT INTO LANGSENT (LANGSENTID,FORMNAME,COMPNAME,LANGSENT) VALUES (%1,%2,%3,%4)")
            .arg(id)
            .arg(SqlDialect::quote(form), SqlDialect::quote(comp), SqlDialect::quote(source)));
    // With an empty language only the source row is written, leaving a source text with no
    // translation row at all.
    if (!lang.isEmpty())
        fx.sdm().DBSetup.execOrThrow(
            QStringLiteral("INSERT INTO LANGSENTD (LANGSENTID,LANGCODE,TRANSLATION,CTYPE) VALUES (%1,%2,%3,0)")
                .arg(id)
                .arg(SqlDialect::quote(lang), SqlDialect::quote(translation)));
}

// Adds a further language to a source row that addTranslation already wrote under the same id.
void addTranslationRow(TestFixture &fx, int id, const QString &lang, const QString &translation)
{
    fx.sdm().DBSetup.execOrThrow(
        QStringLiteral("INSERT INTO LANGSENTD (LANGSENTID,LANGCODE,TRANSLATION,CTYPE) VALUES (%1,%2,%3,0)")
            .arg(id)
            .arg(SqlDialect::quote(lang), SqlDialect::quote(translation)));
}

QString setupScalar(TestFixture &fx, const QString &sql)
{
    // Reads through DBSetup, the same connection the translation rows are written through.
    return fx.sdm().DBSetup.scalar(sql).toString();
}

// "column|column|..." of every row of a data set.
QStringList rowsOf(TDDSet *ds, const QStringList &columns)
{
    QStringList out;
    // findField must find every listed column, because its result is used without a check. The
    // rows are sorted so that comparisons do not depend on the grid's order.
    for (int r = 0; r < ds->recordCount(); ++r) {
        QStringList cells;
        for (const QString &c : columns)
            cells << ds->rowValue(r, ds->findField(c)->index()).toString();
        out << cells.join(QLatin1Char('|'));
    }
    out.sort();
    return out;
}

// A window with one label, as the editor sees it.
class TestWindow : public QWidget
{
public:
    TestWindow()
    {
        // Translation rows for this window are stored under FTEST, and the tests expect them to be
        // matched to this object name.
        setObjectName(QStringLiteral("FTest"));
        setWindowTitle(QStringLiteral("Test"));
        lblAd = new QLabel(QStringLiteral("Adı"), this);
        lblAd->setObjectName(QStringLiteral("lblAd"));
    }
    QLabel *lblAd;
};

} // namespace

class tst_Editors : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    TestFixture &fx() { return *m_fx; }

    // Every value is quoted with SqlDialect::quote, so names such as Üye Listesi-Grid go in as
    // literals.
    void seedConfig(const QString &prog, const QString &section, const QString &key, const QString &value)
    {
        fx().exec(QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES (%1,%2,%3,%4)")
                      .arg(SqlDialect::quote(prog), SqlDialect::quote(section), SqlDialect::quote(key),
                           SqlDialect::quote(value)));
    }

    static void answerPassword(const std::optional<QString> &answer)
    {
        // The answer is captured by value because the prompt is called after this function has
        // returned. The same answer is given whatever the prompt text, and an empty optional
        // stands for a cancelled prompt.
        PasswordPrompts::installedPrompt() = [answer](const QString &) { return answer; };
    }

    int configRows() { return fx().scalar(QStringLiteral("SELECT COUNT(*) FROM CONFIG")).toInt(); }
    QString stored(const QString &key)
    {
        // Returns the value of the row with that key name, as a string.
        return fx().scalar(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE KEYNAME=") + SqlDialect::quote(key))
            .toString();
    }
    // The settings table shown as the desk sees it, the grid on the row of the key.
    static void showOn(TFConfig &form, const QString &key)
    {
        // The window must be active for key clicks sent to the grid to reach it; focus goes to the
        // grid last for the same reason.
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Moves the data set's cursor to the key's row; cell() then reads the row from the grid's
        // current index.
        QVERIFY(form.tDBG->locate(QStringLiteral("KEYNAME"), key));
        form.DBG->setFocus();
    }
    // The grid cell of a field on the current row.
    static QModelIndex cell(TFConfig &form, const QString &field)
    {
        const QModelIndex current = form.DBG->currentIndex();
        // Takes the same row as the grid's current index and the column found by field name.
        return current.sibling(current.row(), form.DBG->columnOfField(field));
    }
    static QLineEdit *editorOf(TFConfig &form, const QString &field)
    {
        // An open cell editor is expected to be the index widget of its cell; null means no editor
        // is open there.
        return qobject_cast<QLineEdit *>(form.DBG->indexWidget(cell(form, field)));
    }
    // Types into the open cell and finishes it with Enter.
    static void finishCell(TFConfig &form, const QString &field, const QString &text)
    {
        QLineEdit *editor = editorOf(form, field);
        QVERIFY2(editor, qPrintable(field));
        // Selecting everything first makes insert replace the cell's text instead of adding to it.
        editor->selectAll();
        editor->insert(text); // QTest types Latin-1 only
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor may be removed some time after Enter, so the check retries until no widget
        // sits on the current cell.
        QTRY_VERIFY(!form.DBG->indexWidget(form.DBG->currentIndex()));
    }

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        // Settings editors ask for the system password. It is stored here as SISTEM, which
        // answerPassword gives in the tests that must pass the check.
        fx().loginSupervisor();
        fx().sdm().ConfigWrite(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), QStringLiteral("SISTEM"));
        // Forgets the messages produced during setup, so each test sees only what its own steps
        // produce.
        fx().ui.clear();
    }

    void cleanup()
    {
        // Forms and hooks would otherwise outlive the test, and the hook lambdas capture test
        // locals by reference.
        FormOpener::closeAll();
        FormOpener::onCreated() = nullptr;
        PasswordPrompts::installedPrompt() = nullptr;
        m_fx.reset();
    }

    // ---------------------------------------------------------------- settings editors

    void settingsCommandsListTheirRows_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // Each row gives a command, a piece its data set's filter must contain, the expected
        // caption, the sections that must be listed and the sections that must not.
        QTest::newRow("working parameters")
            << "working" << "PROGNAME='Rovidud'" << "Konfigürasyon Tablosu"
            << QStringList{"Genel", "DESK1-Kasa", "DESK2-Kasa", "Üye Listesi-Grid", "Rezervasyon"}
            << QStringList{"Baska"};
        // The expected filter picks sections beginning with DESK1, so DESK2 rows and sections
        // without that prefix stay out.
        QTest::newRow("terminal parameters of this computer")
            << "terminal" << "PROGNAME='Rovidud' AND SECTIONSTR LIKE 'DESK1%'" << "Konfigürasyon Tablosu"
            << QStringList{"DESK1-Kasa", "DESK1-Ekran"}
            << QStringList{"DESK2-Kasa", "Genel", "Rezervasyon", "Baska"};
        QTest::newRow("form parameters by caption prefix")
            << "form" << "PROGNAME='Rovidud' AND SECTIONSTR LIKE 'Üye Listesi%'" << "Konfigürasyon Tablosu"
            << QStringList{"Üye Listesi-Grid"} << QStringList{"Genel", "DESK1-Kasa", "Baska"};
        // Program Diger also has a Rezervasyon section, and the filter on PROGNAME keeps it out.
        // This command also expects a different caption from the other three.
        QTest::newRow("reservation section")
            << "section" << "PROGNAME='Rovidud' AND SECTIONSTR='Rezervasyon'" << "Konfigurasyon"
            << QStringList{"Rezervasyon"} << QStringList{"Genel", "DESK1-Kasa", "Baska"};
    }

    void settingsCommandsListTheirRows()
    {
        QFETCH(QString, command);
        QFETCH(QString, filter);
        QFETCH(QString, caption);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        seedConfig("Rovidud", "Genel", "Renk", "Mavi");
        seedConfig("Rovidud", "DESK1-Kasa", "Port", "COM1");
        seedConfig("Rovidud", "DESK1-Ekran", "Boyut", "2");
        seedConfig("Rovidud", "DESK2-Kasa", "Port", "COM2");
        seedConfig("Rovidud", "Üye Listesi-Grid", "Satir", "20");
        seedConfig("Rovidud", "Rezervasyon", "Saat", "8");
        // Rows of another program must never be listed by any of the four commands.
        seedConfig("Diger", "Baska", "X", "1");
        seedConfig("Diger", "Rezervasyon", "Saat", "9");
        answerPassword(QStringLiteral("SISTEM"));

        QString shownCaption;
        QStringList rows;
        QString eFilter;
        FormOpener::onCreated() = [&](TFStdDev &f) {
            // The form is the context object, so the queued call is dropped if the form is
            // destroyed first. Otherwise it reads the form's state and then closes it.
            QTimer::singleShot(0, &f, [&] {
                shownCaption = f.windowTitle();
                eFilter = f.tDBG->eFilter;
                rows = rowsOf(f.tDBG, {QStringLiteral("PROGNAME"), QStringLiteral("SECTIONSTR")});
                f.Kapat->trigger();
            });
        };
        TFSDM &sdm = fx().sdm();
        if (command == QLatin1String("working"))
            SettingsEditors::openWorkingParameters(sdm);
        else if (command == QLatin1String("terminal"))
            SettingsEditors::openTerminalParameters(sdm);
        else if (command == QLatin1String("form"))
            SettingsEditors::openFormParameters(sdm, QStringLiteral("Üye Listesi"));
        else
            SettingsEditors::openSection(sdm, QStringLiteral("Rezervasyon"));
        // These values are compared only after the open call returns, which relies on the queued
        // call having run and closed the form by then.
        QCOMPARE(shownCaption, caption);
        QVERIFY2(eFilter.contains(filter), qPrintable(eFilter));
        QVERIFY(!rows.isEmpty());
        for (const QString &row : rows)
            QVERIFY2(row.startsWith(QLatin1String("Rovidud|")), qPrintable(row));
        for (const QString &section : present)
            QVERIFY2(rows.contains(QStringLiteral("Rovidud|") + section), qPrintable(section));
        for (const QString &section : absent) {
            for (const QString &row : rows)
                QVERIFY2(row.section(QLatin1Char('|'), 1) != section, qPrintable(section));
        }
    }

    void settingsCommandWithoutSystemPasswordOpensNothing_data()
    {
        QTest::addColumn<std::optional<QString>>("answer");
        // An empty optional stands for a cancelled prompt.
        QTest::newRow("cancelled") << std::optional<QString>();
        QTest::newRow("wrong password") << std::optional<QString>(QStringLiteral("YANLIS"));
    }

    void settingsCommandWithoutSystemPasswordOpensNothing()
    {
        QFETCH(std::optional<QString>, answer);
        answerPassword(answer);
        bool created = false;
        FormOpener::onCreated() = [&](TFStdDev &f) {
            created = true;
            // Should a form be created despite the failed check, it still closes, so the test
            // fails on created instead of leaving a window open.
            QTimer::singleShot(0, &f, [&f] { f.Kapat->trigger(); });
        };
        // Each of the four commands must refuse and report NotShown.
        QCOMPARE(SettingsEditors::openWorkingParameters(fx().sdm()), FormOpener::NotShown);
        QCOMPARE(SettingsEditors::openTerminalParameters(fx().sdm()), FormOpener::NotShown);
        QCOMPARE(SettingsEditors::openFormParameters(fx().sdm(), QStringLiteral("Üye Listesi")), FormOpener::NotShown);
        QCOMPARE(SettingsEditors::openSection(fx().sdm(), QStringLiteral("Rezervasyon")), FormOpener::NotShown);
        QVERIFY(!created);
    }

    void valueEditedInTheSettingsTableIsReadFresh()
    {
        // The first read puts the value in the cache; the read after the form closes must see the
        // edited value, not the cached one.
        QCOMPARE(fx().sdm().ConfigRead(QStringLiteral("Genel"), QStringLiteral("Renk"), QStringLiteral("Mavi")),
                 QStringLiteral("Mavi"));
        answerPassword(QStringLiteral("SISTEM"));
        QString database;
        FormOpener::onCreated() = [&](TFStdDev &f) {
            QTimer::singleShot(0, &f, [&] {
                // The label shows the name of the database the form edits, which is expected to be
                // that of the main connection sdm().DB.
                database = static_cast<TFConfig &>(f).LDatabase->text();
                QVERIFY(f.tDBG->locate(QStringLiteral("KEYNAME"), QStringLiteral("Renk")));
                f.tDBG->edit();
                f.tDBG->setValue(QStringLiteral("VALUESTR"), QStringLiteral("Kırmızı"));
                f.tDBG->post();
                f.Kapat->trigger();
            });
        };
        SettingsEditors::openWorkingParameters(fx().sdm());
        QCOMPARE(database, fx().sdm().DatabaseNameOf(fx().sdm().DB));
        QCOMPARE(fx().sdm().ConfigRead(QStringLiteral("Genel"), QStringLiteral("Renk"), QStringLiteral("Mavi")),
                 QStringLiteral("Kırmızı"));
    }

    void closingTheSettingsTableClearsTheCache()
    {
        QCOMPARE(fx().sdm().ConfigRead(QStringLiteral("Genel"), QStringLiteral("Renk"), QStringLiteral("Mavi")),
                 QStringLiteral("Mavi"));
        TFConfig form(fx().sdm());
        form.show();
        QVERIFY(!form.LDatabase->text().isEmpty());
        // Changes the value straight in the table, bypassing the cache.
        fx().exec(QStringLiteral("UPDATE CONFIG SET VALUESTR='Yeşil' WHERE KEYNAME='Renk'"));
        QCOMPARE(fx().sdm().ConfigRead(QStringLiteral("Genel"), QStringLiteral("Renk"), QStringLiteral("Mavi")),
                 QStringLiteral("Mavi")); // still cached while the table is open
        // Closing the form is what drops the cached values, so the next read goes to the table.
        form.Kapat->trigger();
        QCOMPARE(fx().sdm().ConfigRead(QStringLiteral("Genel"), QStringLiteral("Renk"), QStringLiteral("Mavi")),
                 QStringLiteral("Yeşil"));
    }

    // ---------------------------------------------------------------- settings table as a grid

    void cellOpensAsInAGridAndIsWrittenWhenFinished_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("double click") << "double click";
        QTest::newRow("Enter") << "Enter";
        QTest::newRow("typing") << "typing";
    }

    void cellOpensAsInAGridAndIsWrittenWhenFinished()
    {
        QFETCH(QString, how);
        seedConfig("Rovidud", "Genel", "Renk", "Mavi");
        seedConfig("Rovidud", "Genel", "Boyut", "2");
        TFConfig form(fx().sdm());
        showOn(form, QStringLiteral("Renk"));
        const QModelIndex value = cell(form, QStringLiteral("VALUESTR"));
        form.DBG->setCurrentIndex(value);
        // The double click is preceded by a single click on the same point, as it would come from
        // a mouse.
        if (how == QLatin1String("double click")) {
            const QPoint at = form.DBG->visualRect(value).center();
            QTest::mouseClick(form.DBG->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(form.DBG->viewport(), Qt::LeftButton, {}, at);
        } else if (how == QLatin1String("Enter")) {
            QTest::keyClick(form.DBG, Qt::Key_Return);
        } else {
            // Typing a printable key on a closed cell opens its editor with that key as the whole
            // text, replacing the old value.
            QTest::keyClicks(form.DBG, QStringLiteral("K"));
            QVERIFY(editorOf(form, QStringLiteral("VALUESTR")));
            QCOMPARE(editorOf(form, QStringLiteral("VALUESTR"))->text(), QStringLiteral("K"));
        }
        QVERIFY(editorOf(form, QStringLiteral("VALUESTR")));
        finishCell(form, QStringLiteral("VALUESTR"), QStringLiteral("Kırmızı"));
        // written at once, while the window stays open
        QCOMPARE(stored(QStringLiteral("Renk")), QStringLiteral("Kırmızı"));
        // The other row of the same section keeps its value.
        QCOMPARE(stored(QStringLiteral("Boyut")), QStringLiteral("2"));
        // Finishing the cell posts the row, leaving the data set in browse state with no message
        // shown.
        QCOMPARE(form.tDBG->state(), TDDSet::State::Browse);
        QVERIFY(form.isVisible());
        QVERIFY(fx().ui.messages.isEmpty());
    }

    void newRowIsWrittenOnceItHasASectionAndAKey()
    {
        seedConfig("Rovidud", "Genel", "Renk", "Mavi");
        TFConfig form(fx().sdm());
        showOn(form, QStringLiteral("Renk"));
        const int before = configRows();
        const int listed = form.tDBG->recordCount();
        // F2 starts a new row in insert state; it is listed but not yet written to the table.
        QTest::keyClick(form.DBG, Qt::Key_F2);
        QCOMPARE(form.tDBG->state(), TDDSet::State::Insert);
        // F2 again on the untouched row neither writes it nor adds another
        QTest::keyClick(form.DBG, Qt::Key_F2);
        QCOMPARE(form.tDBG->recordCount(), listed + 1);
        QCOMPARE(configRows(), before);
        // the section cell is open for typing
        finishCell(form, QStringLiteral("SECTIONSTR"), QStringLiteral("Kasa"));
        // A section alone is not enough to write the row.
        QCOMPARE(configRows(), before);
        form.DBG->setCurrentIndex(cell(form, QStringLiteral("KEYNAME")));
        QTest::keyClick(form.DBG, Qt::Key_Return);
        // Once a key is added the row is written at once, with PROGNAME filled in by the form and
        // the value still empty or NULL.
        finishCell(form, QStringLiteral("KEYNAME"), QStringLiteral("Port"));
        QCOMPARE(configRows(), before + 1);
        QCOMPARE(fx().scalar(QStringLiteral("SELECT PROGNAME || '|' || SECTIONSTR || '|' || COALESCE(VALUESTR,'') "
                                            "FROM CONFIG WHERE KEYNAME='Port'"))
                     .toString(),
                 QStringLiteral("Rovidud|Kasa|"));
        form.DBG->setCurrentIndex(cell(form, QStringLiteral("VALUESTR")));
        // Typing C on the value cell opens its editor holding C; the rest is then typed into that
        // editor.
        QTest::keyClicks(form.DBG, QStringLiteral("C"));
        QLineEdit *value = editorOf(form, QStringLiteral("VALUESTR"));
        QVERIFY(value);
        QCOMPARE(value->text(), QStringLiteral("C"));
        QTest::keyClicks(value, QStringLiteral("OM1"));
        QTest::keyClick(value, Qt::Key_Return);
        // The value updates the row just written. The row count stays at one more than before, so
        // no second row is inserted.
        QTRY_COMPARE(stored(QStringLiteral("Port")), QStringLiteral("COM1"));
        QCOMPARE(configRows(), before + 1);
        QVERIFY(fx().ui.messages.isEmpty());
    }

    void newRowLeftBehind_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("message");
        // An untouched new row is dropped when the cursor leaves it; a row with a section but no
        // key is kept and the message is shown.
        QTest::newRow("untouched: dropped") << "" << "";
        QTest::newRow("without a key: kept and told")
            << "Kasa" << "Parametre Adı Alanı Doldurulması Zorunludur. Lütfen Kaydetmeden Önce Bu Alanı Doldurunuz";
    }

    void newRowLeftBehind()
    {
        QFETCH(QString, section);
        QFETCH(QString, message);
        seedConfig("Rovidud", "Genel", "Renk", "Mavi");
        seedConfig("Rovidud", "Genel", "Boyut", "2");
        TFConfig form(fx().sdm());
        showOn(form, QStringLiteral("Renk"));
        const int before = configRows();
        const int listed = form.tDBG->recordCount();
        form.AEkle->trigger();
        if (!section.isEmpty())
            finishCell(form, QStringLiteral("SECTIONSTR"), section);
        const int newRow = form.tDBG->recNo();
        // Picks a row other than the new one to click: row 1 when the new row is row 0, otherwise
        // row 0.
        const int other = newRow == 0 ? 1 : 0;
        const QString otherKey = form.tDBG->rowValue(other, form.tDBG->findField(QStringLiteral("KEYNAME"))->index()).toString();
        // a click on another row
        QTest::mouseClick(form.DBG->viewport(), Qt::LeftButton, {},
                          form.DBG->visualRect(form.DBG->model()->index(other, 1)).center());
        // Gives the grid time to handle the click and any queued reaction before the checks run.
        QTest::qWait(20);
        // No row is written in either case.
        QCOMPARE(configRows(), before);
        if (message.isEmpty()) {
            QCOMPARE(form.tDBG->state(), TDDSet::State::Browse);
            QCOMPARE(form.tDBG->recordCount(), listed);
            // The cursor has followed the click onto the other row.
            QCOMPARE(form.tDBG->value(QStringLiteral("KEYNAME")).toString(), otherKey);
            QVERIFY(fx().ui.messages.isEmpty());
        } else {
            QCOMPARE(form.tDBG->state(), TDDSet::State::Insert);
            // The cursor stays on the incomplete row, refusing the move.
            QCOMPARE(form.tDBG->recNo(), newRow);
            QCOMPARE(fx().ui.texts(), QStringList{message});
        }
    }

    void escapeWithPendingEditsAsksBeforeClosing_data()
    {
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("closed");
        // A pending row with only a section asks before closing. Answering Hayır keeps the form
        // open and Evet closes it; an untouched new row closes without asking.
        QTest::newRow("pending, Hayır") << true << false << false;
        QTest::newRow("pending, Evet") << true << true << true;
        QTest::newRow("nothing pending") << false << false << true;
    }

    void escapeWithPendingEditsAsksBeforeClosing()
    {
        QFETCH(bool, pending);
        QFETCH(bool, answer);
        QFETCH(bool, closed);
        seedConfig("Rovidud", "Genel", "Renk", "Mavi");
        TFConfig form(fx().sdm());
        showOn(form, QStringLiteral("Renk"));
        form.AEkle->trigger();
        if (pending)
            finishCell(form, QStringLiteral("SECTIONSTR"), QStringLiteral("Kasa"));
        fx().ui.confirmAnswers.enqueue(answer);
        QTest::keyClick(form.DBG, Qt::Key_Escape);
        const QString question = QStringLiteral("Kaydetmeden kapatıyorsunuz. Emin misiniz?");
        // The question is asked only when something was typed.
        QCOMPARE(fx().ui.questions, pending ? QStringList{question} : QStringList());
        // a question that drops what was typed defaults to "Hayır"
        QCOMPARE(fx().ui.destructiveQuestions, fx().ui.questions);
        QCOMPARE(form.isVisible(), !closed);
        // Declining keeps the new row in insert state. In every case the count that follows shows
        // nothing typed reached the table: no Kasa row and no row with an empty key.
        if (!closed)
            QCOMPARE(form.tDBG->state(), TDDSet::State::Insert);
        // (closing reads settings of its own, which adds their rows)
        QCOMPARE(fx().scalar(QStringLiteral("SELECT COUNT(*) FROM CONFIG WHERE SECTIONSTR='Kasa' OR "
                                            "COALESCE(KEYNAME,'')=''"))
                     .toInt(),
                 0);
    }

    // ---------------------------------------------------------------- translation editor

    void editorListsTheWindowsRowsInTheSessionLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("englishShown");
        QTest::addColumn<QString>("editorName");
        // Rows are COMPNAME|CAPTION|TRANSLATION|ENGLISH. Only FTEST rows that have a row in the
        // session language are expected; 1002 has only a German row, so it is missing for en and
        // ka.
        QTest::newRow("german: english column")
            << "de" << QStringList{"lblAd|Adı|Vorname|First name", "FTest|Test|Testfenster|"} << true << "FLangSentD";
        QTest::newRow("english: no english column")
            << "en" << QStringList{"lblAd|Adı|First name|First name"} << false << "FLangSentD";
        // A Georgian session is expected to open the TFLangSentD2 variant, named FLangSentD2.
        QTest::newRow("georgian: the variant")
            << "ka" << QStringList{"lblAd|Adı|Saxeli|First name"} << true << "FLangSentD2";
    }

    void editorListsTheWindowsRowsInTheSessionLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, rows);
        QFETCH(bool, englishShown);
        QFETCH(QString, editorName);
        // Switches the fixture to its own setup database before any translation rows are written.
        fx().useOwnSetupDatabase();
        addTranslation(fx(), 1001, "FTEST", "lblAd", "Adı", "DE", "Vorname");
        addTranslationRow(fx(), 1001, "EN", "First name");
        addTranslationRow(fx(), 1001, "KA", "Saxeli");
        addTranslation(fx(), 1002, "FTEST", "FTest", "Test", "DE", "Testfenster");
        // This row has the same component and source text but belongs to another window, so it
        // must not be listed.
        addTranslation(fx(), 1003, "FOTHER", "lblAd", "Adı", "DE", "Name");
        fx().setSessionLanguage(language);
        // Installs the hook that TFormML::translationEditor returns, which is then called with the
        // window to edit.
        installTranslationEditor(fx().sdm());
        TestWindow w;

        QStringList listed;
        QString name;
        bool englishVisible = false;
        bool formNameVisible = false;
        bool variant = false;
        FormOpener::onCreated() = [&](TFStdDev &f) {
            QTimer::singleShot(0, &f, [&] {
                name = f.objectName();
                variant = qobject_cast<TFLangSentD2 *>(&f) != nullptr;
                listed = rowsOf(f.tDBG, {QStringLiteral("COMPNAME"), QStringLiteral("CAPTION"),
                                         QStringLiteral("TRANSLATION"), QStringLiteral("ENGLISH")});
                englishVisible = !f.DBG->isColumnHidden(f.DBG->columnOfField(QStringLiteral("ENGLISH")));
                formNameVisible = !f.DBG->isColumnHidden(f.DBG->columnOfField(QStringLiteral("FORMNAME")));
                f.Kapat->trigger();
            });
        };
        QVERIFY(TFormML::translationEditor());
        TFormML::translationEditor()(&w);
        rows.sort();
        QCOMPARE(listed, rows);
        QCOMPARE(name, editorName);
        QCOMPARE(variant, editorName == QLatin1String("FLangSentD2"));
        QCOMPARE(englishVisible, englishShown);
        // The English column and the form name column are expected to alternate: one is visible
        // whenever the other is hidden.
        QCOMPARE(formNameVisible, !englishShown);
        // Cleared here because cleanup does not reset this hook.
        TFormML::translationEditor() = nullptr;
    }

    void windowIsTranslatedAgainWhenTheEditorCloses()
    {
        fx().useOwnSetupDatabase();
        addTranslation(fx(), 1001, "FTEST", "lblAd", "Adı", "DE", "Vorname");
        fx().setSessionLanguage(QStringLiteral("de"));
        TestWindow w;
        w.show();
        // Translates the window once, so the label shows the German text before the editor changes
        // it.
        FormTranslation::translateWindow(&w, false);
        QCOMPARE(w.lblAd->text(), QStringLiteral("Vorname"));
        FormOpener::onCreated() = [](TFStdDev &f) {
            QTimer::singleShot(0, &f, [&f] {
                QVERIFY(f.tDBG->locate(QStringLiteral("COMPNAME"), QStringLiteral("lblAd")));
                f.tDBG->edit();
                f.tDBG->setValue(QStringLiteral("TRANSLATION"), QStringLiteral("Name"));
                f.tDBG->post();
                f.Kapat->trigger();
            });
        };
        openTranslationEditor(fx().sdm(), &w);
        QCOMPARE(setupScalar(fx(), QStringLiteral("SELECT TRANSLATION FROM LANGSENTD WHERE LANGSENTID=1001")),
                 QStringLiteral("Name"));
        // The window is translated again from the edited row when the editor closes, before
        // openTranslationEditor returns.
        QCOMPARE(w.lblAd->text(), QStringLiteral("Name"));
    }

    void translateInAllFormsCopiesTheRowsTranslation_data()
    {
        QTest::addColumn<QString>("translation");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("otherAfter");
        QTest::addColumn<QString>("message");
        // Each row gives the translation of lblAd, the answer to the confirmation, the translation
        // lblAd2 should have afterwards, and the message expected in place of the question.
        QTest::newRow("confirmed") << "Vorname" << true << "Vorname" << "";
        QTest::newRow("declined") << "Vorname" << false << "" << "";
        QTest::newRow("no translation yet")
            << "" << true << "" << "Çevirisi yapılmamış. Önce çevirisini giriniz.";
    }

    void translateInAllFormsCopiesTheRowsTranslation()
    {
        QFETCH(QString, translation);
        QFETCH(bool, confirm);
        QFETCH(QString, otherAfter);
        QFETCH(QString, message);
        fx().useOwnSetupDatabase();
        addTranslation(fx(), 1001, "FTEST", "lblAd", "Adı", "DE", translation);
        // lblAd2, in another window, has the same source text Adı with an empty German
        // translation. lblSoyad has a different source text and must stay empty in every case.
        addTranslation(fx(), 1002, "FOTHER", "lblAd2", "Adı", "DE", "");
        addTranslation(fx(), 1003, "FOTHER", "lblSoyad", "Soyadı", "DE", "");
        fx().setSessionLanguage(QStringLiteral("de"));
        fx().ui.confirmAnswers.enqueue(confirm);
        TestWindow w;
        QString caption;
        int rowAfter = -1;
        FormOpener::onCreated() = [&](TFStdDev &f) {
            QTimer::singleShot(0, &f, [&] {
                caption = f.ACogalt->text();
                // The action copies the translation of the current row, so the cursor is put on
                // lblAd first.
                f.tDBG->locate(QStringLiteral("COMPNAME"), QStringLiteral("lblAd"));
                f.ACogalt->trigger();
                rowAfter = f.tDBG->recNo();
                f.Kapat->trigger();
            });
        };
        openTranslationEditor(fx().sdm(), &w);
        QCOMPARE(caption, QStringLiteral("&Tüm Formlarda Çevir"));
        QCOMPARE(setupScalar(fx(), QStringLiteral("SELECT TRANSLATION FROM LANGSENTD WHERE LANGSENTID=1002")),
                 otherAfter);
        QCOMPARE(setupScalar(fx(), QStringLiteral("SELECT TRANSLATION FROM LANGSENTD WHERE LANGSENTID=1003")),
                 QString());
        // The current row is expected to be row 0 after the action.
        QCOMPARE(rowAfter, 0);
        // With a translation, the user is asked to confirm, and the source text in the question
        // stands between two spaces; without one, the message is checked instead.
        if (message.isEmpty())
            QCOMPARE(fx().ui.questions,
                     QStringList{QStringLiteral("Tüm Formlarda Adı  Çevrilecektir. Onaylayınız")});
        else
            QCOMPARE(fx().ui.texts(), QStringList{message});
    }

    void googleSwitchIsStoredAtOnce()
    {
        fx().useOwnSetupDatabase();
        // A stored value of 1 must show as a checked box when the editor opens.
        fx().sdm().ConfigWrite(QStringLiteral("Sistem"), QStringLiteral("Use Google Translation"), QStringLiteral("1"));
        fx().setSessionLanguage(QStringLiteral("de"));
        TFLangSentD editor(fx().sdm());
        editor.show();
        QCOMPARE(editor.CBGoogle->text(), QStringLiteral("Google Translation Aktif"));
        QVERIFY(editor.CBGoogle->isChecked());
        auto stored = [this] {
            return fx().sdm().ConfigRead(QStringLiteral("Sistem"), QStringLiteral("Use Google Translation"),
                                         QStringLiteral("0"));
        };
        // Clicking the box stores 0 at once, while the editor stays open.
        QTest::mouseClick(editor.CBGoogle, Qt::LeftButton);
        QCOMPARE(stored(), QStringLiteral("0"));
        // Clicking ImgGoogle checks the box again and stores 1.
        QTest::mouseClick(editor.ImgGoogle, Qt::LeftButton);
        QVERIFY(editor.CBGoogle->isChecked());
        QCOMPARE(stored(), QStringLiteral("1"));
    }

    void harvestCommandsRefusedInATurkishSession_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Tercüme et") << "ATercume";
        QTest::newRow("Data Module Tercüme Et") << "ADataModule";
    }

    void harvestCommandsRefusedInATurkishSession()
    {
        QFETCH(QString, command);
        fx().useOwnSetupDatabase();
        // In a Turkish session both harvest actions must refuse.
        fx().setSessionLanguage(QStringLiteral("tr"));
        TestWindow w;
        TFLangSentD editor(fx().sdm(), &w);
        editor.show();
        QAction *a = command == QLatin1String("ATercume") ? editor.ATercume : editor.ADataModule;
        QCOMPARE(a->text(), command == QLatin1String("ATercume") ? QStringLiteral("Tercüme et")
                                                                 : QStringLiteral("Data Module Tercüme Et"));
        // Drops the messages from opening the editor, so only the refusal is compared.
        fx().ui.clear();
        a->trigger();
        QCOMPARE(fx().ui.texts(), QStringList{QStringLiteral("Türkçe olduğu için çevrilmez.")});
        // No source rows are harvested.
        QCOMPARE(setupScalar(fx(), QStringLiteral("SELECT COUNT(*) FROM LANGSENT")), QStringLiteral("0"));
    }

    void tercumeEtHarvestsTheStandardFormAndTheWindow()
    {
        fx().useOwnSetupDatabase();
        fx().setSessionLanguage(QStringLiteral("de"));
        TestWindow w;
        TFLangSentD editor(fx().sdm(), &w);
        editor.show();
        // Harvesting stores the source texts of the editor's window, here Adı of lblAd under
        // FTEST, together with those of the FSTDDEV form.
        editor.ATercume->trigger();
        QCOMPARE(setupScalar(fx(), QStringLiteral("SELECT LANGSENT FROM LANGSENT WHERE FORMNAME='FTEST' AND "
                                                  "COMPNAME='lblAd'")),
                 QStringLiteral("Adı"));
        QVERIFY(setupScalar(fx(), QStringLiteral("SELECT COUNT(*) FROM LANGSENT WHERE FORMNAME='FSTDDEV'")).toInt()
                > 0);
        // the list was reloaded with the new rows of the window
        QVERIFY(editor.tDBG->recordCount() > 0);
    }

    // ---------------------------------------------------------------- caption table

    void captionTableCopiesTheLanguagesToEveryRowOfTheCaption_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("other");
        // Gives the other Randevu row, lblB, after the copy, as LANG1|LANG2|LANG3. When confirmed,
        // it takes lblA's first two languages and keeps its own third language, Eski, which lblA
        // leaves empty; when declined, it is unchanged.
        QTest::newRow("confirmed") << true << "Appointment|Termin|Eski";
        QTest::newRow("declined") << false << "||Eski";
    }

    void captionTableCopiesTheLanguagesToEveryRowOfTheCaption()
    {
        QFETCH(bool, confirm);
        QFETCH(QString, other);
        fx().exec(QStringLiteral("INSERT INTO LANGCAPT (FORMNAME,COMPNAME,CAPTION,LANG1,LANG2) VALUES "
                                 "('FAJANDA','lblA','Randevu','Appointment','Termin')"));
        fx().exec(QStringLiteral("INSERT INTO LANGCAPT (FORMNAME,COMPNAME,CAPTION,LANG3) VALUES "
                                 "('FAJANDA','lblB','Randevu','Eski')"));
        fx().exec(QStringLiteral("INSERT INTO LANGCAPT (FORMNAME,COMPNAME,CAPTION) VALUES "
                                 "('FAJANDA','lblC','Oda')"));
        // A row of another window, kept out by the filter on FORMNAME.
        fx().exec(QStringLiteral("INSERT INTO LANGCAPT (FORMNAME,COMPNAME,CAPTION) VALUES "
                                 "('FDIGER','lblD','Oda')"));
        fx().ui.confirmAnswers.enqueue(confirm);
        QString title;
        QStringList listed;
        QString currentCaption;
        FormOpener::onCreated() = [&](TFStdDev &f) {
            QTimer::singleShot(0, &f, [&] {
                title = f.windowTitle();
                listed = rowsOf(f.tDBG, {QStringLiteral("COMPNAME")});
                QVERIFY(f.tDBG->locate(QStringLiteral("COMPNAME"), QStringLiteral("lblA")));
                // ADetay on lblA copies its languages, after asking, to every row with the caption
                // Randevu; the cursor is expected to stay on a Randevu row.
                f.ADetay->trigger();
                currentCaption = f.tDBG->value(QStringLiteral("CAPTION")).toString();
                f.Kapat->trigger();
            });
        };
        // Opens TFDilCeviri in list mode, limited by the filter on FORMNAME.
        FormOpener::open<TFDilCeviri>(fx().sdm(), FormOpener::List, true, QStringLiteral("FORMNAME='FAJANDA'"));
        QCOMPARE(title, QStringLiteral("Dil Çeviri Tablosu"));
        QCOMPARE(listed, (QStringList{"lblA", "lblB", "lblC"}));
        QCOMPARE(currentCaption, QStringLiteral("Randevu"));
        QCOMPARE(fx().scalar(QStringLiteral("SELECT COALESCE(LANG1,'') || '|' || COALESCE(LANG2,'') || '|' || "
                                            "COALESCE(LANG3,'') FROM LANGCAPT WHERE COMPNAME='lblB'"))
                     .toString(),
                 other);
        // lblC has another caption, Oda, and is left without languages.
        QCOMPARE(fx().scalar(QStringLiteral("SELECT COALESCE(LANG1,'') FROM LANGCAPT WHERE COMPNAME='lblC'")).toString(),
                 QString());
        // The same question is asked whether the answer is yes or no.
        QCOMPARE(fx().ui.questions,
                 QStringList{QStringLiteral("Tüm Formlarda Randevu  Çevrilecektir. Onaylayınız")});
    }
};

QTEST_MAIN(tst_Editors)
#include "tst_editors.moc"

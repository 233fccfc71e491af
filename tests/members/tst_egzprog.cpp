/*
 * Qt Test suite that drives the exercise program window, the exercise chooser, the member
 * measurement list, the member card's program tab and the exercise catalogue against a database
 * seeded anew for each test. init builds a fresh TestFixture with its clock fixed at 09:00 on
 * m_today and rights checking off. It then inserts two members, four exercises in two groups and
 * three program rows for member 1. Message boxes and confirmations go through fx().ui, which
 * collects the texts shown and the questions asked and answers confirmations from a queue. cleanup
 * closes every opened form and removes installed form names so no test reaches the next.
 */
#include "TestFixture.h"
#include "core/DDSet.h"
#include "core/SqlDialect.h"
#include "forms/ui/FormOpener.h"
#include "forms/ui/FormRegistry.h"
#include "forms/ui/StdGrid.h"
#include "members/ui/TFEgzProg.h"
#include "members/ui/TFEgzSec.h"
#include "members/ui/TFEgzersiz.h"
#include "members/ui/TFUYEOLCUM.h"
#include "members/ui/TFUyeKart.h"
#include "security/Rights.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

// The exercise program screen, the chooser and the measurement list on a small club.
class tst_EgzProg : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    // Dereferences the fixture, so it is valid only between init and cleanup.
    TestFixture &fx() { return *m_fx; }
    // Every relative date in the seed rows and every expected default is derived from this day and
    // the fixture clock.
    const QDate m_today {2026, 12, 15};

    // Renders m_today plus offset days as a date literal in the database's own dialect, so
    // inserted dates compare correctly; day(-1) is 2026-12-14.
    QString day(int offset) { return fx().db().dialect().dateLiteral(m_today.addDays(offset)); }
    // Converts a scalar result to int; it is also used for single-value SELECTs such as ADET, not
    // only for COUNT(*).
    int count(const QString &sql) { return fx().scalar(sql).toInt(); }
    QStringList programNames(TFEgzProg &w)
    {
        QStringList names;
        // Checks isActive on every pass, so a closed program dataset gives an empty list instead
        // of reading rows.
        for (int r = 0; w.tProgram->isActive() && r < w.tProgram->recordCount(); ++r)
            names << w.tProgram
                         ->rowValue(r, w.tProgram->fieldByName(QStringLiteral("EGZADI"))->index())
                         .toString();
        return names;
    }

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        // A new fixture per test function, so rows inserted by one test never reach another.
        m_fx = std::make_unique<TestFixture>();
        const QDateTime now(m_today, QTime(9, 0));
        // The captured fixed moment makes defaults such as the chooser's dates exactly comparable
        // with m_today.
        fx().context.clock = [now] { return now; };
        // Off by default; deleteRight turns it on to test the delete right.
        fx().context.rightsChecking = false;
        fx().context.sessionLevel = 7;
        fx().exec(QStringLiteral(
            "INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO) VALUES (1,'Selin','Arslan','1001')"));
        fx().exec(QStringLiteral(
            "INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO) VALUES (2,'Murat','Kaya','1002')"));
        // The third column is the standard count STDADET, inserted unquoted as a number.
        const char *exercises[][3] = {{"Bacak", "Squat", "12"},
                                      {"Bacak", "Lunge", "10"},
                                      {"Göğüs", "Bench Press", "8"},
                                      {"Göğüs", "Şınav", "20"}};
        // IDs follow the array order: 1 Squat, 2 Lunge, 3 Bench Press, 4 Şınav; names go through
        // quote because they hold non-ASCII text.
        for (int i = 0; i < 4; ++i)
            fx().exec(QStringLiteral("INSERT INTO EGZERSIZ (EGZERSIZID,GRUBU,ADI,ACIKLAMA,STDADET) "
                                     "VALUES (%1,%2,%3,'Yavaş ve kontrollü',%4)")
                          .arg(i + 1)
                          .arg(SqlDialect::quote(QString::fromUtf8(exercises[i][0])),
                               SqlDialect::quote(QString::fromUtf8(exercises[i][1])),
                               QString::fromLatin1(exercises[i][2])));
        // member 1: two rows today (positions 2 and 1), one that ended yesterday
        fx().exec(
            QStringLiteral(
                "INSERT INTO UYEEGZERSIZ (UYEID,EGZERSIZID,ADET,SEFER,ACIKLAMA,BASLA,BITIR,SIRA) "
                "VALUES (1,1,12,4,'Dizler içe kaçmasın',%1,%2,2)")
                .arg(day(-3), day(10)));
        // Starts and ends today with SIRA 1, so it is listed ahead of Squat (SIRA 2) on today's
        // program.
        fx().exec(
            QStringLiteral(
                "INSERT INTO UYEEGZERSIZ (UYEID,EGZERSIZID,ADET,SEFER,ACIKLAMA,BASLA,BITIR,SIRA) "
                "VALUES (1,3,8,3,'Hafif başla',%1,%2,1)")
                .arg(day(0), day(0)));
        // Ended yesterday, so it is left out of today's program but still counted in the UYEID=1
        // row counts, giving 3.
        fx().exec(
            QStringLiteral("INSERT INTO UYEEGZERSIZ (UYEID,EGZERSIZID,ADET,SEFER,BASLA,BITIR,SIRA) "
                           "VALUES (1,2,10,3,%1,%2,0)")
                .arg(day(-20), day(-1)));
        // Drops anything recorded during seeding so each test compares only its own messages.
        fx().ui.clear();
    }

    void cleanup()
    {
        // Forms are closed before their registry names are removed.
        FormOpener::closeAll();
        // Clears the creation hook set in enteringAMeasurement so it does not run for forms opened
        // later.
        FormOpener::onCreated() = nullptr;
        // Removes names registered by install in openedByNameWithTheCard and catalogueList.
        FormRegistry::remove(QStringLiteral("EgzProg"));
        FormRegistry::remove(QStringLiteral("EGZERSIZ"));
        // The fixture goes last, after every form that uses its data module has closed.
        m_fx.reset();
    }

    void captionsAndButtons()
    {
        TFEgzProg w(fx().sdm());
        QCOMPARE(w.windowTitle(), QStringLiteral("Egzersiz Programı"));
        QVERIFY(w.BtnPost->isHidden());
        QCOMPARE(w.BtnVazgec->text(), QStringLiteral("&Çık"));
        // Both number boxes are masked as password entry.
        QCOMPARE(w.EKartNo->echoMode(), QLineEdit::Password);
        QCOMPARE(w.EANo->echoMode(), QLineEdit::Password);
        QStringList captions;
        for (QPushButton *b : {w.BGor, w.BKapat, w.BOlcumGor, w.BOlcumler, w.BProgramGir, w.BYaz})
            captions << b->text();
        QCOMPARE(captions,
                 (QStringList {QStringLiteral("Egzersiz &Gör"), QStringLiteral("&Kapat"),
                               QStringLiteral("Ölçüm &Gör"), QStringLiteral("Ölçümler"),
                               QStringLiteral("Egzersiz Programını Gir"),
                               QStringLiteral("Egzersiz &Yaz")}));
        // the name chooser lists every member by name
        QCOMPARE(w.DBLCUye->count(), 3);
        // Three entries for the two members; Murat Kaya sits at index 1.
        QCOMPARE(w.DBLCUye->itemText(1), QStringLiteral("Murat Kaya"));
    }

    // The card typed and Enter: the member, today's rows by position, the boxes emptied.
    void openedByCard()
    {
        TFEgzProg w(fx().sdm());
        w.show();
        QTest::keyClicks(w.EKartNo, QStringLiteral("1001"));
        // Enter after the typed card is what loads the member.
        QTest::keyClick(w.EKartNo, Qt::Key_Return);
        QCOMPARE(w.memberId(), qint64(1));
        QCOMPARE(w.DBTADI->text(), QStringLiteral("Selin"));
        QCOMPARE(w.DBTSOYADI->text(), QStringLiteral("Arslan"));
        // Lunge is missing because it ended yesterday; Bench Press (SIRA 1) precedes Squat (SIRA
        // 2).
        QCOMPARE(programNames(w),
                 (QStringList {QStringLiteral("Bench Press"), QStringLiteral("Squat")}));
        // The note shows the current row, which after loading is the first one, Bench Press.
        QCOMPARE(w.DBMAciklama->text(), QStringLiteral("Hafif başla"));
        QVERIFY(w.EKartNo->text().isEmpty());
        QStringList headers;
        const QHeaderView *header = w.DBGProgram->view()->horizontalHeader();
        // Walks the header in visual order and maps each position to its logical column, skipping
        // hidden ones, so the list matches what the user sees left to right.
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (!header->isSectionHidden(logical))
                headers << header->model()->headerData(logical, Qt::Horizontal).toString();
        }
        QCOMPARE(headers,
                 (QStringList {QStringLiteral("No"), QStringLiteral("Egzersiz Adı"),
                               QStringLiteral("Adet"), QStringLiteral("Set"),
                               QStringLiteral("Özel Not"), QStringLiteral("Genel")}));
        // the next key of a new number blanks the screen
        QTest::keyClick(w.EKartNo, Qt::Key_1);
        // A member id of 0 stands for no member loaded.
        QCOMPARE(w.memberId(), qint64(0));
        QVERIFY(!w.tProgram->isActive());
        QVERIFY(w.DBTADI->text().isEmpty());
    }

    // The visitor list's popup hands over the card; the window shows the member at once.
    void openedByNameWithTheCard()
    {
        // Registers the "EgzProg" name with FormRegistry; cleanup removes it.
        TFEgzProg::install(fx().sdm());
        qint64 shown = -1;
        QStringList names;
        // open runs the window modally and blocks, so this zero-delay timer fires inside the modal
        // loop, reads the loaded state and closes the window with BKapat to let open return.
        QTimer::singleShot(0, [&] {
            auto *w = qobject_cast<TFEgzProg *>(QApplication::activeModalWidget());
            if (!w)
                return;
            shown = w->memberId();
            names = programNames(*w);
            w->BKapat->click();
        });
        // The card "1001" travels in the open request, and the window loads that member before it
        // is shown.
        FormRegistry::open(QStringLiteral("EgzProg"),
                           {FormRegistry::List, true, {}, QStringLiteral("1001")});
        QCOMPARE(shown, qint64(1));
        QCOMPARE(names, (QStringList {QStringLiteral("Bench Press"), QStringLiteral("Squat")}));
    }

    void withoutAMember()
    {
        TFEgzProg w(fx().sdm());
        // Each button reports its own wording; the expected list follows the order of the clicks.
        w.BGor->click();
        w.BProgramGir->click();
        w.BOlcumler->click();
        QCOMPARE(
            fx().ui.texts(),
            (QStringList {QStringLiteral("Üye Seçiniz !"), QStringLiteral("Önce Üye Seçiniz !"),
                          QStringLiteral("Önce Üye Seçiniz.")}));
        // an unknown card shows nothing and says nothing
        fx().ui.clear();
        // An unknown card leaves the typed text in place and loads nobody.
        w.EKartNo->setText(QStringLiteral("777"));
        w.BGor->click();
        QCOMPARE(w.memberId(), qint64(0));
        QVERIFY(fx().ui.texts().isEmpty());
        QCOMPARE(w.EKartNo->text(), QStringLiteral("777"));
    }

    void numberPadAndChosenName()
    {
        TFEgzProg w(fx().sdm());
        // Pad buttons are found by object name and append their digit to the card box.
        for (const char *key : {"BPad1", "BPad0", "BPad0", "BPad2"})
            w.findChild<QPushButton *>(QString::fromLatin1(key))->click();
        QCOMPARE(w.EKartNo->text(), QStringLiteral("1002"));
        // the chosen name wins over the card
        w.DBLCUye->setCurrentIndex(w.DBLCUye->findText(QStringLiteral("Selin Arslan")));
        w.BGor->click();
        QCOMPARE(w.memberId(), qint64(1));
        QCOMPARE(w.DBLCUye->currentIndex(), 0);
        // BPadSil both empties the card box and unloads the member.
        w.findChild<QPushButton *>(QStringLiteral("BPadSil"))->click();
        QVERIFY(w.EKartNo->text().isEmpty());
        QCOMPARE(w.memberId(), qint64(0));
    }

    // The navigator deletes after the question, only on "Evet".
    void deletingARow()
    {
        TFEgzProg w(fx().sdm());
        w.EKartNo->setText(QStringLiteral("1001"));
        w.BGor->click();
        // The queued false answers the confirmation, so nothing is deleted while the question text
        // is still recorded.
        fx().ui.confirmAnswers.enqueue(false);
        w.NavDelete->click();
        QCOMPARE(fx().ui.questions, QStringList {QStringLiteral("Emin misiniz ? ")});
        // Still all three rows, including the ended Lunge row.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYEEGZERSIZ WHERE UYEID=1")), 3);
        fx().ui.confirmAnswers.enqueue(true);
        w.NavDelete->click();
        // The current row, Bench Press, is the one deleted, leaving two rows in the table and only
        // Squat on screen.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYEEGZERSIZ WHERE UYEID=1")), 2);
        QCOMPARE(programNames(w), QStringList {QStringLiteral("Squat")});
    }

    // Deleting follows the group's delete right on the chooser's caption.
    void deleteRight_data()
    {
        // sil is written to the SIL column of the rights row; rowsAfter is the expected row count
        // after the delete.
        QTest::addColumn<int>("sil");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("granted") << 1 << 2;
        QTest::newRow("refused") << 0 << 3;
    }
    void deleteRight()
    {
        QFETCH(int, sil);
        QFETCH(int, rowsAfter);
        fx().context.rightsChecking = true;
        fx().context.userGroup = QStringLiteral("EGT");
        // The rights row is keyed by the group and by the form key of the chooser's caption, not
        // the program screen's, with every other right granted.
        fx().exec(
            QStringLiteral("INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC) VALUES "
                           "('EGT',%1,1,1,1,%2,1)")
                .arg(SqlDialect::quote(Rights::formKey(QStringLiteral("Egzersiz Program Seç"))))
                .arg(sil));
        // The window is built after the rights row exists.
        TFEgzProg w(fx().sdm());
        w.EKartNo->setText(QStringLiteral("1001"));
        w.BGor->click();
        // Clears earlier messages so only the refusal text is compared.
        fx().ui.clear();
        fx().ui.confirmAnswers.enqueue(true);
        w.NavDelete->click();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYEEGZERSIZ WHERE UYEID=1")),
                 rowsAfter);
        // When refused, no question is asked, so the queued true answer is never consumed.
        if (sil == 0) {
            QCOMPARE(
                fx().ui.texts(),
                QStringList {QStringLiteral("Egzersiz Program Seç formunda EGT Kodlu grubununuzun "
                                            "silme yetkisi yok ; Silemez siniz !")});
            QVERIFY(fx().ui.questions.isEmpty());
        }
    }

    // The chooser: defaults, groups as tiles, an exercise added once per start date.
    void addingFromTheChooser()
    {
        // Member 2 has no program rows, so the counts below start from zero.
        TFEgzSec sec(fx().sdm(), 2);
        sec.show();
        QCOMPARE(sec.windowTitle(), QStringLiteral("Egzersiz Program Seç"));
        QCOMPARE(sec.BtnVazgec->text(), QStringLiteral("&Kapat"));
        // Defaults: 15 repetitions, 4 sets, today to 30 days ahead by the fixture clock.
        QCOMPARE(sec.EAdet->text(), QStringLiteral("15"));
        QCOMPARE(sec.ESet->text(), QStringLiteral("4"));
        QCOMPARE(sec.dtp1->date(), m_today);
        QCOMPARE(sec.dtp2->date(), m_today.addDays(30));
        // One tile per group, two groups, with Göğüs at index 1.
        QCOMPARE(sec.groupTiles.size(), 2);
        QCOMPARE(sec.groupTiles[1]->text(), QStringLiteral("Göğüs"));
        QTest::mouseClick(sec.groupTiles[1], Qt::LeftButton);
        QCOMPARE(sec.exerciseTiles.size(), 2);
        QCOMPARE(sec.exerciseTiles[1]->text(), QStringLiteral("Şınav"));
        QTest::mouseClick(sec.exerciseTiles[1], Qt::LeftButton);
        // Şınav has ID 4 from the seed order.
        QCOMPARE(sec.currentExercise(), qint64(4));
        // the pad types into the box with the focus
        sec.EAdet->setFocus();
        // BPadSil empties the focused EAdet, then 2 and 5 make it 25.
        sec.findChild<QPushButton *>(QStringLiteral("BPadSil"))->click();
        sec.findChild<QPushButton *>(QStringLiteral("BPad2"))->click();
        sec.findChild<QPushButton *>(QStringLiteral("BPad5"))->click();
        // An empty set box is stored as SEFER 0.
        sec.ESet->clear();
        sec.BEkle->click();
        QCOMPARE(sec.LSonuc->text(), QStringLiteral("Şınav Eklendi..."));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYEEGZERSIZ WHERE UYEID=2")), 1);
        QCOMPARE(count(QStringLiteral("SELECT ADET FROM UYEEGZERSIZ WHERE UYEID=2")), 25);
        QCOMPARE(count(QStringLiteral("SELECT SEFER FROM UYEEGZERSIZ WHERE UYEID=2")), 0);
        sec.BEkle->click(); // the same start date again: kept once
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYEEGZERSIZ WHERE UYEID=2")), 1);
        // a count that is not a whole number is refused with a message
        sec.EAdet->setText(QStringLiteral("5)--"));
        sec.dtp1->setDate(m_today.addDays(1));
        sec.BEkle->click();
        QCOMPARE(fx().ui.texts().last(), QStringLiteral("Adet tam sayı olmalıdır : 5)--"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYEEGZERSIZ WHERE UYEID=2")), 1);
    }

    // A measurement entered for the member on the program screen: dated today, the member's.
    void enteringAMeasurement()
    {
        TFEgzProg prog(fx().sdm());
        prog.EKartNo->setText(QStringLiteral("1002"));
        prog.BGor->click();
        bool saved = false;
        QString title;
        // The hook is called with each form FormOpener creates; the timer is queued on that form
        // so it runs once the form's own loop is running, and any other form type is left alone.
        FormOpener::onCreated() = [&](TFStdDev &f) {
            QTimer::singleShot(0, &f, [&] {
                auto *m = qobject_cast<TFUYEOLCUM *>(&f);
                if (!m)
                    return;
                title = m->windowTitle();
                // Starts a new record before typing.
                m->AEkle->trigger();
                // typed as at the desk, into the box with the focus, with a decimal comma
                QApplication::setActiveWindow(m);
                m->measures[0]->setFocus();
                // Typed with a decimal comma; the check below expects it stored as 72.5.
                QTest::keyClicks(m->measures[0], QStringLiteral("72,5"));
                QTest::keyClicks(m->measures[3], QStringLiteral("81"));
                saved = m->saveRecord();
                // Closing the form lets the BOlcumler click return so the checks can run.
                m->Kapat->trigger();
            });
        };
        prog.BOlcumler->click();
        QCOMPARE(title, QStringLiteral("Üye Ölçüm Tablosu"));
        QVERIFY(saved);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYEOLCUM WHERE UYEID=2")), 1);
        QCOMPARE(
            fx().scalar(QStringLiteral("SELECT AGIRLIK FROM UYEOLCUM WHERE UYEID=2")).toDouble(),
            72.5);
        QCOMPARE(fx().scalar(QStringLiteral("SELECT BEL FROM UYEOLCUM WHERE UYEID=2")).toDouble(),
                 81.0);
        // left(10) keeps only the date part of TARIH, so the stored time of day does not matter.
        QCOMPARE(fx().scalar(QStringLiteral("SELECT TARIH FROM UYEOLCUM WHERE UYEID=2"))
                     .toString()
                     .left(10),
                 m_today.toString(Qt::ISODate));
    }

    // The measurement list shows only the member's rows; labels as the columns are named.
    void measurementListOfTheMember()
    {
        // One measurement for each member, both 30 days ago, so the filter must exclude member 2's
        // row.
        fx().exec(QStringLiteral("INSERT INTO UYEOLCUM (UYEID,TARIH,AGIRLIK) VALUES (1,%1,70)")
                      .arg(day(-30)));
        fx().exec(QStringLiteral("INSERT INTO UYEOLCUM (UYEID,TARIH,AGIRLIK) VALUES (2,%1,90)")
                      .arg(day(-30)));
        TFUYEOLCUM list(fx().sdm(), 1);
        // Filters to member 1; recordCount of 1 shows member 2's row is excluded.
        list.tDBG->eFilter = QStringLiteral("UYEID=01");
        list.show();
        QCOMPARE(list.tDBG->recordCount(), 1);
        QVERIFY(list.DBG->isColumnHidden(list.DBG->columnOfField(QStringLiteral("UYEOLCUMID"))));
        QVERIFY(list.DBG->isColumnHidden(list.DBG->columnOfField(QStringLiteral("UYEID"))));
        QCOMPARE(
            list.DBG->model()
                ->headerData(list.DBG->columnOfField(QStringLiteral("SIVIORANIY")), Qt::Horizontal)
                .toString(),
            QStringLiteral("SIVI ORANIY"));
    }

    // On the member card's program, choosing an exercise brings its standard repetitions;
    // rows are in start date order, then by position.
    void memberCardProgramRow()
    {
        // Lunge loses its standard count so choosing it later tests the no-standard case.
        fx().exec(QStringLiteral("UPDATE EGZERSIZ SET STDADET=NULL WHERE EGZERSIZID=2"));
        TFUyeKart card(fx().sdm());
        card.show();
        // The card must be on member 1 and in edit mode before the Program tab is used.
        QVERIFY(card.tDBG->locate(QStringLiteral("UYEID"), 1));
        card.editRecord();
        card.PCUYE->setCurrentIndex(TFUyeKart::Program);
        TDDSet *program = card.tEgzersiz;
        QList<int> order;
        for (int r = 0; r < program->recordCount(); ++r)
            order << program
                         ->rowValue(r, program->fieldByName(QStringLiteral("EGZERSIZID"))->index())
                         .toInt();
        QCOMPARE(order, (QList<int> {2, 1, 3})); // started 20 days ago, 3 days ago, today
        // A new program row defaults to today until 15 days ahead.
        card.findChild<QAction *>(QStringLiteral("AEkleDBGProgram"))->trigger();
        QCOMPARE(program->fieldByName(QStringLiteral("BASLA"))->asDateTime().date(), m_today);
        QCOMPARE(program->fieldByName(QStringLiteral("BITIR"))->asDateTime().date(),
                 m_today.addDays(15));
        // Choosing exercise 4 copies its STDADET of 20 into ADET.
        program->setValue(QStringLiteral("EGZERSIZID"), 4);
        QCOMPARE(program->value(QStringLiteral("ADET")).toInt(), 20);
        program->setValue(QStringLiteral("ADET"), 30); // typed over: kept
        QCOMPARE(program->value(QStringLiteral("ADET")).toInt(), 30);
        // Lunge's STDADET is NULL, so ADET becomes 0 even though 30 was typed.
        program->setValue(QStringLiteral("EGZERSIZID"), 2); // no standard count: 0
        QCOMPARE(program->value(QStringLiteral("ADET")).toInt(), 0);
        // Saving adds a second exercise 2 row for member 1 beside the ended seed row.
        card.findChild<QAction *>(QStringLiteral("AKaydetDBGProgram"))->trigger();
        QCOMPARE(count(QStringLiteral(
                     "SELECT COUNT(*) FROM UYEEGZERSIZ WHERE UYEID=1 AND EGZERSIZID=2")),
                 2);
    }

    void catalogueList()
    {
        // Registers the "EGZERSIZ" name; cleanup removes it.
        TFEgzersiz::install(fx().sdm());
        QVERIFY(FormRegistry::has(QStringLiteral("EGZERSIZ")));
        TFEgzersiz list(fx().sdm());
        list.show();
        // The four seeded exercises.
        QCOMPARE(list.tDBG->recordCount(), 4);
        list.AEkle->trigger();
        QTest::keyClicks(list.edGrubu, QStringLiteral("Sirt"));
        QTest::keyClicks(list.edAdi, QStringLiteral("Barfiks"));
        QTest::keyClicks(list.edStdAdet, QStringLiteral("6"));
        QVERIFY(list.saveRecord());
        QCOMPARE(count(QStringLiteral("SELECT STDADET FROM EGZERSIZ WHERE ADI='Barfiks'")), 6);
        // The new ID lies above 4, the highest seeded ID.
        QVERIFY(count(QStringLiteral("SELECT EGZERSIZID FROM EGZERSIZ WHERE ADI='Barfiks'")) > 4);
    }
};

// QTEST_MAIN creates the QApplication the widgets need; the moc include is required because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(tst_EgzProg)
#include "tst_egzprog.moc"

/*
 * Checks member deletion at three levels. The static MemberDeletion::question builds its text from
 * a Counts pair. counts() is read per member from UYEISLEM and UYEGELIS. The ASil command of the
 * member card form TFUyeKart asks its questions through the fixture's recorded UI. Answers are
 * queued in ui.confirmAnswers before the command runs and are used in order; afterwards the
 * questions asked, those marked destructive and any messages are read back from fx().ui. Each test
 * gets a fresh TestFixture in init, and cleanup closes the forms before dropping it.
 */
#include "TestFixture.h"
#include "core/DDSet.h"
#include "core/SqlDialect.h"
#include "forms/ui/FormOpener.h"
#include "members/MemberDeletion.h"
#include "members/ui/TFUyeKart.h"

#include <QTest>

#include <memory>

// A member with account rows or visits is deleted only after a second question that names
// them; both questions default to "Hayır".
class tst_MemberDeletion : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    TestFixture &fx() { return *m_fx; }

    void addMember(int id, const QString &name, const QString &surname)
    {
        // The card number is 5000 plus the id, so member 1 gets '5001'; the names pass through
        // SqlDialect::quote so they enter the SQL as string literals.
        fx().exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO,UYEKISITIPI,AKTIF) "
                                 "VALUES (%1,%2,%3,%4,'Asil','A')")
                      .arg(id)
                      .arg(SqlDialect::quote(name), SqlDialect::quote(surname),
                           SqlDialect::quote(QString::number(5000 + id))));
    }
    // Account rows carry GELIR 100 and TAHSILAT 0, and visits carry TIP 'CIKTI'; a count of zero
    // adds no row of that kind.
    void addRows(int member, int accountRows, int visits)
    {
        for (int i = 0; i < accountRows; ++i)
            fx().exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID,GELIR,TAHSILAT) VALUES (%1,100,0)").arg(member));
        for (int i = 0; i < visits; ++i)
            fx().exec(QStringLiteral("INSERT INTO UYEGELIS (UYEID,TIP) VALUES (%1,'CIKTI')").arg(member));
    }
    int count(const QString &sql) { return fx().scalar(sql).toInt(); }

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        fx().context.rightsChecking = false;
        fx().context.sessionLevel = 7;
        // Cleared so the recorded questions and messages start empty in every test.
        fx().ui.clear();
    }

    void cleanup()
    {
        // Forms are closed while the fixture still exists, so no form opened through FormOpener is
        // left open when the fixture is destroyed.
        FormOpener::closeAll();
        m_fx.reset();
    }

    void questionNamesTheCounts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("accountRows");
        QTest::addColumn<qint64>("visits");
        QTest::addColumn<QString>("question");
        // Each row's prefix names the member and only the nonzero counts, joined by " ve " when
        // both are present; with 3 and 12 it reads "... 3 hesap hareketi ve 12 geliş kaydı"
        // followed by this tail.
        const QString tail = QStringLiteral(" var; bu kayıtlar silinmez, üyesiz kalır. Üye yine de silinsin mi ?");
        QTest::newRow("both") << "Ali Kaya" << qint64(3) << qint64(12)
                              << QStringLiteral("Ali Kaya adlı üyenin 3 hesap hareketi ve 12 geliş kaydı") + tail;
        QTest::newRow("account rows only") << "Ali Kaya" << qint64(1) << qint64(0)
                                           << QStringLiteral("Ali Kaya adlı üyenin 1 hesap hareketi") + tail;
        QTest::newRow("visits only") << "Ali Kaya" << qint64(0) << qint64(40)
                                     << QStringLiteral("Ali Kaya adlı üyenin 40 geliş kaydı") + tail;
        // A blank name leaves the name out, and the prefix starts with "Bu üyenin" instead.
        QTest::newRow("no name") << " " << qint64(2) << qint64(5)
                                 << QStringLiteral("Bu üyenin 2 hesap hareketi ve 5 geliş kaydı") + tail;
    }

    void questionNamesTheCounts()
    {
        QFETCH(QString, name);
        QFETCH(qint64, accountRows);
        QFETCH(qint64, visits);
        QFETCH(QString, question);
        MemberDeletion::Counts c;
        c.accountRows = accountRows;
        c.visits = visits;
        QCOMPARE(MemberDeletion::question(name, c), question);
    }

    void countsAreTheMembersOwn()
    {
        addMember(1, QStringLiteral("Ali"), QStringLiteral("Kaya"));
        addMember(2, QStringLiteral("Ece"), QStringLiteral("Demir"));
        // Member 2's rows sit in the same tables, so counts(1) must return 3 and 2 rather than the
        // totals 4 and 9.
        addRows(1, 3, 2);
        addRows(2, 1, 7);
        MemberDeletion deletion(fx().sdm());
        const MemberDeletion::Counts one = deletion.counts(1);
        QCOMPARE(one.accountRows, qint64(3));
        QCOMPARE(one.visits, qint64(2));
        QVERIFY(one.any());
        // Member 3 is added after the MemberDeletion was built; counts(3) still sees the new card
        // and finds no rows for it.
        addMember(3, QStringLiteral("Can"), QStringLiteral("Ak"));
        QVERIFY(!deletion.counts(3).any());
    }

    void deletingAMemberFromTheCard_data()
    {
        QTest::addColumn<int>("accountRows");
        QTest::addColumn<int>("visits");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("deleted");
        // With no rows a single question decides. With any account row or visit, a second question
        // follows the first Evet, and only two Evet answers delete. The "one Evet is not enough"
        // row queues a single answer yet expects two questions and no deletion.
        QTest::newRow("no rows: one Evet") << 0 << 0 << QList<bool>{true} << 1 << true;
        QTest::newRow("no rows: Hayır") << 0 << 0 << QList<bool>{false} << 1 << false;
        QTest::newRow("rows: Hayır at the first") << 2 << 3 << QList<bool>{false} << 1 << false;
        QTest::newRow("rows: one Evet is not enough") << 2 << 3 << QList<bool>{true} << 2 << false;
        QTest::newRow("rows: Evet, then Hayır") << 2 << 3 << QList<bool>{true, false} << 2 << false;
        QTest::newRow("rows: two Evet") << 2 << 3 << QList<bool>{true, true} << 2 << true;
        QTest::newRow("visits only: two Evet") << 0 << 1 << QList<bool>{true, true} << 2 << true;
    }

    void deletingAMemberFromTheCard()
    {
        QFETCH(int, accountRows);
        QFETCH(int, visits);
        QFETCH(QList<bool>, answers);
        QFETCH(int, questions);
        QFETCH(bool, deleted);
        addMember(1, QStringLiteral("Ali"), QStringLiteral("Kaya"));
        addMember(2, QStringLiteral("Ece"), QStringLiteral("Demir"));
        addRows(1, accountRows, visits);
        for (bool a : answers)
            fx().ui.confirmAnswers.enqueue(a);

        TFUyeKart form(fx().sdm());
        form.show();
        // The grid must be on member 1, so that ASil deletes that row and the expected count of
        // one selected record holds.
        QVERIFY(form.tDBG->locate(QStringLiteral("UYEID"), 1));
        form.ASil->trigger();

        QStringList expected{QStringLiteral("1 Adet Seçili Kayıt Silinecektir. Emin misiniz ? ")};
        if (questions > 1) {
            MemberDeletion::Counts c;
            c.accountRows = accountRows;
            c.visits = visits;
            // The second expected text is built by the same static question, so the form and
            // MemberDeletion must agree word for word.
            expected << MemberDeletion::question(QStringLiteral("Ali Kaya"), c);
        }
        QCOMPARE(fx().ui.questions, expected);
        // both questions put "Hayır" under Enter
        QCOMPARE(fx().ui.destructiveQuestions, expected);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYEKART WHERE UYEID=1")), deleted ? 0 : 1);
        QCOMPARE(form.tDBG->locate(QStringLiteral("UYEID"), 1), !deleted);
        // the other member and every row stay as they were
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYEKART WHERE UYEID=2")), 1);
        // Member 1's account rows and visits stay even when the card is deleted, as the question
        // text itself says.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM")), accountRows);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYEGELIS")), visits);
        QVERIFY(fx().ui.messages.isEmpty());
    }
};

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(tst_MemberDeletion)
#include "tst_memberdeletion.moc"

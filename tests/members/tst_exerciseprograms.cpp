/*
 * Checks ExercisePrograms against a TestFixture database whose clock is held at 2026-12-15 10:30,
 * with rights checking off. init builds a new fixture for each test and seeds three members and
 * four exercises; cleanup drops that fixture. Each test inserts rows into UYEEGZERSIZ through
 * small SQL helpers, then compares what the class returns, throws or writes. Data-driven tests
 * pair a `_data` table with the slot of the same name, and QFETCH pulls each column by name.
 */
#include "TestFixture.h"
#include "core/DDSet.h"
#include "core/EException.h"
#include "core/SqlDialect.h"
#include "members/ExercisePrograms.h"

#include <QTest>

#include <memory>

// Exercise programs without a window: the member looked up by name, key or card; the rows
// valid today in their order; adding from the chooser once per start date, with the typed
// counts parsed as whole numbers before any SQL is built.
class tst_ExercisePrograms : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    // Dereferences m_fx without a check, so it may only be called between init and cleanup, while
    // the fixture exists.
    TestFixture &fx() { return *m_fx; }
    // The one "today" for every test: init feeds it to the fixture clock, and the tests derive
    // their expected dates from it, so both sides agree on the day.
    const QDate m_today {2026, 12, 15};

    // Turns an offset in days from m_today into a date literal of the fixture's SQL dialect; for
    // example, day(-1) gives the literal for 2026-12-14.
    QString day(int offset) { return fx().db().dialect().dateLiteral(m_today.addDays(offset)); }
    // Names are built from the id, so member 1 is Ad1 Soyad1. An empty key is written as SQL NULL,
    // so only a member given a key can be found by one.
    void addMember(int id, const QString &card, const QString &key = {})
    {
        fx().exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO,ANAHTARNO) VALUES "
                                 "(%1,'Ad%1','Soyad%1',%2,%3)")
                      .arg(id)
                      .arg(SqlDialect::quote(card),
                           key.isEmpty() ? QStringLiteral("NULL") : SqlDialect::quote(key)));
    }
    // stdCount is spliced in unquoted, so the text "NULL" stores a SQL NULL, which
    // standardCount_data relies on.
    void addExercise(int id, const QString &group, const QString &name, const QString &stdCount)
    {
        fx().exec(QStringLiteral("INSERT INTO EGZERSIZ (EGZERSIZID,GRUBU,ADI,ACIKLAMA,STDADET) "
                                 "VALUES (%1,%2,%3,'Nasıl yapılır',%4)")
                      .arg(id)
                      .arg(SqlDialect::quote(group), SqlDialect::quote(name), stdCount));
    }
    // ADET and SEFER are fixed at 10 and 3. start and end are day offsets passed through day().
    // position is spliced as given, so "NULL" leaves SIRA empty.
    void addRow(int member, int exercise, int start, int end, const QString &position)
    {
        fx().exec(
            QStringLiteral("INSERT INTO UYEEGZERSIZ (UYEID,EGZERSIZID,ADET,SEFER,BASLA,BITIR,SIRA) "
                           "VALUES (%1,%2,10,3,%3,%4,%5)")
                .arg(member)
                .arg(exercise)
                .arg(day(start), day(end), position));
    }
    // where is raw SQL appended after WHERE; the default 1=1 counts every program row.
    int rows(const QString &where = QStringLiteral("1=1"))
    {
        return fx()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM UYEEGZERSIZ WHERE ") + where)
            .toInt();
    }

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        const QDateTime now(m_today, QTime(10, 30));
        // The lambda captures now by value, so every clock read made during the test returns the
        // same instant.
        fx().context.clock = [now] { return now; };
        fx().context.rightsChecking = false;
        fx().ui.clear();
        addMember(1, QStringLiteral("1001"));
        addMember(2, QStringLiteral("1002"), QStringLiteral("K7"));
        addMember(3, QStringLiteral("1003"));
        // Exercises 1 and 2 fall in group Bacak, 3 and 4 in Göğüs, with standard counts 11 to 14.
        for (int i = 1; i <= 4; ++i)
            addExercise(i, i <= 2 ? QStringLiteral("Bacak") : QStringLiteral("Göğüs"),
                        QStringLiteral("Egzersiz %1").arg(i), QString::number(10 + i));
    }

    void cleanup() { m_fx.reset(); }

    // Rows as "exercise:start:end:position", the exercises shown today in order.
    void todayRows_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QList<int>>("shown");
        // "2:-10:0:2" ends today and is shown while the row that ended yesterday is not, so the
        // end day itself still counts as valid.
        QTest::newRow("ended yesterday")
            << QStringList {"1:-10:-1:1", "2:-10:0:2"} << QList<int> {2};
        // A start of 0 is shown and a start of 1 is not, so a row is valid from its start day, not
        // from the day after.
        QTest::newRow("starts tomorrow") << QStringList {"1:1:10:1", "2:0:10:2"} << QList<int> {2};
        QTest::newRow("valid today, by position")
            << QStringList {"1:-5:5:3", "2:0:0:1", "3:-1:1:2"} << QList<int> {2, 3, 1};
        // Order is NULL position first, then 0, then 1, so exercises come out as 2, 3, 1.
        QTest::newRow("rows without a position first")
            << QStringList {"1:0:5:1", "2:0:5:NULL", "3:0:5:0"} << QList<int> {2, 3, 1};
        QTest::newRow("nothing today") << QStringList {"1:-30:-2:1"} << QList<int> {};
    }
    void todayRows()
    {
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, shown);
        for (const QString &r : rows) {
            // Each row string splits into exactly four parts. The position part is passed on
            // unconverted, so "NULL" reaches SQL as a null.
            const QStringList p = r.split(QLatin1Char(':'));
            addRow(1, p[0].toInt(), p[1].toInt(), p[2].toInt(), p[3]);
        }
        addRow(2, 4, -1, 1, QStringLiteral("1")); // another member's row never shows
        TDDSet program;
        ExercisePrograms(fx().sdm()).openToday(program, 1);
        QList<int> got;
        // Walks the whole result set in order and collects exercise ids, so both the filtering and
        // the ordering are compared at once.
        for (program.first(); !program.eof(); program.next())
            got << program.value(QStringLiteral("EGZERSIZID")).toInt();
        QCOMPARE(got, shown);
        // EGZADI and EGZACIKLAMA come from the EGZERSIZ row, so checking the first shown row
        // proves the join to the exercise table.
        if (!shown.isEmpty()) {
            program.first();
            QCOMPARE(program.value(QStringLiteral("EGZADI")).toString(),
                     QStringLiteral("Egzersiz %1").arg(shown.first()));
            QCOMPARE(program.value(QStringLiteral("EGZACIKLAMA")).toString(),
                     QStringLiteral("Nasıl yapılır"));
        }
    }

    // Name over key over card; an unknown key or card finds nobody, silently.
    void findMember_data()
    {
        // Columns: the member id already chosen (0 for none), the typed key, the typed card and
        // the expected member id, where 0 means nobody.
        QTest::addColumn<qint64>("chosen");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("card");
        QTest::addColumn<qint64>("member");
        QTest::newRow("name wins over card")
            << qint64(3) << QString() << QStringLiteral("1001") << qint64(3);
        QTest::newRow("name wins over key")
            << qint64(3) << QStringLiteral("K7") << QString() << qint64(3);
        QTest::newRow("key wins over card")
            << qint64(0) << QStringLiteral("K7") << QStringLiteral("1001") << qint64(2);
        // D15 is on no member card. Member 3 is found only through the UYEGELIS row that
        // findMember inserts, an entry of type GIRDI dated today.
        QTest::newRow("key of an open visit")
            << qint64(0) << QStringLiteral("D15") << QString() << qint64(3);
        QTest::newRow("card") << qint64(0) << QString() << QStringLiteral("1001") << qint64(1);
        QTest::newRow("unknown card")
            << qint64(0) << QString() << QStringLiteral("999") << qint64(0);
        // The key is tried first, and when it finds nobody the valid card 1001 is not used as a
        // fallback.
        QTest::newRow("unknown key, card ignored")
            << qint64(0) << QStringLiteral("X1") << QStringLiteral("1001") << qint64(0);
        // A card holding quotes and an OR clause must match nobody, so the card has to reach the
        // query as a value and not as SQL.
        QTest::newRow("quote in the card")
            << qint64(0) << QString() << QStringLiteral("1' OR '1'='1") << qint64(0);
    }
    void findMember()
    {
        QFETCH(qint64, chosen);
        QFETCH(QString, key);
        QFETCH(QString, card);
        QFETCH(qint64, member);
        // Inserted for every data row; it affects only the cases that look up key D15.
        fx().exec(
            QStringLiteral(
                "INSERT INTO UYEGELIS (UYEID,TARIH,TIP,ANAHTARNO) VALUES (3,%1,'GIRDI','D15')")
                .arg(day(0)));
        QCOMPARE(ExercisePrograms(fx().sdm()).findMember(chosen, key, card), member);
    }

    void nothingGivenAsksForAMember()
    {
        // With no member id, key or card, findMember throws an EException instead of returning 0.
        // If it returns, QFAIL stops the test.
        try {
            ExercisePrograms(fx().sdm()).findMember(0, QString(), QString());
            QFAIL("no member asked for");
        } catch (const EException &e) {
            QCOMPARE(e.message(), QStringLiteral("Üye Seçiniz !"));
        }
    }

    // The same exercise twice on one start date keeps one row; another start date adds one.
    void duplicatesByStartDate_data()
    {
        QTest::addColumn<int>("secondStart");
        QTest::addColumn<int>("secondExercise");
        QTest::addColumn<bool>("added");
        QTest::addColumn<int>("rowsAfter");
        // A second add for the same member, exercise and start date returns false and writes
        // nothing. A different start date or a different exercise is added.
        QTest::newRow("same start") << 0 << 1 << false << 1;
        QTest::newRow("another start") << 1 << 1 << true << 2;
        QTest::newRow("another exercise") << 0 << 2 << true << 2;
    }
    void duplicatesByStartDate()
    {
        QFETCH(int, secondStart);
        QFETCH(int, secondExercise);
        QFETCH(bool, added);
        QFETCH(int, rowsAfter);
        ExercisePrograms programs(fx().sdm());
        // Field order: member, exercise, count, sets, start, end. Counts are strings here because
        // they are taken as typed.
        ExercisePrograms::Entry e {
            1, 1, QStringLiteral("15"), QStringLiteral("4"), m_today, m_today.addDays(30)};
        QVERIFY(programs.add(e));
        e.exercise = secondExercise;
        e.start = m_today.addDays(secondStart);
        // The count is changed to 20 so that the check below can tell whether the second add
        // overwrote the first row.
        e.count = QStringLiteral("20");
        QCOMPARE(programs.add(e), added);
        QCOMPARE(rows(QStringLiteral("UYEID=1")), rowsAfter);
        // the row kept is the first one, as it was
        QCOMPARE(
            fx().scalar(
                    QStringLiteral(
                        "SELECT ADET FROM UYEEGZERSIZ WHERE UYEID=1 AND EGZERSIZID=1 AND BASLA=")
                    + day(0))
                .toInt(),
            15);
    }

    // Counts as typed: empty is 0, whole numbers are stored as numbers.
    void countsAsTyped_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("sets");
        QTest::addColumn<int>("adet");
        QTest::addColumn<int>("sefer");
        // An empty sets field is stored as 0 and is not refused.
        QTest::newRow("empty set") << QStringLiteral("15") << QString() << 15 << 0;
        QTest::newRow("both empty") << QString() << QString() << 0 << 0;
        // Leading zeros are dropped: "012" is stored as 12.
        QTest::newRow("leading zeros") << QStringLiteral("012") << QStringLiteral("03") << 12 << 3;
        // Blanks around a number are accepted: " 8 " is stored as 8.
        QTest::newRow("blanks around") << QStringLiteral(" 8 ") << QStringLiteral("2") << 8 << 2;
    }
    void countsAsTyped()
    {
        QFETCH(QString, count);
        QFETCH(QString, sets);
        QFETCH(int, adet);
        QFETCH(int, sefer);
        ExercisePrograms::Entry e {2, 3, count, sets, m_today, m_today.addDays(30)};
        QVERIFY(ExercisePrograms(fx().sdm()).add(e));
        QCOMPARE(fx().scalar(QStringLiteral("SELECT ADET FROM UYEEGZERSIZ WHERE UYEID=2")).toInt(),
                 adet);
        QCOMPARE(fx().scalar(QStringLiteral("SELECT SEFER FROM UYEEGZERSIZ WHERE UYEID=2")).toInt(),
                 sefer);
        // Only the first 10 characters are compared, because the database may return the stored
        // date with a time part.
        QCOMPARE(fx().scalar(QStringLiteral("SELECT BITIR FROM UYEEGZERSIZ WHERE UYEID=2"))
                     .toString()
                     .left(10),
                 m_today.addDays(30).toString(Qt::ISODate));
        // add leaves SIRA null, so new rows sort first in openToday.
        QVERIFY(fx().scalar(QStringLiteral("SELECT SIRA FROM UYEEGZERSIZ WHERE UYEID=2")).isNull());
    }

    // Anything but a whole number is refused before the database is asked, and nothing is
    // written: a count never becomes part of a statement as typed.
    void countRefused_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("sets");
        QTest::addColumn<QString>("message");
        // The message starts with "Adet" for the count or "Set" for the sets, then repeats the
        // input exactly as typed.
        QTest::newRow("statement in the count")
            << QStringLiteral("1,1,NULL,NULL);DELETE FROM UYEKART;--") << QStringLiteral("4")
            << QStringLiteral("Adet tam sayı olmalıdır : 1,1,NULL,NULL);DELETE FROM UYEKART;--");
        QTest::newRow("sub-select in the sets")
            << QStringLiteral("15") << QStringLiteral("(SELECT COUNT(*) FROM USERD)")
            << QStringLiteral("Set tam sayı olmalıdır : (SELECT COUNT(*) FROM USERD)");
        // A minus sign is refused, so no negative count is stored.
        QTest::newRow("negative") << QStringLiteral("-3") << QStringLiteral("4")
                                  << QStringLiteral("Adet tam sayı olmalıdır : -3");
        // A leading plus sign is refused even though it would still be a whole number.
        QTest::newRow("plus sign") << QStringLiteral("+3") << QStringLiteral("4")
                                   << QStringLiteral("Adet tam sayı olmalıdır : +3");
        QTest::newRow("decimal") << QStringLiteral("12") << QStringLiteral("1,5")
                                 << QStringLiteral("Set tam sayı olmalıdır : 1,5");
        QTest::newRow("letters") << QStringLiteral("on") << QStringLiteral("4")
                                 << QStringLiteral("Adet tam sayı olmalıdır : on");
        // 10000 is refused, so the accepted range stops below it.
        QTest::newRow("too large") << QStringLiteral("10000") << QStringLiteral("4")
                                   << QStringLiteral("Adet tam sayı olmalıdır : 10000");
        // Digits outside ASCII are refused even though they form a whole number.
        QTest::newRow("arabic digits") << QStringLiteral("١٢") << QStringLiteral("4")
                                       << QStringLiteral("Adet tam sayı olmalıdır : ١٢");
    }
    void countRefused()
    {
        QFETCH(QString, count);
        QFETCH(QString, sets);
        QFETCH(QString, message);
        ExercisePrograms::Entry e {1, 1, count, sets, m_today, m_today.addDays(30)};
        try {
            ExercisePrograms(fx().sdm()).add(e);
            QFAIL("count accepted");
        } catch (const EException &ex) {
            QCOMPARE(ex.message(), message);
        }
        // Nothing was written, and all three members seeded in init are still on file.
        QCOMPARE(rows(), 0);
        QCOMPARE(fx().scalar(QStringLiteral("SELECT COUNT(*) FROM UYEKART")).toInt(), 3);
    }

    void standardCount_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("count");
        QTest::newRow("set") << QStringLiteral("12") << 12;
        // A NULL standard count reads as 0, the same value returned for a missing exercise.
        QTest::newRow("empty") << QStringLiteral("NULL") << 0;
    }
    void standardCount()
    {
        QFETCH(QString, stored);
        QFETCH(int, count);
        addExercise(9, QStringLiteral("Sırt"), QStringLiteral("Barfiks"), stored);
        ExercisePrograms programs(fx().sdm());
        QCOMPARE(programs.standardCount(9), count);
        QCOMPARE(programs.standardCount(99), 0); // no such exercise
    }

    void groupsInOrder()
    {
        // Each group name appears once, in order, although every group holds two exercises.
        QCOMPARE(ExercisePrograms(fx().sdm()).groups(),
                 (QStringList {QStringLiteral("Bacak"), QStringLiteral("Göğüs")}));
    }

    // New rows of the member card and of the measurements.
    void newRowDefaults()
    {
        // Builds a dataset by hand over a query that returns no rows, with TARIH as an alias of
        // BASLA, so that one appended row can take both kinds of defaults.
        TDDSet row;
        row.addField(QStringLiteral("UYEID"), FieldKind::Integer);
        row.addField(QStringLiteral("BASLA"), FieldKind::DateTime);
        row.addField(QStringLiteral("BITIR"), FieldKind::DateTime);
        row.addField(QStringLiteral("TARIH"), FieldKind::DateTime);
        row.setCommandText(
            QStringLiteral("SELECT UYEID,BASLA,BITIR,BASLA AS TARIH FROM UYEEGZERSIZ WHERE 1=0"));
        row.setConnection(&fx().db());
        row.open();
        row.append();
        ExercisePrograms programs(fx().sdm());
        // Sets UYEID to 2, BASLA to today at midnight and BITIR to 15 days later, dropping the
        // 10:30 time of the clock.
        programs.newCardRow(row, 2);
        QCOMPARE(row.value(QStringLiteral("UYEID")).toLongLong(), 2);
        QCOMPARE(row.fieldByName(QStringLiteral("BASLA"))->asDateTime(),
                 QDateTime(m_today, QTime(0, 0)));
        QCOMPARE(row.fieldByName(QStringLiteral("BITIR"))->asDateTime(),
                 QDateTime(m_today.addDays(15), QTime(0, 0)));
        // Called on the same row; it sets UYEID to 3 and TARIH to today at midnight.
        programs.newMeasurement(row, 3);
        QCOMPARE(row.value(QStringLiteral("UYEID")).toLongLong(), 3);
        QCOMPARE(row.fieldByName(QStringLiteral("TARIH"))->asDateTime(),
                 QDateTime(m_today, QTime(0, 0)));
    }

    void deleteRefusalNamesTheGroup()
    {
        // The refusal text names the user's group taken from the context.
        fx().context.userGroup = QStringLiteral("EGT");
        QCOMPARE(ExercisePrograms(fx().sdm()).deleteRefusal(),
                 QStringLiteral("Egzersiz Program Seç formunda EGT Kodlu grubununuzun silme "
                                "yetkisi yok ; Silemez siniz !"));
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(tst_ExercisePrograms)
#include "tst_exerciseprograms.moc"

/*
 * Checks ResourcePicker, which lists the resources of one kind that are free for a Reservation,
 * against the database engine through a TestFixture. The local Resources helper writes staff rows
 * and turns short text steps into SQL writes built with the fixture's dialect literals. That lets
 * one data-driven table cover off times, AJANDA busy rows, rest days, activity, working hours and
 * service links, with staff member 1 watched and member 2 as a foil. Further cases check that the
 * reservation's own AJANDA row is ignored and that each items call sees the current setting and
 * weekday. They also check that every kind honours links and off times, and the weekday numbering
 * used for rest days.
 */
#include "TestFixture.h"

#include "core/SqlDialect.h"
#include "reservations/ResourcePicker.h"

#include <QTest>

// The pickers on both engines: links, off times, busy rows, working time and days of rest.
// The reservation in every case lies on Tuesday 2026-03-10 (day of rest number 3).
namespace {

// The day on which every reservation and busy row of the cases lies; off steps name their own
// days.
const QDate Day(2026, 3, 10);

// Joins HH:mm text with the given day; text that does not parse yields an invalid QTime.
QDateTime at(const QString &hhmm, const QDate &day = Day)
{
    return QDateTime(day, QTime::fromString(hhmm, QStringLiteral("HH:mm")));
}

// Keeps only the ids, so cases compare which resources were offered, in the order the picker
// returns them.
QList<int> ids(const QList<ResourcePicker::Item> &items)
{
    QList<int> out;
    for (const auto &i : items)
        out << i.id;
    return out;
}

// Writes rows for one case through the fixture, using the fixture's dialect for engine-specific
// date and time literals; m_off numbers the off rows it adds.
class Resources
{
public:
    explicit Resources(TestFixture &fx)
        : m_fx(fx)
        , m_d(fx.db().dialect())
    {
    }

    // Inserts a KRGOREVLI row. active is spliced as raw SQL, and from and to go through time, so
    // "NULL" writes a null value. The defaults are active 1, rest day 0 and hours 07:00 to 23:00,
    // which enclose every reservation start in the table.
    void staff(int id, const QString &name, const QString &active = QStringLiteral("1"), int restDay = 0,
               const QString &from = QStringLiteral("07:00"), const QString &to = QStringLiteral("23:00"))
    {
        // The two-string arg fills %2 and %3 in one pass, so a marker-like text in the quoted name
        // is not replaced again.
        m_fx.exec(QStringLiteral("INSERT INTO KRGOREVLI (GOREVLIID,GOREVLIADI,AKTIF,TGUNU,ASAAT,KSAAT) "
                                 "VALUES (%1,%2,%3,%4,%5,%6)")
                      .arg(id)
                      .arg(SqlDialect::quote(name), active)
                      .arg(restDay)
                      .arg(time(from), time(to)));
    }
    QString time(const QString &hhmm) const
    {
        // The word NULL passes through unquoted as the SQL null; any other text is read as HH:mm
        // and written as the dialect's time literal.
        return hhmm == QLatin1String("NULL") ? hhmm : m_d.timeLiteral(QTime::fromString(hhmm, QStringLiteral("HH:mm")));
    }
    // one step of a case: "off <from day> <from time> <to day> <to time>", "busy <from> <to> <DURUM>
    // [staff]", "rest <day>", "active <value>", "hours <from> <to>", "datedhours <from> <to>",
    // "link <service>"
    void apply(const QString &step)
    {
        // Words are split on single spaces, so steps must use exactly one blank between words.
        const QStringList w = step.split(QLatin1Char(' '));
        if (w[0] == QLatin1String("off")) {
            // Off rows always belong to staff member 1; ++m_off gives each off row of a case its
            // own id, starting at 1.
            m_fx.exec(QStringLiteral("INSERT INTO KRGRVLOFF (GOREVLIOFFID,GOREVLIID,BTARIH,BSAAT,STARIH,SSAAT) "
                                     "VALUES (%1,1,%2,%3,%4,%5)")
                          .arg(++m_off)
                          .arg(m_d.dateLiteral(QDate::fromString(w[1], Qt::ISODate)), time(w[2]),
                               m_d.dateLiteral(QDate::fromString(w[3], Qt::ISODate)), time(w[4])));
        } else if (w[0] == QLatin1String("busy")) {
            // Without a fifth word the busy row belongs to staff member 1. The word is spliced as
            // is, so NULL leaves the row without staff. Start and finish lie on Day.
            const QString staff = w.size() > 4 ? w[4] : QStringLiteral("1");
            m_fx.exec(QStringLiteral("INSERT INTO AJANDA (START,FINISH,DURUM,GOREVLIID) VALUES (%1,%2,%3,%4)")
                          .arg(m_d.dateTimeLiteral(at(w[1])), m_d.dateTimeLiteral(at(w[2])), w[3], staff));
        } else if (w[0] == QLatin1String("rest")) {
            // The rest, active and hours updates have no WHERE clause, so they change both staff
            // rows. The value is spliced raw, which lets NULL clear the column.
            m_fx.exec(QStringLiteral("UPDATE KRGOREVLI SET TGUNU=") + w[1]);
        } else if (w[0] == QLatin1String("active")) {
            m_fx.exec(QStringLiteral("UPDATE KRGOREVLI SET AKTIF=") + w[1]);
        } else if (w[0] == QLatin1String("hours")) {
            m_fx.exec(QStringLiteral("UPDATE KRGOREVLI SET ASAAT=%1,KSAAT=%2").arg(time(w[1]), time(w[2])));
        } else if (w[0] == QLatin1String("datedhours")) {
            // hours kept with a real date, as an imported row may hold them
            m_fx.exec(QStringLiteral("UPDATE KRGOREVLI SET ASAAT=%1,KSAAT=%2")
                          .arg(m_d.dateTimeLiteral(at(w[1], QDate(2020, 5, 5))),
                               m_d.dateTimeLiteral(at(w[2], QDate(2020, 5, 5)))));
        } else if (w[0] == QLatin1String("link")) {
            // Links service w[1] to staff member 1 only.
            m_fx.exec(QStringLiteral("INSERT INTO KRHIZMETGOREVLI (HIZMETID,GOREVLIID) VALUES (%1,1)").arg(w[1]));
        } else {
            // QFAIL records the failure and returns from apply alone, so the calling slot goes on
            // after it.
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }

private:
    // Both references point into the case's fixture, so a Resources must not outlive it.
    TestFixture &m_fx;
    const SqlDialect &m_d;
    int m_off = 0;
};

} // namespace

class tst_ResourcePicker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ROVIDUD_REQUIRE_ENGINE(); }

    void staffPicker_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("workingTime");
        QTest::addColumn<int>("service");
        QTest::addColumn<bool>("offered");

        // Each row gives: steps applied after staff 1 and 2 exist, the reservation's hours on Day,
        // whether working time is on, the chosen service (0 for none), and whether staff member 1
        // is offered.
        const QString d = QStringLiteral("2026-03-10");
        QTest::newRow("free") << QStringList() << "11:00" << "13:00" << true << 0 << true;
        QTest::newRow("off 10-12 hides 11-13")
            << QStringList{"off " + d + " 10:00 " + d + " 12:00"} << "11:00" << "13:00" << true << 0 << false;
        // An off time ending at 12:00 does not overlap a reservation starting at 12:00, and the
        // row after shows the same at the other end.
        QTest::newRow("off 10-12 leaves 12-13 (strict)")
            << QStringList{"off " + d + " 10:00 " + d + " 12:00"} << "12:00" << "13:00" << true << 0 << true;
        QTest::newRow("off 13-14 leaves 11-13 (strict)")
            << QStringList{"off " + d + " 13:00 " + d + " 14:00"} << "11:00" << "13:00" << true << 0 << true;
        // An off time running from the previous evening into Day counts by its whole span, not by
        // its hours alone.
        QTest::newRow("off over two days hides")
            << QStringList{"off 2026-03-09 20:00 " + d + " 11:30"} << "11:00" << "13:00" << true << 0 << false;
        QTest::newRow("off the day before leaves")
            << QStringList{"off 2026-03-09 09:00 2026-03-09 18:00"} << "11:00" << "13:00" << true << 0 << true;
        QTest::newRow("busy overlapping hides")
            << QStringList{"busy 12:30 14:00 0"} << "11:00" << "13:00" << true << 0 << false;
        QTest::newRow("busy touching leaves")
            << QStringList{"busy 13:00 14:00 0"} << "11:00" << "13:00" << true << 0 << true;
        // A row with DURUM 9 still blocks, so busy rows are not filtered on that column.
        QTest::newRow("cancelled reservation still hides")
            << QStringList{"busy 10:30 11:30 9"} << "11:00" << "13:00" << true << 0 << false;
        QTest::newRow("a busy row without staff hides no one")
            << QStringList{"busy 11:00 13:00 0 NULL"} << "11:00" << "13:00" << true << 0 << true;
        QTest::newRow("another staff member's row leaves")
            << QStringList{"busy 11:00 13:00 0 2"} << "11:00" << "13:00" << true << 0 << true;
        // A rest day hides staff only when it equals the reservation day's number and working time
        // is on; 0 or NULL never matches.
        QTest::newRow("day of rest Tuesday (3) hides") << QStringList{"rest 3"} << "11:00" << "13:00" << true << 0 << false;
        QTest::newRow("day of rest Monday (2) leaves") << QStringList{"rest 2"} << "11:00" << "13:00" << true << 0 << true;
        QTest::newRow("day of rest Sunday (1) leaves") << QStringList{"rest 1"} << "11:00" << "13:00" << true << 0 << true;
        QTest::newRow("day of rest empty leaves") << QStringList{"rest NULL"} << "11:00" << "13:00" << true << 0 << true;
        QTest::newRow("day of rest without working time leaves")
            << QStringList{"rest 3"} << "11:00" << "13:00" << false << 0 << true;
        // Only AKTIF 0 hides: -1 and NULL count as active, and with working time off AKTIF is not
        // checked at all.
        QTest::newRow("inactive hides") << QStringList{"active 0"} << "11:00" << "13:00" << true << 0 << false;
        QTest::newRow("active -1 leaves") << QStringList{"active -1"} << "11:00" << "13:00" << true << 0 << true;
        QTest::newRow("active empty leaves") << QStringList{"active NULL"} << "11:00" << "13:00" << true << 0 << true;
        QTest::newRow("inactive without working time leaves")
            << QStringList{"active 0"} << "11:00" << "13:00" << false << 0 << true;
        // Working hours test the start alone. The start must lie strictly between ASAAT and KSAAT,
        // so a start equal to either bound hides, while a finish after KSAAT still leaves the
        // staff member offered.
        QTest::newRow("starts before opening hides") << QStringList{"hours 12:00 23:00"} << "11:00" << "13:00" << true << 0 << false;
        QTest::newRow("starts at opening hides (strict)")
            << QStringList{"hours 11:00 23:00"} << "11:00" << "13:00" << true << 0 << false;
        QTest::newRow("starts at closing hides (strict)")
            << QStringList{"hours 07:00 11:00"} << "11:00" << "13:00" << true << 0 << false;
        QTest::newRow("ends after closing leaves (start counts)")
            << QStringList{"hours 07:00 12:00"} << "11:00" << "13:00" << true << 0 << true;
        // Hours stored as a full timestamp on another day are compared by their time part only.
        QTest::newRow("hours on a dated value leave")
            << QStringList{"datedhours 07:00 23:00"} << "11:00" << "13:00" << true << 0 << true;
        QTest::newRow("hours on a dated value hide") << QStringList{"datedhours 12:00 23:00"} << "11:00" << "13:00"
                                                     << true << 0 << false;
        // With a service chosen, staff member 1 is offered only when linked to that very service;
        // member 2's links to 5 and 6 do not count for member 1.
        QTest::newRow("service not linked hides") << QStringList{"link 6"} << "11:00" << "13:00" << true << 5 << false;
        QTest::newRow("service linked leaves") << QStringList{"link 5"} << "11:00" << "13:00" << true << 5 << true;
    }
    void staffPicker()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, workingTime);
        QFETCH(int, service);
        QFETCH(bool, offered);
        TestFixture fx;
        Resources res(fx);
        res.staff(1, QStringLiteral("Ayşe"));
        res.staff(2, QStringLiteral("Berk"));
        // Staff member 2's links to services 5 and 6 mean KRHIZMETGOREVLI is never empty, so a
        // missing link for member 1 is a real exclusion.
        fx.exec(QStringLiteral("INSERT INTO KRHIZMETGOREVLI (HIZMETID,GOREVLIID) VALUES (5,2),(6,2)"));
        for (const QString &step : steps)
            res.apply(step);
        // The setting is written after the steps and before the picker is built; "1" turns the
        // working-time checks on.
        fx.sdm().ConfigWrite(ResourcePicker::WorkingTimeSection, ResourcePicker::WorkingTimeKey,
                             workingTime ? QStringLiteral("1") : QStringLiteral("0"));

        ResourcePicker::Reservation r;
        r.id = 0;
        r.start = at(from);
        r.finish = at(to);
        r[ResourceKind::Service] = service;
        // A new picker is built for each case, and only whether id 1 is in the result is checked.
        const QList<int> got = ids(ResourcePicker(fx.sdm()).items(ResourceKind::Staff, r));
        QCOMPARE(got.contains(1), offered);
    }

    // The reservation's own row does not make its resources busy.
    void ownRowIsNotBusy()
    {
        TestFixture fx;
        Resources res(fx);
        res.staff(1, QStringLiteral("Ayşe"));
        res.apply(QStringLiteral("busy 11:00 13:00 0"));
        // The id of the row just written, which the reservation then claims as its own.
        const int own = fx.scalar(QStringLiteral("SELECT MAX(ID) FROM AJANDA")).toInt();
        ResourcePicker::Reservation r;
        r.start = at(QStringLiteral("11:00"));
        r.finish = at(QStringLiteral("13:00"));
        r.id = own;
        QCOMPARE(ids(ResourcePicker(fx.sdm()).items(ResourceKind::Staff, r)), QList<int>{1});
        // Any other reservation id makes that same row busy, so no staff member is offered.
        r.id = own + 1;
        QCOMPARE(ids(ResourcePicker(fx.sdm()).items(ResourceKind::Staff, r)), QList<int>{});
    }

    // The working-time setting and the weekday are taken when the picker opens: a change of
    // the setting or of the reservation's day between two openings counts.
    void workingTimeTakenAtOpening()
    {
        TestFixture fx;
        Resources res(fx);
        // Staff member 1 rests on day number 3, Day's weekday. No setting is written before the
        // first call, yet that call hides him, so an unwritten working-time setting counts as on.
        res.staff(1, QStringLiteral("Ayşe"), QStringLiteral("1"), 3);
        ResourcePicker picker(fx.sdm());
        ResourcePicker::Reservation r;
        r.start = at(QStringLiteral("11:00"));
        r.finish = at(QStringLiteral("12:00"));
        QCOMPARE(ids(picker.items(ResourceKind::Staff, r)), QList<int>{});
        // One day later the weekday number differs, so the same picker offers him: the weekday is
        // taken at each call.
        r.start = r.start.addDays(1); // Wednesday
        r.finish = r.finish.addDays(1);
        QCOMPARE(ids(picker.items(ResourceKind::Staff, r)), QList<int>{1});
        r.start = r.start.addDays(-1);
        r.finish = r.finish.addDays(-1);
        // Back on the rest day, turning the setting off between calls on the same picker offers
        // him again.
        fx.sdm().ConfigWrite(ResourcePicker::WorkingTimeSection, ResourcePicker::WorkingTimeKey, QStringLiteral("0"));
        QCOMPARE(ids(picker.items(ResourceKind::Staff, r)), QList<int>{1});
    }

    // Every kind's picker runs with all its conditions on, restricted by the other three kinds.
    void everyKindRuns_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        QTest::newRow("places") << int(ResourceKind::Place) << "KRMEKAN";
        QTest::newRow("services") << int(ResourceKind::Service) << "KRHIZMET";
        QTest::newRow("devices") << int(ResourceKind::Device) << "KRALET";
        QTest::newRow("staff") << int(ResourceKind::Staff) << "KRGOREVLI";
    }
    void everyKindRuns()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        TestFixture fx;
        const SqlDialect &d = fx.db().dialect();
        const auto k = ResourceKind(kind);
        const QString key = ResourceKinds::keyColumn(k);
        // Two time literals joined by a comma, filling the ASAAT and KSAAT slots in one splice.
        const QString open = d.timeLiteral(QTime(7, 0)) + QLatin1Char(',') + d.timeLiteral(QTime(23, 0));
        // %4 appears twice and one arg fills both, giving both rows the same hours; both rows are
        // active with no rest day.
        fx.exec(QStringLiteral("INSERT INTO %1 (%2,%3,AKTIF,TGUNU,ASAAT,KSAAT) VALUES (1,'Bir',1,0,%4),(2,'İki',1,0,%4)")
                    .arg(table, key, ResourceKinds::nameColumn(k), open));
        ResourcePicker::Reservation r;
        r.start = at(QStringLiteral("11:00"));
        r.finish = at(QStringLiteral("12:00"));
        // each other kind is chosen as 7 and linked to the resource 2 only
        for (ResourceKind other : {ResourceKind::Place, ResourceKind::Service, ResourceKind::Device, ResourceKind::Staff}) {
            if (other == k)
                continue;
            r[other] = 7;
            // Link tables put the lower-numbered kind's word first, as KR<first><second>. kFirst
            // decides the order of words and columns, and which side gets 2 and which gets 7.
            const bool kFirst = int(k) < int(other);
            fx.exec(QStringLiteral("INSERT INTO KR%1%2 (%3,%4) VALUES (%5,%6)")
                        .arg(ResourceKinds::word(kFirst ? k : other), ResourceKinds::word(kFirst ? other : k),
                             ResourceKinds::keyColumn(kFirst ? k : other), ResourceKinds::keyColumn(kFirst ? other : k))
                        .arg(kFirst ? 2 : 7)
                        .arg(kFirst ? 7 : 2));
        }
        const QList<ResourcePicker::Item> got = ResourcePicker(fx.sdm()).items(k, r);
        // Only resource 2, linked to the chosen 7 of every other kind, is offered; resource 1 has
        // no links.
        QCOMPARE(got, (QList<ResourcePicker::Item>{{2, QStringLiteral("İki")}}));
        // and an off time hides it
        fx.exec(QStringLiteral("INSERT INTO %1 (%2OFFID,%3,BTARIH,BSAAT,STARIH,SSAAT) VALUES (1,2,%4,%5,%4,%6)")
                    .arg(ResourceKinds::offTable(k), k == ResourceKind::Staff ? QStringLiteral("GOREVLI") : ResourceKinds::word(k),
                         key, d.dateLiteral(Day), d.timeLiteral(QTime(11, 30)), d.timeLiteral(QTime(11, 45))));
        // The off row just written, from 11:30 to 11:45 on Day for resource 2, lies inside the
        // 11:00 to 12:00 reservation and hides the last candidate. Its id column takes GOREVLI for
        // staff and the kind's word otherwise.
        QCOMPARE(ResourcePicker(fx.sdm()).items(k, r), QList<ResourcePicker::Item>{});
    }

    void restDayNumbering_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("number");
        // restDayNumber counts Sunday as 1 up to Saturday as 7.
        QTest::newRow("sunday") << QDate(2026, 3, 8) << 1;
        QTest::newRow("monday") << QDate(2026, 3, 9) << 2;
        QTest::newRow("tuesday") << QDate(2026, 3, 10) << 3;
        QTest::newRow("saturday") << QDate(2026, 3, 14) << 7;
    }
    void restDayNumbering()
    {
        QFETCH(QDate, date);
        QFETCH(int, number);
        QCOMPARE(ResourcePicker::restDayNumber(date), number);
    }
};

QTEST_MAIN(tst_ResourcePicker)
#include "tst_resourcepicker.moc"

/*
 * Checks AgendaReports and the TFAJANDA3 report commands against designs written by
 * ReportRecorder. The recorder keeps each run's title and its rows per dataset as
 * "<dataset>|<fields>" strings. init builds one fixed day: two staff, two places, one device, an
 * optional booking, a cancelled one, and one booking on the next day. Each report is then expected
 * to pick its own subset of these. The cash and resource-day cases are driven by data rows over
 * the includeOptional flag of AgendaQuery::Load.
 */
#include "ReportRecorder.h"
#include "ReservationTestData.h"
#include "TestFixture.h"

#include "reservations/AgendaLabels.h"
#include "reservations/AgendaReports.h"
#include "reservations/ui/AgendaView.h"
#include "reservations/ui/TFAJANDA3.h"
#include "session/TFDM.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace ReservationTestData;

// The agenda's designed reports: the day list, the cash report with or without the optional
// bookings, and a resource's day found by the display mode's column of the chosen event (the
// rows carry no RESID, as nothing writes it).
class tst_AgendaReports : public QObject
{
    Q_OBJECT

    static const QDateTime Now; // a Monday morning
    // Recreated in init and dropped in cleanup, so every test function starts on a new database.
    std::unique_ptr<TestFixture> m_fx;
    TestFixture &fx() { return *m_fx; }
    // Maps booking id to caption and is filled by book. Data rows name events by caption and get
    // the id back with key().
    QHash<qint64, QString> m_names;

    // Joins the fixed clock's date, moved by days, with a time of day.
    static QDateTime at(const QTime &t, int days = 0)
    {
        return QDateTime(Now.date().addDays(days), t);
    }
    qint64 book(const QString &name, const QTime &t, int staff, int place, int device = 0,
                int days = 0)
    {
        // Every booking lasts one hour. The UPDATE then sets the caption and the device id (0 when
        // none), and forces RESID to NULL so no report can match on it.
        const qint64 id
            = addReservation(fx(), at(t, days), at(t, days).addSecs(3600), staff, place);
        fx().exec(QStringLiteral("UPDATE AJANDA SET CAPTION=%1,ALETID=%2,RESID=NULL WHERE ID=%3")
                      .arg(SqlDialect::quote(name))
                      .arg(device)
                      .arg(id));
        m_names.insert(id, name);
        return id;
    }
    // "<slot>|<CAPTION>" lines sorted, for the slots whose order is not the point.
    static QStringList sorted(QStringList rows)
    {
        rows.sort();
        return rows;
    }

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        fx().context.rightsChecking = false;
        // The reports take today from this clock, so the day list and cash checks see the fixed
        // Monday's bookings.
        fx().context.clock = [] { return Now; };
        fx().loginSupervisor();
        TFDM(fx().sdm()).create(); // the views
        addStaff(fx(), 1, QStringLiteral("Elif"));
        addStaff(fx(), 2, QStringLiteral("Can"));
        addPlace(fx(), 5, QStringLiteral("Hamam"));
        addPlace(fx(), 6, QStringLiteral("Sauna"));
        fx().exec(
            QStringLiteral("INSERT INTO KRALET (ALETID,ALETADI,AKTIF) VALUES (8,'Koşu Bandı',1)"));
        m_names.clear();
        // today: Elif in the hamam at 10 and with the treadmill in the sauna at 12, Can in the
        // sauna at 11 (optional), Can cancelled at 14; Elif tomorrow
        book(QStringLiteral("a"), QTime(10, 0), 1, 5);
        book(QStringLiteral("b"), QTime(12, 0), 1, 6, 8);
        const qint64 c = book(QStringLiteral("c"), QTime(11, 0), 2, 6);
        // OPS=1 makes c the optional booking, which the rows without optional bookings drop.
        fx().exec(QStringLiteral("UPDATE AJANDA SET OPS=1 WHERE ID=") + QString::number(c));
        const qint64 x = book(QStringLiteral("iptal"), QTime(14, 0), 2, 5);
        // DURUM=9 marks the cancelled booking. The day list still prints it, while the cash rows
        // never contain it.
        fx().exec(QStringLiteral("UPDATE AJANDA SET DURUM=9 WHERE ID=") + QString::number(x));
        book(QStringLiteral("yarın"), QTime(10, 0), 1, 5, 8, 1);
        // Writes the designs for the day list and both cash reports, each with one dataset frDB
        // holding CAPTION. dayList overwrites the day list's design with more fields.
        for (const char *name : {"UyeRez1.FR3", "SPAKASA.FR3", "SPAKASAOPS.FR3"})
            ReportRecorder::writeDesign(fx().sdm(), QLatin1String(name),
                                        {{QStringLiteral("frDB"), {QStringLiteral("CAPTION")}}});
        // The resource-day design has three datasets. frDB is the resource's day and frDB2 is the
        // chosen event; frDB3 is only compared by row count.
        ReportRecorder::writeDesign(fx().sdm(), AgendaReports::ResourceDayReport,
                                    {{QStringLiteral("frDB"), {QStringLiteral("CAPTION")}},
                                     {QStringLiteral("frDB2"), {QStringLiteral("CAPTION")}},
                                     {QStringLiteral("frDB3"), {QStringLiteral("CAPTION")}}});
        // Drops messages recorded during setup, so each test compares only its own.
        fx().ui.clear();
        // Resets the static label state left by an earlier test.
        AgendaLabels::reset();
    }
    void cleanup() { m_fx.reset(); }

    // "Günlük Liste Yazdır": the day's reservations by place and start, with their names.
    void dayList()
    {
        ReportRecorder::writeDesign(fx().sdm(), AgendaReports::DayListReport,
                                    {{QStringLiteral("frDB"),
                                      {QStringLiteral("CAPTION"), QStringLiteral("LMEKAN"),
                                       QStringLiteral("LGOREVLI"), QStringLiteral("LALET")}}});
        ReportRecorder rec;
        QVERIFY(AgendaReports(fx().sdm()).printDayList(Now.date()));
        QCOMPARE(rec.runs.size(), 1);
        QCOMPARE(rec.runs[0].title, QStringLiteral("UyeRez1.FR3"));
        // Rows are ordered by place, then by start: both hamam rows come before both sauna rows.
        // The cancelled 14:00 row is included and tomorrow's row is left out. Only b fills LALET
        // with a device name.
        QCOMPARE(rec.rows(0, QStringLiteral("frDB")),
                 QStringList({"frDB|a|Hamam|Elif|", "frDB|iptal|Hamam|Can|", "frDB|c|Sauna|Can|",
                              "frDB|b|Sauna|Elif|Koşu Bandı"}));
    }

    // "Kasa Raporu": the design by "Opsiyonlular Dahil", over the rows the agenda shows.
    void cash_data()
    {
        QTest::addColumn<bool>("optional");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("rows");
        // Rows come in start order with tomorrow's booking last. The cancelled row never appears,
        // and c appears only when optional bookings are included.
        QTest::newRow("with optional")
            << true << "SPAKASAOPS.FR3" << QStringList {"frDB|a", "frDB|c", "frDB|b", "frDB|yarın"};
        QTest::newRow("without optional")
            << false << "SPAKASA.FR3" << QStringList {"frDB|a", "frDB|b", "frDB|yarın"};
    }
    void cash()
    {
        QFETCH(bool, optional);
        QFETCH(QString, name);
        QFETCH(QStringList, rows);
        ReportRecorder rec;
        AgendaQuery::Load load;
        load.includeOptional = optional;
        // The design name follows from the flag alone and is checked before the run.
        QCOMPARE(AgendaReports::cashReportName(optional), name);
        QVERIFY(AgendaReports(fx().sdm()).printCash(load));
        QCOMPARE(rec.runs.size(), 1);
        QCOMPARE(rec.runs[0].title, name);
        QCOMPARE(rec.rows(0, QStringLiteral("frDB")), rows);
    }

    // "Yetkili Günlük Raporu": the chosen event's place, staff member or device by the mode.
    void resourceDay_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("optional");
        QTest::addColumn<QStringList>("day");
        // In staff mode, staff 1's day is a and b. In place mode, b's place holds c and b, and c
        // is dropped without optional bookings. In device mode, b is the only booking today using
        // device 8, since the other device booking is on the next day.
        QTest::newRow("staff of a")
            << int(AgendaQuery::Mode::Staff) << "a" << true << QStringList {"frDB|a", "frDB|b"};
        QTest::newRow("place of b")
            << int(AgendaQuery::Mode::Place) << "b" << true << QStringList {"frDB|c", "frDB|b"};
        QTest::newRow("place of b without optional")
            << int(AgendaQuery::Mode::Place) << "b" << false << QStringList {"frDB|b"};
        QTest::newRow("device of b")
            << int(AgendaQuery::Mode::Device) << "b" << true << QStringList {"frDB|b"};
    }
    void resourceDay()
    {
        QFETCH(int, mode);
        QFETCH(QString, event);
        QFETCH(bool, optional);
        QFETCH(QStringList, day);
        ReportRecorder rec;
        AgendaEdits::Event e;
        // key() gives 0 for an unknown caption; every caption in the data rows is booked in init.
        e.id = m_names.key(event);
        e.mode = AgendaQuery::Mode(mode);
        AgendaQuery::Load load;
        load.includeOptional = optional;
        QVERIFY(AgendaReports(fx().sdm()).printResourceDay(e, load));
        QCOMPARE(rec.runs.size(), 1);
        QCOMPARE(rec.runs[0].title, QStringLiteral("HYetGunRand.FR3"));
        QCOMPARE(rec.rows(0, QStringLiteral("frDB")), day);
        QCOMPARE(rec.rows(0, QStringLiteral("frDB2")), QStringList({"frDB2|" + event}));
        // frDB3 holds 4 rows with optional bookings and 3 without; the difference is c.
        QCOMPARE(rec.rows(0, QStringLiteral("frDB3")).size(), optional ? 4 : 3);
    }

    void resourceDayNeedsAnEvent()
    {
        ReportRecorder rec;
        // A default Event carries no id, so the report is refused with no run and exactly one
        // message.
        QVERIFY(!AgendaReports(fx().sdm()).printResourceDay(AgendaEdits::Event(), {}));
        QCOMPARE(rec.runs.size(), 0);
        QCOMPARE(fx().ui.texts(), QStringList({AgendaEdits::NoEventChosen}));
    }

    // The window's commands: the cash report follows "Opsiyonlular Dahil"; the staff day of the
    // clicked event.
    void windowCommands()
    {
        ReportRecorder rec;
        TFAJANDA3 form(fx().sdm());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // All report commands start enabled, before any event is chosen.
        QVERIFY(form.BGunlukRapor->isEnabled());
        for (QAction *a : {form.AGunlukListe, form.AKasaRaporu, form.AYetkiliGunluk})
            QVERIFY(a->isEnabled());

        // The optional box starts checked, so the first cash run uses the optional design.
        // Unchecking it before the button click switches to the plain design with three rows.
        QVERIFY(form.CBOpsiyonlu->isChecked());
        form.AKasaRaporu->trigger();
        form.CBOpsiyonlu->setChecked(false);
        form.BGunlukRapor->click();
        QCOMPARE(rec.runs.size(), 2);
        QCOMPARE(rec.runs[0].title, QStringLiteral("SPAKASAOPS.FR3"));
        QCOMPARE(rec.runs[1].title, QStringLiteral("SPAKASA.FR3"));
        QCOMPARE(rec.rows(1, QStringLiteral("frDB")).size(), 3);

        form.AGunlukListe->trigger();
        QCOMPARE(rec.runs.size(), 3);
        QCOMPARE(rec.runs[2].title, QStringLiteral("UyeRez1.FR3"));
        // The day list does not follow the unchecked box: it keeps all four rows, c included.
        QCOMPARE(rec.rows(2, QStringLiteral("frDB")).size(), 4);

        // nothing chosen yet
        form.AYetkiliGunluk->trigger();
        // With nothing selected, the command records no run and shows only the no-event message.
        QCOMPARE(rec.runs.size(), 3);
        QCOMPARE(fx().ui.texts(), QStringList({AgendaEdits::NoEventChosen}));
        // Can's optional booking is hidden now; Elif's first one is clicked in the staff view
        const qint64 a = m_names.key(QStringLiteral("a"));
        QPoint point;
        // Maps the centre of a's box to viewport coordinates. A null point afterwards means a was
        // not laid out.
        for (const AgendaEventBox &b : form.Scheduler->layout().boxes())
            if (form.Scheduler->layout().events().at(b.event).id == a)
                point = form.Scheduler->toViewport(b.rect.center());
        QVERIFY(!point.isNull());
        QTest::mouseClick(form.Scheduler->viewport(), Qt::LeftButton, {}, point);
        QCOMPARE(form.Scheduler->selectedEvent(), a);
        form.AYetkiliGunluk->trigger();
        QCOMPARE(rec.runs.size(), 4);
        QCOMPARE(rec.runs[3].title, QStringLiteral("HYetGunRand.FR3"));
        // Staff mode is the window's default, so the staff day of a gives a and b.
        QCOMPARE(rec.rows(3, QStringLiteral("frDB")), QStringList({"frDB|a", "frDB|b"}));
        QCOMPARE(rec.rows(3, QStringLiteral("frDB2")), QStringList({"frDB2|a"}));
    }
};

const QDateTime tst_AgendaReports::Now(QDate(2026, 3, 2), QTime(9, 0));

QTEST_MAIN(tst_AgendaReports)
#include "tst_agendareports.moc"

#include "reservations/AgendaLayout.h"
#include "reservations/AgendaResourceOrder.h"

#include <QTest>

// The agenda's geometry without a window. The fixture is a day of three staff columns, 100
// pixels wide each after a 50-pixel ruler, under a 40-pixel header.
namespace {

const QDate Monday(2026, 3, 2);

QDateTime at(const QString &hhmm, int dayOffset = 0)
{
    return QDateTime(Monday.addDays(dayOffset), QTime::fromString(hhmm, QStringLiteral("HH:mm")));
}

AgendaOptions dayOptions(int scale = 15, bool working = true, double height = 1240)
{
    AgendaOptions o;
    o.view = AgendaViewKind::Day;
    o.firstDay = Monday;
    o.resources = {{1, QStringLiteral("Ayşe")}, {2, QStringLiteral("Berk")}, {3, QStringLiteral("Cem")}};
    o.grouping = AgendaGrouping::ByResource;
    o.scaleMinutes = scale;
    o.workingHoursOnly = working;
    o.workStart = QTime(7, 0);
    o.workFinish = QTime(22, 0);
    o.size = QSizeF(350, height);
    return o;
}

AgendaEvent booking(qint64 id, const QString &from, const QString &to, qint64 resource = 2)
{
    AgendaEvent e;
    e.id = id;
    e.start = at(from);
    e.finish = at(to);
    e.resourceId = resource;
    e.caption = QStringLiteral("Masaj %1").arg(id);
    return e;
}

const AgendaEventBox *boxOf(const AgendaLayout &layout, qint64 id, int column = -1)
{
    for (const AgendaEventBox &box : layout.boxes())
        if (layout.events().at(box.event).id == id && (column < 0 || box.column == column))
            return &box;
    return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(AgendaHitKind)

class TestAgendaLayout : public QObject
{
    Q_OBJECT

private slots:
    void timeToY_data();
    void timeToY();
    void lanes_data();
    void lanes();
    void cutToShownHours();
    void eventOverMidnight();
    void monthOverflow_data();
    void monthOverflow();
    void hitTest_data();
    void hitTest();
    void move_data();
    void move();
    void moveAcrossDaysAndResources();
    void postedEventIsNotMoved();
    void moveInMonth();
    void resize_data();
    void resize();
    void columnsByGrouping();
    void daysOfViews();
    void resourceOrder_data();
    void resourceOrder();
    void copiesOfOneReservation();
};

void TestAgendaLayout::timeToY_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("working");
    QTest::addColumn<double>("height");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<double>("slot");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("content");

    // 15 minutes: 60 working slots fit 1200 pixels; 96 slots of the whole day do not, so the
    // surface grows to the smallest slot height (18) and scrolls
    QTest::newRow("15 working") << 15 << true << 1240.0 << QTime(10, 0) << 20.0 << 280.0 << 1240.0;
    QTest::newRow("15 whole day") << 15 << false << 1240.0 << QTime(10, 0) << 18.0 << 760.0 << 1768.0;
    QTest::newRow("5 working first slot") << 5 << true << 1240.0 << QTime(7, 5) << 18.0 << 58.0 << 3280.0;
    QTest::newRow("5 working last slot") << 5 << true << 1240.0 << QTime(21, 55) << 18.0 << 3262.0 << 3280.0;
    QTest::newRow("5 whole day") << 5 << false << 1240.0 << QTime(0, 5) << 18.0 << 58.0 << 5224.0;
    QTest::newRow("60 working") << 60 << true << 640.0 << QTime(13, 0) << 40.0 << 280.0 << 640.0;
    QTest::newRow("60 whole day") << 60 << false << 640.0 << QTime(13, 0) << 25.0 << 365.0 << 640.0;
    QTest::newRow("60 working half hour") << 60 << true << 640.0 << QTime(7, 30) << 40.0 << 60.0 << 640.0;
}

void TestAgendaLayout::timeToY()
{
    QFETCH(int, scale);
    QFETCH(bool, working);
    QFETCH(double, height);
    QFETCH(QTime, time);
    QFETCH(double, slot);
    QFETCH(double, y);
    QFETCH(double, content);

    const AgendaLayout layout(dayOptions(scale, working, height), {});
    QCOMPARE(layout.slotHeight(), slot);
    QCOMPARE(layout.yOf(time), y);
    QCOMPARE(layout.contentHeight(), content);
    QCOMPARE(layout.minuteAt(y), double(time.hour() * 60 + time.minute()));
    QCOMPARE(layout.columns().first().rect.height(), content - 40);
}

void TestAgendaLayout::lanes_data()
{
    QTest::addColumn<QStringList>("events"); // "10:00-11:00" each, ids 1, 2, …
    QTest::addColumn<QVector<int>>("lanes");
    QTest::addColumn<QVector<int>>("counts");

    QTest::newRow("third reuses the first lane")
        << QStringList{"10:00-11:00", "10:30-11:30", "11:00-12:00"} << QVector<int>{0, 1, 0}
        << QVector<int>{2, 2, 2};
    QTest::newRow("touching ends do not overlap")
        << QStringList{"10:00-11:00", "11:00-12:00"} << QVector<int>{0, 0} << QVector<int>{1, 1};
    QTest::newRow("two inside a long one")
        << QStringList{"10:00-12:00", "10:30-11:00", "11:15-11:45"} << QVector<int>{0, 1, 1}
        << QVector<int>{2, 2, 2};
    QTest::newRow("separate runs keep their own width")
        << QStringList{"09:00-10:00", "09:30-10:30", "13:00-14:00"} << QVector<int>{0, 1, 0}
        << QVector<int>{2, 2, 1};
    QTest::newRow("three at the same time")
        << QStringList{"10:00-11:00", "10:00-11:00", "10:00-11:00"} << QVector<int>{0, 1, 2}
        << QVector<int>{3, 3, 3};
    QTest::newRow("given out of order")
        << QStringList{"11:00-12:00", "10:30-11:30", "10:00-11:00"} << QVector<int>{0, 1, 0}
        << QVector<int>{2, 2, 2};
}

void TestAgendaLayout::lanes()
{
    QFETCH(QStringList, events);
    QFETCH(QVector<int>, lanes);
    QFETCH(QVector<int>, counts);

    QVector<AgendaEvent> list;
    for (int i = 0; i < events.size(); ++i) {
        const QStringList span = events.at(i).split(QLatin1Char('-'));
        list << booking(i + 1, span.at(0), span.at(1));
    }
    // an event of another staff member at the same time takes nothing from this column
    list << booking(99, QStringLiteral("10:00"), QStringLiteral("12:00"), 1);
    const AgendaLayout layout(dayOptions(), list);
    const QRectF column = layout.columns().at(1).rect;
    for (int i = 0; i < events.size(); ++i) {
        const AgendaEventBox *box = boxOf(layout, i + 1);
        QVERIFY(box);
        QCOMPARE(box->column, 1);
        QCOMPARE(box->lane, lanes.at(i));
        QCOMPARE(box->laneCount, counts.at(i));
        const double width = column.width() / counts.at(i);
        QCOMPARE(box->rect.left(), column.left() + lanes.at(i) * width);
        QCOMPARE(box->rect.width(), width - 1);
    }
    QCOMPARE(boxOf(layout, 99)->laneCount, 1);
    QCOMPARE(boxOf(layout, 99)->column, 0);
}

void TestAgendaLayout::cutToShownHours()
{
    const QVector<AgendaEvent> list{booking(1, "21:00", "23:30"), booking(2, "05:00", "06:30"),
                                    booking(3, "06:00", "08:00"), booking(4, "10:00", "11:00")};
    const AgendaLayout working(dayOptions(), list);
    const AgendaEventBox *late = boxOf(working, 1);
    QVERIFY(late);
    QCOMPARE(working.dateTimeAt(late->to), at("22:00"));
    QVERIFY(late->cutBottom);
    QVERIFY(!late->cutTop);
    QCOMPARE(late->rect.bottom(), working.contentHeight());
    QVERIFY(!boxOf(working, 2)); // wholly before the working hours
    const AgendaEventBox *early = boxOf(working, 3);
    QVERIFY(early);
    QVERIFY(early->cutTop);
    QCOMPARE(working.dateTimeAt(early->from), at("07:00"));
    QCOMPARE(early->rect.top(), 40.0);
    QVERIFY(!boxOf(working, 4)->cutTop && !boxOf(working, 4)->cutBottom);

    // a cut end is not a handle: the top of the cut event is its body
    const AgendaHit hit = working.hitTest(QPointF(200, 41));
    QCOMPARE(hit.kind, AgendaHitKind::EventBody);
    QCOMPARE(hit.eventId, qint64(3));

    const AgendaLayout wholeDay(dayOptions(15, false), list);
    QVERIFY(!boxOf(wholeDay, 1)->cutBottom);
    QCOMPARE(wholeDay.dateTimeAt(boxOf(wholeDay, 1)->to), at("23:30"));
    QVERIFY(boxOf(wholeDay, 2));
}

void TestAgendaLayout::eventOverMidnight()
{
    AgendaOptions o = dayOptions(30, false);
    o.view = AgendaViewKind::Week;
    o.resources = {{2, QStringLiteral("Berk")}};
    AgendaEvent night = booking(7, "22:00", "09:00");
    night.finish = at("09:00", 1);
    const AgendaLayout layout(o, {night});
    QCOMPARE(layout.boxes().size(), 2);
    const AgendaEventBox *monday = boxOf(layout, 7, 0);
    const AgendaEventBox *tuesday = boxOf(layout, 7, 1);
    QVERIFY(monday && tuesday);
    QVERIFY(monday->cutBottom && !monday->cutTop);
    QVERIFY(tuesday->cutTop && !tuesday->cutBottom);
    QCOMPARE(layout.dateTimeAt(tuesday->to), at("09:00", 1));
    QCOMPARE(layout.dateTimeAt(tuesday->from), at("00:00", 1));
}

void TestAgendaLayout::monthOverflow_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("overflow");

    // cells of 80 pixels: the day number and four lines of 16
    QTest::newRow("fits") << 3 << 3 << 0;
    QTest::newRow("exactly full") << 4 << 4 << 0;
    QTest::newRow("one too many") << 5 << 3 << 2;
    QTest::newRow("many") << 9 << 3 << 6;
    QTest::newRow("none") << 0 << 0 << 0;
}

void TestAgendaLayout::monthOverflow()
{
    QFETCH(int, count);
    QFETCH(int, shown);
    QFETCH(int, overflow);

    AgendaOptions o = dayOptions();
    o.view = AgendaViewKind::Month;
    o.firstDay = QDate(2026, 3, 4);
    o.size = QSizeF(700, 40 + 6 * 80);
    QVector<AgendaEvent> list;
    for (int i = 0; i < count; ++i) // given latest first: the cell lists them by start
        list << booking(i + 1, QTime(18, 0).addSecs(-3600 * i).toString("HH:mm"),
                      QTime(19, 0).addSecs(-3600 * i).toString("HH:mm"), 1 + i % 3);
    list << booking(50, "10:00", "11:00");
    list.last().start = list.last().start.addDays(1);
    list.last().finish = list.last().finish.addDays(1);
    list << booking(51, "10:00", "11:00"); // the Sunday before the first cell
    list.last().start = list.last().start.addDays(-1);
    list.last().finish = list.last().finish.addDays(-1);
    const AgendaLayout layout(o, list);

    QCOMPARE(layout.monthCells().size(), 42);
    QCOMPARE(layout.monthCells().first().day, Monday);
    const AgendaMonthCell &cell = layout.monthCells().first();
    QCOMPARE(cell.rect, QRectF(0, 40, 100, 80));
    QCOMPARE(cell.shown.size(), shown);
    QCOMPARE(cell.overflow, overflow);
    for (int k = 0; k < shown; ++k) {
        QCOMPARE(layout.events().at(cell.shown.at(k)).id, qint64(count - k)); // earliest first
        const AgendaHit hit = layout.hitTest(cell.lines.at(k).center());
        QCOMPARE(hit.kind, AgendaHitKind::EventBody);
        QCOMPARE(hit.eventId, qint64(count - k));
    }
    QCOMPARE(layout.monthCells().at(1).shown.size(), 1);
    const AgendaHit empty = layout.hitTest(QPointF(250, 40 + 80 + 40));
    QCOMPARE(empty.kind, AgendaHitKind::Slot);
    QCOMPARE(empty.time, QDateTime(QDate(2026, 3, 11), QTime(7, 0)));
}

void TestAgendaLayout::hitTest_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<AgendaHitKind>("kind");
    QTest::addColumn<qint64>("eventId");
    QTest::addColumn<QString>("time");
    QTest::addColumn<qint64>("resource");

    // the event 10:00-11:00 of staff 2 fills x 150..249, y 280..360
    QTest::newRow("top edge") << QPointF(200, 281) << AgendaHitKind::EventTop << qint64(5) << "10:00" << qint64(2);
    QTest::newRow("just inside the top margin") << QPointF(200, 283.9) << AgendaHitKind::EventTop << qint64(5) << "10:00" << qint64(2);
    QTest::newRow("below the top margin") << QPointF(200, 284.5) << AgendaHitKind::EventBody << qint64(5) << "10:00" << qint64(2);
    QTest::newRow("middle") << QPointF(200, 320) << AgendaHitKind::EventBody << qint64(5) << "10:00" << qint64(2);
    QTest::newRow("bottom edge") << QPointF(200, 358) << AgendaHitKind::EventBottom << qint64(5) << "10:00" << qint64(2);
    QTest::newRow("on the bottom line") << QPointF(200, 360) << AgendaHitKind::EventBottom << qint64(5) << "10:00" << qint64(2);
    QTest::newRow("slot below") << QPointF(200, 361) << AgendaHitKind::Slot << qint64(0) << "11:00" << qint64(2);
    QTest::newRow("slot inside a quarter") << QPointF(200, 379.9) << AgendaHitKind::Slot << qint64(0) << "11:00" << qint64(2);
    QTest::newRow("next quarter") << QPointF(200, 380) << AgendaHitKind::Slot << qint64(0) << "11:15" << qint64(2);
    QTest::newRow("other column") << QPointF(100, 281) << AgendaHitKind::Slot << qint64(0) << "10:00" << qint64(1);
    QTest::newRow("last slot") << QPointF(300, 1239) << AgendaHitKind::Slot << qint64(0) << "21:45" << qint64(3);
    QTest::newRow("first slot") << QPointF(300, 40) << AgendaHitKind::Slot << qint64(0) << "07:00" << qint64(3);
    QTest::newRow("header") << QPointF(200, 20) << AgendaHitKind::Header << qint64(0) << "" << qint64(0);
    QTest::newRow("ruler") << QPointF(20, 300) << AgendaHitKind::None << qint64(0) << "" << qint64(0);
    QTest::newRow("right of the columns") << QPointF(351, 300) << AgendaHitKind::None << qint64(0) << "" << qint64(0);
    QTest::newRow("below the grid") << QPointF(200, 1240) << AgendaHitKind::None << qint64(0) << "" << qint64(0);
}

void TestAgendaLayout::hitTest()
{
    QFETCH(QPointF, point);
    QFETCH(AgendaHitKind, kind);
    QFETCH(qint64, eventId);
    QFETCH(QString, time);
    QFETCH(qint64, resource);

    const AgendaLayout layout(dayOptions(), {booking(5, "10:00", "11:00")});
    QCOMPARE(boxOf(layout, 5)->rect, QRectF(150, 280, 99, 80));
    const AgendaHit hit = layout.hitTest(point);
    QCOMPARE(hit.kind, kind);
    QCOMPARE(hit.eventId, eventId);
    if (!time.isEmpty()) {
        QCOMPARE(hit.time, at(time));
        QCOMPARE(hit.resourceId, resource);
    }
}

void TestAgendaLayout::move_data()
{
    QTest::addColumn<QPointF>("drop");
    QTest::addColumn<bool>("landed");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("finish");
    QTest::addColumn<qint64>("resource");

    // grabbed at (200, 300), inside the event 10:00-11:00 of staff 2; 20 pixels a quarter
    QTest::newRow("dropped where it was") << QPointF(200, 300) << true << "10:00" << "11:00" << qint64(2);
    QTest::newRow("half an hour later") << QPointF(200, 340) << true << "10:30" << "11:30" << qint64(2);
    QTest::newRow("37 minutes snaps to 30") << QPointF(200, 300 + 37 * 20 / 15.0) << true << "10:30" << "11:30" << qint64(2);
    QTest::newRow("38 minutes snaps to 45") << QPointF(200, 300 + 38 * 20 / 15.0) << true << "10:45" << "11:45" << qint64(2);
    QTest::newRow("an hour earlier, first staff") << QPointF(100, 220) << true << "09:00" << "10:00" << qint64(1);
    QTest::newRow("third staff, same time") << QPointF(300, 300) << true << "10:00" << "11:00" << qint64(3);
    QTest::newRow("onto the ruler") << QPointF(20, 300) << false << "" << "" << qint64(0);
    QTest::newRow("right of the columns") << QPointF(400, 300) << false << "" << "" << qint64(0);
    QTest::newRow("onto the header") << QPointF(200, 10) << false << "" << "" << qint64(0);
}

void TestAgendaLayout::move()
{
    QFETCH(QPointF, drop);
    QFETCH(bool, landed);
    QFETCH(QString, start);
    QFETCH(QString, finish);
    QFETCH(qint64, resource);

    const AgendaLayout layout(dayOptions(), {booking(5, "10:00", "11:00")});
    const auto change = layout.move(5, QPointF(200, 300), drop);
    QCOMPARE(change.has_value(), landed);
    if (!landed)
        return;
    QCOMPARE(change->eventId, qint64(5));
    QCOMPARE(change->start, at(start));
    QCOMPARE(change->finish, at(finish));
    QCOMPARE(change->resourceId, resource);
}

void TestAgendaLayout::moveAcrossDaysAndResources()
{
    // a week grouped by date: Monday Ayşe, Monday Berk, Tuesday Ayşe, … (columns of 25 pixels)
    AgendaOptions o = dayOptions();
    o.view = AgendaViewKind::Week;
    o.grouping = AgendaGrouping::ByDate;
    o.resources = {{1, QStringLiteral("Ayşe")}, {2, QStringLiteral("Berk")}};
    o.size = QSizeF(50 + 14 * 25, 1240);
    const AgendaLayout layout(o, {booking(5, "10:00", "11:00", 1)});
    QCOMPARE(boxOf(layout, 5)->column, 0);
    QCOMPARE(layout.columns().at(5).day, Monday.addDays(2));
    QCOMPARE(layout.columns().at(5).resourceId, qint64(2));

    const auto change = layout.move(5, QPointF(60, 300), QPointF(50 + 5 * 25 + 10, 320));
    QVERIFY(change);
    QCOMPARE(change->start, at("10:15", 2));
    QCOMPARE(change->finish, at("11:15", 2));
    QCOMPARE(change->resourceId, qint64(2));

    // ungrouped, a move changes the day and keeps the resource
    o.grouping = AgendaGrouping::None;
    const AgendaLayout plain(o, {booking(5, "10:00", "11:00", 1)});
    QCOMPARE(plain.columns().size(), 7);
    const auto kept = plain.move(5, QPointF(60, 300), QPointF(50 + 3 * 50 + 10, 300));
    QVERIFY(kept);
    QCOMPARE(kept->start, at("10:00", 3));
    QCOMPARE(kept->resourceId, qint64(1));
}

// One reservation shown under two staff members: two events with one id. The hit names the
// copy under the point, and moving that copy keeps the other copy's resource out of it.
void TestAgendaLayout::copiesOfOneReservation()
{
    AgendaOptions o = dayOptions();
    o.grouping = AgendaGrouping::None; // one column: a move keeps the copy's own resource
    o.size = QSizeF(150, 1240);
    const AgendaLayout layout(o, {booking(5, "10:00", "11:00", 1), booking(5, "10:00", "11:00", 3)});
    QCOMPARE(layout.indexOf(5), 0);
    QCOMPARE(layout.indexOf(5, 3), 1);
    QCOMPARE(layout.indexOf(5, 9), 0); // no such copy: the first
    const AgendaEventBox *second = nullptr;
    for (const AgendaEventBox &b : layout.boxes())
        if (b.event == 1)
            second = &b;
    QVERIFY(second);
    const AgendaHit hit = layout.hitTest(second->rect.center());
    QCOMPARE(hit.event, 1);
    QCOMPARE(hit.resourceId, qint64(3));
    const auto moved = layout.moveAt(1, second->rect.center(),
                                     second->rect.center() + QPointF(0, layout.slotHeight()));
    QVERIFY(moved);
    QCOMPARE(moved->start, at("10:15"));
    QCOMPARE(moved->resourceId, qint64(3));
    QVERIFY(!layout.moveAt(2, QPointF(60, 300), QPointF(60, 320))); // no such event
}

void TestAgendaLayout::postedEventIsNotMoved()
{
    AgendaEvent posted = booking(5, "10:00", "11:00");
    posted.posted = true;
    const AgendaLayout layout(dayOptions(), {posted, booking(6, "12:00", "13:00")});
    QVERIFY(!layout.move(5, QPointF(200, 300), QPointF(200, 340)));
    QVERIFY(!layout.move(5, QPointF(200, 300), QPointF(300, 300)));
    QVERIFY(!layout.resize(5, AgendaHitKind::EventBottom, QPointF(200, 400)));
    QVERIFY(!layout.resize(5, AgendaHitKind::EventTop, QPointF(200, 240)));
    // the one beside it still moves
    QVERIFY(layout.move(6, QPointF(200, 450), QPointF(200, 490)));
}

void TestAgendaLayout::moveInMonth()
{
    // a month moves the day only: time, length and resource stay
    AgendaOptions o = dayOptions();
    o.view = AgendaViewKind::Month;
    o.size = QSizeF(700, 40 + 6 * 80);
    AgendaEvent posted = booking(6, "12:00", "13:00", 3);
    posted.posted = true;
    const AgendaLayout layout(o, {booking(5, "10:00", "11:30", 2), posted});
    const QPointF grab = layout.monthCells().first().lines.first().center();
    const auto change = layout.move(5, grab, QPointF(350, 40 + 80 + 60)); // Thursday of week 2
    QVERIFY(change);
    QCOMPARE(change->start, at("10:00", 10));
    QCOMPARE(change->finish, at("11:30", 10));
    QCOMPARE(change->resourceId, qint64(2));
    QVERIFY(!layout.move(5, grab, QPointF(350, 10)));
    QVERIFY(!layout.move(6, layout.monthCells().first().lines.at(1).center(), QPointF(350, 180)));
    QVERIFY(!layout.resize(5, AgendaHitKind::EventBottom, QPointF(350, 180)));
}

void TestAgendaLayout::resize_data()
{
    QTest::addColumn<AgendaHitKind>("edge");
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("finish");

    // the event 10:00-11:00: top at 280, bottom at 360, 20 pixels a quarter
    QTest::newRow("bottom half an hour down") << AgendaHitKind::EventBottom << 400.0 << "10:00" << "11:30";
    QTest::newRow("bottom snaps to the nearest quarter") << AgendaHitKind::EventBottom << 371.0 << "10:00" << "11:15";
    QTest::newRow("bottom above the start keeps a slot") << AgendaHitKind::EventBottom << 250.0 << "10:00" << "10:15";
    QTest::newRow("top half an hour up") << AgendaHitKind::EventTop << 240.0 << "09:30" << "11:00";
    QTest::newRow("top below the finish keeps a slot") << AgendaHitKind::EventTop << 355.0 << "10:45" << "11:00";
    QTest::newRow("top above the shown hours") << AgendaHitKind::EventTop << 10.0 << "07:00" << "11:00";
}

void TestAgendaLayout::resize()
{
    QFETCH(AgendaHitKind, edge);
    QFETCH(double, y);
    QFETCH(QString, start);
    QFETCH(QString, finish);

    const AgendaLayout layout(dayOptions(), {booking(5, "10:00", "11:00")});
    const auto change = layout.resize(5, edge, QPointF(200, y));
    QVERIFY(change);
    QCOMPARE(change->start, at(start));
    QCOMPARE(change->finish, at(finish));
    QCOMPARE(change->resourceId, qint64(2));
    QVERIFY(!layout.resize(5, AgendaHitKind::EventBody, QPointF(200, y)));
}

void TestAgendaLayout::columnsByGrouping()
{
    AgendaOptions o = dayOptions();
    o.view = AgendaViewKind::WorkWeek;
    o.resources = {{1, QStringLiteral("Ayşe")}, {2, QStringLiteral("Berk")}};
    o.size = QSizeF(50 + 12 * 10, 1240);
    const AgendaLayout byResource(o, {});
    QCOMPARE(byResource.columns().size(), 12);
    QCOMPARE(byResource.columns().at(1).day, Monday.addDays(1));
    QCOMPARE(byResource.columns().at(1).resourceId, qint64(1));
    QCOMPARE(byResource.columns().at(6).day, Monday);
    QCOMPARE(byResource.columns().at(6).resourceId, qint64(2));
    QCOMPARE(byResource.columns().at(6).rect.left(), 110.0);

    o.grouping = AgendaGrouping::ByDate;
    const AgendaLayout byDate(o, {});
    QCOMPARE(byDate.columns().at(1).day, Monday);
    QCOMPARE(byDate.columns().at(1).resourceId, qint64(2));

    // an event of a resource that has no column is not drawn
    o.resources = {{1, QStringLiteral("Ayşe")}};
    const AgendaLayout one(o, {booking(5, "10:00", "11:00", 2)});
    QVERIFY(one.boxes().isEmpty());
}

void TestAgendaLayout::daysOfViews()
{
    const QDate wednesday(2026, 3, 4);
    QCOMPARE(AgendaLayout::daysOf(AgendaViewKind::Day, wednesday), QVector<QDate>{wednesday});
    const QVector<QDate> work = AgendaLayout::daysOf(AgendaViewKind::WorkWeek, wednesday);
    QCOMPARE(work.size(), 6);
    QCOMPARE(work.first(), Monday);
    QCOMPARE(work.last().dayOfWeek(), 6);
    const QVector<QDate> week = AgendaLayout::daysOf(AgendaViewKind::Week, QDate(2026, 3, 8));
    QCOMPARE(week.first(), Monday);
    QCOMPARE(week.last(), QDate(2026, 3, 8));
    QCOMPARE(AgendaLayout::daysOf(AgendaViewKind::Month, wednesday).size(), 42);
}

// The desk's column layout over the loaded resources (ids 1..4 loaded as 1, 2, 3, 4).
void TestAgendaLayout::resourceOrder_data()
{
    QTest::addColumn<QVector<qint64>>("order");
    QTest::addColumn<QVector<qint64>>("hidden");
    QTest::addColumn<QVector<qint64>>("shown");
    QTest::newRow("none kept") << QVector<qint64>{} << QVector<qint64>{} << QVector<qint64>{1, 2, 3, 4};
    QTest::newRow("ordered, new ones after") << QVector<qint64>{3, 1} << QVector<qint64>{}
                                             << QVector<qint64>{3, 1, 2, 4};
    QTest::newRow("gone ids passed over") << QVector<qint64>{9, 2, 2} << QVector<qint64>{}
                                          << QVector<qint64>{2, 1, 3, 4};
    QTest::newRow("hidden left out") << QVector<qint64>{4, 3, 2, 1} << QVector<qint64>{3, 7}
                                     << QVector<qint64>{4, 2, 1};
    QTest::newRow("all hidden") << QVector<qint64>{} << QVector<qint64>{1, 2, 3, 4}
                                << QVector<qint64>{};
}

void TestAgendaLayout::resourceOrder()
{
    QFETCH(QVector<qint64>, order);
    QFETCH(QVector<qint64>, hidden);
    QFETCH(QVector<qint64>, shown);
    QVector<AgendaResource> loaded;
    for (qint64 id = 1; id <= 4; ++id)
        loaded.append({id, QString::number(id)});
    AgendaResourceOrder o;
    o.ids = order;
    o.hidden = QSet<qint64>(hidden.begin(), hidden.end());
    QVector<qint64> got;
    for (const AgendaResource &r : o.arrange(loaded))
        got << r.id;
    QCOMPARE(got, shown);
    QCOMPARE(o.ordered(loaded).size(), loaded.size()); // the hidden ones stay in the order
}

QTEST_APPLESS_MAIN(TestAgendaLayout)
#include "tst_agendalayout.moc"

/*
 * Drives AgendaView without a database. Fixture sets a day view with two resource columns on a
 * fixed Monday and a 15-minute scale. Each test feeds events, sends mouse or key input to the
 * viewport, and watches the emitted signals through QSignalSpy. Click points come from the view's
 * own layout (column rects, yOf, slotHeight) mapped through toViewport, so the tests follow the
 * layout instead of fixed pixels. The last tests cover the BGR label colour conversion, painted
 * pixels in the day and month views, and AgendaDateNavigator's paged calendars.
 */
#include "reservations/ui/AgendaView.h"

#include <QCalendarWidget>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

// The agenda widget headless: what it paints comes from its layout, and mouse and keys become
// signals carrying times and resources of that layout.
namespace {

const QDate Monday(2026, 3, 2);

// Parses an "HH:mm" string on the fixed Monday; a string that does not parse gives an invalid
// time.
QDateTime at(const QString &hhmm)
{
    return QDateTime(Monday, QTime::fromString(hhmm, QStringLiteral("HH:mm")));
}

// Builds an event on the fixed Monday in one resource's column. Every event gets the same caption.
AgendaEvent booking(qint64 id, const QString &from, const QString &to, qint64 resource, qint32 colour = -1)
{
    AgendaEvent e;
    e.id = id;
    e.start = at(from);
    e.finish = at(to);
    e.resourceId = resource;
    e.caption = QStringLiteral("Masaj");
    e.labelColor = colour;
    return e;
}

struct Fixture
{
    AgendaView view;
    // The order matters. Options come before events so the events are laid out in these columns.
    // show and setFocus come last so mouse and key input reach the widget.
    Fixture(const QVector<AgendaEvent> &events)
    {
        AgendaOptions o;
        o.view = AgendaViewKind::Day;
        o.firstDay = Monday;
        // Column 0 is resource 11 and column 1 is resource 12.
        o.resources = {{11, QStringLiteral("Ayşe")}, {12, QStringLiteral("Berk")}};
        o.scaleMinutes = 15;
        view.setOptions(o);
        view.setEvents(events);
        view.resize(640, 480);
        view.show();
        view.setFocus();
    }
    // Returns the event's first box. If the id has no box, qFatal ends the process.
    const AgendaEventBox &box(qint64 id) const
    {
        for (const AgendaEventBox &b : view.layout().boxes())
            if (view.layout().events().at(b.event).id == id)
                return b;
        qFatal("no box");
    }
    // Returns the middle of the slot that starts at time in the given column, in viewport
    // coordinates. Adding half a slot height keeps the point off the slot borders.
    QPoint slotPoint(int column, const QTime &time) const
    {
        const AgendaLayout &l = view.layout();
        return view.toViewport(QPointF(l.columns().at(column).rect.center().x(),
                                       l.yOf(time) + l.slotHeight() / 2));
    }
    void drag(const QPoint &from, const QPoint &to)
    {
        QWidget *w = view.viewport();
        QTest::mousePress(w, Qt::LeftButton, {}, from);
        // Sends three intermediate moves before the final one. The last move goes exactly to the
        // target, since dividing by 4 can round the steps down.
        const QPoint step = (to - from) / 4;
        for (int i = 1; i < 4; ++i)
            QTest::mouseMove(w, from + step * i);
        QTest::mouseMove(w, to);
        QTest::mouseRelease(w, Qt::LeftButton, {}, to);
    }
};

} // namespace

class TestAgendaView : public QObject
{
    Q_OBJECT

private slots:
    void doubleClickOnEmptySlot();
    void doubleClickAfterScrolling();
    void doubleClickOnEvent();
    void dragHalfAnHourLater();
    void dragToOtherColumn();
    void postedEventSnapsBack();
    void resizeBottomEdge();
    void keys();
    void labelColour_data();
    void labelColour();
    void paintsEventsInTheirColour();
    void navigator();
};

void TestAgendaView::doubleClickOnEmptySlot()
{
    Fixture f({booking(5, "10:00", "11:00", 11)});
    QSignalSpy slot(&f.view, &AgendaView::slotDoubleClicked);
    QSignalSpy onEvent(&f.view, &AgendaView::eventDoubleClicked);
    // Column 1 at 10:30 is free, because the booking stands in resource 11's column. The signal
    // carries the slot's start and resource 12.
    QTest::mouseDClick(f.view.viewport(), Qt::LeftButton, {}, f.slotPoint(1, QTime(10, 30)));
    QCOMPARE(slot.size(), 1);
    QCOMPARE(slot.at(0).at(0).toDateTime(), at("10:30"));
    QCOMPARE(slot.at(0).at(1).toLongLong(), qint64(12));
    QCOMPARE(onEvent.size(), 0);
}

void TestAgendaView::doubleClickAfterScrolling()
{
    Fixture f({});
    QVERIFY(f.view.verticalScrollBar()->maximum() > 300); // 60 quarters do not fit 480 pixels
    // After scrolling, slotPoint still maps through toViewport, so the double-click must hit 12:00
    // and not a slot shifted by the scroll.
    f.view.verticalScrollBar()->setValue(300);
    QSignalSpy slot(&f.view, &AgendaView::slotDoubleClicked);
    const QPoint point = f.slotPoint(0, QTime(12, 0));
    // Checks that the computed point lies within the visible viewport height, so the click
    // actually lands on it.
    QVERIFY(point.y() > 40 && point.y() < f.view.viewport()->height());
    QTest::mouseDClick(f.view.viewport(), Qt::LeftButton, {}, point);
    QCOMPARE(slot.size(), 1);
    QCOMPARE(slot.at(0).at(0).toDateTime(), at("12:00"));
    QCOMPARE(slot.at(0).at(1).toLongLong(), qint64(11));
}

void TestAgendaView::doubleClickOnEvent()
{
    Fixture f({booking(5, "10:00", "11:00", 11)});
    QSignalSpy onEvent(&f.view, &AgendaView::eventDoubleClicked);
    QSignalSpy slot(&f.view, &AgendaView::slotDoubleClicked);
    QTest::mouseDClick(f.view.viewport(), Qt::LeftButton, {},
                       f.view.toViewport(f.box(5).rect.center()));
    QCOMPARE(onEvent.size(), 1);
    QCOMPARE(onEvent.at(0).at(0).toLongLong(), qint64(5));
    QCOMPARE(slot.size(), 0);
    // A double-click on a box also selects its event.
    QCOMPARE(f.view.selectedEvent(), qint64(5));
}

void TestAgendaView::dragHalfAnHourLater()
{
    Fixture f({booking(5, "10:00", "11:00", 11)});
    QSignalSpy moved(&f.view, &AgendaView::eventMoved);
    QSignalSpy clicked(&f.view, &AgendaView::eventClicked);
    const QPoint from = f.view.toViewport(f.box(5).rect.center());
    // Two 15-minute slots make half an hour. eventMoved carries id, new start, new finish and
    // resource, and the one-hour length is kept.
    const int halfHour = int(2 * f.view.layout().slotHeight());
    f.drag(from, from + QPoint(0, halfHour + 3)); // a few pixels off still snaps to 10:30
    QCOMPARE(moved.size(), 1);
    QCOMPARE(moved.at(0).at(0).toLongLong(), qint64(5));
    QCOMPARE(moved.at(0).at(1).toDateTime(), at("10:30"));
    QCOMPARE(moved.at(0).at(2).toDateTime(), at("11:30"));
    QCOMPARE(moved.at(0).at(3).toLongLong(), qint64(11));
    // A drag must not also count as a click.
    QCOMPARE(clicked.size(), 0);
}

void TestAgendaView::dragToOtherColumn()
{
    Fixture f({booking(5, "10:00", "11:00", 11)});
    QSignalSpy moved(&f.view, &AgendaView::eventMoved);
    const QPoint from = f.view.toViewport(f.box(5).rect.center());
    const int right = int(f.view.layout().columns().at(1).rect.center().x());
    // Keeping the same y in the other column leaves the start at 10:00 and only changes the
    // resource to 12.
    f.drag(from, QPoint(right, from.y()));
    QCOMPARE(moved.size(), 1);
    QCOMPARE(moved.at(0).at(1).toDateTime(), at("10:00"));
    QCOMPARE(moved.at(0).at(3).toLongLong(), qint64(12));
}

void TestAgendaView::postedEventSnapsBack()
{
    AgendaEvent posted = booking(5, "10:00", "11:00", 11);
    // A posted event must refuse both a move and a resize.
    posted.posted = true;
    Fixture f({posted});
    QSignalSpy moved(&f.view, &AgendaView::eventMoved);
    QSignalSpy refused(&f.view, &AgendaView::moveRefused);
    QSignalSpy resizeRefused(&f.view, &AgendaView::resizeRefused);
    const QRectF rect = f.box(5).rect;
    const QPoint from = f.view.toViewport(rect.center());
    f.drag(from, from + QPoint(0, 60));
    QCOMPARE(moved.size(), 0);
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused.at(0).at(0).toLongLong(), qint64(5));
    // Grabbing one pixel above the bottom edge takes the resize edge instead of the body.
    const QPoint edge = f.view.toViewport(QPointF(rect.center().x(), rect.bottom() - 1));
    f.drag(edge, edge + QPoint(0, 40));
    QCOMPARE(resizeRefused.size(), 1);
    // After both refusals the layout's copy of the event is unchanged.
    QCOMPARE(f.view.layout().events().first().start, at("10:00")); // the view keeps the row
}

void TestAgendaView::resizeBottomEdge()
{
    Fixture f({booking(5, "10:00", "11:00", 11)});
    QSignalSpy resized(&f.view, &AgendaView::eventResized);
    QSignalSpy moved(&f.view, &AgendaView::eventMoved);
    const QRectF rect = f.box(5).rect;
    const QPoint edge = f.view.toViewport(QPointF(rect.center().x(), rect.bottom() - 1));
    // Dragging the bottom edge down one slot adds 15 minutes to the finish and leaves the start
    // alone.
    f.drag(edge, edge + QPoint(0, int(f.view.layout().slotHeight())));
    QCOMPARE(moved.size(), 0);
    QCOMPARE(resized.size(), 1);
    QCOMPARE(resized.at(0).at(1).toDateTime(), at("10:00"));
    QCOMPARE(resized.at(0).at(2).toDateTime(), at("11:15"));
}

void TestAgendaView::keys()
{
    Fixture f({booking(5, "10:00", "11:00", 11)});
    QSignalSpy removed(&f.view, &AgendaView::deleteRequested);
    QSignalSpy goTo(&f.view, &AgendaView::goToDateRequested);
    QSignalSpy clicked(&f.view, &AgendaView::eventClicked);
    QTest::keyClick(&f.view, Qt::Key_Delete);
    // Delete acts only on a selected event, and the click is what selects it.
    QCOMPARE(removed.size(), 0); // nothing selected
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, f.view.toViewport(f.box(5).rect.center()));
    QCOMPARE(clicked.size(), 1);
    QTest::keyClick(&f.view, Qt::Key_Delete);
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.at(0).at(0).toLongLong(), qint64(5));
    // Ctrl+G only asks for a date through the signal. goToDate is what moves the first day.
    QTest::keyClick(&f.view, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(goTo.size(), 1);

    QSignalSpy day(&f.view, &AgendaView::firstDayChanged);
    f.view.goToDate(QDate(2026, 4, 1));
    QCOMPARE(day.size(), 1);
    QCOMPARE(f.view.layout().columns().first().day, QDate(2026, 4, 1));
    // The booking is on the original Monday, so the new day shows no boxes.
    QVERIFY(f.view.layout().boxes().isEmpty());
}

void TestAgendaView::labelColour_data()
{
    QTest::addColumn<qint32>("bgr");
    QTest::addColumn<QColor>("colour");
    // Colours are stored as BGR integers: the low byte is red and the high byte blue. So 0x123456
    // gives red 0x56, green 0x34 and blue 0x12.
    QTest::newRow("red") << qint32(0x0000ff) << QColor(255, 0, 0);
    QTest::newRow("blue") << qint32(0xff0000) << QColor(0, 0, 255);
    QTest::newRow("off time grey") << qint32(0x808080) << QColor(128, 128, 128);
    QTest::newRow("mixed") << qint32(0x123456) << QColor(0x56, 0x34, 0x12);
}

void TestAgendaView::labelColour()
{
    QFETCH(qint32, bgr);
    QFETCH(QColor, colour);
    QCOMPARE(AgendaView::labelColor(bgr), colour);
}

void TestAgendaView::paintsEventsInTheirColour()
{
    Fixture f({booking(5, "10:00", "11:00", 11, 0x0000ff), booking(6, "10:00", "11:00", 12, 0xff0000)});
    // Renders the viewport into an image so the painted pixels can be read.
    QImage image(f.view.viewport()->size(), QImage::Format_RGB32);
    f.view.viewport()->render(&image);
    auto pixelIn = [&](qint64 id) {
        const QRectF r = f.box(id).rect;
        // Samples a point inside the box, three quarters across and four pixels above its bottom.
        return QColor(image.pixel(f.view.toViewport(QPointF(r.left() + r.width() * 0.75, r.bottom() - 4))));
    };
    // Colour 0x0000ff paints red and 0xff0000 paints blue, as the BGR rule gives.
    QCOMPARE(pixelIn(5), QColor(255, 0, 0));
    QCOMPARE(pixelIn(6), QColor(0, 0, 255));

    // the month paints the same rows as lines of their day
    f.view.setViewKind(AgendaViewKind::Month);
    // The image is cleared first, so a pixel left over from the day render cannot pass the check.
    image.fill(Qt::black);
    f.view.viewport()->render(&image);
    const AgendaMonthCell &cell = f.view.layout().monthCells().first();
    // The first month cell shows both of the Monday's bookings, each as a line.
    QCOMPARE(cell.shown.size(), 2);
    const QRectF line = cell.lines.first();
    QCOMPARE(QColor(image.pixel(QPointF(line.right() - 4, line.center().y()).toPoint())),
             QColor(255, 0, 0));
}

void TestAgendaView::navigator()
{
    AgendaDateNavigator nav;
    // Two calendars show consecutive months: the chosen date's month and the next one.
    nav.setMonthCount(2);
    nav.show();
    QCOMPARE(nav.monthCount(), 2);
    nav.setDate(QDate(2026, 3, 10));
    QCOMPARE(nav.calendar(0)->monthShown(), 3);
    QCOMPARE(nav.calendar(1)->monthShown(), 4);
    QSignalSpy selected(&nav, &AgendaDateNavigator::dateSelected);
    // A day clicked in the second calendar becomes the date without paging the first calendar.
    emit nav.calendar(1)->clicked(QDate(2026, 4, 20));
    QCOMPARE(selected.size(), 1);
    QCOMPARE(nav.date(), QDate(2026, 4, 20));
    QCOMPARE(nav.calendar(0)->monthShown(), 3); // a day in the second month moves no page
    QCOMPARE(nav.calendar(1)->selectedDate(), QDate(2026, 4, 20));
    // Paging the first calendar to December moves the second to January of the following year.
    nav.calendar(0)->setCurrentPage(2026, 12);
    QCOMPARE(nav.calendar(1)->yearShown(), 2027);
    QCOMPARE(nav.calendar(1)->monthShown(), 1);
    nav.setMonthCount(1);
    QCOMPARE(nav.monthCount(), 1);
}

QTEST_MAIN(TestAgendaView)
#include "tst_agendaview.moc"

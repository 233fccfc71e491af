/*
 * Computes all geometry for one agenda surface once, in the constructor. The constructor clamps
 * the scale, widens the working hours to the slot grid and lists the shown days. It then turns
 * each event into minutes from the first day's midnight and lays out either a 42-cell month grid
 * or time-view columns of lane-packed event boxes. hitTest, moveAt and resizeAt read only this
 * stored state and return proposed times without touching the events, so a new layout must be
 * built whenever the options or events change.
 */
#include "reservations/AgendaLayout.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

constexpr int MinutesPerDay = 24 * 60;

// Minutes past 1440 roll into the following days, so minute 1500 on Monday gives Tuesday 01:00.
QDateTime atMinute(const QDate &day, int minute)
{
    return QDateTime(day, QTime(0, 0)).addSecs(qint64(minute) * 60);
}

int minuteOfDay(const QTime &time)
{
    return time.hour() * 60 + time.minute();
}

} // namespace

AgendaLayout::AgendaLayout(const AgendaOptions &options, const QVector<AgendaEvent> &events)
    : m_options(options)
    , m_events(events)
{
    // The layout divides by the scale in many places, so a value outside 5 to 60, including zero,
    // is pulled into that range first.
    m_options.scaleMinutes = std::clamp(m_options.scaleMinutes, 5, 60);
    const int scale = m_options.scaleMinutes;
    if (m_options.workingHoursOnly) {
        // whole slots only: the shown hours widen to the scale's grid
        const int start = minuteOfDay(m_options.workStart);
        // A finish of midnight is taken as the end of the day (minute 1440), not minute 0.
        const int finish = m_options.workFinish == QTime(0, 0) ? MinutesPerDay
                                                               : minuteOfDay(m_options.workFinish);
        // Worked example with a 30-minute scale and hours 07:10 to 21:45: start 430 rounds down to
        // 420 (07:00), and finish 1305 rounds up to (1305+29)/30*30 = 1320 (22:00).
        m_firstMinute = start / scale * scale;
        m_lastMinute = std::min(MinutesPerDay, (finish + scale - 1) / scale * scale);
        // Empty or reversed hours fall back to the whole day. When workingHoursOnly is off, the
        // defaults 0 and 1440 are kept.
        if (m_lastMinute <= m_firstMinute) {
            m_firstMinute = 0;
            m_lastMinute = MinutesPerDay;
        }
    }
    m_days = daysOf(m_options.view, m_options.firstDay);
    // the rows in whole minutes once: QDateTime arithmetic in local time is slow in a loop
    m_from.resize(m_events.size());
    m_to.resize(m_events.size());
    for (int e = 0; e < m_events.size(); ++e) {
        m_from[e] = minutesOf(m_events.at(e).start);
        // An event with a zero or negative length is stretched to one minute, so it still reaches
        // a day and gets a box.
        m_to[e] = std::max(m_from.at(e) + 1, minutesOf(m_events.at(e).finish));
    }
    if (isMonth())
        layOutMonth();
    else
        layOutTimeView();
}

QVector<QDate> AgendaLayout::daysOf(AgendaViewKind view, const QDate &firstDay)
{
    QVector<QDate> days;
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so a Wednesday steps back two days. Every view
    // except Day starts on that Monday, and Month covers six whole weeks from it.
    const QDate monday = firstDay.addDays(1 - firstDay.dayOfWeek());
    switch (view) {
    case AgendaViewKind::Day:
        days << firstDay;
        break;
    case AgendaViewKind::WorkWeek:
        for (int i = 0; i < 6; ++i)
            days << monday.addDays(i);
        break;
    case AgendaViewKind::Week:
        for (int i = 0; i < 7; ++i)
            days << monday.addDays(i);
        break;
    case AgendaViewKind::Month:
        for (int i = 0; i < 42; ++i)
            days << monday.addDays(i);
        break;
    }
    return days;
}

int AgendaLayout::slotCount() const
{
    // Integer division: with a scale that does not divide the span, such as 7 over a whole day,
    // the partial last slot is dropped (205 slots).
    return (m_lastMinute - m_firstMinute) / m_options.scaleMinutes;
}

double AgendaLayout::contentHeight() const
{
    if (isMonth())
        return m_options.size.height();
    // In month view the content is exactly the visible surface; time views add up every slot and
    // may grow taller than the surface.
    return m_options.headerHeight + slotCount() * m_slotHeight;
}

double AgendaLayout::yOfMinute(int minute) const
{
    // Example with header 40, first minute 420, scale 30 and slot height 20: minute 480 lies two
    // slots down, at y = 80.
    return m_options.headerHeight
           + double(minute - m_firstMinute) / m_options.scaleMinutes * m_slotHeight;
}

double AgendaLayout::yOf(const QTime &time) const
{
    return yOfMinute(minuteOfDay(time));
}

double AgendaLayout::minuteAt(double y) const
{
    // This is the inverse of yOfMinute. A y inside the header gives the first shown minute, and a
    // y below the grid gives the last.
    const double minute = m_firstMinute
                          + (y - m_options.headerHeight) / m_slotHeight * m_options.scaleMinutes;
    return std::clamp(minute, double(m_firstMinute), double(m_lastMinute));
}

int AgendaLayout::snapped(double minute) const
{
    const int scale = m_options.scaleMinutes;
    // Rounds to the nearest slot, with halves going away from zero. With scale 30, minute 44 gives
    // 30 and minute 45 gives 60.
    return int(std::lround(minute / scale)) * scale;
}

int AgendaLayout::columnAt(double x) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        const QRectF &r = m_columns.at(i).rect;
        // The right edge is excluded, so the x shared by two neighbouring columns belongs only to
        // the right-hand one.
        if (x >= r.left() && x < r.right())
            return i;
    }
    return -1;
}

int AgendaLayout::minutesOf(const QDateTime &time) const
{
    // Counts calendar days and clock time, not elapsed seconds. With a Monday first day, Tuesday
    // 09:30 gives 1440 + 570 = 2010.
    return int(m_days.first().daysTo(time.date())) * MinutesPerDay + minuteOfDay(time.time());
}

QDateTime AgendaLayout::dateTimeAt(int minutes) const
{
    // Floor division keeps negative minutes on the right day: -1 gives day -1 and minute 1439,
    // which is 23:59 on the day before the first.
    const int day = minutes >= 0 ? minutes / MinutesPerDay : -((-minutes + MinutesPerDay - 1) / MinutesPerDay);
    return atMinute(m_days.first().addDays(day), minutes - day * MinutesPerDay);
}

int AgendaLayout::indexOf(qint64 eventId) const
{
    for (int i = 0; i < m_events.size(); ++i)
        if (m_events.at(i).id == eventId)
            return i;
    return -1;
}

int AgendaLayout::indexOf(qint64 eventId, qint64 resourceId) const
{
    // Prefers the copy shown for that resource. The fallback lets an id with no matching copy
    // still resolve to its first row.
    for (int i = 0; i < m_events.size(); ++i)
        if (m_events.at(i).id == eventId && m_events.at(i).resourceId == resourceId)
            return i;
    return indexOf(eventId);
}

void AgendaLayout::layOutTimeView()
{
    const AgendaOptions &o = m_options;
    const double gridHeight = o.size.height() - o.headerHeight;
    // Slots share the visible grid height but never drop below minSlotHeight. Example: height 640,
    // header 40 and 30 slots give 20 pixels each; with 60 slots the minimum 18 applies and the
    // content scrolls.
    m_slotHeight = std::max(o.minSlotHeight, slotCount() > 0 ? gridHeight / slotCount() : 0.0);

    // Grouping needs at least one resource; otherwise there is one column per day and the events'
    // resources are ignored.
    const bool grouped = o.grouping != AgendaGrouping::None && !o.resources.isEmpty();
    const int dayCount = m_days.size();
    const int resourceCount = grouped ? o.resources.size() : 1;
    auto columnOf = [&](int day, int resource) {
        if (!grouped)
            return day;
        // With 7 days and 2 resources, ByResource puts resource 1 on day 2 in column 1*7+2 = 9,
        // while ByDate puts it in column 2*2+1 = 5.
        return o.grouping == AgendaGrouping::ByResource ? resource * dayCount + day
                                                        : day * resourceCount + resource;
    };
    m_columns.resize(dayCount * resourceCount);
    // All columns have equal width and share the space right of the ruler.
    const double width = std::max(0.0, o.size.width() - o.rulerWidth) / m_columns.size();
    for (int d = 0; d < dayCount; ++d)
        for (int r = 0; r < resourceCount; ++r) {
            const int c = columnOf(d, r);
            AgendaColumn &column = m_columns[c];
            column.day = m_days.at(d);
            column.resourceIndex = grouped ? r : -1;
            column.resourceId = grouped ? o.resources.at(r).id : 0;
            // The rect spans every slot, so it can reach below the visible surface.
            column.rect = QRectF(o.rulerWidth + c * width, o.headerHeight, width,
                                 slotCount() * m_slotHeight);
        }

    QHash<qint64, int> resourceIndex;
    for (int r = 0; r < resourceCount && grouped; ++r)
        resourceIndex.insert(o.resources.at(r).id, r);

    // one box per column an event reaches, cut to the shown hours of that day
    QVector<QVector<AgendaEventBox>> perColumn(m_columns.size());
    for (int e = 0; e < m_events.size(); ++e) {
        int r = 0;
        if (grouped) {
            const auto found = resourceIndex.constFind(m_events.at(e).resourceId);
            // In grouped mode an event whose resource has no column is not drawn at all.
            if (found == resourceIndex.constEnd())
                continue; // not one of the shown resources
            r = found.value();
        }
        const int from = m_from.at(e), to = m_to.at(e);
        // A start before the first day clamps to day 0. The end is exclusive, so an event from 600
        // to 1440 reaches only day 0 and not the next midnight.
        const int firstDay = std::max(0, from >= 0 ? from / MinutesPerDay : -1);
        const int lastDay = std::min(dayCount - 1, (to - 1) / MinutesPerDay);
        for (int d = firstDay; d <= lastDay; ++d) {
            const int shownFrom = d * MinutesPerDay + m_firstMinute;
            const int shownTo = d * MinutesPerDay + m_lastMinute;
            // Days on which the event lies wholly outside the shown hours get no box, for example
            // a 05:00 to 06:00 event when the hours start at 07:00.
            if (!(from < shownTo && to > shownFrom))
                continue;
            AgendaEventBox box;
            box.event = e;
            box.column = columnOf(d, r);
            box.from = std::max(from, shownFrom);
            box.to = std::min(to, shownTo);
            // A cut edge lies outside the shown hours, and hitTest refuses to grab it.
            box.cutTop = from < shownFrom;
            box.cutBottom = to > shownTo;
            perColumn[box.column] << box;
        }
    }
    // Each column is packed on its own, and m_boxes ends up ordered by column and then by the lane
    // sort.
    for (QVector<AgendaEventBox> &boxes : perColumn) {
        assignLanes(boxes);
        m_boxes << boxes;
    }
}

void AgendaLayout::assignLanes(QVector<AgendaEventBox> &boxes) const
{
    // Ties on start and end fall back to the event id, so the same events always get the same
    // lanes.
    std::sort(boxes.begin(), boxes.end(), [&](const AgendaEventBox &a, const AgendaEventBox &b) {
        if (a.from != b.from)
            return a.from < b.from;
        if (a.to != b.to)
            return a.to > b.to; // the longer one to the left
        return m_events.at(a.event).id < m_events.at(b.event).id;
    });
    // Events overlap when each starts before the other ends. A run of events linked by
    // overlaps shares one lane count; a later event takes the first lane free at its start.
    QVector<int> laneEnds;
    int clusterFirst = 0;
    int clusterEnd = 0;
    auto closeCluster = [&](int end) {
        for (int i = clusterFirst; i < end; ++i)
            boxes[i].laneCount = laneEnds.size();
        laneEnds.clear();
        clusterFirst = end;
    };
    for (int i = 0; i < boxes.size(); ++i) {
        AgendaEventBox &box = boxes[i];
        // A cluster ends when a box starts at or after the latest end so far. Trace with A
        // 540–600, B 570–660 and C 600–630: A takes lane 0; B overlaps it and takes lane 1; C
        // starts at 600, where lane 0 is free again, and takes it. All three get laneCount 2.
        if (i > clusterFirst && box.from >= clusterEnd)
            closeCluster(i);
        int lane = 0;
        while (lane < laneEnds.size() && laneEnds.at(lane) > box.from)
            ++lane;
        if (lane == laneEnds.size())
            laneEnds << box.to;
        else
            laneEnds[lane] = box.to;
        box.lane = lane;
        // The first box of a cluster resets the cluster's end instead of extending the previous
        // one.
        clusterEnd = i == clusterFirst ? box.to : std::max(clusterEnd, box.to);
    }
    closeCluster(boxes.size());

    for (AgendaEventBox &box : boxes) {
        const QRectF &column = m_columns.at(box.column).rect;
        const double laneWidth = column.width() / box.laneCount;
        // The minutes of the column's midnight, subtracted so that yOfMinute receives a minute of
        // that day.
        const int midnight = int(m_days.first().daysTo(m_columns.at(box.column).day)) * MinutesPerDay;
        const double top = yOfMinute(box.from - midnight);
        const double bottom = yOfMinute(box.to - midnight);
        // Each box is one pixel narrower than its lane to leave a gap, and at least 4 pixels tall
        // so a short event stays visible and clickable.
        box.rect = QRectF(column.left() + box.lane * laneWidth, top, std::max(1.0, laneWidth - 1),
                          std::max(4.0, bottom - top));
    }
}

void AgendaLayout::layOutMonth()
{
    const AgendaOptions &o = m_options;
    const double width = o.size.width() / 7;
    const double height = std::max(0.0, o.size.height() - o.headerHeight) / 6;
    // The number of event lines below a cell's first line. A cell 100 pixels tall with 16-pixel
    // lines holds (100-16)/16 = 5.
    const int capacity = std::max(0, int((height - o.lineHeight) / o.lineHeight));
    m_slotHeight = o.minSlotHeight;

    QVector<int> order(m_events.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorting by start, then id, makes every cell list its events in start order.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return m_from.at(a) != m_from.at(b) ? m_from.at(a) < m_from.at(b)
                                            : m_events.at(a).id < m_events.at(b).id;
    });
    QVector<QVector<int>> perDay(m_days.size());
    for (int e : order) {
        // An event ending at or before the first cell's midnight reaches no cell.
        if (m_to.at(e) <= 0)
            continue; // over before the first cell
        const int firstDay = std::max(0, m_from.at(e) >= 0 ? m_from.at(e) / MinutesPerDay : -1);
        const int lastDay = std::min(int(m_days.size()) - 1, (m_to.at(e) - 1) / MinutesPerDay);
        for (int d = firstDay; d <= lastDay; ++d)
            perDay[d] << e;
    }

    for (int i = 0; i < m_days.size(); ++i) {
        AgendaMonthCell cell;
        cell.day = m_days.at(i);
        cell.rect = QRectF((i % 7) * width, o.headerHeight + (i / 7) * height, width, height);
        const QVector<int> &today = perDay.at(i);
        // a full cell keeps its last line for "+n"
        const int shown = today.size() <= capacity ? today.size() : std::max(0, capacity - 1);
        cell.shown = today.mid(0, shown);
        cell.overflow = today.size() - shown;
        for (int k = 0; k < shown; ++k)
            cell.lines << QRectF(cell.rect.left() + 2, cell.rect.top() + o.lineHeight * (k + 1),
                                 width - 4, o.lineHeight - 1);
        m_cells << cell;
    }
}

AgendaHit AgendaLayout::hitTest(const QPointF &point) const
{
    AgendaHit hit;
    if (point.y() < m_options.headerHeight) {
        // A point above the surface is None. In a time view, a header hit still reports the column
        // under it.
        hit.kind = point.y() >= 0 ? AgendaHitKind::Header : AgendaHitKind::None;
        hit.column = isMonth() ? -1 : columnAt(point.x());
        return hit;
    }
    if (isMonth()) {
        for (int c = 0; c < m_cells.size(); ++c) {
            const AgendaMonthCell &cell = m_cells.at(c);
            if (!cell.rect.contains(point))
                continue;
            hit.column = c;
            for (int k = 0; k < cell.lines.size(); ++k)
                if (cell.lines.at(k).contains(point)) {
                    hit.kind = AgendaHitKind::EventBody;
                    hit.event = cell.shown.at(k);
                    hit.eventId = m_events.at(cell.shown.at(k)).id;
                    hit.resourceId = m_events.at(cell.shown.at(k)).resourceId;
                    hit.time = m_events.at(cell.shown.at(k)).start;
                    return hit;
                }
            hit.kind = AgendaHitKind::Slot;
            // An empty part of a cell gives that day at the first shown minute, which is the start
            // of the working hours when those are on.
            hit.time = atMinute(cell.day, m_firstMinute);
            return hit;
        }
        return hit;
    }
    const int column = columnAt(point.x());
    // Points right of the last column or below the last slot hit nothing.
    if (column < 0 || point.y() >= contentHeight())
        return hit;
    hit.column = column;
    hit.resourceId = m_columns.at(column).resourceId;
    // the last laid out is painted on top, so it is found first
    for (int i = m_boxes.size() - 1; i >= 0; --i) {
        const AgendaEventBox &box = m_boxes.at(i);
        if (box.column != column || !box.rect.contains(point))
            continue;
        // The grab zone is at most a quarter of the box height, so a short box keeps a body. A
        // 12-pixel box has 3-pixel edges.
        const double margin = std::min(m_options.edgeMargin, box.rect.height() / 4);
        const AgendaEvent &event = m_events.at(box.event);
        hit.event = box.event;
        hit.eventId = event.id;
        hit.resourceId = event.resourceId;
        hit.time = event.start;
        // An edge cut by the shown hours can only be grabbed as body, because its real position is
        // not on screen.
        if (!box.cutTop && point.y() - box.rect.top() < margin)
            hit.kind = AgendaHitKind::EventTop;
        else if (!box.cutBottom && box.rect.bottom() - point.y() < margin)
            hit.kind = AgendaHitKind::EventBottom;
        else
            hit.kind = AgendaHitKind::EventBody;
        return hit;
    }
    const int scale = m_options.scaleMinutes;
    // Rounds down to the slot that contains the point. The cap at lastMinute - scale keeps the
    // bottom edge in the last slot. Example: first minute 420, scale 30 and minute 455.5 give 450.
    const int minute = m_firstMinute
                       + int(std::floor((minuteAt(point.y()) - m_firstMinute) / scale)) * scale;
    hit.kind = AgendaHitKind::Slot;
    hit.time = atMinute(m_columns.at(column).day, std::min(minute, m_lastMinute - scale));
    return hit;
}

std::optional<AgendaChange> AgendaLayout::move(qint64 eventId, const QPointF &grab,
                                               const QPointF &drop) const
{
    return moveAt(indexOf(eventId), grab, drop);
}

std::optional<AgendaChange> AgendaLayout::moveAt(int e, const QPointF &grab,
                                                 const QPointF &drop) const
{
    // Posted events, and indexes that match no event (indexOf gives -1), produce no change.
    if (e < 0 || e >= m_events.size() || m_events.at(e).posted)
        return std::nullopt;
    const AgendaEvent &event = m_events.at(e);
    // The length is kept so that a move never changes the event's duration.
    const qint64 length = event.start.secsTo(event.finish);
    AgendaChange change{event.id, event.start, event.finish, event.resourceId};

    if (isMonth()) {
        const AgendaHit from = hitTest(grab), to = hitTest(drop);
        // In month view an event moves by whole days between cells and keeps its time of day. A
        // drop on the header or outside every cell is refused.
        if (from.column < 0 || to.column < 0 || to.kind == AgendaHitKind::Header)
            return std::nullopt;
        const qint64 days = m_cells.at(from.column).day.daysTo(m_cells.at(to.column).day);
        change.start = event.start.addDays(days);
        change.finish = change.start.addSecs(length);
        return change;
    }

    const int from = columnAt(grab.x()), to = columnAt(drop.x());
    if (from < 0 || to < 0 || drop.y() < m_options.headerHeight || drop.y() >= contentHeight())
        return std::nullopt;
    // The vertical drag becomes minutes, and the column change becomes days. Example: slot height
    // 20, scale 30, event at 09:10 dragged 50 pixels down: 550 + 75 = 625, which snaps to 630
    // (10:30).
    const double shift = (drop.y() - grab.y()) / m_slotHeight * m_options.scaleMinutes;
    const QDate day = event.start.date().addDays(m_columns.at(from).day.daysTo(m_columns.at(to).day));
    change.start = atMinute(day, snapped(minuteOfDay(event.start.time()) + shift));
    change.finish = change.start.addSecs(length);
    // Only a grouped column changes the resource; ungrouped columns keep the event's own resource.
    if (m_columns.at(to).resourceIndex >= 0)
        change.resourceId = m_columns.at(to).resourceId;
    return change;
}

std::optional<AgendaChange> AgendaLayout::resize(qint64 eventId, AgendaHitKind edge,
                                                 const QPointF &point) const
{
    return resizeAt(indexOf(eventId), edge, point);
}

std::optional<AgendaChange> AgendaLayout::resizeAt(int e, AgendaHitKind edge,
                                                   const QPointF &point) const
{
    // Resizing is refused in month view, for posted events and for any edge other than top or
    // bottom.
    if (e < 0 || e >= m_events.size() || m_events.at(e).posted || isMonth()
        || (edge != AgendaHitKind::EventTop && edge != AgendaHitKind::EventBottom))
        return std::nullopt;
    const AgendaEvent &event = m_events.at(e);
    AgendaChange change{event.id, event.start, event.finish, event.resourceId};
    const int column = columnAt(point.x());
    const qint64 slot = qint64(m_options.scaleMinutes) * 60;
    // minuteAt keeps the minute inside the shown hours before it is snapped.
    const int minute = snapped(minuteAt(point.y()));
    if (edge == AgendaHitKind::EventBottom) {
        // When the point is over no column, the edge stays on the event's own date.
        const QDate day = column >= 0 ? m_columns.at(column).day : event.finish.date();
        // The event stays at least one slot long. With scale 30 and a start of 09:00, dragging the
        // bottom to 08:30 gives a finish of 09:30.
        change.finish = std::max(atMinute(day, minute), event.start.addSecs(slot));
    } else {
        const QDate day = column >= 0 ? m_columns.at(column).day : event.start.date();
        change.start = std::min(atMinute(day, minute), event.finish.addSecs(-slot));
    }
    return change;
}

/*
 * A scrollable agenda widget that draws a time grid of days and resource columns, or a month grid,
 * from an AgendaLayout rebuilt from the current options and events on every change. Painting,
 * tooltips and mouse handling all ask that layout for geometry and hit tests. Viewport points go
 * through toLayout() because only the body under the header scrolls in time views. A left press on
 * an event arms a drag, moves past the drag distance ask the layout for a preview, and the release
 * either reports a click or recomputes the change and emits a moved, resized or refused signal.
 * AgendaDateNavigator pairs two calendars, the second showing the month after the first.
 */
#include "reservations/ui/AgendaView.h"

#include "reservations/AgendaLabels.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolTip>

#include <cmath>

namespace {

// Grid, background and fallback event colours; OffHours also greys days of other months in the
// month view.
const QColor GridLine(0xd8, 0xd8, 0xd8);
const QColor HourLine(0xb0, 0xb0, 0xb0);
const QColor OffHours(0xf2, 0xf2, 0xf2);
const QColor HeaderBack(0xe8, 0xec, 0xf2);
const QColor DefaultEvent(0xc6, 0xdb, 0xf5);

// Short day name plus day and month, in Turkish, as the column headers show it.
QString dayCaption(const QDate &day)
{
    return QLocale(QLocale::Turkish).toString(day, QStringLiteral("ddd dd.MM")); // the desk's texts are Turkish
}

} // namespace

AgendaView::AgendaView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    m_options.firstDay = QDate::currentDate();
    setFocusPolicy(Qt::StrongFocus);
    // Without mouse tracking, move events arrive only while a button is held, which is when drag
    // handling needs them.
    viewport()->setMouseTracking(false);
    // Only vertical scrolling is used; the layout gets the viewport's size on every relayout.
    horizontalScrollBar()->setRange(0, 0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolling only repaints; the offset is applied at paint and hit-test time, so the layout
    // stays as built.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
    relayout();
}

AgendaView::~AgendaView() = default;

// Colours are stored packed as blue-green-red, with red in the low byte. Example: 0x0000FF gives
// pure red and 0xFF0000 pure blue. A negative value means no label and falls back to the default
// colour.
QColor AgendaView::labelColor(qint32 bgr)
{
    if (bgr < 0)
        return DefaultEvent;
    return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff);
}

QString AgendaView::toolTipAt(const QPoint &viewportPoint) const
{
    // Only hits on an event's body or on its top or bottom edge produce text.
    const AgendaHit hit = m_layout->hitTest(toLayout(viewportPoint));
    if (hit.kind != AgendaHitKind::EventBody && hit.kind != AgendaHitKind::EventTop
        && hit.kind != AgendaHitKind::EventBottom)
        return {};
    const int at = m_layout->indexOf(hit.eventId);
    if (at < 0)
        return {};
    const AgendaEvent &e = m_layout->events().at(at);
    // The finish shows only its time when it falls on the start's day, and its full date
    // otherwise.
    QStringList lines{e.caption,
                      e.start.toString(QStringLiteral("dd.MM.yyyy HH:mm")) + QStringLiteral(" - ")
                          + e.finish.toString(e.finish.date() == e.start.date()
                                                  ? QStringLiteral("HH:mm")
                                                  : QStringLiteral("dd.MM.yyyy HH:mm"))};
    const QString label = e.labelColor < 0 ? QString() : AgendaLabels::captionOf(e.labelColor);
    if (!label.isEmpty())
        lines << label;
    // Drops an empty caption or label line so the tooltip has no blank lines.
    lines.removeAll(QString());
    return lines.join(QLatin1Char('\n'));
}

bool AgendaView::viewportEvent(QEvent *event)
{
    // The tooltip event is handled and consumed here, so the base class never shows its own; empty
    // text hides any tooltip still showing.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString text = toolTipAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

const AgendaLayout &AgendaView::layout() const
{
    return *m_layout;
}

void AgendaView::setOptions(const AgendaOptions &options)
{
    // The signal fires only when the first day really changed, and after relayout, so receivers
    // see the new layout.
    const QDate before = m_options.firstDay;
    m_options = options;
    relayout();
    if (before != m_options.firstDay)
        emit firstDayChanged(m_options.firstDay);
}

void AgendaView::setEvents(const QVector<AgendaEvent> &events)
{
    m_events = events;
    relayout();
}

void AgendaView::setViewKind(AgendaViewKind view)
{
    // Each of these setters rewrites one option and rebuilds the whole layout; none of them emits
    // firstDayChanged.
    m_options.view = view;
    relayout();
}

void AgendaView::setScaleMinutes(int minutes)
{
    m_options.scaleMinutes = minutes;
    relayout();
}

void AgendaView::setGrouping(AgendaGrouping grouping)
{
    m_options.grouping = grouping;
    relayout();
}

void AgendaView::setWorkingHoursOnly(bool on)
{
    m_options.workingHoursOnly = on;
    relayout();
}

void AgendaView::setResources(const QVector<AgendaResource> &resources)
{
    m_options.resources = resources;
    relayout();
}

void AgendaView::goToDate(const QDate &day)
{
    // An invalid or unchanged day is ignored, with no relayout and no signal.
    if (!day.isValid() || day == m_options.firstDay)
        return;
    m_options.firstDay = day;
    relayout();
    emit firstDayChanged(day);
}

void AgendaView::setSelectedEvent(qint64 eventId)
{
    // The id is kept even when the layout has no such event; the selected resource then falls back
    // to 0.
    m_selected = eventId;
    const int at = m_layout->indexOf(eventId);
    m_selectedResource = at < 0 ? 0 : m_layout->events().at(at).resourceId;
    viewport()->update();
}

void AgendaView::relayout()
{
    // The layout is built for the viewport's current size and replaces the previous one, so
    // references taken earlier from layout() stop being valid.
    m_options.size = viewport()->size();
    m_layout = std::make_unique<AgendaLayout>(m_options, m_events);
    // The scroll range is the content's overflow rounded up and clamped at 0. Example: content
    // 1200.4 high in a 500 viewport gives 1201 - 500 = 701. A single step moves one slot.
    const int hidden = int(std::ceil(m_layout->contentHeight())) - viewport()->height();
    verticalScrollBar()->setRange(0, std::max(0, hidden));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(int(m_layout->slotHeight()));
    viewport()->update();
}

QPointF AgendaView::toLayout(const QPoint &p) const
{
    // The month view and the fixed header are not scrolled, and body points are shifted by the
    // scroll value. Example: scroll 120 and viewport y 200 map to layout y 320.
    if (m_layout->isMonth() || p.y() < m_options.headerHeight)
        return p;
    return QPointF(p.x(), p.y() + verticalScrollBar()->value());
}

QPoint AgendaView::toViewport(const QPointF &p) const
{
    // Inverse of toLayout, with the same two unscrolled regions.
    if (m_layout->isMonth() || p.y() < m_options.headerHeight)
        return p.toPoint();
    return QPointF(p.x(), p.y() - verticalScrollBar()->value()).toPoint();
}

void AgendaView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new size needs a new layout and a new scroll range.
    relayout();
}

void AgendaView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    if (m_layout->isMonth())
        paintMonth(painter);
    else
        paintTimeView(painter);
}

void AgendaView::paintTimeView(QPainter &painter)
{
    const AgendaLayout &l = *m_layout;
    const double header = m_options.headerHeight;
    const double width = viewport()->width();
    const int scroll = verticalScrollBar()->value();
    const int scale = m_options.scaleMinutes;
    // Working hours in minutes since midnight; a finish of 00:00 stands for the end of the day,
    // 1440.
    const int workStart = m_options.workStart.msecsSinceStartOfDay() / 60000;
    const int workFinish = m_options.workFinish == QTime(0, 0)
                               ? 24 * 60
                               : m_options.workFinish.msecsSinceStartOfDay() / 60000;

    painter.save();
    // The body is clipped below the header and shifted up by the scroll value, so everything drawn
    // before restore() uses layout coordinates. firstY and lastY are the visible band in those
    // coordinates.
    painter.setClipRect(QRectF(0, header, width, viewport()->height() - header));
    painter.translate(0, -scroll);
    // the grid: hours outside the working time greyed, a line per slot, a stronger one per hour
    const double firstY = header + scroll, lastY = firstY + viewport()->height();
    for (int minute = l.firstMinute(); minute < l.lastMinute(); minute += scale) {
        const double y = l.yOfMinute(minute);
        // Slots wholly outside the visible band are skipped.
        if (y + l.slotHeight() < firstY || y > lastY)
            continue;
        if (minute < workStart || minute >= workFinish)
            painter.fillRect(QRectF(m_options.rulerWidth, y, width, l.slotHeight()), OffHours);
        const bool hour = minute % 60 == 0;
        painter.setPen(hour ? HourLine : GridLine);
        // Hour lines run across the ruler too; other slot lines start after it.
        painter.drawLine(QPointF(hour ? 0 : m_options.rulerWidth, y), QPointF(width, y));
        // Every slot gets a time label when slots last an hour or more or are at least 24 pixels
        // tall; otherwise only full hours get one.
        if (hour || scale >= 60 || l.slotHeight() >= 24) {
            painter.setPen(Qt::darkGray);
            painter.drawText(QRectF(2, y + 1, m_options.rulerWidth - 6, l.slotHeight() - 2),
                             Qt::AlignRight | Qt::AlignTop,
                             QTime(minute / 60, minute % 60).toString(QStringLiteral("HH:mm")));
        }
    }
    painter.setPen(HourLine);
    for (const AgendaColumn &column : l.columns())
        painter.drawLine(column.rect.topLeft(), column.rect.bottomLeft());
    // Boxes outside the visible band are skipped before painting.
    for (const AgendaEventBox &box : l.boxes()) {
        if (box.rect.bottom() < firstY || box.rect.top() > lastY)
            continue;
        paintEventBox(painter, box.rect, l.events().at(box.event), box.cutTop, box.cutBottom);
    }
    if (m_dragging && m_preview) {
        // where the drop would land, in the column under the mouse
        const int column = m_dragKind == AgendaHitKind::EventBody ? l.columnAt(m_dragAt.x()) : -1;
        const QDate day = m_preview->start.date();
        for (int c = 0; c < l.columns().size(); ++c) {
            const AgendaColumn &col = l.columns().at(c);
            if (col.day != day || (column >= 0 && c != column)
                || (column < 0 && col.resourceIndex >= 0 && col.resourceId != m_preview->resourceId))
                continue;
            const double top = l.yOf(m_preview->start.time());
            // A preview that finishes on a later day is drawn down to the column's bottom.
            const double bottom = m_preview->finish.date() > day ? col.rect.bottom()
                                                                 : l.yOf(m_preview->finish.time());
            painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(col.rect.left() + 1, top, col.rect.width() - 3, bottom - top));
            break;
        }
    }
    painter.restore();

    // The header is painted after restore(), so it is unclipped and unscrolled and covers the top
    // of the body.
    painter.fillRect(QRectF(0, 0, width, header), HeaderBack);
    painter.setPen(Qt::black);
    for (const AgendaColumn &column : l.columns()) {
        const QRectF rect(column.rect.left(), 0, column.rect.width(), header);
        QString caption = dayCaption(column.day);
        // Grouping by date puts the day above the resource name; otherwise the resource comes
        // first.
        if (column.resourceIndex >= 0)
            caption = m_options.grouping == AgendaGrouping::ByDate
                          ? caption + QLatin1Char('\n') + m_options.resources.at(column.resourceIndex).caption
                          : m_options.resources.at(column.resourceIndex).caption + QLatin1Char('\n') + caption;
        painter.drawText(rect.adjusted(2, 1, -2, -1), Qt::AlignCenter | Qt::TextWordWrap, caption);
        painter.setPen(HourLine);
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
        painter.setPen(Qt::black);
    }
    painter.setPen(HourLine);
    painter.drawLine(QPointF(0, header), QPointF(width, header));
}

void AgendaView::paintEventBox(QPainter &painter, const QRectF &rect, const AgendaEvent &event,
                               bool cutTop, bool cutBottom)
{
    const QColor fill = labelColor(event.labelColor);
    // The selected event gets a 2-pixel black outline, and every other event a darker shade of its
    // fill.
    painter.setPen(event.id == m_selected ? QPen(Qt::black, 2) : QPen(fill.darker(160)));
    painter.setBrush(fill);
    painter.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    // text in a sliver is unreadable and the costliest part of a crowded week
    const bool roomForText = rect.width() >= 16 && rect.height() >= 10;
    // Dark fills (lightness under 110) take white text.
    painter.setPen(fill.lightness() < 110 ? Qt::white : Qt::black);
    QString text = roomForText ? event.caption : QString();
    // With showTimes on, the caption is prefixed by the times, for example "09:00-10:30 ".
    if (roomForText && m_options.showTimes)
        text = event.start.time().toString(QStringLiteral("HH:mm")) + QLatin1Char('-')
               + event.finish.time().toString(QStringLiteral("HH:mm")) + QLatin1Char(' ') + text;
    if (roomForText)
        painter.drawText(rect.adjusted(3, 1, -3, -1),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    // a cut end carries a small arrow: the event goes on beyond the shown hours
    painter.setBrush(Qt::black);
    painter.setPen(Qt::NoPen);
    // The arrows sit 8 pixels in from the right edge, pointing up at a cut top and down at a cut
    // bottom.
    const double mid = rect.right() - 8;
    if (cutTop)
        painter.drawPolygon(QPolygonF({QPointF(mid - 4, rect.top() + 6), QPointF(mid + 4, rect.top() + 6),
                                       QPointF(mid, rect.top() + 1)}));
    if (cutBottom)
        painter.drawPolygon(QPolygonF({QPointF(mid - 4, rect.bottom() - 6),
                                       QPointF(mid + 4, rect.bottom() - 6),
                                       QPointF(mid, rect.bottom() - 1)}));
}

void AgendaView::paintMonth(QPainter &painter)
{
    const AgendaLayout &l = *m_layout;
    painter.fillRect(QRectF(0, 0, viewport()->width(), m_options.headerHeight), HeaderBack);
    painter.setPen(Qt::black);
    // Seven equal columns; Qt numbers days from Monday as 1, so d + 1 labels them from Monday.
    const double width = viewport()->width() / 7.0;
    for (int d = 0; d < 7; ++d)
        painter.drawText(QRectF(d * width, 0, width, m_options.headerHeight), Qt::AlignCenter,
                         QLocale(QLocale::Turkish).dayName(d + 1, QLocale::ShortFormat));
    const int month = m_options.firstDay.month();
    for (const AgendaMonthCell &cell : l.monthCells()) {
        // Days outside the first day's month are greyed.
        if (cell.day.month() != month)
            painter.fillRect(cell.rect, OffHours);
        painter.setPen(GridLine);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cell.rect);
        painter.setPen(Qt::black);
        painter.drawText(cell.rect.adjusted(2, 0, -2, 0), Qt::AlignRight | Qt::AlignTop,
                         QString::number(cell.day.day()));
        // The events the layout chose to show fill the cell's lines; the rest are counted in
        // overflow and shown as "+n".
        for (int k = 0; k < cell.shown.size(); ++k)
            paintEventBox(painter, cell.lines.at(k), l.events().at(cell.shown.at(k)), false, false);
        if (cell.overflow > 0) {
            painter.setPen(Qt::darkBlue);
            painter.drawText(cell.rect.adjusted(2, 0, -2, -1), Qt::AlignLeft | Qt::AlignBottom,
                             QStringLiteral("+%1").arg(cell.overflow));
        }
    }
}

void AgendaView::mousePressEvent(QMouseEvent *event)
{
    // Every press first clears any leftover drag and preview, including presses of other buttons,
    // which then go to the base class.
    m_dragKind = AgendaHitKind::None;
    m_dragging = false;
    m_preview.reset();
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    m_pressAt = event->position().toPoint();
    // The grab point is kept in layout coordinates and is passed to moveAt with each later point.
    m_grab = toLayout(m_pressAt);
    const AgendaHit hit = m_layout->hitTest(m_grab);
    // A press on an event arms a drag of that hit kind and selects the event; a press elsewhere
    // clears the selection.
    if (hit.kind == AgendaHitKind::EventBody || hit.kind == AgendaHitKind::EventTop
        || hit.kind == AgendaHitKind::EventBottom) {
        m_dragKind = hit.kind;
        m_dragEvent = hit.eventId;
        m_dragIndex = hit.event;
        m_selected = hit.eventId;
        m_selectedResource = hit.resourceId;
    } else {
        m_selected = 0;
        m_selectedResource = 0;
    }
    viewport()->update();
}

void AgendaView::mouseMoveEvent(QMouseEvent *event)
{
    // Moves only matter after a press on an event has armed a drag.
    if (m_dragKind == AgendaHitKind::None)
        return;
    const QPoint at = event->position().toPoint();
    // Until the mouse has travelled the platform's drag distance (Manhattan length) from the
    // press, moves are ignored; after that, dragging stays on until release.
    if (!m_dragging && (at - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    m_dragging = true;
    const QPointF point = toLayout(at);
    m_dragAt = point;
    // A body drag asks for a move from the grab point and an edge drag for a resize; the preview
    // may be empty when the layout gives no result.
    m_preview = m_dragKind == AgendaHitKind::EventBody
                    ? m_layout->moveAt(m_dragIndex, m_grab, point)
                    : m_layout->resizeAt(m_dragIndex, m_dragKind, point);
    viewport()->update();
}

void AgendaView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    const QPointF point = toLayout(at);
    // The drag state is copied before it is reset below.
    const AgendaHitKind kind = m_dragKind;
    const qint64 id = m_dragEvent;
    const int index = m_dragIndex;
    // A release past the drag distance counts as a drag even when no move event arrived in
    // between.
    const bool dragged = m_dragging
                         || (kind != AgendaHitKind::None
                             && (at - m_pressAt).manhattanLength() >= QApplication::startDragDistance());
    m_dragKind = AgendaHitKind::None;
    m_dragging = false;
    m_preview.reset();
    viewport()->update();

    // A plain click reports the event under the release point, or else the slot with its time and
    // resource.
    if (!dragged) {
        const AgendaHit hit = m_layout->hitTest(point);
        if (hit.eventId != 0)
            emit eventClicked(hit.eventId);
        else if (hit.kind == AgendaHitKind::Slot)
            emit slotClicked(hit.time, hit.resourceId);
        return;
    }
    // The saved index is checked against the current layout's events before use.
    if (index < 0 || index >= m_layout->events().size())
        return;
    const AgendaEvent &before = m_layout->events().at(index);
    // The change is recomputed from the release point, not taken from the last preview. An empty
    // result is reported as refused only for posted events, and an unchanged start and resource
    // emit nothing.
    if (kind == AgendaHitKind::EventBody) {
        const auto change = m_layout->moveAt(index, m_grab, point);
        if (!change) {
            if (before.posted)
                emit moveRefused(id);
        } else if (change->start != before.start || change->resourceId != before.resourceId) {
            emit eventMoved(id, change->start, change->finish, change->resourceId);
        }
    } else {
        // A resize is reported only when its start or finish changed.
        const auto change = m_layout->resizeAt(index, kind, point);
        if (!change) {
            if (before.posted)
                emit resizeRefused(id);
        } else if (change->start != before.start || change->finish != before.finish) {
            emit eventResized(id, change->start, change->finish);
        }
    }
}

void AgendaView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseDoubleClickEvent(event);
    // Disarms any drag, so moves after the double-click do nothing.
    m_dragKind = AgendaHitKind::None;
    const AgendaHit hit = m_layout->hitTest(toLayout(event->position().toPoint()));
    m_selected = hit.eventId;
    // A resource is selected only together with an event.
    m_selectedResource = hit.eventId != 0 ? hit.resourceId : 0;
    viewport()->update();
    if (hit.eventId != 0)
        emit eventDoubleClicked(hit.eventId);
    else if (hit.kind == AgendaHitKind::Slot)
        emit slotDoubleClicked(hit.time, hit.resourceId);
}

void AgendaView::keyPressEvent(QKeyEvent *event)
{
    // Delete only asks for the selected event's removal; nothing is deleted here.
    if (event->key() == Qt::Key_Delete && m_selected != 0) {
        emit deleteRequested(m_selected);
        return;
    }
    // Ctrl+G counts only with no other modifier; every other key goes to the base class, which
    // scrolls.
    if (event->key() == Qt::Key_G && event->modifiers() == Qt::ControlModifier) {
        emit goToDateRequested();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

AgendaDateNavigator::AgendaDateNavigator(QWidget *parent)
    : QWidget(parent)
    , m_first(new QCalendarWidget(this))
    , m_second(new QCalendarWidget(this))
    , m_date(QDate::currentDate())
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Both calendars share these settings and the click handler, which selects the day on both and
    // then emits dateSelected.
    for (QCalendarWidget *calendar : {m_first, m_second}) {
        calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        calendar->setFirstDayOfWeek(Qt::Monday);
        calendar->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); // month and day names
        row->addWidget(calendar);
        connect(calendar, &QCalendarWidget::clicked, this, [this](const QDate &day) {
            setDate(day);
            emit dateSelected(day);
        });
    }
    // the second month follows the first
    connect(m_first, &QCalendarWidget::currentPageChanged, this,
            [this](int year, int month) { showMonths(year, month); });
    // Only the first calendar can page; showMonths pages the second whenever the first changes.
    m_second->setNavigationBarVisible(false);
    // One month is shown until setMonthCount(2).
    setMonthCount(1);
    setDate(m_date);
}

void AgendaDateNavigator::setMonthCount(int count)
{
    m_second->setVisible(count >= 2);
}

int AgendaDateNavigator::monthCount() const
{
    // isVisibleTo(this) reflects setMonthCount even before the navigator itself is shown.
    return m_second->isVisibleTo(this) ? 2 : 1;
}

QCalendarWidget *AgendaDateNavigator::calendar(int index) const
{
    // Any index other than 0 gives the second calendar.
    return index == 0 ? m_first : m_second;
}

void AgendaDateNavigator::setDate(const QDate &day)
{
    if (!day.isValid())
        return;
    m_date = day;
    // a date shown in the second month keeps both pages where they are
    const int year = m_first->yearShown(), month = m_first->monthShown();
    const bool inSecond = monthCount() == 2 && day.year() == m_second->yearShown()
                          && day.month() == m_second->monthShown();
    {
        // Signals are blocked so the page changes caused by selecting do not reach showMonths
        // through currentPageChanged.
        const QSignalBlocker a(m_first), b(m_second);
        m_first->setSelectedDate(day);
        m_second->setSelectedDate(day);
    }
    if (inSecond)
        showMonths(year, month);
    else
        showMonths(day.year(), day.month());
}

void AgendaDateNavigator::showMonths(int year, int month)
{
    // Blocked so setting the first page does not re-enter this method through currentPageChanged.
    const QSignalBlocker a(m_first), b(m_second);
    m_first->setCurrentPage(year, month);
    // addMonths carries the year over: a December first page puts January of the next year in the
    // second.
    const QDate next = QDate(year, month, 1).addMonths(1);
    m_second->setCurrentPage(next.year(), next.month());
}

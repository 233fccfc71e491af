#pragma once

#include <QDateTime>
#include <QRectF>
#include <QString>
#include <QVector>

#include <optional>

// Geometry of the agenda: where days, resources and events sit on a surface of a given pixel
// size, what lies under a point, and where a dragged event lands. Free of widgets so that the
// rules are tested without a window; the agenda widget only paints these rectangles.

enum class AgendaViewKind { Day, WorkWeek, Week, Month };
enum class AgendaGrouping { None, ByResource, ByDate };

struct AgendaResource
{
    qint64 id = 0;
    QString caption;
};

struct AgendaEvent
{
    qint64 id = 0;
    QDateTime start;
    QDateTime finish;
    qint64 resourceId = 0;
    QString caption;
    qint32 labelColor = -1; // 0x00BBGGRR; -1 when the row has none
    int state = 0;
    bool posted = false; // written to a folio: neither moved nor resized
};

struct AgendaOptions
{
    AgendaViewKind view = AgendaViewKind::Day;
    QDate firstDay;
    QVector<AgendaResource> resources;
    AgendaGrouping grouping = AgendaGrouping::ByResource;
    int scaleMinutes = 30;        // 5 to 60
    bool workingHoursOnly = true; // else the whole day
    QTime workStart = QTime(7, 0);
    QTime workFinish = QTime(22, 0);
    QSizeF size;                  // the visible surface
    double headerHeight = 40;     // day and resource captions
    double rulerWidth = 50;       // the hours at the left
    double minSlotHeight = 18;    // below this the surface grows and scrolls
    double edgeMargin = 4;        // grab zone of an event's top and bottom edges
    double lineHeight = 16;       // a row of text in a month cell
    bool showTimes = false;       // events write their times before the caption
};

// One column of a time view: a day, and a resource unless ungrouped (resourceId 0).
struct AgendaColumn
{
    QDate day;
    qint64 resourceId = 0;
    int resourceIndex = -1;
    QRectF rect; // the grid part, below the header
};

// An event's visible part in one column.
struct AgendaEventBox
{
    int event = -1; // index into the events given
    int column = -1;
    int lane = 0;
    int laneCount = 1;
    int from = 0; // shown part, in minutes from the first day's midnight (wall clock)
    int to = 0;
    bool cutTop = false;    // starts before the shown hours
    bool cutBottom = false; // runs past the shown hours
    QRectF rect;
};

struct AgendaMonthCell
{
    QDate day;
    QRectF rect;
    QVector<int> shown;  // event indexes written in the cell, by start
    QVector<QRectF> lines; // the rectangle of each shown event
    int overflow = 0;    // events left out, painted as "+n"
};

enum class AgendaHitKind { None, Header, EventBody, EventTop, EventBottom, Slot };

struct AgendaHit
{
    AgendaHitKind kind = AgendaHitKind::None;
    qint64 eventId = 0;
    int column = -1;     // or the month cell
    QDateTime time;      // slot start snapped to the scale
    qint64 resourceId = 0;
    int event = -1;      // index into the events of the event hit
};

// Where a dragged event lands.
struct AgendaChange
{
    qint64 eventId = 0;
    QDateTime start;
    QDateTime finish;
    qint64 resourceId = 0;
};

class AgendaLayout
{
public:
    AgendaLayout(const AgendaOptions &options, const QVector<AgendaEvent> &events);

    const AgendaOptions &options() const { return m_options; }
    const QVector<AgendaEvent> &events() const { return m_events; }
    QVector<QDate> days() const { return m_days; }
    bool isMonth() const { return m_options.view == AgendaViewKind::Month; }

    // Time views.
    int firstMinute() const { return m_firstMinute; } // of the shown hours
    int lastMinute() const { return m_lastMinute; }
    int slotCount() const;
    double slotHeight() const { return m_slotHeight; }
    double contentHeight() const; // header and every slot; may exceed the visible height
    double yOfMinute(int minuteOfDay) const;
    double yOf(const QTime &time) const;
    // The minute of the day at y, unsnapped and kept inside the shown hours.
    double minuteAt(double y) const;
    const QVector<AgendaColumn> &columns() const { return m_columns; }
    const QVector<AgendaEventBox> &boxes() const { return m_boxes; }
    int columnAt(double x) const;

    // Month view.
    const QVector<AgendaMonthCell> &monthCells() const { return m_cells; }

    AgendaHit hitTest(const QPointF &point) const;
    // The event moved by dragging from grab to drop; nothing when refused or off the grid.
    std::optional<AgendaChange> move(qint64 eventId, const QPointF &grab, const QPointF &drop) const;
    // The event with its top (or bottom) edge dragged to the point; at least one slot long.
    std::optional<AgendaChange> resize(qint64 eventId, AgendaHitKind edge, const QPointF &point) const;
    // The same by the index of the event: one reservation may be shown twice under one id (its
    // second staff member's copy), and a drag moves the copy it grabbed.
    std::optional<AgendaChange> moveAt(int event, const QPointF &grab, const QPointF &drop) const;
    std::optional<AgendaChange> resizeAt(int event, AgendaHitKind edge, const QPointF &point) const;

    int indexOf(qint64 eventId) const;
    // The copy of the event shown for that resource; else the first with the id.
    int indexOf(qint64 eventId, qint64 resourceId) const;
    // Minutes from the first day's midnight and back, by the wall clock.
    int minutesOf(const QDateTime &time) const;
    QDateTime dateTimeAt(int minutes) const;
    static QVector<QDate> daysOf(AgendaViewKind view, const QDate &firstDay);

private:
    void layOutTimeView();
    void layOutMonth();
    void assignLanes(QVector<AgendaEventBox> &boxes) const;
    int snapped(double minute) const;

    AgendaOptions m_options;
    QVector<AgendaEvent> m_events;
    QVector<QDate> m_days;
    QVector<int> m_from, m_to; // each event in minutes from the first day; never empty
    int m_firstMinute = 0;
    int m_lastMinute = 24 * 60;
    double m_slotHeight = 0;
    QVector<AgendaColumn> m_columns;
    QVector<AgendaEventBox> m_boxes;
    QVector<AgendaMonthCell> m_cells;
};

#pragma once

#include "reservations/AgendaLayout.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QWidget>

#include <memory>

class QCalendarWidget;

// The agenda's calendar surface: paints what AgendaLayout computes and turns mouse and keys
// into signals. It writes nothing; the window decides what a click, a drop or a delete does.
class AgendaView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit AgendaView(QWidget *parent = nullptr);
    ~AgendaView() override;

    void setOptions(const AgendaOptions &options); // its size is taken from the viewport
    AgendaOptions options() const { return m_options; }
    void setEvents(const QVector<AgendaEvent> &events);
    const AgendaLayout &layout() const;

    void setViewKind(AgendaViewKind view);
    void setScaleMinutes(int minutes);
    void setGrouping(AgendaGrouping grouping);
    void setWorkingHoursOnly(bool on);
    void setResources(const QVector<AgendaResource> &resources);
    void goToDate(const QDate &day);
    QDate firstDay() const { return m_options.firstDay; }

    qint64 selectedEvent() const { return m_selected; }
    // The resource of the copy clicked or grabbed last (a reservation shown under its second
    // staff member too is one id in two columns).
    qint64 selectedResource() const { return m_selectedResource; }
    void setSelectedEvent(qint64 eventId);

    // From the viewport's point to the layout's (the grid scrolls under a fixed header).
    QPointF toLayout(const QPoint &viewportPoint) const;
    QPoint toViewport(const QPointF &layoutPoint) const;

    // A row's LABELCOLOR (0x00BBGGRR) as a colour; the default event colour when it has none.
    static QColor labelColor(qint32 bgr);
    // The hint over a viewport point: an event's caption, its times and its label's caption;
    // empty away from events.
    QString toolTipAt(const QPoint &viewportPoint) const;

signals:
    void eventClicked(qint64 eventId);
    void slotClicked(const QDateTime &time, qint64 resourceId);
    void eventDoubleClicked(qint64 eventId);
    void slotDoubleClicked(const QDateTime &time, qint64 resourceId);
    void eventMoved(qint64 eventId, const QDateTime &start, const QDateTime &finish, qint64 resourceId);
    void eventResized(qint64 eventId, const QDateTime &start, const QDateTime &finish);
    // A drag of an event the layout does not let go (written to a folio).
    void moveRefused(qint64 eventId);
    void resizeRefused(qint64 eventId);
    void deleteRequested(qint64 eventId);
    void goToDateRequested(); // Ctrl+G: the window asks the date and calls goToDate
    void firstDayChanged(const QDate &day);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void relayout();
    void paintTimeView(QPainter &painter);
    void paintMonth(QPainter &painter);
    void paintEventBox(QPainter &painter, const QRectF &rect, const AgendaEvent &event,
                       bool cutTop, bool cutBottom);

    AgendaOptions m_options;
    QVector<AgendaEvent> m_events;
    std::unique_ptr<AgendaLayout> m_layout;
    qint64 m_selected = 0;
    qint64 m_selectedResource = 0;

    // the drag under way
    AgendaHitKind m_dragKind = AgendaHitKind::None;
    qint64 m_dragEvent = 0;
    int m_dragIndex = -1; // the copy grabbed
    QPointF m_grab;
    QPointF m_dragAt; // layout point under the mouse
    QPoint m_pressAt;
    bool m_dragging = false;
    std::optional<AgendaChange> m_preview;
};

// The date navigator beside the agenda: one month, or two side by side.
class AgendaDateNavigator : public QWidget
{
    Q_OBJECT

public:
    explicit AgendaDateNavigator(QWidget *parent = nullptr);

    void setMonthCount(int count); // 1 or 2
    int monthCount() const;
    void setDate(const QDate &day);
    QDate date() const { return m_date; }
    QCalendarWidget *calendar(int index) const;

signals:
    void dateSelected(const QDate &day);

private:
    void showMonths(int year, int month);

    QCalendarWidget *m_first;
    QCalendarWidget *m_second;
    QDate m_date;
};

/*
 * A widget that paints the design held by a DesignerModel at a zoom inside a grey border, and
 * turns mouse, key and drop events into model calls. toCanvas and toWidget convert between widget
 * pixels and design units, and every hit test runs through DesignerGeometry in design units. A
 * left press picks a Drag mode. Move, resize and band-height drags open a model gesture; each
 * mouse move passes the total offset from the press, and the release ends the gesture under an
 * undo name. A rubber band instead sets the selection on release. The model's designChanged
 * resizes and repaints the widget, and selectionChanged repaints it.
 */
#include "DesignerCanvas.h"

#include "reports/design/ReportRender.h"

#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace G = DesignerGeometry;

// Shared with the field picker. The drag and drop handlers accept only this format.
const QString DesignerCanvas::FieldMimeType = QStringLiteral("application/x-rovidud-report-field");

namespace {

// Widget pixels; the border is not scaled by the zoom.
constexpr double Border = 12; // pixels of grey around the page

// Example: band "Detay" with slot "frDB" and no condition gives "Detay: frDB"; with a condition as
// well, a second ": " part is added.
QString bandLabel(const ReportBand &b)
{
    QString text = b.name;
    if (!b.dataSlot.isEmpty())
        text += QStringLiteral(": ") + b.dataSlot;
    if (!b.condition.isEmpty())
        text += QStringLiteral(": ") + b.condition;
    return text;
}

// Corner handles get diagonal cursors and edge handles straight ones; None falls back to the
// arrow.
Qt::CursorShape cursorFor(G::Handle h)
{
    switch (h) {
    case G::Handle::TopLeft:
    case G::Handle::BottomRight:
        return Qt::SizeFDiagCursor;
    case G::Handle::TopRight:
    case G::Handle::BottomLeft:
        return Qt::SizeBDiagCursor;
    case G::Handle::Top:
    case G::Handle::Bottom:
        return Qt::SizeVerCursor;
    case G::Handle::Left:
    case G::Handle::Right:
        return Qt::SizeHorCursor;
    case G::Handle::None:
        break;
    }
    return Qt::ArrowCursor;
}

} // namespace

DesignerCanvas::DesignerCanvas(DesignerModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    // Strong focus lets the arrow, Delete and Escape keys reach keyPressEvent. Mouse tracking
    // delivers moves without a button held, which sets the hover cursor.
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setMouseTracking(true);
    setObjectName(QStringLiteral("DesignCanvas"));
    connect(&m_model, &DesignerModel::designChanged, this, [this] {
        updateSize();
        update();
    });
    // qOverload picks the no-argument update(), since QWidget::update is overloaded.
    connect(&m_model, &DesignerModel::selectionChanged, this, qOverload<>(&QWidget::update));
    updateSize();
}

void DesignerCanvas::setZoom(double zoom)
{
    // Example: 10 is bounded to 4 and 0.1 to 0.25.
    m_zoom = qBound(0.25, zoom, 4.0);
    updateSize();
    update();
}

void DesignerCanvas::setInsertKind(std::optional<ReportObject::Kind> kind)
{
    m_insert = kind;
    setCursor(kind ? Qt::CrossCursor : Qt::ArrowCursor);
}

QPointF DesignerCanvas::toCanvas(const QPointF &widget) const
{
    return (widget - QPointF(Border, Border)) / m_zoom;
}

QPointF DesignerCanvas::toWidget(const QPointF &canvas) const
{
    return canvas * m_zoom + QPointF(Border, Border);
}

// Example: page width 794 at zoom 0.5 gives 397 + 24 = 421 pixels. The minimum size and the size
// are set only when they change, so repeated calls cost nothing.
void DesignerCanvas::updateSize()
{
    const ReportDesign &d = m_model.design();
    const QSize size(qCeil(d.pageWidth() * m_zoom + 2 * Border),
                     qCeil(G::canvasHeight(d) * m_zoom + 2 * Border));
    if (size != minimumSize()) {
        setMinimumSize(size);
        resize(size);
    }
}

void DesignerCanvas::paintEvent(QPaintEvent *)
{
    const ReportDesign &d = m_model.design();
    QPainter p(this);
    p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
    // After the translate and scale, everything below is drawn in design units. Zero-width pens
    // are cosmetic and stay one pixel wide at any zoom.
    p.translate(Border, Border);
    p.scale(m_zoom, m_zoom);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRectF(0, 0, d.pageWidth(), G::canvasHeight(d)), Qt::white);
    const QVector<G::BandPlace> places = G::bandPlaces(d);

    // margins
    constexpr double mm = 96.0 / 25.4;
    p.setPen(QPen(QColor(0xc0, 0xc0, 0xc0), 0, Qt::DashLine));
    p.drawRect(QRectF(d.marginLeftMm * mm, d.marginTopMm * mm, d.printableWidth(),
                      d.pageHeight() - (d.marginTopMm + d.marginBottomMm) * mm));

    // grid dots
    const double g = m_model.gridStep();
    // Dots are drawn only while snapping and only when a step is at least 4 pixels on screen, and
    // only at every second step. Example: step 8 at zoom 0.5 is 4 pixels, so dots fall every 16
    // units.
    if (m_model.snapToGrid() && g * m_zoom >= 4) {
        p.setPen(QPen(QColor(0xd8, 0xd8, 0xd8), 0));
        for (const G::BandPlace &bp : places)
            for (double y = bp.area.top(); y < bp.area.bottom(); y += 2 * g)
                for (double x = bp.area.left(); x < bp.area.right(); x += 2 * g)
                    p.drawPoint(QPointF(x, y));
    }

    QFont captionFont = font();
    captionFont.setPixelSize(10);
    for (int i = 0; i < places.size(); ++i) {
        const G::BandPlace &bp = places.at(i);
        const bool current = i == m_model.currentBand();
        p.fillRect(bp.caption, current ? QColor(0xbc, 0xd4, 0xf0) : QColor(0xe4, 0xe4, 0xe4));
        p.setPen(QColor(0x40, 0x40, 0x40));
        p.setFont(captionFont);
        p.drawText(bp.caption.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   bandLabel(d.bands.at(i)));
        p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 0, Qt::DotLine));
        p.drawLine(bp.area.bottomLeft(), bp.area.bottomRight());

        // Each band's objects go into a temporary page, offset to the band's top-left. The same
        // paintPage used for output then draws them.
        ReportPage page;
        for (const ReportObject &o : d.bands.at(i).objects)
            page.items.append(PageItem::of(o, bp.area.topLeft()));
        // not clipped to the band: an object sticking out prints so, and shows so
        p.save();
        ReportRender::paintPage(p, page);
        // unframed memos and pictures show their place in the designer only, empty ones
        // their name (the host fills them by name)
        p.setBrush(Qt::NoBrush);
        p.setFont(captionFont);
        for (const PageItem &item : std::as_const(page.items)) {
            const bool memo = item.kind == ReportObject::Kind::Memo;
            if (!(memo && !item.frame) && item.kind != ReportObject::Kind::Picture)
                continue;
            p.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 0, Qt::DotLine));
            p.drawRect(item.rect);
            // Memos draw their name when they have no text, and pictures when their image is null.
            if ((memo && item.text.isEmpty()) || (!memo && item.picture.isNull()))
                p.drawText(item.rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                           item.objectName);
        }
        p.restore();
    }

    // selection
    p.setPen(QPen(QColor(0x20, 0x60, 0xd0), 0));
    for (const G::ObjectRef &ref : m_model.selection()) {
        const QRectF r = G::objectRect(d, ref);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        p.setBrush(QColor(0x20, 0x60, 0xd0));
        // This loops over the enumerators from TopLeft through Left, each drawn one unit smaller
        // than its hit rectangle.
        for (int h = int(G::Handle::TopLeft); h <= int(G::Handle::Left); ++h)
            p.drawRect(G::handleRect(r, G::Handle(h)).adjusted(1, 1, -1, -1));
    }
    if (m_drag == Drag::Rubber) {
        p.setBrush(QColor(0x20, 0x60, 0xd0, 0x30));
        p.setPen(QPen(QColor(0x20, 0x60, 0xd0), 0, Qt::DashLine));
        // The rectangle runs from the press point to the last move point, normalized so that
        // dragging up or left works too.
        p.drawRect(QRectF(m_pressAt, m_dragTo).normalized());
    }
}

void DesignerCanvas::insertAt(const QPointF &canvas)
{
    const ReportDesign &d = m_model.design();
    const int band = G::bandAt(d, canvas);
    // A click outside every band does nothing, and insert mode stays on.
    if (band < 0 || !m_insert)
        return;
    const ReportObject::Kind kind = *m_insert;
    // Insert mode ends before the object is built, so a cancelled picture choice also ends it and
    // still emits insertDone.
    setInsertKind(std::nullopt);
    // The position is made relative to the band's top-left, then clamped to be non-negative and
    // snapped to the model's grid.
    const QPointF at = canvas - G::bandPlaces(d).at(band).area.topLeft();
    const double g = m_model.grid();
    ReportObject o;
    o.kind = kind;
    QSizeF size(100, 18);
    switch (kind) {
    case ReportObject::Kind::Memo:
        break;
    case ReportObject::Kind::Picture: {
        o.picture = choosePicture ? choosePicture() : QImage();
        if (o.picture.isNull()) {
            emit insertDone();
            return;
        }
        // Fits 120x80 keeping the aspect ratio: a 300x150 image becomes 120x60.
        size = QSizeF(o.picture.size()).scaled(QSizeF(120, 80), Qt::KeepAspectRatio);
        break;
    }
    case ReportObject::Kind::Line:
        size = QSizeF(200, 0);
        break;
    case ReportObject::Kind::Frame:
        size = QSizeF(200, 40);
        break;
    case ReportObject::Kind::Barcode:
        size = QSizeF(160, 40);
        o.align = Qt::AlignCenter;
        break;
    }
    o.rect = QRectF(QPointF(G::snap(qMax(0.0, at.x()), g), G::snap(qMax(0.0, at.y()), g)), size);
    m_model.addObject(band, o);
    emit insertDone();
}

// Checks run in order: insert mode, the handles of the selected objects, an object hit, a band's
// lower edge, then empty space. A Shift+press on a handle skips resizing and toggles the object
// under it instead.
void DesignerCanvas::mousePressEvent(QMouseEvent *event)
{
    setFocus();
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = toCanvas(event->position());
    // m_dragTo starts at the press point, so a rubber band is empty until the mouse moves.
    m_pressAt = m_dragTo = at;
    if (m_insert) {
        insertAt(at);
        return;
    }
    const ReportDesign &d = m_model.design();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // handles of the selected objects first: they stand partly outside the objects
    for (const G::ObjectRef &ref : m_model.selection()) {
        const G::Handle h = G::handleAt(G::objectRect(d, ref), at);
        if (h != G::Handle::None && !shift) {
            m_model.select({ref});
            m_resizing = ref;
            m_handle = h;
            m_drag = Drag::Resize;
            m_model.beginGesture();
            return;
        }
    }
    const G::ObjectRef hit = G::objectAt(d, at);
    if (hit.isValid()) {
        if (shift) {
            m_model.toggleSelected(hit);
            return;
        }
        // Pressing an object that is already selected keeps the whole selection, so a
        // multi-selection moves together.
        if (!m_model.selection().contains(hit))
            m_model.select({hit});
        m_drag = Drag::Move;
        m_model.beginGesture();
        return;
    }
    const int edge = G::bandEdgeAt(d, at);
    if (edge >= 0) {
        m_band = edge;
        m_drag = Drag::BandHeight;
        m_model.setCurrentBand(edge);
        m_model.beginGesture();
        return;
    }
    // bandAt may return -1 on the grey border, and that value is passed to the model as is.
    m_model.setCurrentBand(G::bandAt(d, at));
    if (!shift)
        m_model.select({});
    m_drag = Drag::Rubber;
}

void DesignerCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Double clicks are ignored in insert mode.
    if (event->button() != Qt::LeftButton || m_insert)
        return;
    const G::ObjectRef hit = G::objectAt(m_model.design(), toCanvas(event->position()));
    if (hit.isValid())
        emit objectDoubleClicked(hit);
}

void DesignerCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = toCanvas(event->position());
    // cursorMoved is emitted on every move, during drags as well.
    emit cursorMoved(at);
    m_dragTo = at;
    // The model gets the total offset from the press each time, not the step since the last move.
    const QPointF total = at - m_pressAt;
    switch (m_drag) {
    case Drag::Move:
        m_model.dragSelection(total);
        return;
    case Drag::Resize:
        m_model.dragResize(m_resizing, m_handle, total);
        return;
    case Drag::BandHeight:
        m_model.dragBandHeight(m_band, total.y());
        return;
    case Drag::Rubber:
        update();
        return;
    case Drag::None:
        break;
    }
    if (m_insert)
        return;
    // the cursor tells what a press would do
    const ReportDesign &d = m_model.design();
    for (const G::ObjectRef &ref : m_model.selection()) {
        const G::Handle h = G::handleAt(G::objectRect(d, ref), at);
        if (h != G::Handle::None) {
            setCursor(cursorFor(h));
            return;
        }
    }
    if (G::objectAt(d, at).isValid())
        setCursor(Qt::SizeAllCursor);
    else if (G::bandEdgeAt(d, at) >= 0)
        setCursor(Qt::SplitVCursor);
    else
        setCursor(Qt::ArrowCursor);
}

void DesignerCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The mode is read and cleared before the switch, so every path leaves the canvas with no
    // drag, whatever the release did.
    const Drag drag = m_drag;
    m_drag = Drag::None;
    switch (drag) {
    case Drag::Move:
        m_model.endGesture(tr("Taşı"));
        break;
    case Drag::Resize:
        m_model.endGesture(tr("Boyutlandır"));
        break;
    case Drag::BandHeight:
        m_model.endGesture(tr("Bant yüksekliği"));
        break;
    case Drag::Rubber: {
        const QRectF area = QRectF(m_pressAt, toCanvas(event->position())).normalized();
        // Only a rubber band more than one unit wide or high selects. A plain click leaves the
        // selection as the press left it: cleared unless Shift was held.
        if (area.width() > 1 || area.height() > 1) {
            // With Shift, the objects in the area are added to the existing selection, with no
            // duplicates.
            QVector<G::ObjectRef> chosen = (event->modifiers() & Qt::ShiftModifier)
                ? m_model.selection()
                : QVector<G::ObjectRef>();
            for (const G::ObjectRef &r : G::objectsIn(m_model.design(), area))
                if (!chosen.contains(r))
                    chosen.append(r);
            m_model.select(chosen);
        }
        update();
        break;
    }
    case Drag::None:
        break;
    }
}

void DesignerCanvas::keyPressEvent(QKeyEvent *event)
{
    // Arrow keys hand the key and modifiers to the model, which decides between moving and
    // resizing. Escape leaves insert mode. Every other key goes to QWidget.
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        m_model.nudgeSelected(event->key(), event->modifiers());
        return;
    case Qt::Key_Delete:
        m_model.removeSelected();
        return;
    case Qt::Key_Escape:
        if (m_insert) {
            setInsertKind(std::nullopt);
            emit insertDone();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void DesignerCanvas::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(FieldMimeType))
        event->acceptProposedAction();
}

void DesignerCanvas::dragMoveEvent(QDragMoveEvent *event)
{
    // Unlike dragEnterEvent, this also requires a band under the pointer, so the drop is refused
    // over the border.
    if (event->mimeData()->hasFormat(FieldMimeType)
        && G::bandAt(m_model.design(), toCanvas(event->position())) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void DesignerCanvas::dropEvent(QDropEvent *event)
{
    // The payload is UTF-8 "slot\nfield". Anything that is not exactly two parts, or that lands
    // outside a band, is dropped silently and the drop is not accepted.
    const QStringList parts
        = QString::fromUtf8(event->mimeData()->data(FieldMimeType)).split(QLatin1Char('\n'));
    const QPointF at = toCanvas(event->position());
    const int band = G::bandAt(m_model.design(), at);
    if (parts.size() != 2 || band < 0)
        return;
    const QPointF inBand = at - G::bandPlaces(m_model.design()).at(band).area.topLeft();
    m_model.addFieldMemo(band, parts.at(0), parts.at(1), inBand);
    event->acceptProposedAction();
}

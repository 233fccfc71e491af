#pragma once

#include "reports/design/ReportDesign.h"

#include <QPointF>
#include <QRectF>
#include <QVector>

// The designer's page without widgets: where the bands stand on the canvas, what a point hits,
// and how objects move and resize under the mouse and the keyboard. Canvas coordinates are the
// report's units (1/96 inch) from the paper's top-left corner; the view only scales them.
namespace DesignerGeometry {

// The strip above each band that shows its name.
constexpr double CaptionHeight = 16;
// Half the side of a selection handle, and the reach of a band's lower edge.
constexpr double HandleReach = 4;
constexpr double MinObjectSize = 2;
constexpr double MinBandHeight = 4;

struct BandPlace
{
    QRectF caption; // the name strip
    QRectF area; // the band itself; objects are placed from its top-left corner
};

QVector<BandPlace> bandPlaces(const ReportDesign &design);
// The height the canvas needs: the page, or more when the bands do not fit on it.
double canvasHeight(const ReportDesign &design);

// The band under a point (its caption or area), -1 for none.
int bandAt(const ReportDesign &design, const QPointF &p);
// The band whose lower edge is within reach of the point, -1 for none.
int bandEdgeAt(const ReportDesign &design, const QPointF &p);

struct ObjectRef
{
    int band = -1;
    int object = -1;
    bool isValid() const { return band >= 0 && object >= 0; }
    bool operator==(const ObjectRef &o) const { return band == o.band && object == o.object; }
    bool operator!=(const ObjectRef &o) const { return !(*this == o); }
};

// An object's place on the canvas, and the object drawn last (topmost) under a point.
QRectF objectRect(const ReportDesign &design, const ObjectRef &ref);
ObjectRef objectAt(const ReportDesign &design, const QPointF &p);
// Every object whose place meets the rectangle (rubber band selection).
QVector<ObjectRef> objectsIn(const ReportDesign &design, const QRectF &area);

enum class Handle { None, TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };
// The eight handles drawn around a selected rectangle, and which one a point hits.
QRectF handleRect(const QRectF &r, Handle h);
Handle handleAt(const QRectF &r, const QPointF &p);

double snap(double v, double grid);
// A rectangle moved by delta; with a grid its top-left corner lands on the grid.
QRectF moved(const QRectF &r, const QPointF &delta, double grid);
// A rectangle resized by dragging a handle by delta; with a grid the dragged edges land on it.
// Never smaller than MinObjectSize (lines may be flat: minimum 0 on that side).
QRectF resized(const QRectF &r, Handle h, const QPointF &delta, double grid,
               bool flatAllowed = false);
// Arrow keys: move by one unit, with Ctrl by the grid step; with Shift the right/down arrows
// grow and left/up shrink the object instead. Other keys give the rectangle back unchanged.
QRectF nudged(const QRectF &r, int key, Qt::KeyboardModifiers modifiers, double grid);
// A band's height dragged by its lower edge.
double bandHeight(double height, double delta, double grid);

// Where a new band of a kind goes: group headers right before the master band, detail bands
// after it (DetailData before SubDetailData), group footers right after the details (the newest
// is the innermost, so it comes first), the title and page header on top, the summary before
// the page footer at the end. The master is that of the current band's block, else the first
// one. -1 when the kind may stand only once and is there already.
int insertionIndex(const QVector<ReportBand> &bands, ReportBand::Kind kind, int currentBand);
// "MasterData1", "GroupHeader2", …: the kind's stem and the first free number.
QString bandStem(ReportBand::Kind kind);
QString objectStem(ReportObject::Kind kind);
// The first name "stem<n>" (n from 1) not used by a band or an object, case ignored.
QString freeName(const ReportDesign &design, const QString &stem);

} // namespace DesignerGeometry

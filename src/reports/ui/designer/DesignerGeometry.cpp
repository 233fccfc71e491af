/*
 * Pure functions over a ReportDesign serve the visual designer. bandPlaces stacks each band as a
 * caption strip plus its area, from the top margin down, and every hit test and canvas rectangle
 * derives from that list. Object rectangles are therefore stored relative to their band's top-left
 * corner and translated on demand. The editing helpers take a rectangle and a delta and return a
 * new rectangle, snapped when the grid is positive and kept above the minimum sizes.
 * insertionIndex and freeName decide where a new band goes and what a new band or object is
 * called.
 */
#include "DesignerGeometry.h"

#include <QtMath>

#include <algorithm>

namespace DesignerGeometry {

namespace {

// Canvas units per millimetre: 96 per inch over 25.4 mm, about 3.78, so a 10 mm margin spans about
// 37.8 units.
constexpr double UnitsPerMm = 96.0 / 25.4;

using Kind = ReportBand::Kind;

// The kinds a design may hold only once.
bool isOnce(Kind k)
{
    return k == Kind::ReportTitle || k == Kind::PageHeader || k == Kind::Summary
        || k == Kind::PageFooter;
}

// The master band of the block the band belongs to (its group headers before it, its details
// and group footers after it), -1 when the band stands outside every block.
int masterOf(const QVector<ReportBand> &bands, int band)
{
    if (band < 0 || band >= bands.size())
        return -1;
    // Walking forward over group headers finds the master they precede, and a master band finds
    // itself at once. For [Title, Master, Detail, GroupFooter], band 3 fails that test and then
    // walks back past the footer and the detail to index 1.
    int i = band;
    while (i < bands.size() && bands.at(i).kind == Kind::GroupHeader)
        ++i;
    if (i < bands.size() && bands.at(i).kind == Kind::MasterData)
        return i;
    i = band;
    while (i >= 0
           && (bands.at(i).kind == Kind::DetailData || bands.at(i).kind == Kind::SubDetailData
               || bands.at(i).kind == Kind::GroupFooter))
        --i;
    return i >= 0 && bands.at(i).kind == Kind::MasterData ? i : -1;
}

int firstOf(const QVector<ReportBand> &bands, Kind kind)
{
    for (int i = 0; i < bands.size(); ++i)
        if (bands.at(i).kind == kind)
            return i;
    return -1;
}

// Where the trailing summary and page footer start.
int tailStart(const QVector<ReportBand> &bands)
{
    // For [Title, Master, Detail, Summary, PageFooter] the walk stops after Detail and gives 3.
    int i = bands.size();
    while (i > 0
           && (bands.at(i - 1).kind == Kind::Summary || bands.at(i - 1).kind == Kind::PageFooter))
        --i;
    return i;
}

int after(const QVector<ReportBand> &bands, int from, std::initializer_list<Kind> kinds)
{
    // The first index at or after from whose kind is not in kinds; bands.size() when all the rest
    // match.
    int i = from;
    while (i < bands.size()
           && std::find(kinds.begin(), kinds.end(), bands.at(i).kind) != kinds.end())
        ++i;
    return i;
}

double snapTo(double v, double grid)
{
    // Rounds to the nearest grid line: v 13 with grid 5 gives 13/5 = 2.6, rounded to 3, so 15. A
    // zero or negative grid leaves v alone.
    return grid > 0 ? qRound(v / grid) * grid : v;
}

} // namespace

QVector<BandPlace> bandPlaces(const ReportDesign &design)
{
    QVector<BandPlace> out;
    // Margins are in millimetres and band heights already in canvas units; bands follow one
    // another without gaps.
    double y = design.marginTopMm * UnitsPerMm;
    const double x = design.marginLeftMm * UnitsPerMm;
    const double w = design.printableWidth();
    for (const ReportBand &b : design.bands) {
        // Example: a top margin of 10 mm and a band 20 high give a caption from about 37.8 to 53.8
        // and an area from 53.8 to 73.8.
        BandPlace p;
        p.caption = QRectF(x, y, w, CaptionHeight);
        y += CaptionHeight;
        p.area = QRectF(x, y, w, b.height);
        y += b.height;
        out.append(p);
    }
    return out;
}

double canvasHeight(const ReportDesign &design)
{
    const QVector<BandPlace> places = bandPlaces(design);
    // The last band's bottom plus the bottom margin; without bands only the page height counts.
    const double used
        = places.isEmpty() ? 0 : places.last().area.bottom() + design.marginBottomMm * UnitsPerMm;
    return qMax(design.pageHeight(), used);
}

int bandAt(const ReportDesign &design, const QPointF &p)
{
    const QVector<BandPlace> places = bandPlaces(design);
    for (int i = 0; i < places.size(); ++i) {
        const QRectF all = places.at(i).caption.united(places.at(i).area);
        // Half-open in y, so a point on the border between two bands belongs to the lower one; x
        // is not checked.
        if (p.y() >= all.top() && p.y() < all.bottom())
            return i;
    }
    return -1;
}

int bandEdgeAt(const ReportDesign &design, const QPointF &p)
{
    const QVector<BandPlace> places = bandPlaces(design);
    // The point must lie within the band's width and within HandleReach of its bottom edge.
    for (int i = places.size() - 1; i >= 0; --i) {
        const QRectF &a = places.at(i).area;
        if (p.x() >= a.left() && p.x() <= a.right() && qAbs(p.y() - a.bottom()) <= HandleReach)
            return i;
    }
    return -1;
}

QRectF objectRect(const ReportDesign &design, const ObjectRef &ref)
{
    // An empty rectangle for a reference that points at no object.
    if (ref.band < 0 || ref.band >= design.bands.size())
        return {};
    const ReportBand &b = design.bands.at(ref.band);
    if (ref.object < 0 || ref.object >= b.objects.size())
        return {};
    const QRectF area = bandPlaces(design).at(ref.band).area;
    return b.objects.at(ref.object).rect.translated(area.topLeft());
}

// A line may be flat; it is hit within reach of its place.
static QRectF hitRect(const ReportObject &o, const QRectF &r)
{
    // A flat line has no area of its own, so its normalized rectangle is widened by HandleReach on
    // every side to give a strip that can be hit.
    if (o.kind == ReportObject::Kind::Line)
        return r.normalized().adjusted(-HandleReach, -HandleReach, HandleReach, HandleReach);
    return r;
}

ObjectRef objectAt(const ReportDesign &design, const QPointF &p)
{
    const QVector<BandPlace> places = bandPlaces(design);
    // Walked backwards, so the last band and the last object within it win.
    for (int b = design.bands.size() - 1; b >= 0; --b) {
        const QVector<ReportObject> &objects = design.bands.at(b).objects;
        for (int o = objects.size() - 1; o >= 0; --o) {
            const QRectF r = objects.at(o).rect.translated(places.at(b).area.topLeft());
            if (hitRect(objects.at(o), r).contains(p))
                return {b, o};
        }
    }
    return {};
}

QVector<ObjectRef> objectsIn(const ReportDesign &design, const QRectF &area)
{
    QVector<ObjectRef> out;
    const QRectF a = area.normalized();
    const QVector<BandPlace> places = bandPlaces(design);
    for (int b = 0; b < design.bands.size(); ++b) {
        const QVector<ReportObject> &objects = design.bands.at(b).objects;
        for (int o = 0; o < objects.size(); ++o) {
            const QRectF r = objects.at(o).rect.translated(places.at(b).area.topLeft());
            // Any overlap with the normalized area counts; the object need not lie fully inside.
            if (hitRect(objects.at(o), r).intersects(a))
                out.append({b, o});
        }
    }
    return out;
}

QRectF handleRect(const QRectF &r, Handle h)
{
    QPointF c;
    switch (h) {
    case Handle::None:
        return {};
    case Handle::TopLeft:
        c = r.topLeft();
        break;
    case Handle::Top:
        c = QPointF(r.center().x(), r.top());
        break;
    case Handle::TopRight:
        c = r.topRight();
        break;
    case Handle::Right:
        c = QPointF(r.right(), r.center().y());
        break;
    case Handle::BottomRight:
        c = r.bottomRight();
        break;
    case Handle::Bottom:
        c = QPointF(r.center().x(), r.bottom());
        break;
    case Handle::BottomLeft:
        c = r.bottomLeft();
        break;
    case Handle::Left:
        c = QPointF(r.left(), r.center().y());
        break;
    }
    // A square 2*HandleReach wide, centred on the chosen corner or edge middle.
    return QRectF(c.x() - HandleReach, c.y() - HandleReach, 2 * HandleReach, 2 * HandleReach);
}

Handle handleAt(const QRectF &r, const QPointF &p)
{
    // on a small object the handles overlap: the nearest one wins
    Handle best = Handle::None;
    double bestDistance = 0;
    // Handles are tried in enum order, and ties keep the earlier one because only a strictly
    // smaller distance replaces it. On a rectangle from 0,0 to 4,4 the point (1,0) is 1 away from
    // both TopLeft and Top, and TopLeft wins.
    for (int i = int(Handle::TopLeft); i <= int(Handle::Left); ++i) {
        const QRectF h = handleRect(r, Handle(i));
        if (!h.contains(p))
            continue;
        const QPointF d = h.center() - p;
        // The squared distance is enough for comparing.
        const double distance = d.x() * d.x() + d.y() * d.y();
        if (best == Handle::None || distance < bestDistance) {
            best = Handle(i);
            bestDistance = distance;
        }
    }
    return best;
}

double snap(double v, double grid)
{
    return snapTo(v, grid);
}

QRectF moved(const QRectF &r, const QPointF &delta, double grid)
{
    const QPointF to = r.topLeft() + delta;
    // Only the top-left corner is snapped; the size stays.
    return QRectF(QPointF(snapTo(to.x(), grid), snapTo(to.y(), grid)), r.size());
}

QRectF resized(const QRectF &r, Handle h, const QPointF &delta, double grid, bool flatAllowed)
{
    // Example: a rectangle from 0,0 to 10,10 with the Left handle dragged by +15 and no grid gives
    // left = min(15, 10 - 2) = 8 and a width of 2; a line with flatAllowed gets left 10 and a
    // width of 0.
    const double min = flatAllowed ? 0 : MinObjectSize;
    double left = r.left(), top = r.top(), right = r.right(), bottom = r.bottom();
    // Each flag names an edge that this handle moves: two for a corner, one for an edge handle,
    // none for None.
    const bool l = h == Handle::TopLeft || h == Handle::Left || h == Handle::BottomLeft;
    const bool rt = h == Handle::TopRight || h == Handle::Right || h == Handle::BottomRight;
    const bool t = h == Handle::TopLeft || h == Handle::Top || h == Handle::TopRight;
    const bool b = h == Handle::BottomLeft || h == Handle::Bottom || h == Handle::BottomRight;
    if (l)
        left = qMin(snapTo(left + delta.x(), grid), right - min);
    if (rt)
        right = qMax(snapTo(right + delta.x(), grid), left + min);
    if (t)
        top = qMin(snapTo(top + delta.y(), grid), bottom - min);
    if (b)
        bottom = qMax(snapTo(bottom + delta.y(), grid), top + min);
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QRectF nudged(const QRectF &r, int key, Qt::KeyboardModifiers modifiers, double grid)
{
    // The step is the grid only when Ctrl is held and a grid is set; otherwise it is one unit.
    const double step = modifiers & Qt::ControlModifier && grid > 0 ? grid : 1;
    double dx = 0, dy = 0;
    switch (key) {
    case Qt::Key_Left:
        dx = -step;
        break;
    case Qt::Key_Right:
        dx = step;
        break;
    case Qt::Key_Up:
        dy = -step;
        break;
    case Qt::Key_Down:
        dy = step;
        break;
    default:
        return r;
    }
    // With Shift the size changes from the fixed top-left corner, with each side floored at
    // MinObjectSize, so left and up shrink the object.
    if (modifiers & Qt::ShiftModifier)
        return QRectF(
            r.topLeft(),
            QSizeF(qMax(MinObjectSize, r.width() + dx), qMax(MinObjectSize, r.height() + dy)));
    return r.translated(dx, dy);
}

double bandHeight(double height, double delta, double grid)
{
    // Example: a height of 20 dragged by -30 gives -10, which is floored to MinBandHeight 4.
    return qMax(MinBandHeight, snapTo(height + delta, grid));
}

int insertionIndex(const QVector<ReportBand> &bands, Kind kind, int currentBand)
{
    // Example: for [Title, PageHeader, Master, Detail, PageFooter] with band 3 current, the master
    // is 2. A new DetailData goes to 4 after the existing detail, a GroupFooter also to 4, a
    // GroupHeader to 2, a Summary to 4 before the footer, and a second PageHeader gives -1.
    if (isOnce(kind) && firstOf(bands, kind) >= 0)
        return -1;
    // Without a block around the current band, the design's first master is used; with no master
    // at all, the body kinds go to tailStart.
    int master = masterOf(bands, currentBand);
    if (master < 0)
        master = firstOf(bands, Kind::MasterData);
    switch (kind) {
    case Kind::ReportTitle:
        return 0;
    case Kind::PageHeader:
        return after(bands, 0, {Kind::ReportTitle});
    case Kind::Summary: {
        const int footer = firstOf(bands, Kind::PageFooter);
        return footer >= 0 ? footer : bands.size();
    }
    case Kind::PageFooter:
        return bands.size();
    case Kind::MasterData:
        return tailStart(bands);
    case Kind::GroupHeader:
        return master >= 0 ? master : tailStart(bands);
    case Kind::DetailData:
        return master >= 0 ? after(bands, master + 1, {Kind::DetailData}) : tailStart(bands);
    case Kind::SubDetailData:
        return master >= 0 ? after(bands, master + 1, {Kind::DetailData, Kind::SubDetailData})
                           : tailStart(bands);
    case Kind::GroupFooter:
        return master >= 0 ? after(bands, master + 1, {Kind::DetailData, Kind::SubDetailData})
                           : tailStart(bands);
    }
    // Reached only by a kind value outside the enum.
    return bands.size();
}

QString bandStem(Kind kind)
{
    switch (kind) {
    case Kind::ReportTitle:
        return QStringLiteral("ReportTitle");
    case Kind::PageHeader:
        return QStringLiteral("PageHeader");
    case Kind::GroupHeader:
        return QStringLiteral("GroupHeader");
    case Kind::MasterData:
        return QStringLiteral("MasterData");
    case Kind::DetailData:
        return QStringLiteral("DetailData");
    case Kind::SubDetailData:
        return QStringLiteral("SubDetailData");
    case Kind::GroupFooter:
        return QStringLiteral("GroupFooter");
    case Kind::Summary:
        // The Summary kind uses the stem ReportSummary.
        return QStringLiteral("ReportSummary");
    case Kind::PageFooter:
        return QStringLiteral("PageFooter");
    }
    return QStringLiteral("Band");
}

QString objectStem(ReportObject::Kind kind)
{
    switch (kind) {
    case ReportObject::Kind::Memo:
        return QStringLiteral("Memo");
    case ReportObject::Kind::Picture:
        return QStringLiteral("Picture");
    case ReportObject::Kind::Line:
        return QStringLiteral("Line");
    case ReportObject::Kind::Frame:
        return QStringLiteral("Frame");
    case ReportObject::Kind::Barcode:
        return QStringLiteral("Barcode");
    }
    return QStringLiteral("Object");
}

QString freeName(const ReportDesign &design, const QString &stem)
{
    // Bands and objects share one name space, compared ignoring case.
    auto used = [&design](const QString &name) {
        for (const ReportBand &b : design.bands) {
            if (b.name.compare(name, Qt::CaseInsensitive) == 0)
                return true;
            for (const ReportObject &o : b.objects)
                if (o.name.compare(name, Qt::CaseInsensitive) == 0)
                    return true;
        }
        return false;
    };
    // Tries stem1, stem2 and onward, and returns the first unused one; a design holds finitely
    // many names, so the loop ends.
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        if (!used(name))
            return name;
    }
}

} // namespace DesignerGeometry

/*
 * The designer's editable state is a ReportDesign, the selected objects and the current band, with
 * undo on a QUndoStack. A discrete edit snapshots the state, changes the design in place and
 * pushes a Step holding the before and after snapshots; the push runs redo, which restores the
 * after state and emits both signals. A mouse drag instead runs as a gesture: beginGesture
 * snapshots, each drag call recomputes from that snapshot, and endGesture records one step.
 * Selection changes alone never enter the undo history.
 */
#include "DesignerModel.h"

#include <QHash>
#include <QUndoCommand>

#include <algorithm>

namespace G = DesignerGeometry;

// One change: the state before and after it. Merged steps keep the first "before".
class DesignerModel::Step : public QUndoCommand
{
public:
    Step(DesignerModel *model, State before, State after, const QString &text,
         const QString &mergeKey)
        : QUndoCommand(text)
        , m_model(model)
        , m_before(std::move(before))
        , m_after(std::move(after))
        , m_mergeKey(mergeKey)
    {
    }

    // Undo and redo swap whole snapshots rather than deltas, so a step does not depend on how the
    // change was made.
    void undo() override { m_model->restore(m_before); }
    void redo() override { m_model->restore(m_after); }
    // Steps without a merge key return -1 and never merge. Every keyed step shares id 1, so the
    // stack offers the previous step and mergeWith compares the keys; two consecutive setObject
    // calls with key "x" leave one step.
    int id() const override { return m_mergeKey.isEmpty() ? -1 : 1; }
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *o = static_cast<const Step *>(other);
        if (o->m_mergeKey != m_mergeKey)
            return false;
        // Only the after state is taken over, so undo still returns to the state before the first
        // merged change.
        m_after = o->m_after;
        return true;
    }

private:
    DesignerModel *m_model;
    State m_before;
    State m_after;
    QString m_mergeKey;
};

DesignerModel::DesignerModel(QObject *parent)
    : QObject(parent)
{
}

void DesignerModel::reset(const ReportDesign &design)
{
    // The undo history is cleared too: the loaded design becomes the new baseline.
    m_gesture = false;
    m_undo.clear();
    m_design = design;
    m_selection.clear();
    // The first band is current, or -1 when there are no bands.
    m_currentBand = m_design.bands.isEmpty() ? -1 : 0;
    emit designChanged();
    emit selectionChanged();
}

DesignerModel::State DesignerModel::state() const
{
    return {m_design, m_selection, m_currentBand};
}

void DesignerModel::restore(const State &s)
{
    m_design = s.design;
    m_selection = s.selection;
    m_currentBand = s.currentBand;
    // Drops selected references that point at no object and clamps the current band before the
    // views are told.
    keepSelectionValid();
    emit designChanged();
    emit selectionChanged();
}

// before comes from the caller; after is the current state, read once the caller has changed the
// design.
void DesignerModel::push(const State &before, const QString &text, const QString &mergeKey)
{
    // push runs redo, which puts the new state back in place and tells the views
    m_undo.push(new Step(this, before, state(), text, mergeKey));
}

void DesignerModel::keepSelectionValid()
{
    // Keeps the first of any duplicate references and the order of the rest.
    QVector<ObjectRef> valid;
    for (const ObjectRef &r : std::as_const(m_selection))
        if (object(r) && !valid.contains(r))
            valid.append(r);
    m_selection = valid;
    // Only an index past the end is pulled back; with no bands it becomes -1.
    if (m_currentBand >= m_design.bands.size())
        m_currentBand = m_design.bands.size() - 1;
}

void DesignerModel::select(const QVector<ObjectRef> &objects)
{
    m_selection = objects;
    keepSelectionValid();
    // The current band follows the last selected object.
    if (!m_selection.isEmpty())
        m_currentBand = m_selection.last().band;
    emit selectionChanged();
}

void DesignerModel::toggleSelected(const ObjectRef &ref)
{
    // A reference is added only if it points at an object; the rest of the selection is not
    // rechecked.
    if (m_selection.contains(ref))
        m_selection.removeAll(ref);
    else if (object(ref))
        m_selection.append(ref);
    if (!m_selection.isEmpty())
        m_currentBand = m_selection.last().band;
    emit selectionChanged();
}

void DesignerModel::setCurrentBand(int band)
{
    // An index outside the bands clears the current band to -1.
    m_currentBand = band >= 0 && band < m_design.bands.size() ? band : -1;
    emit selectionChanged();
}

const ReportObject *DesignerModel::object(const ObjectRef &ref) const
{
    if (ref.band < 0 || ref.band >= m_design.bands.size())
        return nullptr;
    const QVector<ReportObject> &objects = m_design.bands.at(ref.band).objects;
    return ref.object >= 0 && ref.object < objects.size() ? &objects.at(ref.object) : nullptr;
}

DesignerModel::ObjectRef DesignerModel::singleSelection() const
{
    return m_selection.size() == 1 ? m_selection.first() : ObjectRef();
}

int DesignerModel::addBand(BandKind kind)
{
    // Placed by the current band's block; a once-only kind that already exists gives -1, and
    // nothing is pushed.
    const int at = G::insertionIndex(m_design.bands, kind, m_currentBand);
    if (at < 0)
        return -1;
    const State before = state();
    ReportBand b;
    b.kind = kind;
    b.name = G::freeName(m_design, G::bandStem(kind));
    // Title bands start 40 high and all others 20; the three data kinds get a default data slot.
    b.height = kind == BandKind::ReportTitle ? 40 : 20;
    if (kind == BandKind::MasterData)
        b.dataSlot = QStringLiteral("frDB");
    else if (kind == BandKind::DetailData)
        b.dataSlot = QStringLiteral("frDB2");
    else if (kind == BandKind::SubDetailData)
        b.dataSlot = QStringLiteral("frDB3");
    m_design.bands.insert(at, b);
    m_selection.clear();
    m_currentBand = at;
    push(before, tr("Bant ekle"));
    return at;
}

bool DesignerModel::removeBand(int band)
{
    if (band < 0 || band >= m_design.bands.size())
        return false;
    const State before = state();
    m_design.bands.remove(band);
    m_selection.clear();
    // The band that moved into the removed index becomes current, else the new last band. Removing
    // band 4 of five makes band 3 current, and removing the only band gives -1.
    m_currentBand = qMin(band, m_design.bands.size() - 1);
    push(before, tr("Bant sil"));
    return true;
}

void DesignerModel::setBandHeight(int band, double height)
{
    if (band < 0 || band >= m_design.bands.size())
        return;
    const State before = state();
    // Floored at MinBandHeight, as a dragged height is.
    m_design.bands[band].height = qMax(G::MinBandHeight, height);
    push(before, tr("Bant yüksekliği"));
}

void DesignerModel::setBandProperties(int band, const ReportBand &props)
{
    if (band < 0 || band >= m_design.bands.size())
        return;
    const State before = state();
    ReportBand &b = m_design.bands[band];
    // Only these five fields are copied; the band's kind and objects stay.
    b.name = props.name;
    b.dataSlot = props.dataSlot;
    b.condition = props.condition;
    b.startNewPage = props.startNewPage;
    b.height = qMax(G::MinBandHeight, props.height);
    push(before, tr("Bant özellikleri"));
}

DesignerModel::ObjectRef DesignerModel::addObject(int band, ReportObject object)
{
    if (band < 0 || band >= m_design.bands.size())
        return {};
    const State before = state();
    // A missing name, or one that findObject or band finds in the design, is replaced by the next
    // free stem name.
    if (object.name.isEmpty() || m_design.findObject(object.name) || m_design.band(object.name))
        object.name = G::freeName(m_design, G::objectStem(object.kind));
    ReportBand &b = m_design.bands[band];
    // The band grows to hold the object's bottom edge but never shrinks here.
    b.height = qMax(b.height, object.rect.bottom());
    b.objects.append(object);
    const ObjectRef ref {band, int(b.objects.size()) - 1};
    m_selection = {ref};
    m_currentBand = band;
    push(before, tr("Nesne ekle"));
    return ref;
}

QString DesignerModel::fieldExpression(const QString &slot, const QString &field)
{
    // Example: slot frDB and field NAME give [frDB."NAME"].
    return QStringLiteral("[%1.\"%2\"]").arg(slot, field);
}

DesignerModel::ObjectRef DesignerModel::addFieldMemo(int band, const QString &slot,
                                                     const QString &field, const QPointF &at)
{
    ReportObject memo;
    memo.text = fieldExpression(slot, field);
    const double g = grid();
    // The drop point is clamped to the band's top-left corner and snapped; the memo starts 100 by
    // 18 units and gets its name in addObject.
    memo.rect = QRectF(QPointF(G::snap(qMax(0.0, at.x()), g), G::snap(qMax(0.0, at.y()), g)),
                       QSizeF(100, 18));
    return addObject(band, memo);
}

void DesignerModel::removeSelected()
{
    if (m_selection.isEmpty())
        return;
    const State before = state();
    QVector<ObjectRef> doomed = m_selection;
    // from the back, so that the indices still to remove stay right
    std::sort(doomed.begin(), doomed.end(), [](const ObjectRef &a, const ObjectRef &b) {
        // Sorted by band and then by object, both descending.
        return a.band != b.band ? a.band > b.band : a.object > b.object;
    });
    for (const ObjectRef &r : doomed)
        m_design.bands[r.band].objects.remove(r.object);
    m_selection.clear();
    push(before, tr("Sil"));
}

void DesignerModel::setObject(const ObjectRef &ref, const ReportObject &object,
                              const QString &mergeKey)
{
    if (!this->object(ref))
        return;
    const State before = state();
    // Replaces the whole object; with a mergeKey, repeated edits collapse into one undo step.
    m_design.bands[ref.band].objects[ref.object] = object;
    push(before, tr("Özellik"), mergeKey);
}

void DesignerModel::setObjects(const QVector<ObjectRef> &refs, const QVector<ReportObject> &objects,
                               const QString &mergeKey)
{
    // All or nothing: the sizes must agree and every reference must be valid, else nothing changes
    // and nothing is pushed.
    if (refs.size() != objects.size() || refs.isEmpty())
        return;
    for (const ObjectRef &r : refs)
        if (!object(r))
            return;
    const State before = state();
    for (int i = 0; i < refs.size(); ++i)
        m_design.bands[refs.at(i).band].objects[refs.at(i).object] = objects.at(i);
    push(before, tr("Özellik"), mergeKey);
}

void DesignerModel::nudgeSelected(int key, Qt::KeyboardModifiers modifiers)
{
    if (m_selection.isEmpty())
        return;
    const State before = state();
    for (const ObjectRef &r : std::as_const(m_selection)) {
        QRectF &rect = m_design.bands[r.band].objects[r.object].rect;
        // Each object is nudged on its own; the step's text follows Shift, which resizes instead
        // of moving.
        rect = G::nudged(rect, key, modifiers, m_grid);
    }
    push(before, modifiers & Qt::ShiftModifier ? tr("Boyutlandır") : tr("Taşı"));
}

void DesignerModel::moveSelected(const QPointF &delta)
{
    if (m_selection.isEmpty())
        return;
    const State before = state();
    for (const ObjectRef &r : std::as_const(m_selection)) {
        QRectF &rect = m_design.bands[r.band].objects[r.object].rect;
        // Each object's own top-left corner is snapped, so under a grid the objects can shift by
        // different amounts.
        rect = G::moved(rect, delta, grid());
    }
    push(before, tr("Taşı"));
}

void DesignerModel::resizeObject(const ObjectRef &ref, G::Handle handle, const QPointF &delta)
{
    const ReportObject *o = object(ref);
    if (!o)
        return;
    const State before = state();
    QRectF &rect = m_design.bands[ref.band].objects[ref.object].rect;
    // Lines may be resized to zero width or height.
    rect = G::resized(rect, handle, delta, grid(), o->kind == ReportObject::Kind::Line);
    push(before, tr("Boyutlandır"));
}

void DesignerModel::bringSelected(bool toFront)
{
    if (m_selection.isEmpty())
        return;
    const State before = state();
    QVector<ObjectRef> moved;
    for (int b = 0; b < m_design.bands.size(); ++b) {
        QVector<ReportObject> chosen, others;
        const QVector<ReportObject> &objects = m_design.bands.at(b).objects;
        // Splits each band into selected and other objects, each keeping its order, and puts the
        // selected ones at the end (front) or the start (back). Example: [A, B, C] with B brought
        // to front becomes [A, C, B], and the selection becomes {band, 2}.
        for (int o = 0; o < objects.size(); ++o)
            (m_selection.contains(ObjectRef {b, o}) ? chosen : others).append(objects.at(o));
        if (chosen.isEmpty())
            continue;
        const int first = toFront ? others.size() : 0;
        for (int i = 0; i < chosen.size(); ++i)
            moved.append({b, first + i});
        m_design.bands[b].objects = toFront ? others + chosen : chosen + others;
    }
    // The selection is rebuilt in band and then object order, pointing at the new positions.
    m_selection = moved;
    push(before, toFront ? tr("Öne getir") : tr("Arkaya gönder"));
}

void DesignerModel::alignSelected(Align how)
{
    if (m_selection.size() < 2)
        return;
    const State before = state();
    const QVector<G::BandPlace> places = G::bandPlaces(m_design);
    // compared on the canvas, so that objects of different bands line up too
    const ObjectRef first = m_selection.first();
    // The first selected object is the anchor, measured on the canvas; it is processed too, but it
    // stays where it is.
    const QRectF anchor = G::objectRect(m_design, first);
    for (const ObjectRef &r : std::as_const(m_selection)) {
        QRectF &rect = m_design.bands[r.band].objects[r.object].rect;
        // Converts back to each object's own band: an anchor left edge of 120 and a band area left
        // edge of 37.8 give a local left edge of 82.2.
        const QPointF origin = places.at(r.band).area.topLeft();
        switch (how) {
        case Align::Lefts:
            rect.moveLeft(anchor.left() - origin.x());
            break;
        case Align::Rights:
            rect.moveRight(anchor.right() - origin.x());
            break;
        case Align::Tops:
            rect.moveTop(anchor.top() - origin.y());
            break;
        case Align::Bottoms:
            rect.moveBottom(anchor.bottom() - origin.y());
            break;
        case Align::Widths:
            // Sizes change from the object's fixed top-left corner.
            rect.setWidth(anchor.width());
            break;
        case Align::Heights:
            rect.setHeight(anchor.height());
            break;
        }
    }
    push(before, tr("Hizala"));
}

void DesignerModel::setPage(const ReportDesign &page)
{
    const State before = state();
    // Only the page fields are taken from page; its bands and variables are ignored.
    m_design.paperWidthMm = page.paperWidthMm;
    m_design.paperHeightMm = page.paperHeightMm;
    m_design.landscape = page.landscape;
    m_design.marginLeftMm = page.marginLeftMm;
    m_design.marginTopMm = page.marginTopMm;
    m_design.marginRightMm = page.marginRightMm;
    m_design.marginBottomMm = page.marginBottomMm;
    push(before, tr("Sayfa düzeni"));
}

void DesignerModel::setVariables(const QVector<std::pair<QString, QString>> &variables)
{
    const State before = state();
    // The whole list is replaced, not single entries.
    m_design.variables = variables;
    push(before, tr("Değişkenler"));
}

QString DesignerModel::copySelection() const
{
    if (m_selection.isEmpty())
        return {};
    ReportDesign clip;
    // Emptied first, so the XML carries only the holder band and no variables.
    clip.bands.clear();
    clip.variables.clear();
    ReportBand holder;
    holder.name = QStringLiteral("Clipboard");
    // Copied in selection order, not drawing order.
    for (const ObjectRef &r : m_selection)
        holder.objects.append(*object(r));
    clip.bands.append(holder);
    return clip.toXml();
}

QVector<DesignerModel::ObjectRef> DesignerModel::paste(const QString &xml, int band)
{
    ReportDesign clip;
    // Nothing happens for an invalid target band, XML that does not parse, or a clip without
    // objects; only the clip's first band is read.
    if (band < 0 || band >= m_design.bands.size() || !clip.fromXml(xml, nullptr)
        || clip.bands.isEmpty() || clip.bands.first().objects.isEmpty())
        return {};
    const State before = state();
    QVector<ObjectRef> added;
    // Each pasted object moves diagonally by the grid step, or 4 without a grid, until no object
    // in the target band has exactly its rectangle. here is the live band, so earlier pastes count
    // too: with no grid, a copy at (10,10) lands at (14,14) and the next paste at (18,18).
    const double shift = m_grid > 0 ? m_grid : 4;
    for (ReportObject o : std::as_const(clip.bands.first().objects)) {
        const QVector<ReportObject> &here = m_design.bands.at(band).objects;
        while (std::any_of(here.begin(), here.end(),
                           [&o](const ReportObject &h) { return h.rect == o.rect; }))
            o.rect.translate(shift, shift);
        // a name the design does not use yet is kept (the host fills objects by name)
        if (o.name.isEmpty() || m_design.findObject(o.name) || m_design.band(o.name))
            o.name = G::freeName(m_design, G::objectStem(o.kind));
        m_design.bands[band].objects.append(o);
        added.append({band, int(m_design.bands.at(band).objects.size()) - 1});
    }
    m_selection = added;
    m_currentBand = band;
    push(before, tr("Yapıştır"));
    return added;
}

void DesignerModel::beginGesture()
{
    // This snapshot is the base for every drag call until endGesture. The selection must stay the
    // same meanwhile, because the drag calls look its references up in this snapshot without
    // checks.
    m_gestureStart = state();
    m_gesture = true;
    m_gestureMoves = false;
}

void DesignerModel::dragSelection(const QPointF &total)
{
    if (!m_gesture)
        return;
    m_gestureMoves = true;
    // Each call places the objects from their start rectangles by the total offset, so the calls
    // do not accumulate and snapping sees the full offset; no undo step is recorded yet.
    for (const ObjectRef &r : std::as_const(m_selection)) {
        const QRectF start = m_gestureStart.design.bands.at(r.band).objects.at(r.object).rect;
        m_design.bands[r.band].objects[r.object].rect = G::moved(start, total, grid());
    }
    emit designChanged();
}

void DesignerModel::dragResize(const ObjectRef &ref, G::Handle handle, const QPointF &total)
{
    // Resizes from the start rectangle by the total delta, as dragSelection does for moves.
    if (!m_gesture || !object(ref))
        return;
    const ReportObject &start = m_gestureStart.design.bands.at(ref.band).objects.at(ref.object);
    m_design.bands[ref.band].objects[ref.object].rect
        = G::resized(start.rect, handle, total, grid(), start.kind == ReportObject::Kind::Line);
    emit designChanged();
}

void DesignerModel::dragBandHeight(int band, double total)
{
    if (!m_gesture || band < 0 || band >= m_design.bands.size())
        return;
    // The band's start height plus total, snapped and floored by bandHeight.
    m_design.bands[band].height
        = G::bandHeight(m_gestureStart.design.bands.at(band).height, total, grid());
    emit designChanged();
}

void DesignerModel::endGesture(const QString &text)
{
    if (!m_gesture)
        return;
    m_gesture = false;
    // Only the band count, heights, object counts and rectangles are compared, so a click without
    // movement leaves no undo step.
    bool changed = m_design.bands.size() != m_gestureStart.design.bands.size();
    for (int b = 0; !changed && b < m_design.bands.size(); ++b) {
        const ReportBand &now = m_design.bands.at(b);
        const ReportBand &was = m_gestureStart.design.bands.at(b);
        changed = now.height != was.height || now.objects.size() != was.objects.size();
        for (int o = 0; !changed && o < now.objects.size(); ++o)
            changed = now.objects.at(o).rect != was.objects.at(o).rect;
    }
    if (changed) {
        // Only moves may carry objects into other bands; resizes and band heights leave them where
        // they are.
        if (m_gestureMoves)
            moveIntoBands();
        // before is the gesture's start, so one undo reverts the whole drag, including any change
        // of band.
        push(m_gestureStart, text);
    }
    // Releases the copy of the design held for the gesture.
    m_gestureStart = State();
}

void DesignerModel::moveIntoBands()
{
    const QVector<G::BandPlace> places = G::bandPlaces(m_design);
    struct Move
    {
        ObjectRef from;
        int to;
    };
    QVector<Move> moves;
    for (const ObjectRef &r : std::as_const(m_selection)) {
        // An object changes band when the canvas centre of its rectangle lies in another band's
        // area; a centre over a caption or below the last band leaves it where it is.
        const QPointF middle = G::objectRect(m_design, r).center();
        for (int b = 0; b < places.size(); ++b)
            if (b != r.band && middle.y() >= places.at(b).area.top()
                && middle.y() < places.at(b).area.bottom())
                moves.append({r, b});
    }
    if (moves.isEmpty())
        return;
    // the bands rebuilt: objects that stay keep their order, the moved ones follow at the end
    // of their new band; the selection follows the objects
    QHash<int, ObjectRef> renamed; // old (band << 16 | object) to new place
    // One int per place: the band in the high bits and the object index in the low 16.
    auto key = [](const ObjectRef &r) { return r.band << 16 | r.object; };
    QVector<ReportBand> bands = m_design.bands;
    for (int b = 0; b < bands.size(); ++b) {
        bands[b].objects.clear();
        for (int o = 0; o < m_design.bands.at(b).objects.size(); ++o) {
            const bool leaves = std::any_of(moves.begin(), moves.end(), [&](const Move &m) {
                return m.from == ObjectRef {b, o};
            });
            if (leaves)
                continue;
            renamed.insert(key({b, o}), {b, int(bands.at(b).objects.size())});
            bands[b].objects.append(m_design.bands.at(b).objects.at(o));
        }
    }
    for (const Move &m : std::as_const(moves)) {
        ReportObject o = m_design.bands.at(m.from.band).objects.at(m.from.object);
        // Keeps the canvas position: an object at local top 40 and height 10, in a band area
        // starting at 53.8, has its centre at 98.8. In the next band, whose area starts at 89.8,
        // it gets local top 40 + 53.8 - 89.8 = 4 before snapping.
        o.rect.translate(places.at(m.from.band).area.topLeft() - places.at(m.to).area.topLeft());
        // on the grid of its new band
        o.rect.moveTopLeft(QPointF(G::snap(o.rect.left(), grid()), G::snap(o.rect.top(), grid())));
        renamed.insert(key(m.from), {m.to, int(bands.at(m.to).objects.size())});
        bands[m.to].objects.append(o);
    }
    m_design.bands = bands;
    // Every selected reference has an entry, since each object either stays in its band or moves.
    for (ObjectRef &r : m_selection)
        r = renamed.value(key(r));
    if (!m_selection.isEmpty())
        m_currentBand = m_selection.last().band;
}

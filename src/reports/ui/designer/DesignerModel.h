#pragma once

#include "DesignerGeometry.h"
#include "reports/design/ReportDesign.h"

#include <QObject>
#include <QUndoStack>

// The design being edited, the selection, and every change as one undoable step. Windows call
// only this; tests drive it without a window. A step keeps the whole design before and after,
// so undo gives back exactly what was there (designs are small; pictures are shared).
class DesignerModel : public QObject
{
    Q_OBJECT
public:
    using ObjectRef = DesignerGeometry::ObjectRef;
    using BandKind = ReportBand::Kind;

    explicit DesignerModel(QObject *parent = nullptr);

    const ReportDesign &design() const { return m_design; }
    // A new design to edit: the undo history is dropped and the design counts as saved.
    void reset(const ReportDesign &design);
    QUndoStack *undoStack() { return &m_undo; }
    bool isModified() const { return !m_undo.isClean(); }
    void markSaved() { m_undo.setClean(); }

    // The grid step in units; snapping can be switched off (then moves are free).
    double gridStep() const { return m_grid; }
    void setGridStep(double step) { m_grid = step; }
    bool snapToGrid() const { return m_snap; }
    void setSnapToGrid(bool on) { m_snap = on; }
    double grid() const { return m_snap ? m_grid : 0; }

    // Selected objects and the current band (the one clicked last, or that of the objects).
    QVector<ObjectRef> selection() const { return m_selection; }
    int currentBand() const { return m_currentBand; }
    void select(const QVector<ObjectRef> &objects);
    void toggleSelected(const ObjectRef &object);
    void setCurrentBand(int band);
    const ReportObject *object(const ObjectRef &ref) const;
    // The one selected object, or nothing.
    ObjectRef singleSelection() const;

    // --- changes, one undo step each
    // A band of the kind where it belongs (see DesignerGeometry::insertionIndex); its index,
    // or -1 when the kind may stand only once and is there.
    int addBand(BandKind kind);
    bool removeBand(int band);
    void setBandHeight(int band, double height);
    // Name, slot, condition and new page from props; the band's objects stay.
    void setBandProperties(int band, const ReportBand &props);
    // Places the object in the band (made taller when the object would stick out below); an
    // empty or used name becomes the kind's next free name.
    ObjectRef addObject(int band, ReportObject object);
    // A memo showing a slot's field at a point of the band.
    ObjectRef addFieldMemo(int band, const QString &slot, const QString &field, const QPointF &at);
    static QString fieldExpression(const QString &slot, const QString &field);
    void removeSelected();
    // Replaces an object's properties. Changes with the same merge key following each other
    // (typing into one text) are one step.
    void setObject(const ObjectRef &ref, const ReportObject &object, const QString &mergeKey = {});
    // Several objects at once, one step.
    void setObjects(const QVector<ObjectRef> &refs, const QVector<ReportObject> &objects,
                    const QString &mergeKey = {});
    // Arrow keys on the selection (see DesignerGeometry::nudged).
    void nudgeSelected(int key, Qt::KeyboardModifiers modifiers);
    void moveSelected(const QPointF &delta);
    void resizeObject(const ObjectRef &ref, DesignerGeometry::Handle handle, const QPointF &delta);
    // The selected objects drawn last (in front of the others of their band) or first.
    void bringSelected(bool toFront);
    // Lines up the selection on its first object (edges, or the same width or height).
    enum class Align { Lefts, Rights, Tops, Bottoms, Widths, Heights };
    void alignSelected(Align how);
    // Page size and margins (the bands and variables of page stay untouched).
    void setPage(const ReportDesign &page);
    void setVariables(const QVector<std::pair<QString, QString>> &variables);

    // Copy and paste: the selected objects as design XML; pasted into a band, with new names
    // where theirs are taken, shifted by a grid step when they would cover their originals.
    QString copySelection() const;
    QVector<ObjectRef> paste(const QString &xml, int band);

    // --- mouse gestures: one undo step from press to release
    void beginGesture();
    // The selection moved by the whole way since the press.
    void dragSelection(const QPointF &total);
    void dragResize(const ObjectRef &ref, DesignerGeometry::Handle handle, const QPointF &total);
    void dragBandHeight(int band, double total);
    // A moved object whose middle ends in another band now belongs to that band.
    void endGesture(const QString &text);
    bool inGesture() const { return m_gesture; }

signals:
    void designChanged();
    void selectionChanged();

private:
    class Step;
    friend class Step;

    struct State
    {
        ReportDesign design;
        QVector<ObjectRef> selection;
        int currentBand = -1;
    };
    State state() const;
    void restore(const State &s);
    void push(const State &before, const QString &text, const QString &mergeKey = {});
    void keepSelectionValid();
    void moveIntoBands();

    ReportDesign m_design;
    QVector<ObjectRef> m_selection;
    int m_currentBand = -1;
    QUndoStack m_undo;
    double m_grid = 4;
    bool m_snap = true;
    bool m_gesture = false;
    bool m_gestureMoves = false; // the selection was dragged (not a size or a band height)
    State m_gestureStart;
};

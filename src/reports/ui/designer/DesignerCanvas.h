#pragma once

#include "DesignerModel.h"

#include <QWidget>

#include <functional>
#include <optional>

// The page being designed: the bands stacked with their names, the objects drawn as the report
// draws them, the selection with its handles. Mouse: click, Shift+click and a rubber band
// select; dragging moves, a handle resizes, a band's lower edge sets its height; the arrow keys
// move (Shift: resize, Ctrl: by the grid step). Field names dropped from the field picker
// become memos. All geometry comes from DesignerGeometry and every change goes to the model.
class DesignerCanvas : public QWidget
{
    Q_OBJECT
public:
    // The drag format of the field picker: "slot\nfield".
    static const QString FieldMimeType;

    explicit DesignerCanvas(DesignerModel &model, QWidget *parent = nullptr);

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // The next click on a band places an object of this kind there (nullopt: selecting).
    void setInsertKind(std::optional<ReportObject::Kind> kind);
    std::optional<ReportObject::Kind> insertKind() const { return m_insert; }
    // The picture for a new picture object (the window asks for a file); null: none chosen.
    std::function<QImage()> choosePicture;

    // Widget pixels to report units on the canvas, and back.
    QPointF toCanvas(const QPointF &widget) const;
    QPointF toWidget(const QPointF &canvas) const;

signals:
    void insertDone();
    void cursorMoved(const QPointF &canvas);
    void objectDoubleClicked(const DesignerGeometry::ObjectRef &ref);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    enum class Drag { None, Move, Resize, BandHeight, Rubber };

    void updateSize();
    void insertAt(const QPointF &canvas);

    DesignerModel &m_model;
    double m_zoom = 1;
    std::optional<ReportObject::Kind> m_insert;
    Drag m_drag = Drag::None;
    QPointF m_pressAt; // canvas units
    QPointF m_dragTo;
    DesignerGeometry::ObjectRef m_resizing;
    DesignerGeometry::Handle m_handle = DesignerGeometry::Handle::None;
    int m_band = -1;
};

#pragma once

#include <QMap>
#include <QTreeWidget>

class TDDSet;

// The slots the host passed ("frDB" … "frDB6") with their field names. A double-click asks for
// the field (fieldChosen), the context menu also its sum (sumChosen); dragging a field onto the
// page drops it as a memo.
class DesignerFieldPicker : public QTreeWidget
{
    Q_OBJECT
public:
    explicit DesignerFieldPicker(const QMap<QString, const TDDSet *> &dataSlots,
                                 QWidget *parent = nullptr);

    // The item of a slot's field, or nullptr.
    QTreeWidgetItem *fieldItem(const QString &slot, const QString &field) const;

signals:
    void fieldChosen(const QString &slot, const QString &field);
    // "Toplamını Ekle" from the field's context menu.
    void sumChosen(const QString &slot, const QString &field);

protected:
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
    QStringList mimeTypes() const override;
};

/*
 * Replaces the line edit of one field on a generated record form with a drop-down of given items,
 * bound to the same field, and puts it back each time the form rebuilds its page. apply finds the
 * edit named "E" plus the field on the scroll area's page, swaps it in the form layout and moves
 * the binding. install applies once, then watches the viewport, where each ChildAdded event queues
 * another apply.
 */
#include "sales/ui/RecordChoice.h"

#include "forms/ui/FieldBinder.h"
#include "forms/ui/TFStdAdo.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>

namespace RecordChoice {

namespace {

// Puts the drop-down back after the record form was generated again.
class Watcher : public QObject
{
public:
    Watcher(TFStdAdo &form, QString field, Items items, bool editable)
        : QObject(&form)
        , m_form(&form)
        , m_field(std::move(field))
        , m_items(std::move(items))
        , m_editable(editable)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded) {
            // Queued so that apply runs once the new page has been built, not while its children
            // are still being inserted.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // The QPointer skips the apply when the form has already been destroyed.
                    if (m_form)
                        apply(*m_form, m_field, m_items, m_editable);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<TFStdAdo> m_form;
    QString m_field;
    Items m_items;
    bool m_editable;
};

} // namespace

void apply(TFStdAdo &form, const QString &field, const Items &items, bool editable)
{
    if (!form.SCB || !form.SCB->widget())
        return;
    QWidget *page = form.SCB->widget();
    auto *edit = page->findChild<QLineEdit *>(QStringLiteral("E") + field);
    auto *layout = qobject_cast<QFormLayout *>(page->layout());
    // Skips a line edit that belongs to a combo box, and any page without a form layout.
    if (!edit || !layout || qobject_cast<QComboBox *>(edit->parentWidget()))
        return;
    auto *combo = new QComboBox(page);
    combo->setEditable(editable);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // items is called on each apply, so the list is built again whenever the page is regenerated.
    for (const auto &item : items())
        combo->addItem(item.first, item.second);
    combo->setEnabled(edit->isEnabled());
    // Unbinds before the edit is deleted so the binder keeps no pointer to it; replaceWidget hands
    // back the old layout item, which is deleted here.
    form.Binder->unbind(edit);
    delete layout->replaceWidget(edit, combo);
    delete edit;
    // Takes the edit's name so later lookups by "E" plus the field find the drop-down.
    combo->setObjectName(QStringLiteral("E") + field);
    form.Binder->bind(combo, form.tDBG, field);
}

void install(TFStdAdo &form, const QString &field, const Items &items, bool editable)
{
    apply(form, field, items, editable);
    if (form.SCB && form.SCB->viewport())
        form.SCB->viewport()->installEventFilter(new Watcher(form, field, items, editable));
}

} // namespace RecordChoice

/*
 * Base dialog that translates itself on each show and wires up editing shortcuts. On the first
 * show it installs itself as event filter on the child labels that exist then. Double-clicking one
 * of those labels goes to FormTranslation. Ctrl+Alt+L and Ctrl+Alt+Y call process-wide editor
 * hooks when they are set.
 */
#include "TFormML.h"

#include "FormTranslation.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>

TFormML::TFormML(QWidget *parent)
    : QDialog(parent)
{
}

std::function<void(QWidget *)> &TFormML::translationEditor()
{
    // A function-local static, so every window shares one hook; it stays empty until assigned, and
    // while empty the shortcut is not handled.
    static std::function<void(QWidget *)> hook;
    return hook;
}

std::function<void(QWidget *)> &TFormML::rightsEditor()
{
    static std::function<void(QWidget *)> hook;
    return hook;
}

void TFormML::watchLabels()
{
    // Labels are collected only once, so a label created after the first show gets no double-click
    // handling.
    if (m_labelsWatched)
        return;
    m_labelsWatched = true;
    const auto labels = findChildren<QLabel *>();
    for (QLabel *l : labels)
        l->installEventFilter(this);
}

void TFormML::showEvent(QShowEvent *event)
{
    watchLabels();
    FormTranslation::translateWindow(this, isStandardForm());
    QDialog::showEvent(event);
}

bool TFormML::handleWindowShortcut(QKeyEvent *event)
{
    // Shift is kept in the mask, so Ctrl+Alt+Shift+L does not match; other modifiers such as Meta
    // are ignored.
    const auto mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    if (mods != (Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (event->key() == Qt::Key_L && translationEditor()) {
        translationEditor()(this);
        return true;
    }
    if (event->key() == Qt::Key_Y && rightsEditor()) {
        rightsEditor()(this);
        return true;
    }
    return false;
}

void TFormML::keyPressEvent(QKeyEvent *event)
{
    if (handleWindowShortcut(event))
        return;
    QDialog::keyPressEvent(event);
}

bool TFormML::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (auto *label = qobject_cast<QLabel *>(watched)) {
            FormTranslation::labelDoubleClicked(this, label);
            // Returning true consumes the double-click, so the label itself never receives it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

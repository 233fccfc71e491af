/*
 * Shows the program's messages, questions, input and file boxes, status texts, wait cursor and
 * timed hint on real Qt widgets. Dialogs are parented to the active window, else to the main
 * window given through setMainWindow; most of them push the arrow cursor while open, so a wait
 * cursor set by busy does not hide the pointer. Status texts and hints need that main window and
 * do nothing until it is set. The hint label and its timer are built on the first hint and kept
 * until the seam is destroyed.
 */
#include "WidgetUiSeam.h"

#include "core/ProgramContext.h"
#include "forms/ui/TFConfirmMsgForm.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

WidgetUiSeam::WidgetUiSeam(const ProgramContext &context)
    : m_context(context)
{
}

WidgetUiSeam::~WidgetUiSeam()
{
    // The timer is a child of the label and goes with it; nothing is deleted when no hint was ever
    // shown.
    delete m_hint;
}

void WidgetUiSeam::setMainWindow(QMainWindow *window)
{
    // m_main is a QPointer, so it turns null if the window is destroyed and status and hint then
    // return early.
    m_main = window;
}

static QWidget *parentWindow(QMainWindow *main)
{
    QWidget *w = QApplication::activeWindow();
    // Null when no window is active and no main window is set; the boxes then open without a
    // parent.
    return w ? w : main;
}

void WidgetUiSeam::message(Kind kind, const QString &text)
{
    if (kind == Kind::Information) {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        // Information goes to the program's own message window with no question asked (false), not
        // to a QMessageBox.
        TFConfirmMsgForm::run(text, false, parentWindow(m_main));
        QApplication::restoreOverrideCursor();
        return;
    }
    QMessageBox box(parentWindow(m_main));
    box.setWindowTitle(QApplication::applicationName());
    box.setText(text);
    switch (kind) {
    case Kind::Warning: box.setIcon(QMessageBox::Warning); break;
    case Kind::Error: box.setIcon(QMessageBox::Critical); break;
    case Kind::Information: box.setIcon(QMessageBox::Information); break;
    case Kind::Plain: box.setIcon(QMessageBox::NoIcon); break;
    }
    box.addButton(QStringLiteral("&Tamam"), QMessageBox::AcceptRole);
    // a refusal is heard as well as seen: the desk may be looking at the member, not the screen
    if (kind == Kind::Warning || kind == Kind::Error)
        QApplication::beep();
    // Pushed and popped as a pair, so a wait cursor below it comes back after the box closes.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    QApplication::restoreOverrideCursor();
}

bool WidgetUiSeam::confirm(const QString &text, Default preset)
{
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    // The last argument is true when "No" is the preset answer.
    const bool yes = TFConfirmMsgForm::run(text, true, parentWindow(m_main), preset == Default::No);
    QApplication::restoreOverrideCursor();
    return yes;
}

bool WidgetUiSeam::ask(const QString &text)
{
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const auto answer = QMessageBox::question(parentWindow(m_main), QApplication::applicationName(), text,
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QApplication::restoreOverrideCursor();
    // Cancel, No and closing the box all count as no.
    return answer == QMessageBox::Yes;
}

std::optional<QString> WidgetUiSeam::input(const QString &caption, const QString &prompt, const QString &value)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parentWindow(m_main), caption, prompt, QLineEdit::Normal, value, &ok);
    // A cancelled box gives nullopt, while an accepted empty box gives an empty string.
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> WidgetUiSeam::saveFileName(const QString &caption, const QString &folder,
                                                  const QString &defaultSuffix, const QString &filter)
{
    // Only the active window is the parent here; there is no fallback to the main window.
    QFileDialog dialog(QApplication::activeWindow(), caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

void WidgetUiSeam::status(const QString &text, int panel)
{
    if (!m_main)
        return;
    // progress texts of panel 0 stay empty in a foreign-language session
    if (panel == 0 && m_context.foreignLanguage && !text.isEmpty()) {
        // Clears panel 0 instead; the empty text does not pass the test above, so this goes only
        // one call deep.
        status(QString(), 0);
        return;
    }
    // Labels are found by object name anywhere below the status bar: panel 2 looks for "SBPanel2".
    // A panel without a label is ignored.
    const auto labels = m_main->statusBar()->findChildren<QLabel *>(QStringLiteral("SBPanel%1").arg(panel));
    if (labels.isEmpty())
        return;
    labels.first()->setText(text);
    // Painted at once, so the text shows during a long step that keeps the event loop from
    // running.
    labels.first()->repaint();
}

void WidgetUiSeam::busy(bool on)
{
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void WidgetUiSeam::hint(int x, int y, const QString &caption, int maxWidth, int seconds, const QString &text)
{
    if (!m_main)
        return;
    if (!m_hint) {
        // A parentless tool-tip window, owned by the seam and deleted in its destructor.
        m_hint = new QLabel(nullptr, Qt::ToolTip);
        m_hint->setObjectName(QStringLiteral("cxHint"));
        m_hint->setWordWrap(true);
        m_hint->setMargin(8);
        m_hintTimer = new QTimer(m_hint);
        m_hintTimer->setObjectName(QStringLiteral("HintTimer"));
        m_hintTimer->setSingleShot(true);
        QObject::connect(m_hintTimer, &QTimer::timeout, m_hint, &QWidget::hide);
    }
    // A width of 0 or less gives 400.
    m_hint->setMaximumWidth(maxWidth > 0 ? maxWidth : 400);
    // Caption and text are both escaped, so markup in them shows as written; only the bold caption
    // and the line break are markup.
    m_hint->setText(QStringLiteral("<b>") + caption.toHtmlEscaped() + QStringLiteral("</b><br>") + text.toHtmlEscaped());
    m_hint->adjustSize();
    // -1 places the hint from the bottom right: in a 1280x800 window at (1060, 700), then mapped
    // to screen coordinates.
    const int px = x == -1 ? m_main->width() - 220 : x;
    const int py = y == -1 ? m_main->height() - 100 : y;
    m_hint->move(m_main->mapToGlobal(QPoint(px, py)));
    m_hint->show();
    // Restarting the single-shot timer on each call postpones the hiding of a hint that is already
    // shown.
    m_hintTimer->start(seconds * 1000);
}

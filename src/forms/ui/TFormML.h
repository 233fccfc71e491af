#pragma once

#include <QDialog>
#include <functional>

class QLabel;

// Base of the program's windows that take part in translation: translated on every show,
// labels editable by double-click, Ctrl+Alt+L (translation editor) and Ctrl+Alt+Y (rights
// editor, after the system password). A component that is never translated carries the
// dynamic property "Tag" = 7.
class TFormML : public QDialog
{
    Q_OBJECT
public:
    explicit TFormML(QWidget *parent = nullptr);

    // Opened by later parts of the program; empty until they exist.
    static std::function<void(QWidget *)> &translationEditor();
    static std::function<void(QWidget *)> &rightsEditor();

    // Standard list forms also use the rows stored for "FSTDDEV".
    virtual bool isStandardForm() const { return false; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Called when a shortcut key reaches the window; true when handled.
    bool handleWindowShortcut(QKeyEvent *event);

private:
    void watchLabels();
    bool m_labelsWatched = false;
};

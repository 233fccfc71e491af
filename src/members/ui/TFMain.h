#pragma once

#include <QMainWindow>

class QMdiArea;
class QTabBar;
class TFSDM;

// The main window: the MDI area for child windows with its bottom tab strip, the menus, and
// the status bar "SB" whose panels receive status texts.
class TFMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFMain(TFSDM &sdm, QWidget *parent = nullptr);

    QMdiArea *mdiArea() const { return m_mdi; }
    // Database and server in the status line.
    void refreshStatusLine();

private:
    TFSDM &m_sdm;
    QMdiArea *m_mdi;
    QTabBar *m_forms;
};

#pragma once

#include <QMainWindow>

class QLabel;
class QMdiArea;
class QTabBar;
class TFSDM;

// The main window: the MDI area for child windows with its bottom tab strip, the menus, the
// login labels and the status bar "SB" whose panels receive status texts.
class TFMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFMain(TFSDM &sdm, QWidget *parent = nullptr);

    QMdiArea *mdiArea() const { return m_mdi; }
    // Panel 1: the session after login, else the database and server.
    void refreshStatusLine();

    // Asks for a login; false when the program must end.
    bool login(bool withCompanies = false);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void logout();
    void changePassword();
    void selectDatabase();
    void upgradeVersion();

    TFSDM &m_sdm;
    QMdiArea *m_mdi;
    QTabBar *m_forms;
    QLabel *m_user;
    QLabel *m_loginTime;
};

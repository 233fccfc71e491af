#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class TFSDM;

// What the database selection window does, without the window: list the databases of a
// server (or the ".db" files of "DB/"), make one the default for every user, create a new one,
// and log the current user in again silently. Checks stop with EException and the window's
// message, so the window stays open.
class DatabaseSelection
{
public:
    explicit DatabaseSelection(TFSDM &sdm);

    struct Choice
    {
        bool serverMode = false;
        QString server;
        QString login;
        QString password;
    };

    // "Show DBs": the server's databases; throws with the message of a missing server or user.
    QStringList showDatabases(const Choice &c);
    // "Select": false when the question is declined. listOpen: a database list was shown.
    bool select(const Choice &c, const QString &name, bool listOpen);
    // "Create": a new database of that name, opened; false when a check refused it.
    bool create(const Choice &c, const QString &name);
    // The silent re-login after a switch: true when the current user and password exist in
    // the new database (session group, name and level taken from it).
    bool silentRelogin();

    // Opens the login window with company choice when the silent re-login fails.
    std::function<void()> openLogin;
    // Refreshes the main window's status line.
    std::function<void()> refreshStatus;

    static QString text(bool turkish, const char *tr, const char *en);

private:
    void switchDone();
    // The chosen database, opened on its own before it becomes everybody's default: one that
    // takes no writes is refused with the read-only message, and the settings stay as they are.
    void refuseReadOnly(const Choice &c, const QString &name);

    TFSDM &m_sdm;
};

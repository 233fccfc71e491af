#pragma once

#include "forms/ui/TFormML.h"
#include "security/LoginService.h"

#include <QPointer>
#include <QVector>
#include <functional>
#include <optional>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TFSDM;

namespace LoginWidgets {
// Letters typed into the box become capitals (Turkish rules: i becomes İ).
void forceCapitals(QLineEdit *edit);
// The box shows "*" for every character.
void maskWithStars(QLineEdit *edit);
} // namespace LoginWidgets

// The login window ("Zomar Login"): user code, password and language. Every key reaches the
// window first: Enter moves to the next control, typed characters and Backspace reach the
// boxes, every other key is swallowed. The steps of show and OK run in LoginService; the
// window moves the focus and closes on their results.
//
// Leaving the window without a login (Cancel confirmed, closed by any means) asks the program
// to end: exec() returns Rejected and terminateRequested() is true; the caller ends the program.
class TFLogin : public TFormML
{
    Q_OBJECT
public:
    explicit TFLogin(TFSDM &sdm, QWidget *parent = nullptr);
    ~TFLogin() override;

    QLabel *LblKodu;
    QLabel *LblSifre;
    QLabel *LblDil;
    QLineEdit *EUserKodu;
    QLineEdit *ESifre;
    QComboBox *DBLLang;
    QPushButton *BtnOk;
    QPushButton *btnCancel;

    bool loggedIn() const { return m_loggedIn; }
    bool terminateRequested() const { return m_terminate; }
    LoginService &service() { return m_service; }

    // The main window whose labels show the user and the login time, and which is translated
    // into the session language after the login (default: the parent's window).
    void setMainWindow(QWidget *window) { m_main = window; }

    // The password change a login must make before the session goes on (temporary password,
    // supervisor level without a password). Default: the password change dialog, modal, for
    // that user only.
    std::function<void(const QString &userCode)> passwordChangeDialog;

    // Shows the login modally (the second window with the company choice when asked) and
    // tells whether the session is logged in; false means the program must end.
    static bool showLogin(TFSDM &sdm, QWidget *mainWindow, bool withCompanies = false);

public slots:
    void onOk();
    void onCancel();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The steps of show; the second window puts its company step first.
    virtual void showSteps();
    virtual std::optional<LoginCompany> chosenCompany() const { return std::nullopt; }
    // Every control of the window hands its keys to the window first.
    void watchKeys();
    void applyLanguagePicker();

    QGridLayout *m_grid;
    TFSDM &m_sdm;

private:
    void userCodeLeft();
    void finishLogin(const LoginService::Result &result);
    bool filterKey(QObject *watched, QKeyEvent *key, bool shortcutOverride);

    LoginService m_service;
    QPointer<QWidget> m_main;
    bool m_loggedIn = false;
    bool m_terminate = false;
};

// The login with the company choice ("Login"), shown when a database switch cannot log the
// user in silently.
class TFLogin2 : public TFLogin
{
    Q_OBJECT
public:
    explicit TFLogin2(TFSDM &sdm, QWidget *parent = nullptr);

    QLabel *LblSirket;
    QComboBox *DBLSIRKET;

protected:
    void showSteps() override;
    std::optional<LoginCompany> chosenCompany() const override;

private:
    QVector<LoginCompany> m_companies;
};

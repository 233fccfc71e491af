#pragma once

#include "forms/ui/TFormML.h"
#include "security/LoginService.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TFSDM;

// Password change ("Şifre Değiştirme"): user code, old password and the new one twice, all in
// capitals. Enter moves one box forward, Shift+Enter one back. "&Değiştir" runs the change
// (LoginService::changePassword) and closes the dialog when it is made.
class TFSifreD : public TFormML
{
    Q_OBJECT
public:
    explicit TFSifreD(TFSDM &sdm, QWidget *parent = nullptr);

    QLabel *LblUser;
    QLabel *LblESifre;
    QLabel *LblYSifre;
    QLabel *LblYSifre2;
    QLineEdit *EUser;
    QLineEdit *EESifre;
    QLineEdit *EYSifre;
    QLineEdit *EYSifre2;
    QPushButton *BtnDegistir;
    QPushButton *BtnVazgec;

    // Fills the user code; fixed: the code cannot be changed (a change the login requires).
    void setUser(const QString &userCode, bool fixed);

    LoginService::ChangeOutcome lastOutcome() const { return m_outcome; }

public slots:
    void onChange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    LoginService m_service;
    LoginService::ChangeOutcome m_outcome = LoginService::ChangeOutcome::Declined;
};

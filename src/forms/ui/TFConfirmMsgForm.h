#pragma once

#include "TFormML.h"

class QLabel;
class QPushButton;

// The program's message window: the message, "&Evet" (and "&Hayır" for questions) and a
// button that copies the message to the clipboard. It grows 30 pixels for every full 50
// characters of the message. One at a time: a new message replaces an open one.
class TFConfirmMsgForm final : public TFormML
{
    Q_OBJECT
public:
    static constexpr int DesignedHeight = 150;

    // `defaultNo`: "&Hayır" is the default button (destructive questions).
    TFConfirmMsgForm(const QString &message, bool question, QWidget *parent = nullptr,
                     bool defaultNo = false);
    ~TFConfirmMsgForm() override;

    QString OrgMsg;
    QLabel *lblmsg;
    QPushButton *BtnPost;
    QPushButton *btnNo;
    QPushButton *BitBtn1;

    // The height the window takes for a message of that length.
    static int heightFor(const QString &message);

    // Shows the message (modal); true only when "&Evet" closed it.
    static bool run(const QString &message, bool question, QWidget *parent = nullptr,
                    bool defaultNo = false);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

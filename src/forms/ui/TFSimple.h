#pragma once

#include "TFormML.h"

class QLabel;
class QPushButton;
class QFrame;
class QWidget;

// Base of the small dialogs: a heading strip with the caption, the client area for the
// subclass's controls, a bottom strip with "&Kaydet" and "&Vazgeç"; Enter moves to the next
// control; rights applied on show when switched on; the caption captured for the rights list.
class TFSimple : public TFormML
{
    Q_OBJECT
public:
    explicit TFSimple(QWidget *parent = nullptr);

    QFrame *Panel1;      // bottom strip
    QFrame *Panel44;     // its button group
    QPushButton *BtnPost;
    QPushButton *BtnVazgec;
    QPushButton *btnStartDesign;
    QLabel *Panel2;      // heading strip
    QPushButton *SBHelp;
    QWidget *Panel3;     // client area for the subclass

    bool Modal = false;  // set by the central opener

    // Opens the help pages for a component name (set by the help area).
    static std::function<void(const QString &)> &helpViewer();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Rights for simple dialogs: the save button follows the add right.
    virtual void applyRights(bool canSave);
};

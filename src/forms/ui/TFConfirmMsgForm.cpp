/*
 * Shows a message with "Evet", an optional "Hayır", a copy-to-clipboard button and a height that
 * grows with the message's length. run closes any box still open, shows the new one with exec and
 * reports whether it was accepted, and the box deletes itself when closed. The text is set on each
 * show and is translated in a foreign-language session. A double click on the text lets the
 * translator confirm that translation.
 */
#include "TFConfirmMsgForm.h"

#include "core/CoreServices.h"
#include "core/ProgramContext.h"
#include "core/SettingsStore.h"
#include "forms/TranslationStore.h"

#include <QEvent>

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// Tracks the box run opened last; QPointer clears it when that box is deleted.
static QPointer<TFConfirmMsgForm> g_current;

TFConfirmMsgForm::TFConfirmMsgForm(const QString &message, bool question, QWidget *parent,
                                   bool defaultNo)
    : TFormML(parent)
    , OrgMsg(message)
{
    setObjectName(QStringLiteral("FConfirmMsgForm"));
    setWindowTitle(QStringLiteral("Message"));
    // The frame shows a title but no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(style()->standardIcon(question ? QStyle::SP_MessageBoxQuestion : QStyle::SP_MessageBoxInformation)
                           .pixmap(48, 48));
    picture->setAlignment(Qt::AlignTop);
    lblmsg = new QLabel(this);
    lblmsg->setObjectName(QStringLiteral("lblmsg"));
    lblmsg->setWordWrap(true);
    lblmsg->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblmsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    BtnPost = new QPushButton(QStringLiteral("&Evet"), this);
    BtnPost->setObjectName(QStringLiteral("BtnPost"));
    BtnPost->setDefault(true);
    btnNo = new QPushButton(QStringLiteral("&Hayır"), this);
    btnNo->setObjectName(QStringLiteral("btnNo"));
    // An information message shows only "Evet".
    btnNo->setVisible(question);
    if (question && defaultNo) {
        btnNo->setDefault(true);
        // the window opens with the focus on it too, so Enter and Space both answer "no"
        btnNo->setFocus();
    }
    BitBtn1 = new QPushButton(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    BitBtn1->setToolTip(QStringLiteral("Mesajı clipboarda kopyalar."));
    connect(BtnPost, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnNo, &QPushButton::clicked, this, &QDialog::reject);
    lblmsg->installEventFilter(this);
    // Copies the text as shown, which after showEvent may be the translation rather than OrgMsg.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(lblmsg->text()); });

    auto *top = new QHBoxLayout;
    top->addWidget(picture);
    top->addWidget(lblmsg, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    buttons->addWidget(BtnPost);
    buttons->addWidget(btnNo);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    setFixedSize(420, heightFor(message));
}

TFConfirmMsgForm::~TFConfirmMsgForm() = default;

bool TFConfirmMsgForm::eventFilter(QObject *watched, QEvent *event)
{
    // in a foreign-language session the translator confirms or corrects the message's translation
    if (watched == lblmsg && event->type() == QEvent::MouseButtonDblClick) {
        CoreServices *cs = CoreServices::current();
        if (cs && cs->context && cs->context->foreignLanguage)
            lblmsg->setText(TranslationStore(*cs).confirmMessageTranslation(OrgMsg));
        // The double click is consumed in every session, not only foreign-language ones.
        return true;
    }
    return TFormML::eventFilter(watched, event);
}

int TFConfirmMsgForm::heightFor(const QString &message)
{
    // Adds thirty pixels for each full 50 characters: 120 characters give DesignedHeight + 60, and
    // 49 add nothing.
    return DesignedHeight + 30 * int(message.size() / 50);
}

void TFConfirmMsgForm::showEvent(QShowEvent *event)
{
    TFormML::showEvent(event);
    CoreServices *cs = CoreServices::current();
    // Without a program context, the title falls back to a fixed program name.
    const QString program = cs && cs->context ? cs->context->programName : QStringLiteral("Rovidud");
    setWindowTitle(program + QStringLiteral(" Message"));
    const bool foreign = cs && cs->context && cs->context->foreignLanguage;
    // The text is set on every show, so the translation is looked up each time the box appears.
    lblmsg->setText(foreign ? cs->tr(OrgMsg) : OrgMsg);
}

bool TFConfirmMsgForm::run(const QString &message, bool question, QWidget *parent, bool defaultNo)
{
    // one message window at a time: a new message closes the one still open
    if (g_current)
        g_current->reject();
    auto *form = new TFConfirmMsgForm(message, question, parent, defaultNo);
    g_current = form;
    // The box frees itself once closed, and g_current is cleared at that point.
    form->setAttribute(Qt::WA_DeleteOnClose);
    if (question)
        form->setWindowFlag(Qt::WindowStaysOnTopHint);
    QPointer<TFConfirmMsgForm> guard(form);
    const int result = form->exec();
    return result == QDialog::Accepted;
}

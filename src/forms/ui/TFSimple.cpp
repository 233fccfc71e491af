/*
 * Lays out the small dialog base: a bold heading label with a help button on top, Panel3 as the
 * client area taking the spare height, and a bottom strip whose Kaydet accepts and Vazgeç rejects
 * the dialog. The real setup happens on show. The heading copies the window title, and every
 * widget then inside Panel3 gets this dialog as event filter, so Enter moves focus. When the core
 * services are complete, rights decide whether saving is allowed. Help and the services are
 * reached through a static hook and CoreServices::current().
 */
#include "TFSimple.h"

#include "core/CoreServices.h"
#include "core/ProgramContext.h"
#include "security/Rights.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFSimple::TFSimple(QWidget *parent)
    : TFormML(parent)
{
    setObjectName(QStringLiteral("FSimple"));
    setWindowTitle(QStringLiteral("Dialog"));
    Panel2 = new QLabel(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    // A fixed 19-pixel bold Tahoma heading, filled with its background colour and set apart by a
    // 6-pixel margin.
    QFont heading(QStringLiteral("Tahoma"));
    heading.setPixelSize(19);
    heading.setBold(true);
    Panel2->setFont(heading);
    Panel2->setMargin(6);
    Panel2->setAutoFillBackground(true);
    SBHelp = new QPushButton(QStringLiteral("&Help"), this);
    SBHelp->setObjectName(QStringLiteral("SBHelp"));
    SBHelp->setFocusPolicy(Qt::NoFocus);
    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel44 = new QFrame(Panel1);
    Panel44->setObjectName(QStringLiteral("Panel44"));
    BtnPost = new QPushButton(QStringLiteral("&Kaydet"), Panel44);
    BtnPost->setObjectName(QStringLiteral("BtnPost"));
    BtnVazgec = new QPushButton(QStringLiteral("&Vazgeç"), Panel44);
    BtnVazgec->setObjectName(QStringLiteral("BtnVazgec"));
    btnStartDesign = new QPushButton(Panel44);
    btnStartDesign->setObjectName(QStringLiteral("btnStartDesign"));
    // btnStartDesign sits in the button group but is hidden and has no slot connected here.
    btnStartDesign->hide();
    connect(BtnPost, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnVazgec, &QPushButton::clicked, this, &QDialog::reject);
    connect(SBHelp, &QPushButton::clicked, this, [this] {
        // The hook is empty until the help area sets it; the viewer receives the dialog's object
        // name.
        if (helpViewer())
            helpViewer()(objectName());
    });

    auto *head = new QHBoxLayout;
    head->addWidget(Panel2, 1);
    head->addWidget(SBHelp);
    auto *buttons = new QHBoxLayout(Panel44);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(BtnPost);
    buttons->addWidget(BtnVazgec);
    buttons->addWidget(btnStartDesign);
    auto *bottom = new QHBoxLayout(Panel1);
    bottom->addStretch();
    bottom->addWidget(Panel44);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(Panel3, 1);
    layout->addWidget(Panel1);
}

std::function<void(const QString &)> &TFSimple::helpViewer()
{
    // Function-local static, so one viewer is shared by every dialog.
    static std::function<void(const QString &)> viewer;
    return viewer;
}

void TFSimple::showEvent(QShowEvent *event)
{
    TFormML::showEvent(event);
    // Set on show rather than in the constructor, so a title a subclass sets after construction
    // still reaches the heading.
    Panel2->setText(windowTitle());
    // Enter moves on in every control the subclass placed
    const auto children = Panel3->findChildren<QWidget *>();
    for (QWidget *w : children)
        w->installEventFilter(this);
    CoreServices *cs = CoreServices::current();
    // Rights run only when CoreServices has sql, settings and context; otherwise the buttons keep
    // their constructor state.
    if (cs && cs->sql && cs->settings && cs->context) {
        Rights rights(*cs);
        if (rights.simpleDialogRightsOn())
            applyRights(rights.simpleDialogSave(cs->context->userGroup, windowTitle()));
        // The title is recorded as a form name whether or not simple-dialog rights are switched
        // on.
        rights.captureFormName(windowTitle());
    }
}

void TFSimple::applyRights(bool canSave)
{
    // Without the save right, Kaydet is disabled and every item view in the client area stops
    // editing; Vazgeç is enabled in both cases, so the dialog can always be left.
    BtnPost->setEnabled(canSave);
    const auto views = Panel3->findChildren<QAbstractItemView *>();
    for (QAbstractItemView *v : views)
        v->setEditTriggers(canSave ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   : QAbstractItemView::NoEditTriggers);
    BtnVazgec->setEnabled(true);
}

bool TFSimple::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only plain Enter or Return on a child that is not an item view moves focus; item views
        // keep Enter for editing, and modified keys pass through.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier
            && !qobject_cast<QAbstractItemView *>(watched)) {
            focusNextChild();
            return true;
        }
    }
    return TFormML::eventFilter(watched, event);
}

void TFSimple::keyPressEvent(QKeyEvent *event)
{
    // Window-wide shortcuts get the first chance; keys they do not handle go to the base class.
    if (handleWindowShortcut(event))
        return;
    TFormML::keyPressEvent(event);
}

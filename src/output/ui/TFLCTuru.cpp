/*
 * Lets the user pick a list's output kind, with one radio button for each item of
 * OutputKinds::chooserItems and the item's index as its button id. The pick is written into the
 * shared ProgramContext only when the window is accepted.
 */
#include "output/ui/TFLCTuru.h"

#include "output/OutputKind.h"

#include "core/ProgramContext.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFLCTuru::TFLCTuru(ProgramContext &context, QWidget *parent) : TFSimple(parent), m_context(context)
{
    setObjectName(QStringLiteral("FLCTuru"));
    setWindowTitle(QStringLiteral("Çıktı Türünü Seçiniz"));
    BtnPost->setText(QStringLiteral("&Raporla"));
    BtnVazgec->setText(QStringLiteral("&Kapat"));
    BtnPost->setDefault(true);

    RGCiktiTuru = new QGroupBox(QStringLiteral("Çıktı Şekli"), Panel3);
    RGCiktiTuru->setObjectName(QStringLiteral("RGCiktiTuru"));
    Kinds = new QButtonGroup(this);
    auto *items = new QVBoxLayout(RGCiktiTuru);
    const QStringList names = OutputKinds::chooserItems();
    for (int i = 0; i < names.size(); ++i) {
        auto *button = new QRadioButton(names.at(i), RGCiktiTuru);
        button->setObjectName(QStringLiteral("RGCiktiTuru%1").arg(i));
        Kinds->addButton(button, i);
        items->addWidget(button);
    }
    // A current kind with no button of that id falls back to the first item, so one button is
    // always checked when the window opens.
    if (QAbstractButton *current = Kinds->button(m_context.listOutputKind))
        current->setChecked(true);
    else
        Kinds->button(0)->setChecked(true); // kind 9 (character printer) has no item
    auto *layout = new QVBoxLayout(Panel3);
    layout->addWidget(RGCiktiTuru);
}

int TFLCTuru::chosenKind() const
{
    // checkedId is -1 when nothing is checked, and qMax maps that to kind 0.
    return qMax(0, Kinds->checkedId());
}

void TFLCTuru::accept()
{
    m_context.listOutputKind = chosenKind();
    TFSimple::accept();
}

void TFLCTuru::applyRights(bool canSave)
{
    TFSimple::applyRights(canSave);
    // Whatever the base did to BtnPost for these rights, it is enabled again here.
    BtnPost->setEnabled(true);
}

bool TFLCTuru::choose(ProgramContext &context, QWidget *parent)
{
    TFLCTuru chooser(context, parent);
    return chooser.exec() == QDialog::Accepted;
}

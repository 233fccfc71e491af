/*
 * Converts an amount typed in one box between old lira and new lira with OldLira, writing it into
 * the other box in Turkish number format.
 */
#include "rates/ui/TFTLYTL.h"

#include "rates/OldLira.h"
#include "core/TurkishText.h"

#include <QFormLayout>
#include <QLineEdit>

TFTLYTL::TFTLYTL(QWidget *parent)
    : TFormML(parent)
{
    setObjectName(QStringLiteral("FTLYTL"));
    setWindowTitle(QStringLiteral("TL-YTL Dönüsüm"));
    ETL = new QLineEdit(this);
    ETL->setObjectName(QStringLiteral("ETL"));
    EYTL = new QLineEdit(this);
    EYTL->setObjectName(QStringLiteral("EYTL"));
    for (QLineEdit *e : {ETL, EYTL})
        e->setAlignment(Qt::AlignRight);
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("TL"), ETL);
    form->addRow(QStringLiteral("YTL"), EYTL);
    connect(ETL, &QLineEdit::returnPressed, this, &TFTLYTL::convertFromOld);
    connect(EYTL, &QLineEdit::returnPressed, this, &TFTLYTL::convertFromNew);
}

void TFTLYTL::convertFromOld()
{
    double old = 0;
    // Text that does not parse as a Turkish number leaves the other box unchanged; new lira
    // amounts are written with two decimals.
    if (TurkishText::parseNumber(ETL->text(), &old))
        EYTL->setText(TurkishText::formatNumber(OldLira::toNew(old), 2));
    // The selection is set even after a failed parse, so the next typing replaces the whole entry.
    ETL->selectAll();
}

void TFTLYTL::convertFromNew()
{
    double value = 0;
    if (TurkishText::parseNumber(EYTL->text(), &value))
        ETL->setText(TurkishText::formatNumber(OldLira::toOld(value), 0));
    EYTL->selectAll();
}

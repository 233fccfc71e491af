#pragma once

#include "forms/ui/TFStdDev.h"

class QDateEdit;
class QLineEdit;

// "Üye Ölçüm Tablosu": the body measurements of a member (UYEOLCUM), one dated row each. A new
// row is the member's, dated today.
class TFUYEOLCUM : public TFStdDev
{
    Q_OBJECT
public:
    TFUYEOLCUM(TFSDM &sdm, qint64 memberId = 0, QWidget *parent = nullptr);

    QDateEdit *dtTarih;
    QList<QLineEdit *> measures; // one per measure column, in the table's order

    // The fourteen measure columns.
    static const QStringList &measureColumns();

    // Opens the member's measurements modally in list mode.
    static int openFor(TFSDM &sdm, qint64 memberId);

protected:
    void onNewRecord(TDDSet &ds) override;

private:
    qint64 m_member;
};

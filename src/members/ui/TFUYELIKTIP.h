#pragma once

#include "forms/ui/TFStdDev.h"

class QLineEdit;
class TFSDM;

// The membership types (UYELIKTIP): name, description, duration, price and the entry quota
// ("Giriş Sınırı": days a member of the type may come within the membership period, 0 or empty
// for no limit). Duration and price are kept for information; nothing derives a period or a fee
// from them. The main window opens the list non-modally; the member card picks a type from it.
class TFUYELIKTIP : public TFStdDev
{
    Q_OBJECT
public:
    explicit TFUYELIKTIP(TFSDM &sdm, QWidget *parent = nullptr);

    QLineEdit *edUyelikTipi, *edAciklama, *edSuresi, *edBedeli, *edGirisSayisi;

    // The list as a picker; the picked type's UTIPID, or none when nothing was picked.
    static std::optional<qint64> pickType(TFSDM &sdm, const QString &filter = {});

    // Registers the window under "UYELIKTIP" (FormRegistry: mode, modal flag and filter as the
    // request gives them).
    static void install(TFSDM &sdm);
};

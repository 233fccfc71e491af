#pragma once

#include "forms/ui/TFStdAdo.h"

#include <optional>

class TFSDM;

// The transaction types ("İşlem Tanımları"): name, kind ("GELIR", "TAHSILAT", "GIDER",
// "PARA IADE") and default price of what can be sold, spent, collected or refunded.
//
//   TFISLEMTANIM::install(sdm);                  // "ISLEMTANIM" (modal)
//   std::optional<QString> name = TFISLEMTANIM::pickName(sdm); // as a picker
class TFISLEMTANIM : public TFStdAdo
{
    Q_OBJECT
public:
    explicit TFISLEMTANIM(TFSDM &sdm, QWidget *parent = nullptr);

    // Builds the window (the record page's "Tipi" becomes the fixed list of kinds).
    void create();

    // Opened as a picker: the picked row's ISLEMADI; none when closed without a pick.
    static std::optional<QString> pickName(TFSDM &sdm);
    // Runs with every window made by pickName and the registry, before it is shown (tests drive
    // the modal window through it).
    static std::function<void(TFISLEMTANIM &)> &onCreated();

    static void install(TFSDM &sdm);

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_built = false;
};

#pragma once

#include "forms/ui/TFSimple.h"

class ProgramContext;
class QButtonGroup;
class QGroupBox;

// "Çıktı Türünü Seçiniz": where a list goes this time. Opened on the run's current output kind;
// "&Raporla" keeps the chosen one as the current kind, "&Kapat" leaves it as it was.
class TFLCTuru : public TFSimple
{
    Q_OBJECT
public:
    explicit TFLCTuru(ProgramContext &context, QWidget *parent = nullptr);

    QGroupBox *RGCiktiTuru; // "Çıktı Şekli"
    QButtonGroup *Kinds;    // id = kind 0..5

    int chosenKind() const;
    // Shows the chooser modally; true when the user reported (the kind is then stored).
    static bool choose(ProgramContext &context, QWidget *parent = nullptr);

protected:
    void accept() override;
    // Choosing where output goes stores nothing: it stays open to every user.
    void applyRights(bool canSave) override;

private:
    ProgramContext &m_context;
};

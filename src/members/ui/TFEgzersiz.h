#pragma once

#include "forms/ui/TFStdDev.h"

class QLineEdit;

// "Egzersiz Tanımları": the exercise catalogue (EGZERSIZ): group, name, how it is done and the
// standard repetitions. Pictures are pasted in the exercise chooser.
class TFEgzersiz : public TFStdDev
{
    Q_OBJECT
public:
    explicit TFEgzersiz(TFSDM &sdm, QWidget *parent = nullptr);

    QLineEdit *edGrubu, *edAdi, *edAciklama, *edStdAdet;

    // Registers the window under "EGZERSIZ".
    static void install(TFSDM &sdm);
};

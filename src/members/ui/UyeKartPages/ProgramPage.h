#pragma once

#include "UyeKartPage.h"

// "Program": the member's exercise program (UYEEGZERSIZ) with the exercises' names and how
// they are done.
class ProgramPage : public UyeKartPage
{
    Q_OBJECT
public:
    explicit ProgramPage(TFUyeKart &card);

    TStdGridView *DBGProgram;
    QPushButton *BProgramYazdir; // "Programı YAZDIR" (a designed report)

protected:
    void newRow(TDDSet &row) override;

private:
    QVariant m_countedExercise; // the exercise whose repetitions the row got
};

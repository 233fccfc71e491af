#pragma once

#include "forms/ui/TFSimple.h"

#include <memory>

class ExercisePrograms;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDDSet;
class TFSDM;
class TStdGrid;

// "Egzersiz Programı": a member's program for today on a touch screen. The member is found by
// the name chosen, the locker key or the card; typing a new number blanks the screen at the
// first key. From here the member's program is entered (TFEgzSec), the measurements listed
// (TFUYEOLCUM) and the member card opened; "Egzersiz &Yaz" and "Ölçüm &Gör" print today's
// program and the measurements (MemberReports).
class TFEgzProg : public TFSimple
{
    Q_OBJECT
public:
    explicit TFEgzProg(TFSDM &sdm, QWidget *parent = nullptr);
    ~TFEgzProg() override;

    QLineEdit *EKartNo, *EANo;
    QComboBox *DBLCUye; // the name chooser (UYEID as item data)
    QLabel *DBTADI, *DBTSOYADI, *DBIFoto;
    QPushButton *BGor, *BKapat, *BOlcumGor, *BOlcumler, *BProgramGir, *BYaz;
    TStdGrid *DBGProgram;
    QLabel *DBMAciklama; // the personal note of the current row
    QToolButton *NavFirst, *NavPrior, *NavNext, *NavLast, *NavDelete;

    TDDSet *tUye, *tProgram;

    // The member shown (0: none).
    qint64 memberId() const;
    // The open window's member, for the chooser and the measurements (0 when none is open).
    static qint64 shownMember();

    // "Egzersiz &Gör": finds and shows the member.
    void showProgram();
    // Closes the member, the photo and the program (the screen goes blank).
    void clearShown();
    // "Egzersiz Programını Gir": the chooser, then today's program again.
    void enterProgram();
    // "Ölçümler": the member's measurements.
    void openMeasurements();
    // Deletes the current program row, when the rights allow it and the user confirms.
    void deleteRow();
    // "1".."9", "0": appends to the card box; "Sil" empties it.
    void padPressed(const QString &caption);

    // Registers "EgzProg": a card number as the argument is shown at once.
    static void install(TFSDM &sdm);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void fillNames();
    void reopenProgram();
    void showNote();
    void openCard();

    TFSDM &m_sdm;
    std::unique_ptr<ExercisePrograms> m_programs;
    qint64 m_member = 0;
};

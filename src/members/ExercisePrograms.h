#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class TDDSet;
class TFSDM;

// Members' exercise programs (UYEEGZERSIZ over the catalogue EGZERSIZ) and body measurements
// (UYEOLCUM) without a window. A program row is valid from BASLA to BITIR, both whole days; the
// program screen shows the rows valid today. The chooser adds an exercise once per start date.
// Counts are typed on a touch screen: they reach SQL only as parsed whole numbers.
class ExercisePrograms
{
public:
    static const QString NoMember; // "Üye Seçiniz !"
    static const QString NoMemberForEntry; // "Önce Üye Seçiniz !"
    static const QString NoMemberForMeasures; // "Önce Üye Seçiniz."
    static const QString Added; // " Eklendi..."
    static const QString BadCount; // " tam sayı olmalıdır : "
    static const QString ChooserCaption; // "Egzersiz Program Seç" (its rights row)

    static constexpr int DefaultCount = 15; // "Adet" when the chooser opens
    static constexpr int DefaultSets = 4; // "Set"
    static constexpr int ChooserDays = 30; // a chosen exercise runs this long
    static constexpr int CardDays = 15; // a row started on the member card runs this long

    explicit ExercisePrograms(TFSDM &sdm);

    // The member asked for: the chosen name's id wins, then the key number (the member's key,
    // else the key of an open visit), then the card number. 0 when the key or card is unknown.
    // Throws EException(NoMember) when nothing is given.
    qint64 findMember(qint64 chosenId, const QString &key, const QString &card);

    // The member's rows valid today.
    QString todayFilter(qint64 memberId) const;
    // Sets up `rows` on UYEEGZERSIZ with the exercise's name (EGZADI) and description
    // (EGZACIKLAMA), the rows valid today in SIRA order (rows without a position first), and
    // opens it.
    void openToday(TDDSet &rows, qint64 memberId) const;

    // A count typed in the chooser: empty is 0, else a whole number from 0 to 9999; throws
    // EException(label + BadCount + text) otherwise.
    int parseCount(const QString &text, const QString &label) const;

    struct Entry
    {
        qint64 member = 0;
        qint64 exercise = 0;
        QString count; // as typed ("Adet")
        QString sets; // as typed ("Set")
        QDate start;
        QDate end;
    };
    // Adds the exercise to the member's program; false (nothing written) when the member
    // already has it with the same start date. Throws EException for a bad count, before
    // anything is read; EDatabaseError when the database refuses the row.
    bool add(const Entry &entry);

    // The catalogue's groups, in order; the exercises of one group as a filter on EGZERSIZ.
    QStringList groups() const;
    static QString groupFilter(const QString &group);
    // An exercise's standard repetitions; 0 when it has none.
    int standardCount(qint64 exercise) const;
    QString exerciseName(qint64 exercise) const;

    // The refusal of a group without the delete right on the chooser's caption.
    QString deleteRefusal() const;

    // Defaults of new rows: a program row on the member card and a measurement.
    void newCardRow(TDDSet &row, qint64 memberId) const;
    void newMeasurement(TDDSet &row, qint64 memberId) const;

private:
    TFSDM &m_sdm;
};

#pragma once

#include <QString>
#include <QtGlobal>

class TFSDM;

// A believable club written into an empty company database, for a first look at the program,
// for pictures of its windows and for the benchmarks: membership types, members with Turkish
// names, phones, birth and wedding dates, card numbers and membership periods; their visits of
// the last months (closed ones, and a few members inside right now, each with a locker key of
// their own); membership fees, sales of services and products and their payments, leaving some
// members in debt and some in credit; the currencies with sixty days of rates around today; the
// resources of the spa with their links and off times, two services priced in euro; and two
// months of reservations around today, a few of those to come marked special (OPS 1). The desk
// asks for the locker key at check-in ("Giris"/"Giriste Anahtar Nosu Sor" on), so that a card
// read opens the check-in window.
//
// Everything is drawn from a seeded generator, so the same options give the same club on both
// engines. "Today" is the program clock. The rows are written in one transaction, in large
// INSERT ... SELECT and multi-row statements, so that the benchmark sizes (100,000 members,
// 1,000,000 visits, 2,000,000 account rows) take seconds rather than minutes.
namespace DemoClub {

// "Örnek kulüp yalnızca boş bir veritabanına kurulur: ..." (the refusal of a used database)
extern const QString NotEmpty;

struct Options
{
    int members = 300;
    int visits = -1;        // closed visits before today; -1: 15 per member
    int accountRows = -1;   // UYEISLEM rows in all, about; -1: about 8 per member
    int openVisits = -1;    // members inside now; -1: one in twenty, 3 to 60
    int reservations = -1;  // AJANDA rows; -1: one per member, at most 400
    int historyDays = 180;  // visits and sales are spread over these days before today
    quint32 seed = 1215;
};

struct Summary
{
    qint64 members = 0;
    qint64 visits = 0;      // all visits, the open ones included
    qint64 openVisits = 0;
    qint64 accountRows = 0;
    qint64 reservations = 0;
};

// Fills the company database of `sdm`. Throws EException(NotEmpty) when the database already
// has members, visits or account rows, and EException / EDatabaseError when a statement fails;
// then nothing is written.
Summary fill(TFSDM &sdm, const Options &options = Options());

// A demo hotel beside the club: the file "DemoOtel.db" of the program folder with the hotel
// front-office tables, eight stays in house with one or two guests each (guest cards "H101",
// "H102"...), and the "HOTEL" settings pointing at it, so that the desk reads guest cards. Left
// alone (0 returned) when a hotel database is configured already or the file has guests.
int fillHotel(TFSDM &sdm);

} // namespace DemoClub

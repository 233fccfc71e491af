// A desk booking one staff member, for the race test of tst_reservationrace.
//
//   reservation_worker <program folder> <staff id> <rounds>
//
// Connects to the company database of the folder's Database.Ini, prints "ready", then for every
// line "go yyyy-MM-ddTHH:mm yyyy-MM-ddTHH:mm" on stdin saves a reservation of the staff member
// for that time through the save rules, answering every question No. Prints "ok" when it was
// written and "refused" when the double-booking question stopped it. Any other failure prints
// "error: ..." and ends with exit code 1.

#include "DeskWorker.h"
#include "core/DDSet.h"
#include "core/EException.h"
#include "reservations/ReservationRules.h"
#include "reservations/ReservationSave.h"
#include "session/TFSDM.h"

#include <QDateTime>

#include <memory>

int main(int argc, char **argv)
{
    return runDeskWorker(argc, argv, "reservation_worker <folder> <staff> <rounds>",
                         [](TFSDM &sdm, const QString &staff) -> DeskRound {
                             auto save = std::make_shared<ReservationSave>(sdm);
                             return [&sdm, save, staff](const QString &words) -> QByteArray {
                                 const QStringList times = words.split(QLatin1Char(' '));
                                 TDDSet row(nullptr, QStringLiteral("tAjanda"));
                                 row.setConnection(&sdm.DB);
                                 row.eTableName = QStringLiteral("AJANDA");
                                 row.eFilter = QStringLiteral("ID=0");
                                 row.open();
                                 save->attach(row, [&row] { return ReservationRules::boxesOf(row); });
                                 row.append();
                                 ReservationRules::applyNewRowDefaults(row);
                                 row.setValue(QStringLiteral("START"), QDateTime::fromString(times.value(0), Qt::ISODate));
                                 row.setValue(QStringLiteral("FINISH"), QDateTime::fromString(times.value(1), Qt::ISODate));
                                 row.setValue(QStringLiteral("GOREVLIID"), staff.toInt());
                                 try {
                                     return save->post(row) ? "ok" : "undone";
                                 } catch (const EException &e) {
                                     if (e.message() != ReservationSave::Stopped)
                                         throw;
                                     return "refused";
                                 }
                             };
                         });
}

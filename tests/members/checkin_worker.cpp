// A desk handing out locker keys, for the race test of tst_checkin.
//
//   checkin_worker <program folder> <card> <rounds>
//
// Connects to the company database of the folder's Database.Ini, prints "ready", then for every
// line "go KEY" on stdin reads the member of the card, checks the key and records an entry with
// it, printing "ok" or "inuse". Any other failure prints "error: ..." and ends with exit code 1.

#include "DeskWorker.h"
#include "core/EException.h"
#include "members/CheckInService.h"

#include <memory>

int main(int argc, char **argv)
{
    return runDeskWorker(argc, argv, "checkin_worker <folder> <card> <rounds>",
                         [](TFSDM &sdm, const QString &card) -> DeskRound {
                             auto service = std::make_shared<CheckInService>(sdm);
                             return [service, card](const QString &key) -> QByteArray {
                                 try {
                                     const CheckInService::Member m = service->lookupCard(card);
                                     service->checkKeyFree(key);
                                     service->recordEntry(m, key);
                                     return "ok";
                                 } catch (const EException &e) {
                                     if (e.message() != CheckInService::KeyInUse)
                                         throw;
                                     return "inuse";
                                 }
                             };
                         });
}

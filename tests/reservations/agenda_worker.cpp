// A desk on the agenda, for the race test of tst_agendarace.
//
//   agenda_worker <program folder> <role> <rounds>
//
// Roles: "post" (the folio posting of another desk: sets FOLYOCOUNTER and KNO of the row) and
// "move<hours>" (drags the event as it was loaded that many hours later, to staff member 2).
// Each line "go <id> <start yyyy-MM-ddTHH:mm> <finish> <staff>" names the event as loaded.
// Answers: "posted" (poster), "moved", "refused-posted" or "refused-changed" (mover). Any
// other failure prints "error: ..." and ends with exit code 1.

#include "DeskWorker.h"
#include "core/MorvaniDB.h"
#include "reservations/AgendaEdits.h"
#include "session/TFSDM.h"

#include <QDateTime>

#include <memory>

int main(int argc, char **argv)
{
    return runDeskWorker(
        argc, argv, "agenda_worker <folder> <post|moveN> <rounds>",
        [](TFSDM &sdm, const QString &role) -> DeskRound {
            auto edits = std::make_shared<AgendaEdits>(sdm);
            return [&sdm, edits, role](const QString &words) -> QByteArray {
                const QStringList w = words.split(QLatin1Char(' '));
                AgendaEdits::Event e;
                e.id = w.value(0).toLongLong();
                e.start = QDateTime::fromString(w.value(1), Qt::ISODate);
                e.finish = QDateTime::fromString(w.value(2), Qt::ISODate);
                e.resource = w.value(3).toLongLong();
                e.folioCounter = 0;
                if (role == QLatin1String("post")) {
                    sdm.DB.execOrThrow(QStringLiteral("UPDATE AJANDA SET FOLYOCOUNTER=7,KNO=401 "
                                                      "WHERE ID=")
                                       + QString::number(e.id));
                    return "posted";
                }
                const qint64 later = 3600 * role.mid(4).toLongLong();
                const AgendaEdits::Result r
                    = edits->move(e, e.start.addSecs(later), e.finish.addSecs(later), 2);
                if (r.done)
                    return "moved";
                return r.message == AgendaEdits::MovePosted ? "refused-posted" : "refused-changed";
            };
        });
}

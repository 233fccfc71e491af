// A desk booking one staff member, for the race test of tst_reservationrace.
//
//   reservation_worker <program folder> <staff id> <rounds>
//
// Connects to the company database of the folder's Database.Ini, prints "ready", then for every
// line "go yyyy-MM-ddTHH:mm yyyy-MM-ddTHH:mm" on stdin saves a reservation of the staff member
// for that time through the save rules, answering every question No. Prints "ok" when it was
// written and "refused" when the double-booking question stopped it. Any other failure prints
// "error: ..." and ends with exit code 1.

#include "core/DDSet.h"
#include "core/EException.h"
#include "core/ProgramContext.h"
#include "core/UiSeam.h"
#include "reservations/ReservationRules.h"
#include "reservations/ReservationSave.h"
#include "session/TFSDM.h"

#include <QCoreApplication>
#include <QTextStream>

#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        QTextStream(stderr) << "usage: reservation_worker <folder> <staff> <rounds>" << Qt::endl;
        return 2;
    }
    ProgramContext context;
    context.setProgramFolder(args.at(1));
    context.computerName = QStringLiteral("WORKER");
    UiSeam ui; // every question answered No
    TFSDM sdm(context, ui);
    QTextStream out(stdout);
    try {
        sdm.DB.open();
        ReservationSave save(sdm);
        out << "ready" << Qt::endl;
        const int rounds = args.at(3).toInt();
        for (int i = 0; i < rounds; ++i) {
            std::string line;
            if (!std::getline(std::cin, line))
                return 1;
            const QStringList parts = QString::fromStdString(line).split(QLatin1Char(' '));
            TDDSet row(nullptr, QStringLiteral("tAjanda"));
            row.setConnection(&sdm.DB);
            row.eTableName = QStringLiteral("AJANDA");
            row.eFilter = QStringLiteral("ID=0");
            row.open();
            save.attach(row, [&row] { return ReservationRules::boxesOf(row); });
            row.append();
            ReservationRules::applyNewRowDefaults(row);
            row.setValue(QStringLiteral("START"), QDateTime::fromString(parts.value(1), Qt::ISODate));
            row.setValue(QStringLiteral("FINISH"), QDateTime::fromString(parts.value(2), Qt::ISODate));
            row.setValue(QStringLiteral("GOREVLIID"), args.at(2).toInt());
            try {
                out << (save.post(row) ? "ok" : "undone") << Qt::endl;
            } catch (const EException &e) {
                if (e.message() != ReservationSave::Stopped)
                    throw;
                out << "refused" << Qt::endl;
            }
        }
    } catch (const std::exception &e) {
        out << "error: " << e.what() << Qt::endl;
        return 1;
    }
    return 0;
}

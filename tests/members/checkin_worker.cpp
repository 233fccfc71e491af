// A desk handing out locker keys, for the race test of tst_checkin.
//
//   checkin_worker <program folder> <card> <rounds>
//
// Connects to the company database of the folder's Database.Ini, prints "ready", then for every
// line "go KEY" on stdin reads the member of the card, checks the key and records an entry with
// it, printing "ok" or "inuse". Any other failure prints "error: ..." and ends with exit code 1.

#include "session/TFSDM.h"
#include "core/EException.h"
#include "core/ProgramContext.h"
#include "core/UiSeam.h"
#include "members/CheckInService.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        QTextStream(stderr) << "usage: checkin_worker <folder> <card> <rounds>" << Qt::endl;
        return 2;
    }
    ProgramContext context;
    context.setProgramFolder(args.at(1));
    context.computerName = QStringLiteral("WORKER");
    UiSeam ui;
    TFSDM sdm(context, ui);
    QTextStream out(stdout);
    try {
        sdm.DB.open();
        CheckInService service(sdm);
        out << "ready" << Qt::endl;
        const int rounds = args.at(3).toInt();
        for (int i = 0; i < rounds; ++i) {
            std::string line;
            if (!std::getline(std::cin, line))
                return 1;
            const QString key = QString::fromStdString(line).section(QLatin1Char(' '), 1);
            try {
                const CheckInService::Member m = service.lookupCard(args.at(2));
                service.checkKeyFree(key);
                service.recordEntry(m, key);
                out << "ok" << Qt::endl;
            } catch (const EException &e) {
                if (e.message() != CheckInService::KeyInUse)
                    throw;
                out << "inuse" << Qt::endl;
            }
        }
    } catch (const std::exception &e) {
        out << "error: " << e.what() << Qt::endl;
        return 1;
    }
    return 0;
}

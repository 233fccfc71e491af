/*
 * Runs the worker process of a desk race. It checks the arguments, opens the database of the given
 * program folder, builds the round through setup and prints "ready". It then answers one stdin
 * line per round on stdout.
 */
#include "DeskWorker.h"

#include "core/ProgramContext.h"
#include "core/UiSeam.h"
#include "session/TFSDM.h"

#include <QCoreApplication>
#include <QTextStream>

#include <iostream>
#include <string>

int runDeskWorker(int argc, char **argv, const char *usage,
                  const std::function<DeskRound(TFSDM &sdm, const QString &argument)> &setup)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Expects the program name plus three arguments. Exit code 2 marks a usage error, apart from
    // the 1 of a failed run.
    if (args.size() != 4) {
        QTextStream(stderr) << "usage: " << usage << Qt::endl;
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
        // setup runs after the database is open and before "ready", so the racing side starts
        // rounds only once every desk is prepared.
        const DeskRound round = setup(sdm, args.at(2));
        out << "ready" << Qt::endl;
        // A round count that is not a number gives 0: no lines are read and the worker exits with
        // 0.
        const int rounds = args.at(3).toInt();
        for (int i = 0; i < rounds; ++i) {
            std::string line;
            // If stdin closes before all rounds are read, the worker exits with 1.
            if (!std::getline(std::cin, line))
                return 1;
            // section drops the first word and keeps the rest, spaces included: "go R1 x" gives
            // "R1 x".
            out << round(QString::fromStdString(line).section(QLatin1Char(' '), 1)) << Qt::endl;
        }
    } catch (const std::exception &e) {
        // Exceptions from opening the database, from setup or from a round are printed on stdout,
        // where DeskRace reads them as that desk's answer.
        out << "error: " << e.what() << Qt::endl;
        return 1;
    }
    return 0;
}

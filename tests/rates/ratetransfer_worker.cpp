// A desk transferring the central bank's rates, for the race test of tst_centralbank.
//
//   ratetransfer_worker <program folder> <first day yyyy-MM-dd> <rounds>
//
// Connects to the company database of the folder's Database.Ini, prints "ready", then for every
// line "go N" on stdin transfers the seven currencies at rate 2 for the first day + N days,
// printing "ok <rows written>". Any failure prints "error: ..." and ends with exit code 1.

#include "RatePage.h"
#include "rates/CentralBankReader.h"
#include "session/TFSDM.h"
#include "core/EException.h"
#include "core/ProgramContext.h"
#include "core/UiSeam.h"

#include <QCoreApplication>
#include <QTextStream>

#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        QTextStream(stderr) << "usage: ratetransfer_worker <folder> <day> <rounds>" << Qt::endl;
        return 2;
    }
    ProgramContext context;
    context.setProgramFolder(args.at(1));
    context.computerName = QStringLiteral("WORKER");
    UiSeam ui;
    TFSDM sdm(context, ui);
    QTextStream out(stdout);
    const QDate first = QDate::fromString(args.at(2), Qt::ISODate);
    try {
        sdm.DB.open();
        CentralBankReader reader(sdm);
        const QVector<CentralBankReader::Line> lines
            = CentralBankReader::parse(RatePage::page(QStringLiteral("2.0000")), CentralBankReader::Positions());
        out << "ready" << Qt::endl;
        const int rounds = args.at(3).toInt();
        for (int i = 0; i < rounds; ++i) {
            std::string line;
            if (!std::getline(std::cin, line))
                return 1;
            const int n = QString::fromStdString(line).section(QLatin1Char(' '), 1).toInt();
            const CentralBankReader::Transfer t = reader.transfer(first.addDays(n), lines);
            out << "ok " << t.written << Qt::endl;
        }
    } catch (const std::exception &e) {
        out << "error: " << e.what() << Qt::endl;
        return 1;
    }
    return 0;
}

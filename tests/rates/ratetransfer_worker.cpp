// A desk transferring the central bank's rates, for the race test of tst_centralbank.
//
//   ratetransfer_worker <program folder> <first day yyyy-MM-dd> <rounds>
//
// Connects to the company database of the folder's Database.Ini, prints "ready", then for every
// line "go N" on stdin transfers the seven currencies at rate 2 for the first day + N days,
// printing "ok <rows written>". Any failure prints "error: ..." and ends with exit code 1.

#include "DeskWorker.h"
#include "RatePage.h"
#include "rates/CentralBankReader.h"

#include <QDate>

#include <memory>

int main(int argc, char **argv)
{
    return runDeskWorker(argc, argv, "ratetransfer_worker <folder> <day> <rounds>",
                         [](TFSDM &sdm, const QString &day) -> DeskRound {
                             const QDate first = QDate::fromString(day, Qt::ISODate);
                             auto reader = std::make_shared<CentralBankReader>(sdm);
                             const QVector<CentralBankReader::Line> lines = CentralBankReader::parse(
                                 RatePage::page(QStringLiteral("2.0000")), CentralBankReader::Positions());
                             return [reader, lines, first](const QString &n) -> QByteArray {
                                 const CentralBankReader::Transfer t = reader->transfer(first.addDays(n.toInt()), lines);
                                 return "ok " + QByteArray::number(t.written);
                             };
                         });
}

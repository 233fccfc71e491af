// A desk that writes one record through a table data set and stops between the row and its
// change-log row, for the crash test of tst_ddset.
//
//   ddset_worker <connection string> <program folder> insert|edit|delete <outer: 0|1>
//
// Connects, opens DOVIZ, writes the record (KODU 'USD'); after the row's statement it prints
// "between" and waits for a line on stdin. With outer = 1 the write runs inside a transaction
// of the worker's own, committed after the post. Prints "done" at the end.

#include "core/CoreServices.h"
#include "core/DDSet.h"
#include "core/MorvaniDB.h"
#include "core/ProgramContext.h"
#include "core/UiSeam.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

class StderrUi final : public UiSeam
{
public:
    void message(Kind, const QString &text) override { QTextStream(stderr) << text << Qt::endl; }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        QTextStream(stderr) << "usage: ddset_worker <connection> <folder> insert|edit|delete <outer>"
                            << Qt::endl;
        return 2;
    }
    const QString mode = args.at(3);
    const bool outer = args.at(4) == QLatin1String("1");
    ProgramContext context;
    context.setProgramFolder(args.at(2));
    context.computerName = QStringLiteral("WORKER");
    StderrUi ui;
    TMorvaniDB db(QStringLiteral("DB"));
    db.setConnectionString(args.at(1));
    db.eUserCode = QStringLiteral("KASA1");
    CoreServices services;
    services.context = &context;
    services.ui = &ui;
    services.db = &db;
    CoreServices::install(&services);

    QTextStream out(stdout);
    TDDSet::afterRowWritten = [&out](TDDSet &) {
        out << "between" << Qt::endl;
        QTextStream(stdin).readLine();
    };
    try {
        TDDSet ds(nullptr, QStringLiteral("tDoviz"));
        ds.setConnection(&db);
        ds.eTableName = QStringLiteral("DOVIZ");
        ds.eFilter = QStringLiteral("KODU='USD'");
        ds.open();
        if (outer && !db.transaction())
            throw EException(QStringLiteral("no transaction"));
        if (mode == QLatin1String("insert")) {
            ds.append();
            ds.setValue(QStringLiteral("KODU"), QStringLiteral("USD"));
            ds.setValue(QStringLiteral("ADI"), QStringLiteral("Dolar"));
            ds.post();
        } else if (mode == QLatin1String("edit")) {
            ds.edit();
            ds.setValue(QStringLiteral("ADI"), QStringLiteral("Amerikan Doları"));
            ds.post();
        } else {
            ds.deleteRecord();
        }
        if (outer && !db.commit())
            throw EException(QStringLiteral("commit failed"));
    } catch (const EException &e) {
        QTextStream(stderr) << e.message() << Qt::endl;
        CoreServices::install(nullptr);
        return 1;
    }
    out << "done" << Qt::endl;
    CoreServices::install(nullptr);
    return 0;
}

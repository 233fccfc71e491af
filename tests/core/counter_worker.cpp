// A desk drawing numbers from one counter, for the race test of tst_counters.
//
//   counter_worker <connection string> <program folder> next <name> <count>
//   counter_worker <connection string> <program folder> sayac <table> <key field> <count>
//
// Connects, prints "ready", waits for a line on stdin (so that all desks start together),
// then prints one number per line. Messages the counters would show go to stderr; the exit
// code is 1 when any was shown.

#include "core/Counters.h"
#include "core/ErrorReporter.h"
#include "core/MorvaniDB.h"
#include "core/ProgramContext.h"
#include "core/SettingsStore.h"
#include "core/UiSeam.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

class StderrUi final : public UiSeam
{
public:
    int shown = 0;
    void message(Kind, const QString &text) override
    {
        ++shown;
        QTextStream(stderr) << text << Qt::endl;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool sayac = args.size() == 7 && args.at(3) == QLatin1String("sayac");
    if (!sayac && !(args.size() == 6 && args.at(3) == QLatin1String("next"))) {
        QTextStream(stderr)
            << "usage: counter_worker <connection> <folder> next <name> <count>\n"
               "       counter_worker <connection> <folder> sayac <table> <key> <count>"
            << Qt::endl;
        return 2;
    }
    ProgramContext context;
    context.setProgramFolder(args.at(2));
    context.computerName = QStringLiteral("WORKER");
    StderrUi ui;
    int count = 0;
    {
        TMorvaniDB db(QStringLiteral("DB"));
        db.setConnectionString(args.at(1));
        SettingsStore settings(context, db, ui);
        ErrorReporter errors(context, settings, ui);
        Counters counters(context, db, ui, errors);
        try {
            db.open();
        } catch (const EException &e) {
            QTextStream(stderr) << e.message() << Qt::endl;
            return 1;
        }
        count = args.last().toInt();

        QTextStream out(stdout);
        out << "ready" << Qt::endl;
        QTextStream in(stdin);
        in.readLine();
        for (int i = 0; i < count; ++i) {
            const qint64 n = sayac ? counters.SayacBul(args.at(4), args.at(5))
                                   : counters.NextNumber(args.at(4));
            out << n << '\n';
        }
        out.flush();
    }
    return ui.shown == 0 ? 0 : 1;
}

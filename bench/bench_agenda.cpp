// The agenda's calendar: a day of 500 bookings over 20 staff columns and a week of 3,500, on
// SQLite and (when ROVIDUD_TEST_PG names a server) PostgreSQL. Each line sets our path (the
// SELECT, the rows made events, the layout and an offscreen paint of the widget) against the raw
// SELECT of the same rows; the layout and the paint are also timed alone (goal: under 16 ms
// together, one frame). The club size asked for is the number of older bookings beside them.
#include "BenchDatabase.h"
#include "core/SqlDialect.h"
#include "reservations/AgendaLayout.h"
#include "reservations/ui/AgendaView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QSqlQuery>

#include <cstdio>

namespace {

// Timed runs per line, for compare and for each layout or paint timing.
constexpr int Runs = 100;
constexpr int Staff = 20;
constexpr int PerDay = 500;
const QDate Monday(2026, 3, 2);
const QSize Screen(1600, 900);

void fill(BenchDatabase &bench, int older)
{
    const SqlDialect &d = bench.db().dialect();
    bench.db().transaction();
    QStringList rows;
    // Skips an empty batch, so the final flush after an exact multiple of 500 sends no empty
    // VALUES list.
    auto flush = [&] {
        if (!rows.isEmpty())
            bench.exec(QStringLiteral("INSERT INTO AJANDA (START,FINISH,DURUM,STATE,GOREVLIID,CAPTION,"
                                      "LABELCOLOR,FOLYOCOUNTER) VALUES ")
                       + rows.join(QLatin1Char(',')));
        rows.clear();
    };
    // Every 41st booking gets DURUM 9, which selectSql excludes, so neither side reads it. Staff
    // ids run from 1 to Staff, matching the view's resources, and every 9th booking has a non-zero
    // FOLYOCOUNTER, which makes it posted.
    auto add = [&](int i, const QDateTime &start, int minutes) {
        rows << QStringLiteral("(%1,%2,%3,%4,%5,'%6',%7,%8)")
                    .arg(d.dateTimeLiteral(start), d.dateTimeLiteral(start.addSecs(minutes * 60)))
                    .arg(i % 41 == 0 ? 9 : 0)
                    .arg(i % 4)
                    .arg(1 + i % Staff)
                    .arg(QStringLiteral("Misafir %1 - Masaj").arg(i))
                    .arg(QList<int>{0x0000ff, 0x00ff00, 0xff8000, 0x808080, 0xc0c0ff}.at(i % 5))
                    .arg(i % 9 == 0 ? i : 0);
        if (rows.size() >= 500)
            flush();
    };
    // the measured week: 500 a day, 25 a staff member between 07:00 and 22:00, 30 to 90 minutes
    // long, so that neighbours overlap and take lanes
    int n = 0;
    for (int day = 0; day < 7; ++day)
        for (int i = 0; i < PerDay; ++i, ++n) {
            const int k = i / Staff;
            // The start is (k*36 + (i%7)*10) % 810 minutes after 07:00. For i = 45, k = 2 and i %
            // 7 = 3, so the start is 102 minutes later, at 08:42. The latest start is 20:29, so
            // even a 90-minute booking ends before 22:00.
            const QTime time = QTime(7, 0).addSecs(((k * 36 + (i % 7) * 10) % (15 * 60 - 90)) * 60);
            add(n, QDateTime(Monday.addDays(day), time), 30 + 15 * (i % 5));
        }
    // Older bookings lie 1 to 300 days before Monday, outside the measured range. They grow the
    // table without being selected.
    for (int i = 0; i < older; ++i, ++n)
        add(n, QDateTime(Monday.addDays(-1 - i % 300), QTime(8 + i % 13, (i % 4) * 15)), 60);
    flush();
    bench.db().commit();
    bench.exec(QStringLiteral("ANALYZE"));
}

QString selectSql(const SqlDialect &d, const QDate &from, int days)
{
    // A half-open range of whole days, [from, from + days).
    return QStringLiteral("SELECT ID,START,FINISH,GOREVLIID,CAPTION,LABELCOLOR,STATE,FOLYOCOUNTER "
                          "FROM AJANDA WHERE START>=%1 AND START<%2 AND DURUM<9")
        .arg(d.dateLiteral(from), d.dateLiteral(from.addDays(days)));
}

QVector<AgendaEvent> read(TMorvaniDB &db, const QString &sql)
{
    QVector<AgendaEvent> events;
    QSqlQuery q = db.query();
    db.exec(q, sql);
    while (q.next()) {
        AgendaEvent e;
        e.id = q.value(0).toLongLong();
        e.start = q.value(1).toDateTime();
        e.finish = q.value(2).toDateTime();
        e.resourceId = q.value(3).toLongLong();
        e.caption = q.value(4).toString();
        // A NULL colour becomes -1; FOLYOCOUNTER is read only as zero or not.
        e.labelColor = q.value(5).isNull() ? -1 : q.value(5).toInt();
        e.state = q.value(6).toInt();
        e.posted = q.value(7).toLongLong() != 0;
        events << e;
    }
    return events;
}

void measure(BenchDatabase &bench, AgendaView &view, QImage &image, const char *label, AgendaViewKind kind)
{
    TMorvaniDB &db = bench.db();
    const int days = kind == AgendaViewKind::Day ? 1 : 7;
    const QString sql = selectSql(db.dialect(), Monday, days);
    view.setViewKind(kind);
    // Read once, so the layout-only and paint-only timings below exclude the database.
    const QVector<AgendaEvent> events = read(db, sql);
    // Summed from raw reads and painted pixels, and printed only if it equals -1, so that work
    // feeds a value the program uses.
    double sink = 0;
    auto paint = [&] {
        view.viewport()->render(&image);
        sink += image.pixel(0, 0);
    };

    char name[96];
    std::snprintf(name, sizeof name, "%s: %d bookings read, laid out, painted", label, int(events.size()));
    Bench::compare(
        name, Runs,
        [&](int) {
            view.setEvents(read(db, sql));
            paint();
        },
        [&](int) {
            QSqlQuery q = db.query();
            db.exec(q, sql);
            while (q.next())
                sink += q.value(0).toLongLong() + q.value(4).toString().size();
        });
    double layoutP99 = 0, paintP99 = 0, bothP99 = 0;
    const double layout = Bench::timeIt(Runs, [&](int) { view.setEvents(events); }, &layoutP99);
    // Leaves the view holding the measured events before the paint timings start.
    view.setEvents(events);
    const double painted = Bench::timeIt(Runs, [&](int) { paint(); }, &paintP99);
    const double both = Bench::timeIt(Runs, [&](int) { view.setEvents(events); paint(); }, &bothP99);
    // Lanes start at 1, so a layout without boxes still reports one lane.
    int boxes = view.layout().boxes().size(), lanes = 1;
    for (const AgendaEventBox &box : view.layout().boxes())
        lanes = std::max(lanes, box.laneCount);
    std::printf("  %s: layout %.2f ms (p99 %.2f), paint %.2f ms (p99 %.2f), both %.2f ms (p99 %.2f; "
                "goal < 16); %d boxes, up to %d lanes\n",
                label, layout / 1000, layoutP99 / 1000, painted / 1000, paintP99 / 1000, both / 1000,
                bothP99 / 1000, boxes, lanes);
    if (sink == -1)
        std::printf("%f\n", sink);
}

void runEngine(bool server, int older)
{
    BenchDatabase bench(server);
    QElapsedTimer fillTime;
    fillTime.start();
    fill(bench, older);
    std::printf("\n%s: %d staff, %d bookings a day for a week and %d older ones, filled in %.1f s; "
                "widget %dx%d\n",
                server ? "PostgreSQL" : "SQLite", Staff, PerDay, older, fillTime.elapsed() / 1000.0,
                Screen.width(), Screen.height());
    Bench::header();

    AgendaView view;
    AgendaOptions o;
    o.firstDay = Monday;
    o.scaleMinutes = 15;
    for (int s = 1; s <= Staff; ++s)
        o.resources << AgendaResource{s, QStringLiteral("Görevli %1").arg(s)};
    view.setOptions(o);
    view.resize(Screen);
    view.show();
    // One image sized to the viewport. Both measures reuse it, since the view keeps its size.
    QImage image(view.viewport()->size(), QImage::Format_RGB32);
    measure(bench, view, image, "day, 20 columns", AgendaViewKind::Day);
    measure(bench, view, image, "week, 140 columns", AgendaViewKind::Week);
}

} // namespace

int main(int argc, char **argv)
{
    // Runs without a display unless a platform is already chosen. The fallback {10000} is the
    // number of older bookings.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return Bench::runEngines("Rovidud agenda benchmark", argc, argv, runEngine, {10000});
}

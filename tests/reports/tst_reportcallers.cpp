/*
 * Runs each caller of a shipped report design over a demo club database and checks the pages that
 * a ReportRecorder captures. initTestCase fills the club, deploys the shipped files and picks a
 * member, a booking day and a staff booking shared by every row. runCaller dispatches on the row's
 * caller name, fills an Expected straight from SQL with the report title, texts, whole items and a
 * field to sum, then starts the caller. callerFillsItsDesign compares the recorded run with that
 * Expected and with the date formats of the deployed design. A second test inserts photos and
 * prints two member cards.
 */
#include "ReportRecorder.h"
#include "TestFixture.h"

#include "app/DemoClub.h"
#include "core/DDSet.h"
#include "core/SqlDialect.h"
#include "members/ExercisePrograms.h"
#include "members/MemberPhotos.h"
#include "members/MemberReports.h"
#include "reports/IncomeAnalysis.h"
#include "reports/design/ReportFormat.h"
#include "reservations/AgendaEdits.h"
#include "reservations/AgendaReports.h"
#include "sales/SalesInvoice.h"
#include "session/ShippedFiles.h"
#include "session/TFDM.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

#include <functional>
#include <memory>

// Each caller of a shipped design, run through its own code over the demo club against the
// design as the program deploys it: the pages come without an expression left unread, the
// member's name (or the service, the staff member) and the totals the rows give are on them,
// and dates print in the design's format.
namespace {

using Grouping = IncomeAnalysis::Grouping;

// What a caller's rows should put on the pages.
struct Expected
{
    // report is compared with the recorded run's title. sumSql and sumField stay empty when a
    // caller has no total to check.
    QString report;
    QStringList texts; // each on some item
    QStringList items; // each the whole text of some item
    QString sumSql; // the rows whose field is summed
    QString sumField;
};

} // namespace

class tst_ReportCallers : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    qint64 m_member = 0; // with a program valid today, measurements and a photo
    QDate m_day; // the first day from today on with bookings
    AgendaEdits::Event m_event; // a staff member's booking

    TFSDM &sdm() { return m_fx->sdm(); }

    QSqlQuery query(const QString &sql)
    {
        // A failed statement is only logged, and the query is returned either way.
        QSqlQuery q = sdm().DB.query();
        if (!sdm().DB.exec(q, sql))
            qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return q;
    }

    QVariant scalar(const QString &sql)
    {
        QSqlQuery q = query(sql);
        // With no row the QVariant is invalid, and toLongLong turns it into 0, which fails the
        // m_member check in initTestCase.
        return q.next() ? q.value(0) : QVariant();
    }

    // The first non-empty value of a column of the statement's rows.
    QString firstOf(const QString &sql, const QString &field)
    {
        TDDSet rows(nullptr, QStringLiteral("qBeklenen"));
        rows.setConnection(&sdm().DB);
        rows.setCommandText(sql);
        rows.open();
        // A field missing from the statement gives an empty string, which callerFillsItsDesign
        // then rejects as a value the demo club lacks.
        const TField *f = rows.findField(field);
        if (!f)
            return {};
        for (int r = 0; r < rows.recordCount(); ++r) {
            // Values are trimmed, so blank and space-only fields are skipped.
            const QString v = rows.rowValue(r, f->index()).toString().trimmed();
            if (!v.isEmpty())
                return v;
        }
        return {};
    }

    QString sumOf(const QString &sql, const QString &field)
    {
        TDDSet rows(nullptr, QStringLiteral("qToplam"));
        rows.setConnection(&sdm().DB);
        rows.setCommandText(sql);
        rows.open();
        const TField *f = rows.findField(field);
        double sum = 0;
        // A missing field leaves the sum at 0.
        for (int r = 0; f && r < rows.recordCount(); ++r)
            sum += rows.rowValue(r, f->index()).toDouble();
        QString text;
        // The sum is formatted with the "%2.2n" format through ReportFormat, so it matches the
        // page text of the total character for character.
        ReportFormat::number(sum, QStringLiteral("%2.2n"), &text);
        return text;
    }

    IncomeAnalysis::Request incomeRequest(Grouping grouping)
    {
        IncomeAnalysis::Request r;
        // The range covers the 400 days up to today, wider than the 120 days of history the demo
        // club is given.
        r.first = sdm().context().today().addDays(-400);
        r.last = sdm().context().today();
        r.grouping = grouping;
        return r;
    }

    // Runs the caller named in the row and says what its pages must show.
    bool runCaller(const QString &caller, Expected &e)
    {
        const SqlDialect &d = sdm().DB.dialect();
        const QString member
            = firstOf(MemberReports::memberSql(m_member), QStringLiteral("SOYADI"));
        // plain leaves out optional bookings, while optional keeps Load's defaults. The cash rows
        // and the resource day pick one of them.
        AgendaQuery::Load plain;
        plain.includeOptional = false;
        AgendaQuery::Load optional;
        const QDate today = sdm().context().today();

        // The four income rows share one branch and differ only in the Grouping passed to the
        // request.
        static const QMap<QString, Grouping> incomes
            = {{QStringLiteral("income by date"), Grouping::Date},
               {QStringLiteral("income by transaction"), Grouping::Transaction},
               {QStringLiteral("income by member"), Grouping::Member},
               {QStringLiteral("income by user"), Grouping::User}};
        if (incomes.contains(caller)) {
            const IncomeAnalysis::Request r = incomeRequest(incomes.value(caller));
            e.report = IncomeAnalysis::reportName(r.grouping);
            const QString detail = IncomeAnalysis::detailSql(d, r);
            e.texts << firstOf(detail, QStringLiteral("SOYADI"));
            // the month totals name their month as "YYYY-MM"
            const QDate first
                = SqlDialect::parseDateTime(firstOf(detail, QStringLiteral("TARIH"))).date();
            // The first detail row's TARIH, reduced to year and month, must be the whole text of
            // some item.
            e.items << first.toString(QStringLiteral("yyyy-MM"));
            e.sumSql = detail;
            e.sumField = QStringLiteral("GELIR");
            return IncomeAnalysis(sdm()).run(r);
        }
        if (caller == QLatin1String("member card")) {
            e.report = MemberReports::CardReport;
            e.texts << member
                    << firstOf(MemberReports::memberSql(m_member), QStringLiteral("KARTNO"));
            return MemberReports(sdm()).printCard(m_member);
        }
        if (caller == QLatin1String("measurements")) {
            e.report = MemberReports::MeasuresReport;
            e.texts << member;
            return MemberReports(sdm()).printMeasures(m_member);
        }
        if (caller == QLatin1String("program")) {
            e.report = MemberReports::ProgramReport;
            e.texts << member
                    << firstOf(MemberReports::programSql(m_member), QStringLiteral("EGZADI"))
                    << firstOf(MemberReports::programSql(m_member), QStringLiteral("EGZACIKLAMA"));
            return MemberReports(sdm()).printProgram(m_member);
        }
        if (caller == QLatin1String("today's program")) {
            e.report = MemberReports::TodayReport;
            // The expected exercise name comes from the same today filter the program code uses,
            // turned into a name by a subquery on EGZERSIZ.
            const QString rows
                = QStringLiteral("SELECT (SELECT E.ADI FROM EGZERSIZ E WHERE "
                                 "E.EGZERSIZID=UYEEGZERSIZ.EGZERSIZID) AS EGZADI FROM "
                                 "UYEEGZERSIZ WHERE ")
                + ExercisePrograms(sdm()).todayFilter(m_member);
            e.texts << member << firstOf(rows, QStringLiteral("EGZADI"));
            return MemberReports(sdm()).printToday(m_member);
        }
        if (caller == QLatin1String("invoice")) {
            e.report = SalesInvoice::TemplateName;
            const QString sql = QStringLiteral("SELECT * FROM UYEISLEM WHERE UYEID=")
                + QString::number(m_member) + QStringLiteral(" ORDER BY UYEISLEMID");
            e.texts << member;
            e.sumSql = sql;
            e.sumField = QStringLiteral("GELIR");
            TDDSet rows(nullptr, QStringLiteral("qUyeIslem"));
            rows.setConnection(&sdm().DB);
            rows.setCommandText(sql);
            rows.open();
            // The designed invoice printer is installed only for this call and reset right after,
            // so it does not stay set for later rows.
            SalesInvoice::installDesignedPrinter(sdm());
            const bool printed = SalesInvoice::print(sdm(), rows, m_member);
            SalesInvoice::printer() = nullptr;
            return printed;
        }
        if (caller == QLatin1String("day list")) {
            e.report = AgendaReports::DayListReport;
            e.sumSql = AgendaReports::dayListSql(d, m_day);
            e.sumField = QStringLiteral("UCRET");
            e.texts << firstOf(e.sumSql, QStringLiteral("ADSOYAD"))
                    << firstOf(e.sumSql, QStringLiteral("LHIZMET"));
            return AgendaReports(sdm()).printDayList(m_day);
        }
        if (caller == QLatin1String("cash") || caller == QLatin1String("cash, optional")) {
            const AgendaQuery::Load &load = caller == QLatin1String("cash") ? plain : optional;
            e.report = AgendaReports::cashReportName(load.includeOptional);
            e.sumSql = AgendaReports::agendaSql(d, load, today);
            e.sumField = QStringLiteral("UCRET");
            e.texts << firstOf(e.sumSql, QStringLiteral("ADSOYAD"));
            return AgendaReports(sdm()).printCash(load);
        }
        if (caller == QLatin1String("resource day")) {
            e.report = AgendaReports::ResourceDayReport;
            // The resource day always uses the optional load here, both for the expected sum and
            // for the printed report.
            e.sumSql = AgendaEdits(sdm()).dayReportSql(m_event, optional.includeOptional);
            e.sumField = QStringLiteral("UCRET");
            e.texts << firstOf(e.sumSql, QStringLiteral("GOREVLIADI"))
                    << firstOf(e.sumSql, QStringLiteral("HIZMETADI"));
            return AgendaReports(sdm()).printResourceDay(m_event, optional);
        }
        // An unknown name fails the row through the false return, after a warning.
        qWarning("no such caller: %s", qPrintable(caller));
        return false;
    }

    // The formats the deployed design gives its objects, by object name.
    QMap<QString, QString> formatsOf(const QString &report)
    {
        ReportDesign design;
        QString error;
        // A design that fails to load is only logged, and the map is built from whatever the
        // design then holds.
        if (!design.load(DesignedReports::designPath(sdm(), report), &error))
            qWarning("%s", qPrintable(error));
        QMap<QString, QString> out;
        for (const ReportBand &b : design.bands)
            for (const ReportObject &o : b.objects)
                out.insert(o.name, o.format);
        return out;
    }

    static QByteArray png(const QImage &image)
    {
        // Encodes an image as PNG bytes for the blob literal of an insert.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString why;
        // Without an available test database the whole class is skipped.
        if (!TestFixture::available(&why))
            QSKIP(qPrintable(why));
        m_fx = std::make_unique<TestFixture>();
        TFDM(sdm()).create(); // the agenda's views
        DemoClub::Options o;
        // The size of the generated club: members, visits, open visits, reservations and days of
        // history.
        o.members = 120;
        o.visits = 300;
        o.openVisits = 5;
        o.reservations = 120;
        o.historyDays = 120;
        DemoClub::fill(sdm(), o);
        ShippedFiles::deploy(m_fx->context);
        // the deployed designs as they are: no update from the server, no run-mode question
        sdm().ConfigWrite(QStringLiteral("ftp"),
                          QStringLiteral("Raporlari Otomatik ftp sitesinden guncelle"),
                          QStringLiteral("0"));
        m_fx->context.sessionLevel = 5;

        const SqlDialect &d = sdm().DB.dialect();
        const QString today = d.dateLiteral(sdm().context().today());
        // Takes the smallest member id whose exercise program has a BASLA–BITIR range covering
        // today. That member must also have measurements.
        m_member = scalar(QStringLiteral("SELECT MIN(UYEID) FROM UYEEGZERSIZ WHERE BASLA<=") + today
                          + QStringLiteral(" AND BITIR>=") + today)
                       .toLongLong();
        QVERIFY(m_member > 0);
        QVERIFY(scalar(QStringLiteral("SELECT COUNT(*) FROM UYEOLCUM WHERE UYEID=")
                       + QString::number(m_member))
                    .toInt()
                > 0);
        // The first booking start on or after today; its date is the day printed by the day list.
        m_day = SqlDialect::parseDateTime(
                    scalar(QStringLiteral("SELECT MIN(START) FROM AJANDA WHERE START>=") + today))
                    .date();
        QVERIFY(m_day.isValid());
        // The lowest-id booking that has both a staff member and a service and a DURUM below 9
        // becomes the event for the resource day report.
        QSqlQuery q = query(QStringLiteral(
            "SELECT ID,START,FINISH,GOREVLIID FROM AJANDA WHERE ID=(SELECT MIN(ID) FROM AJANDA "
            "WHERE GOREVLIID IS NOT NULL AND HIZMETID IS NOT NULL AND DURUM<9)"));
        QVERIFY(q.next());
        m_event.id = q.value(0).toLongLong();
        m_event.start = SqlDialect::parseDateTime(q.value(1));
        m_event.finish = SqlDialect::parseDateTime(q.value(2));
        m_event.mode = AgendaQuery::Mode::Staff;
        m_event.resource = q.value(3).toLongLong();
    }

    void cleanupTestCase() { m_fx.reset(); }

    void callerFillsItsDesign_data()
    {
        QTest::addColumn<QString>("caller");
        for (const char *c :
             {"income by date", "income by transaction", "income by member", "income by user",
              "member card", "measurements", "program", "today's program", "invoice", "day list",
              "cash", "cash, optional", "resource day"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void callerFillsItsDesign()
    {
        QFETCH(QString, caller);
        QVERIFY(m_fx);
        // Messages left from earlier rows are cleared, so only this caller's messages count.
        m_fx->ui.messages.clear();
        // The recorder is created before the caller runs so it captures the one run the caller
        // must make.
        ReportRecorder rec;
        Expected e;
        QVERIFY(runCaller(caller, e));
        QCOMPARE(rec.runs.size(), 1);
        QCOMPARE(rec.runs.first().title, e.report);
        QVERIFY(m_fx->ui.messages.isEmpty());
        const PageModel &pages = rec.runs.first().pages;
        QCOMPARE(pages.problems, QStringList());
        QVERIFY(!pages.pages.isEmpty());
        for (const QString &text : e.texts) {
            QVERIFY2(!text.isEmpty(), "the demo club has the value");
            QVERIFY2(ReportRecorder::anyItemContains(pages, text), qPrintable(text));
        }
        for (const QString &text : e.items)
            QVERIFY2(pages.texts().contains(text), qPrintable(text));
        if (!e.sumField.isEmpty()) {
            const QString total = sumOf(e.sumSql, e.sumField);
            QVERIFY2(pages.texts().contains(total), qPrintable(total));
        }
        // what the design formats as a date or a time does not come as the stored text
        static const QRegularExpression stored(QStringLiteral("\\d{4}-\\d\\d-\\d\\d"));
        const QMap<QString, QString> formats = formatsOf(e.report);
        for (const ReportPage &p : pages.pages)
            for (const PageItem &item : p.items) {
                const QString f = formats.value(item.objectName);
                if (f.startsWith(QLatin1String("dd")) || f.startsWith(QLatin1String("HH")))
                    QVERIFY2(!stored.match(item.text).hasMatch(),
                             qPrintable(item.objectName + QLatin1Char(' ') + item.text));
            }
    }

    // The member card shows the member's newest photo; without one the place stays empty.
    void memberCardShowsThePhoto()
    {
        QVERIFY(m_fx);
        QImage older(40, 40, QImage::Format_RGB32);
        older.fill(Qt::blue);
        QImage photo(40, 40, QImage::Format_RGB32);
        photo.fill(QColor(200, 20, 30));
        // The member with the highest id in UYEKART is the second card, and it must differ from
        // m_member.
        const qint64 other = scalar(QStringLiteral("SELECT MAX(UYEID) FROM UYEKART")).toLongLong();
        QVERIFY(other != m_member);
        // the newest of two photos
        for (const QImage &image : {older, photo})
            m_fx->exec(QStringLiteral("INSERT INTO UYEFOTO (UYEID,HFOTO) VALUES (")
                       + QString::number(m_member) + QLatin1Char(',')
                       + sdm().DB.dialect().blobLiteral(png(image)) + QLatin1Char(')'));

        ReportRecorder rec;
        QVERIFY(MemberReports(sdm()).printCard(m_member));
        QVERIFY(MemberReports(sdm()).printCard(other));
        QCOMPARE(rec.runs.size(), 2);
        // Returns the picture of the first item named Foto, or a null image when no page has one.
        auto photoOf = [](const PageModel &pages) {
            for (const ReportPage &p : pages.pages)
                for (const PageItem &item : p.items)
                    if (item.objectName == QLatin1String("Foto"))
                        return item.picture;
            return QImage();
        };
        const QImage shown = photoOf(rec.runs.at(0).pages);
        QCOMPARE(shown.size(), photo.size());
        QCOMPARE(shown.pixelColor(20, 20), QColor(200, 20, 30));
        QCOMPARE(rec.runs.at(0).pages.problems, QStringList());
        QVERIFY(photoOf(rec.runs.at(1).pages).isNull());
        QCOMPARE(rec.runs.at(1).pages.problems, QStringList());
        // The photos are deleted afterwards, so m_member is left without photos again.
        m_fx->exec(QStringLiteral("DELETE FROM UYEFOTO WHERE UYEID=") + QString::number(m_member));
    }
};

QTEST_MAIN(tst_ReportCallers)
#include "tst_reportcallers.moc"

/*
 * Checks the designed reports the program ships, from deployment through to layout. initTestCase
 * deploys into a temporary program folder and keeps the list of written files. When a database
 * engine is available it also builds the agenda views, fills a demo club and takes
 * ShippedDesigns::all, which gives each design's data slots, their SQL, a known field and an
 * optional total. The data-driven tests take one row per shipped design file through designRows
 * and reload the deployed copy with deployed(). They then fill its fixed objects from
 * sampleObjects(), open a TDDSet per slot, lay the design out and check the pages with
 * itemsOnThePage, figuresFit and everyRowShown. m_demo stays null without an engine, which the
 * layout tests verify after their engine guard.
 */
#include "ReportRecorder.h"
#include "ShippedDesigns.h"
#include "TestFixture.h"

#include "app/DemoClub.h"
#include "core/DDSet.h"
#include "core/IniFile.h"
#include "reports/DesignedReports.h"
#include "reports/ReportFile.h"
#include "reports/design/LayoutConversion.h"
#include "reports/design/ReportDesign.h"
#include "reports/design/ReportFormat.h"
#include "reports/design/ReportLayout.h"
#include "session/ShippedFiles.h"
#include "session/TFDM.h"

#include <QCryptographicHash>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The designs the program carries: written into the designed-report folder by the deployment
// (an edited copy is kept), read back as our own designs, unchanged through their XML, and laid
// out over the demo club with the columns their callers pass: no expression left unread, every
// item on its page, the member's name or the service and the totals on the pages.
namespace {

// Reads a design as built into the Qt resources under :/reports/. A missing one gives an empty
// array, which deploymentWritesEveryDesign rejects.
QByteArray resourceOf(const QString &name)
{
    QFile f(QStringLiteral(":/reports/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A missing or unreadable file gives an empty array, so a comparison against the resource fails
// instead of throwing.
QByteArray fileOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

const DesignedReports::Objects &sampleObjects()
{
    // Built once, on first use, and shared by every test. Its unvan2 is the text later searched
    // for on the pages after fillObjects has placed it.
    static const DesignedReports::Objects o = [] {
        DesignedReports::Objects s;
        s.unvan2 = QStringLiteral("ÖRNEK SPA VE SPOR MERKEZİ");
        s.userName = QStringLiteral("Deniz Kaya");
        return s;
    }();
    return o;
}

// The designs the callers ask for by name.
const char *const CalledNames[] = {
    "SPACheck.Fr3",       "SPAFatura.Fr3",       "UyeRez1.FR3",         "SPATopluAds.FR3",
    "SPAKASA.FR3",        "SPAKASAOPS.FR3",      "HYetGunRand.FR3",     "UYEKART.FR3",
    "UYEolcum.FR3",       "EgzProg.FR3",         "UyeEgzP.Fr3",         "UYEFAT.FR3",
    "TARIHUYEGELIR1.FR3", "ISLEMUYEGELIR1.FR3",  "SOYADIUYEGELIR1.FR3", "YETKILIUYEGELIR1.FR3",
    "Etiket.FR3",         "KZarf.FR3",           "BZarf.FR3",           "Sablon.FR3"};

} // namespace

class TestShippedDesigns : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_demo;
    // Program folder for the deployment in initTestCase. The deployed designs are read back from
    // its FR3 subfolder.
    QTemporaryDir m_deployDir;
    // Full paths that ShippedFiles::deploy reported as written.
    QStringList m_deployed;
    // The per-design data descriptions from ShippedDesigns::all. This stays empty when no engine
    // is available.
    QVector<ShippedDesigns::Design> m_designs;

    // Adds one data row per shipped design file, tagged with the file name.
    void designRows()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : ShippedFiles::designFiles())
            QTest::newRow(qPrintable(name)) << name;
    }

    // Linear search by file name. It returns null when the design has no description, and the
    // callers turn that into a failure.
    const ShippedDesigns::Design *designOf(const QString &name) const
    {
        for (const ShippedDesigns::Design &d : m_designs)
            if (d.file == name)
                return &d;
        return nullptr;
    }

    ReportDesign deployed(const QString &name)
    {
        ReportDesign d;
        QString error;
        const bool ok = d.load(m_deployDir.path() + QStringLiteral("/FR3/") + name, &error);
        if (!ok)
            qWarning("%s", qPrintable(error));
        // A design that fails to load comes back empty, with the error in the log, so the caller's
        // own checks report the failure.
        return ok ? d : ReportDesign();
    }

    // Every item within the page's printable area.
    static void itemsOnThePage(const ReportDesign &design, const PageModel &pages)
    {
        // Margins are in millimetres and items in units of 96 per inch, so 10 mm is 10*96/25.4 ≈
        // 37.8. The printable box runs from the left margin across printableWidth, and from the
        // top margin down to the page height less the bottom margin. Half a unit of slack absorbs
        // rounding.
        const double mm = 96.0 / 25.4;
        const double left = design.marginLeftMm * mm, top = design.marginTopMm * mm;
        const double right = left + design.printableWidth();
        const double bottom = design.pageHeight() - design.marginBottomMm * mm;
        for (const ReportPage &p : pages.pages)
            for (const PageItem &item : p.items)
                QVERIFY2(item.rect.left() >= left - 0.5 && item.rect.right() <= right + 0.5
                             && item.rect.top() >= top - 0.5 && item.rect.bottom() <= bottom + 0.5,
                         qPrintable(item.objectName));
    }

    // Figures (amounts, sums, counts) fit their memos: a cut figure reads as another one.
    static void figuresFit(const PageModel &pages)
    {
        // Only memos whose whole text is a number are measured: an optional minus, a digit, then
        // digits, dots and commas. Other texts may wrap.
        static const QRegularExpression figure(QStringLiteral("^-?[0-9][0-9.,]*$"));
        for (const ReportPage &p : pages.pages)
            for (const PageItem &item : p.items) {
                if (item.kind != ReportObject::Kind::Memo || !figure.match(item.text).hasMatch())
                    continue;
                QFont font(item.fontFamily);
                // Points become pixels at 96 per inch, so 10 pt gives qRound(13.33) = 13 px. The
                // size is kept at least 1 px so that a zero size still builds a font.
                font.setPixelSize(qMax(1, qRound(item.fontSize * 96.0 / 72.0)));
                font.setBold(item.bold);
                QVERIFY2(QFontMetricsF(font).horizontalAdvance(item.text) <= item.rect.width(),
                         qPrintable(item.objectName + QLatin1Char(' ') + item.text));
            }
    }

    // Every row of every data band is on the pages.
    static void everyRowShown(const ReportDesign &design, const QMap<QString, TDDSet *> &data,
                              const PageModel &pages)
    {
        for (const ReportBand &b : design.bands) {
            // Only master-data bands with objects are checked. Each of their rows is recognised by
            // one item named like the band's first object.
            if (b.kind != ReportBand::Kind::MasterData || b.objects.isEmpty())
                continue;
            const TDDSet *rows = data.value(b.dataSlot);
            QVERIFY2(rows, qPrintable(b.dataSlot));
            int shown = 0;
            for (const ReportPage &p : pages.pages)
                for (const PageItem &item : p.items)
                    shown += item.objectName == b.objects.first().name ? 1 : 0;
            // The number of such items must equal the slot's record count, so a dropped or
            // repeated row fails.
            QCOMPARE(shown, rows->recordCount());
        }
    }

private slots:
    void initTestCase()
    {
        // The deployment runs before the engine check, so the file tests work without a database.
        ProgramContext context;
        context.setProgramFolder(m_deployDir.path());
        m_deployed = ShippedFiles::deploy(context);
        QString why;
        if (!TestFixture::available(&why))
            return;
        m_demo = std::make_unique<TestFixture>();
        TFDM(m_demo->sdm()).create(); // the agenda's views
        DemoClub::Options o;
        // Demo data sizes: 120 members, 300 visits with 5 of them open, and 120 reservations over
        // 120 days of history.
        o.members = 120;
        o.visits = 300;
        o.openVisits = 5;
        o.reservations = 120;
        o.historyDays = 120;
        DemoClub::fill(m_demo->sdm(), o);
        // Filled only here, so without an engine designOf finds nothing.
        m_designs = ShippedDesigns::all(m_demo->sdm());
    }

    void cleanupTestCase() { m_demo.reset(); }

    void everyCalledDesignIsShipped()
    {
        const QStringList shipped = ShippedFiles::designFiles();
        // Every name a caller asks for must be among the shipped design files.
        for (const char *name : CalledNames)
            QVERIFY2(shipped.contains(QString::fromLatin1(name)), name);
        // designs stay out of the text report folder
        for (const QString &name : shipped)
            QVERIFY(!ShippedFiles::reportFiles().contains(name));
    }

    void deploymentWritesEveryDesign_data() { designRows(); }
    void deploymentWritesEveryDesign()
    {
        QFETCH(QString, name);
        const QString target = m_deployDir.path() + QStringLiteral("/FR3/") + name;
        // deploy reports full paths, so the expected entry is the design's path under FR3.
        QVERIFY(m_deployed.contains(target));
        QVERIFY(!resourceOf(name).isEmpty());
        // The deployed file must be byte-for-byte equal to the resource.
        QCOMPARE(fileOf(target), resourceOf(name));
    }

    // The deployment refreshes a design nobody edited and keeps an edited one.
    void deploymentKeepsAnEditedDesign()
    {
        QTemporaryDir dir;
        ProgramContext context;
        context.setProgramFolder(dir.path());
        ShippedFiles::deploy(context);
        const QString edited = dir.path() + QStringLiteral("/FR3/UYEKART.FR3");
        const QString stale = dir.path() + QStringLiteral("/FR3/SPACheck.Fr3");
        const QString removed = dir.path() + QStringLiteral("/FR3/UYEFAT.FR3");

        // A text change makes the card's bytes differ from the shipped resource, and deploy must
        // keep it.
        const QByteArray mine = resourceOf(QStringLiteral("UYEKART.FR3"))
                                    .replace("ÜYE KARTI", "KULÜP KARTI");
        writeFile(edited, mine);
        // a copy written by an earlier version of the program
        const QByteArray older = resourceOf(QStringLiteral("SPACheck.Fr3")).replace("ADİSYON", "FİŞ");
        writeFile(stale, older);
        IniFile manifest(dir.path() + QStringLiteral("/DB/Shipped.Ini"));
        QVERIFY(manifest.load());
        // Recording the older copy's SHA-256 under Files makes it count as an unedited earlier
        // deployment, so deploy replaces it with the current resource.
        manifest.setValue(QStringLiteral("Files"), QStringLiteral("FR3/SPACheck.Fr3"),
                          QString::fromLatin1(
                              QCryptographicHash::hash(older, QCryptographicHash::Sha256).toHex()));
        QVERIFY(manifest.save());
        // A deleted design must be written again.
        QVERIFY(QFile::remove(removed));

        const QStringList written = ShippedFiles::deploy(context);
        QVERIFY(!written.contains(edited));
        QCOMPARE(fileOf(edited), mine);
        QVERIFY(written.contains(stale));
        QCOMPARE(fileOf(stale), resourceOf(QStringLiteral("SPACheck.Fr3")));
        QVERIFY(written.contains(removed));
        QCOMPARE(fileOf(removed), resourceOf(QStringLiteral("UYEFAT.FR3")));
        // nothing more to do afterwards
        QCOMPARE(ShippedFiles::deploy(context), QStringList());
    }

    void designReadsAndKeepsItsXml_data() { designRows(); }
    void designReadsAndKeepsItsXml()
    {
        QFETCH(QString, name);
        ReportDesign d;
        QString error;
        QVERIFY2(d.load(m_deployDir.path() + QStringLiteral("/FR3/") + name, &error),
                 qPrintable(error));
        QVERIFY(!d.bands.isEmpty());
        const QString xml = d.toXml();
        ReportDesign again;
        QVERIFY2(again.fromXml(xml, &error), qPrintable(error));
        // The round trip is checked on the XML text itself: writing, reading and writing again
        // must give identical output.
        QCOMPARE(again.toXml(), xml);
        // every band and every object has a name of its own
        QStringList names;
        // Band and object names share one case-insensitive list, so a band and an object can't
        // share a name either.
        for (const ReportBand &b : d.bands) {
            QVERIFY(!names.contains(b.name, Qt::CaseInsensitive));
            names << b.name;
            for (const ReportObject &o : b.objects) {
                QVERIFY2(!o.name.isEmpty() && !names.contains(o.name, Qt::CaseInsensitive),
                         qPrintable(o.name));
                names << o.name;
            }
        }
    }

    // The member card: the card number as a barcode and as text, the name, the period, the
    // logo and the company title.
    void memberCardHasItsParts()
    {
        const ReportDesign d = deployed(QStringLiteral("UYEKART.FR3"));
        const ReportObject *barcode = d.findObject(QStringLiteral("KartBarkod"));
        QVERIFY(barcode);
        QCOMPARE(barcode->kind, ReportObject::Kind::Barcode);
        QCOMPARE(barcode->text, QStringLiteral("[frDB.\"KARTNO\"]"));
        // The barcode symbology is checked in the raw resource XML rather than on the loaded
        // object.
        QVERIFY(resourceOf(QStringLiteral("UYEKART.FR3")).contains("symbology=\"code128\""));
        QCOMPARE(d.findObject(QStringLiteral("Logo"))->kind, ReportObject::Kind::Picture);
        QVERIFY(d.findObject(QStringLiteral("Unvan2")));
        QCOMPARE(d.findObject(QStringLiteral("KartNo"))->text, QStringLiteral("[frDB.\"KARTNO\"]"));
        QVERIFY(d.findObject(QStringLiteral("UyelikDonemi"))->text.contains(QLatin1String("UYEBITIS")));
    }

    // The layout conversion's template has what the conversion looks for, as the built-in one.
    void templateMatchesTheConversion()
    {
        const ReportDesign mine = deployed(QStringLiteral("Sablon.FR3"));
        const ReportDesign builtIn = LayoutConversion::templateDesign();
        // The deployed template must match the built-in one band for band, in order, kind and
        // name.
        QCOMPARE(mine.bands.size(), builtIn.bands.size());
        for (int i = 0; i < mine.bands.size(); ++i) {
            QCOMPARE(mine.bands.at(i).kind, builtIn.bands.at(i).kind);
            QCOMPARE(mine.bands.at(i).name, builtIn.bands.at(i).name);
        }
        QCOMPARE(mine.firstBand(ReportBand::Kind::MasterData)->dataSlot, QStringLiteral("frDB"));
        for (const char *name : {"Memo1", "Unvan1", "Kosullar", "Yetkili", "GroupMemo", "PageNo"})
            QVERIFY2(mine.findObject(QString::fromLatin1(name)), name);
        QVERIFY(mine.findObject(QStringLiteral("PageNo"))->text.contains(QLatin1String("[Page#]")));
    }

    // Without rows (a member without measurements, a day without bookings) a design still gives
    // its page with the titles, and reads every field it names.
    void laysOutWithoutRows_data() { designRows(); }
    void laysOutWithoutRows()
    {
        QFETCH(QString, name);
        ROVIDUD_REQUIRE_ENGINE();
        QVERIFY(m_demo);
        const ShippedDesigns::Design *shipped = designOf(name);
        QVERIFY(shipped);
        // A design converted from a text report has no slots of its own to open empty.
        if (!shipped->convertsReport.isEmpty())
            QSKIP("the template is run through a conversion");
        ReportDesign design = deployed(name);
        DesignedReports::fillObjects(design, sampleObjects());
        std::vector<std::unique_ptr<TDDSet>> sets;
        ReportLayout layout(design);
        for (const ShippedDesigns::Slot &slot : shipped->dataSlots) {
            auto ds = std::make_unique<TDDSet>(nullptr, QStringLiteral("q"));
            ds->setConnection(&m_demo->db());
            // Wrapping the slot's SQL with WHERE 1=0 keeps its columns but returns no rows, so
            // every field the design names still resolves.
            ds->setCommandText(QStringLiteral("SELECT * FROM (") + slot.sql
                               + QStringLiteral(") T WHERE 1=0"));
            ds->open();
            QCOMPARE(ds->recordCount(), 0);
            layout.setSlot(slot.name, ds.get());
            sets.push_back(std::move(ds));
        }
        const PageModel pages = layout.run();
        QCOMPARE(layout.problems(), QStringList());
        // Even with no rows, the design gives exactly one page.
        QCOMPARE(pages.pages.size(), 1);
        itemsOnThePage(design, pages);
        // the company's title shows unless it sits on the (empty) data band
        for (const ReportBand &b : design.bands)
            for (const ReportObject &o : b.objects)
                if (o.name == QLatin1String("Unvan2") && b.kind != ReportBand::Kind::MasterData)
                    QVERIFY(ReportRecorder::anyItemContains(pages, sampleObjects().unvan2));
    }

    void laysOutOverTheDemoClub_data() { designRows(); }
    void laysOutOverTheDemoClub()
    {
        QFETCH(QString, name);
        ROVIDUD_REQUIRE_ENGINE();
        QVERIFY(m_demo);
        const ShippedDesigns::Design *shipped = designOf(name);
        QVERIFY2(shipped, "every shipped design says what its slots hold");
        ReportDesign design = deployed(name);
        QVERIFY(!design.bands.isEmpty());
        DesignedReports::fillObjects(design, sampleObjects());

        std::vector<std::unique_ptr<TDDSet>> sets;
        // Each set stays owned by sets for the whole test, because the layout and data only keep
        // raw pointers to it.
        auto open = [&](const QString &sql) {
            auto ds = std::make_unique<TDDSet>(nullptr, QStringLiteral("q"));
            ds->setConnection(&m_demo->db());
            ds->setCommandText(sql);
            ds->open();
            sets.push_back(std::move(ds));
            return sets.back().get();
        };
        // run starts as the deployed design and is replaced by the converted one for the template.
        ReportDesign run = design;
        QMap<QString, TDDSet *> data;
        if (!shipped->convertsReport.isEmpty()) {
            // the template: a shipped text report converted from it
            QStringList lines = QString::fromUtf8(resourceOf(shipped->convertsReport)).split(QLatin1Char('\n'));
            const ReportFile file = ReportFile::fromLines(m_demo->context, shipped->convertsReport,
                                                          QString(), lines);
            TDDSet *rows = open(file.sql);
            QVERIFY(rows->recordCount() > 0);
            LayoutConversion::Context c;
            c.data = rows;
            c.userCode = QStringLiteral("U1");
            // The report's lines after its first two are read as the text layout and mapped onto
            // the template, while the report's own SQL feeds frDB.
            run = LayoutConversion::convert(LayoutConversion::read(file.lines.mid(2)), design, c);
            data.insert(QStringLiteral("frDB"), rows);
        } else {
            for (const ShippedDesigns::Slot &s : shipped->dataSlots)
                data.insert(s.name, open(s.sql));
        }

        ReportLayout layout(run);
        for (auto it = data.cbegin(); it != data.cend(); ++it)
            layout.setSlot(it.key(), it.value());
        const PageModel pages = layout.run();
        QCOMPARE(layout.problems(), QStringList());
        QVERIFY(!pages.pages.isEmpty());
        itemsOnThePage(run, pages);
        // a converted layout's column widths come from the text layout
        if (shipped->convertsReport.isEmpty())
            figuresFit(pages);
        everyRowShown(run, data, pages);
        if (run.findObject(QStringLiteral("Unvan2")))
            QVERIFY(ReportRecorder::anyItemContains(pages, sampleObjects().unvan2));

        // a value of the data on the pages
        const QString knownSlot = shipped->convertsReport.isEmpty() ? shipped->knownSlot
                                                                 : QStringLiteral("frDB");
        const TDDSet *known = data.value(knownSlot);
        QVERIFY(known && known->recordCount() > 0);
        // The template uses the converted report's first column. Other designs use the field their
        // description names.
        const TField *field = shipped->convertsReport.isEmpty()
            ? known->findField(shipped->knownField)
            : known->field(0);
        QVERIFY(field);
        // the first row that has one (blocked times have no guest)
        QString value;
        // Rows are scanned until a non-blank value turns up.
        for (int r = 0; r < known->recordCount() && value.isEmpty(); ++r)
            value = known->rowValue(r, field->index()).toString().trimmed();
        QVERIFY2(!value.isEmpty(), qPrintable(field->fieldName));
        QVERIFY2(ReportRecorder::anyItemContains(pages, value), qPrintable(value));

        // and a total
        if (!shipped->sumField.isEmpty()) {
            // The total is summed from the named slot's rows and formatted with the %2.2n mask. It
            // must then appear as the whole text of an item.
            const TDDSet *rows = data.value(shipped->sumSlot);
            const TField *f = rows->findField(shipped->sumField);
            QVERIFY(f);
            double sum = 0;
            for (int r = 0; r < rows->recordCount(); ++r)
                sum += rows->rowValue(r, f->index()).toDouble();
            QString total;
            QVERIFY(ReportFormat::number(sum, QStringLiteral("%2.2n"), &total));
            QVERIFY2(pages.texts().contains(total), qPrintable(total));
        }
    }
};

QTEST_MAIN(TestShippedDesigns)
#include "tst_shippeddesigns.moc"

#include "TestFixture.h"

#include "core/DDSet.h"
#include "reports/design/ReportLayout.h"
#include "reports/design/ReportRender.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <memory>

// Memos that grow to their text: the memo wraps at its width and grows, its band grows by the
// same, the bands after it move down and page breaks follow the grown heights.
class tst_ReportStretch : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    std::unique_ptr<TDDSet> m_ds;

    void openNotes(const QStringList &notes)
    {
        m_fx->exec(
            QStringLiteral("CREATE TABLE RNOT (ID INTEGER PRIMARY KEY, NOTU VARCHAR(2000))"));
        for (int i = 0; i < notes.size(); ++i)
            m_fx->exec(QStringLiteral("INSERT INTO RNOT (ID,NOTU) VALUES (%1,'%2')")
                           .arg(i + 1)
                           .arg(notes.at(i)));
        m_ds = std::make_unique<TDDSet>(nullptr, QStringLiteral("q"));
        m_ds->setConnection(&m_fx->db());
        m_ds->setCommandText(QStringLiteral("SELECT ID, NOTU FROM RNOT ORDER BY ID"));
        m_ds->open();
    }

    // A page of 960 units without margins; rows of 20 with the note (stretched or not) and
    // the row number beside it, a summary after them.
    static ReportDesign design(bool stretch)
    {
        ReportDesign d;
        d.paperWidthMm = 210;
        d.paperHeightMm = 254;
        d.marginLeftMm = d.marginTopMm = d.marginRightMm = d.marginBottomMm = 0;
        ReportObject note;
        note.name = QStringLiteral("Not");
        note.text = QStringLiteral("[frDB.\"NOTU\"]");
        note.rect = QRectF(0, 0, 200, 20);
        note.fontFamily = QStringLiteral("DejaVu Sans");
        note.fontSize = 10;
        note.stretch = stretch;
        ReportObject number = note;
        number.name = QStringLiteral("No");
        number.text = QStringLiteral("[frDB.\"ID\"]");
        number.rect = QRectF(300, 0, 50, 20);
        number.stretch = false;
        ReportBand master;
        master.kind = ReportBand::Kind::MasterData;
        master.name = QStringLiteral("MasterData1");
        master.height = 20;
        master.dataSlot = QStringLiteral("frDB");
        master.objects = {note, number};
        ReportObject total = number;
        total.name = QStringLiteral("Toplam");
        total.text = QStringLiteral("[COUNT(MasterData1)]");
        total.rect = QRectF(0, 0, 100, 20);
        ReportBand summary;
        summary.kind = ReportBand::Kind::Summary;
        summary.name = QStringLiteral("ReportSummary1");
        summary.height = 20;
        summary.objects = {total};
        d.bands = {master, summary};
        return d;
    }

    static QVector<const PageItem *> named(const PageModel &m, const QString &name)
    {
        QVector<const PageItem *> out;
        for (const ReportPage &p : m.pages)
            for (const PageItem &item : p.items)
                if (item.objectName == name)
                    out << &item;
        return out;
    }

    static QString longNote(int words)
    {
        QStringList w;
        for (int i = 0; i < words; ++i)
            w << QStringLiteral("masaj%1").arg(i);
        return w.join(QLatin1Char(' '));
    }

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
    }
    void cleanup()
    {
        m_ds.reset();
        m_fx.reset();
    }

    void memoAndBandGrow()
    {
        openNotes({QStringLiteral("kısa"), longNote(30), QStringLiteral("son")});
        const ReportDesign d = design(true);
        ReportLayout layout(d);
        layout.setSlot(QStringLiteral("frDB"), m_ds.get());
        const PageModel m = layout.run();
        QCOMPARE(layout.problems(), QStringList());
        QCOMPARE(m.pages.size(), 1);
        const auto notes = named(m, QStringLiteral("Not"));
        const auto numbers = named(m, QStringLiteral("No"));
        QCOMPARE(notes.size(), 3);
        // a short text keeps the designed height
        QCOMPARE(notes.at(0)->rect.height(), 20.0);
        QVERIFY(notes.at(0)->stretch);
        // the long one wraps into several lines: taller by whole lines
        const double grown = notes.at(1)->rect.height();
        QVERIFY2(grown >= 4 * 13, qPrintable(QString::number(grown)));
        // objects that do not stretch keep their height; the band grows by the memo's growth
        QCOMPARE(numbers.at(1)->rect.height(), 20.0);
        QCOMPARE(notes.at(1)->rect.top(), 20.0);
        QCOMPARE(notes.at(2)->rect.top(), 20.0 + grown);
        QCOMPARE(named(m, QStringLiteral("Toplam")).first()->rect.top(), 40.0 + grown);

        // painted, the long note has ink on as many lines as it grew to
        QImage paper(int(m.pageWidth), int(m.pageHeight), QImage::Format_RGB32);
        paper.fill(Qt::white);
        QPainter painter(&paper);
        ReportRender::paintPage(painter, m.pages.first());
        painter.end();
        int inkedRows = 0;
        for (int y = 20; y < 20 + int(grown); ++y)
            for (int x = 0; x < 200; ++x)
                if (qGray(paper.pixel(x, y)) < 128) {
                    ++inkedRows;
                    break;
                }
        QVERIFY(inkedRows > 40); // more than the two lines a 20-unit memo could show
        // nothing spills beyond the memo's width
        for (int y = 20; y < 20 + int(grown); ++y)
            for (int x = 200; x < 300; ++x)
                QCOMPARE(paper.pixel(x, y), QColor(Qt::white).rgb());
    }

    void withoutStretchNothingMoves()
    {
        openNotes({QStringLiteral("kısa"), longNote(30), QStringLiteral("son")});
        const ReportDesign d = design(false);
        ReportLayout layout(d);
        layout.setSlot(QStringLiteral("frDB"), m_ds.get());
        const PageModel m = layout.run();
        const auto notes = named(m, QStringLiteral("Not"));
        QCOMPARE(notes.at(1)->rect.height(), 20.0);
        QVERIFY(!notes.at(1)->stretch);
        QCOMPARE(notes.at(2)->rect.top(), 40.0);
    }

    // Grown rows fill pages sooner: every row stays whole on its page, rows keep their order
    // and the pages hold what their heights allow.
    void pageBreaksFollow()
    {
        QStringList notes;
        for (int i = 0; i < 60; ++i)
            notes << (i % 3 == 0 ? longNote(25) : QStringLiteral("kısa %1").arg(i));
        openNotes(notes);
        const ReportDesign plain = design(false);
        ReportLayout flat(plain);
        flat.setSlot(QStringLiteral("frDB"), m_ds.get());
        QCOMPARE(flat.run().pages.size(), 2); // 48 rows of 20 on a page

        const ReportDesign d = design(true);
        ReportLayout layout(d);
        layout.setSlot(QStringLiteral("frDB"), m_ds.get());
        const PageModel m = layout.run();
        QVERIFY(m.pages.size() > 2);
        int expected = 1;
        for (int p = 0; p < m.pages.size(); ++p) {
            double bottom = 0;
            double nextTop = 1e9;
            for (const PageItem &item : m.pages.at(p).items) {
                QVERIFY(item.rect.bottom() <= 960.01);
                bottom = qMax(bottom, item.rect.bottom());
                if (item.objectName == QLatin1String("No"))
                    QCOMPARE(item.text, QString::number(expected++));
            }
            // the first row of the next page would not have fitted here
            if (p + 1 < m.pages.size()) {
                for (const PageItem &item : m.pages.at(p + 1).items)
                    if (item.objectName == QLatin1String("Not"))
                        nextTop = qMin(nextTop, item.rect.top());
                const auto first = std::find_if(
                    m.pages.at(p + 1).items.begin(), m.pages.at(p + 1).items.end(),
                    [](const PageItem &i) { return i.objectName == QLatin1String("Not"); });
                QCOMPARE(nextTop, 0.0);
                QVERIFY(bottom + first->rect.height() > 960);
            }
        }
        QCOMPARE(expected, 61);
    }
};

QTEST_MAIN(tst_ReportStretch)
#include "tst_reportstretch.moc"

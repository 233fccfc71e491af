/*
 * Checks LayoutConversion, which reads a text layout into a Reading and turns that into a
 * ReportDesign. The Reading holds a title, fields with their modifiers and widths, and captions
 * taken from the header line. `read` parses the lines, `totalWidth` and `scale` size the columns,
 * and `convert` fills a copy of the template design with the page, header, data, sum and group
 * bands, plus the user and condition memos from a Context. The helpers build layouts and field
 * runs and collect band texts. `fromData` gives the conversion a live data set for the field
 * kinds, then runs the design through ReportLayout to check the printed values.
 */
#include "TestFixture.h"

#include "core/DDSet.h"
#include "reports/design/LayoutConversion.h"
#include "reports/design/ReportLayout.h"

#include <QTest>
#include <cmath>

// Text layouts turned into designs: the title, the fields of the detail line and their
// modifiers, the page and the scale, column headers, data memos, sums and the group.
class tst_LayoutConversion : public QObject
{
    Q_OBJECT

    static QStringList layout(const QString &detail, const QString &header = {})
    {
        // The lines in order are a title line, an optional header for captions, a dash line and
        // the detail line.
        return {QStringLiteral("          ÜYE SATIŞ LİSTESİ"), header, QStringLiteral(" ----"),
                detail};
    }

    // Builds a field exactly `width` characters wide: the name padded to width − 2, plus the two
    // brackets. For example, run("F0", 70) is "[F0", 66 spaces and "]".
    static QString run(const QString &name, int width)
    {
        return QLatin1Char('[') + name.leftJustified(width - 2, QLatin1Char(' '))
            + QLatin1Char(']');
    }

    // A null band gives an empty list, so a band that is missing compares equal to an empty one.
    static QStringList objectTexts(const ReportBand *band)
    {
        QStringList out;
        if (band)
            for (const ReportObject &o : band->objects)
                out << o.text;
        return out;
    }

private slots:
    // Each row gives one bracketed field and what `read` must find in it. As the data expects, the
    // name loses its modifier, except for "#" and ".03", which stay as names.
    void fields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("summed");
        QTest::addColumn<bool>("grouping");
        QTest::newRow("plain") << "[AD      ]"
                               << "AD" << false << "" << false << false;
        QTest::newRow("^ groups") << "[^GRUP ]"
                                  << "GRUP" << false << "" << false << true;
        QTest::newRow("> whole numbers") << "[>ADET]"
                                         << "ADET" << true << "###,###" << false << false;
        QTest::newRow("+ summed") << "[+ADET]"
                                  << "ADET" << true << "###,###" << true << false;
        QTest::newRow("~ two decimals") << "[~TUTAR ]"
                                        << "TUTAR" << true << "###,###.##" << true << false;
        QTest::newRow("~3") << "[~3TUTAR]"
                            << "TUTAR" << true << "###,###.###" << true << false;
        QTest::newRow("|1") << "[|1ORAN]"
                            << "ORAN" << true << "###,###.#" << false << false;
        QTest::newRow("|4") << "[|4ORAN]"
                            << "ORAN" << true << "###,###.####" << false << false;
        QTest::newRow("$") << "[$BAKIYE]"
                           << "BAKIYE" << true << "###,###.##" << true << false;
        QTest::newRow("€") << "[€EURO]"
                           << "EURO" << true << "###,###.##" << false << false;
        QTest::newRow("# line number") << "[#  ]"
                                       << "#" << false << "" << false << false;
        QTest::newRow(".03 field number") << "[.03 ]"
                                          << ".03" << false << "" << false << false;
        // The expected name drops the leading underscores and the ":X".
        QTest::newRow("underscores and colon") << "[__AD:XSOYAD]"
                                               << "ADSOYAD" << false << "" << false << false;
    }
    void fields()
    {
        QFETCH(QString, field);
        QFETCH(QString, name);
        QFETCH(bool, right);
        QFETCH(QString, format);
        QFETCH(bool, summed);
        QFETCH(bool, grouping);
        const LayoutConversion::Reading r
            = LayoutConversion::read(layout(QLatin1String(" {") + field + QLatin1Char('}')));
        QCOMPARE(r.fields.size(), 1);
        const LayoutConversion::Field &f = r.fields.first();
        QCOMPARE(f.name, name);
        // The width counts the whole bracketed text, so "[AD      ]" is 10.
        QCOMPARE(f.width, field.size());
        QCOMPARE(f.right, right);
        QCOMPARE(f.numberFormat, format);
        QCOMPARE(f.summed, summed);
        QCOMPARE(f.grouping, grouping);
    }

    void titleAndCaptions()
    {
        // Only the detail line after the header and dash line is read as fields, so the later "
        // {[YOK]}" adds nothing. Each header word stands over its field's columns and becomes that
        // field's caption.
        const LayoutConversion::Reading r = LayoutConversion::read(
            {QStringLiteral("[:MORVANI ]"), QStringLiteral(">>>>>>>>>>>>>>>"),
             QStringLiteral("SELECT * FROM UYEKART"), QStringLiteral("   Üye Gelir Analizi  "),
             QStringLiteral("  Grup    Ad Soyadı      Tutar"),
             QStringLiteral(" ------ ------------- ----------"),
             QStringLiteral(" {[^GRUP] [AD          ] [~TUTAR  ]}"), QStringLiteral(">>>>>>>>>"),
             QStringLiteral(" {[YOK]}")});
        QCOMPARE(r.title, QStringLiteral("Üye Gelir Analizi"));
        QCOMPARE(r.fields.size(), 3);
        QCOMPARE(r.fields.at(0).caption, QStringLiteral("Grup"));
        QCOMPARE(r.fields.at(1).caption, QStringLiteral("Ad Soyadı"));
        QCOMPARE(r.fields.at(2).caption, QStringLiteral("Tutar"));
    }

    void titles_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("title");
        QTest::newRow("listesi") << "  üye listesi " << true;
        QTest::newRow("spaced report") << " R A P O R U" << true;
        QTest::newRow("analysis") << "Gelir Analizi" << true;
        QTest::newRow("english") << "Member report" << true;
        QTest::newRow("other") << "Aylık toplamlar" << false;
        QTest::newRow("a detail line") << " {[LIST]}" << false;
    }
    void titles()
    {
        QFETCH(QString, line);
        QFETCH(bool, title);
        const LayoutConversion::Reading r = LayoutConversion::read({line});
        // The title is the line trimmed, so "  üye listesi " gives "üye listesi"; a line that is
        // not a title gives an empty title.
        QCOMPARE(r.title, title ? line.trimmed() : QString());
    }

    void atMost51Fields()
    {
        QString detail = QStringLiteral("{");
        for (int i = 0; i < 60; ++i)
            detail += QStringLiteral("[F%1]").arg(i);
        detail += QLatin1Char('}');
        // Sixty fields are offered, but the first ones are kept in order up to MaxFields, so the
        // last one kept is F50.
        const LayoutConversion::Reading r = LayoutConversion::read({detail});
        QCOMPARE(r.fields.size(), LayoutConversion::MaxFields);
        QCOMPARE(r.fields.last().name, QStringLiteral("F50"));
    }

    void pageAndScale_data()
    {
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<bool>("landscape");
        // A total under 140 characters stays portrait and one of 140 or more goes landscape; 139
        // and 150 sit either side of that limit.
        QTest::newRow("139 wide") << QList<int> {70, 69} << false;
        QTest::newRow("150 wide") << QList<int> {75, 75} << true;
        QTest::newRow("40 wide, three fields") << QList<int> {10, 20, 10} << false;
        QTest::newRow("200 wide, four fields") << QList<int> {50, 50, 50, 50} << true;
    }
    void pageAndScale()
    {
        QFETCH(QList<int>, widths);
        QFETCH(bool, landscape);
        QString detail = QStringLiteral("{");
        int total = 0;
        for (int i = 0; i < widths.size(); ++i) {
            detail += run(QStringLiteral("F%1").arg(i), widths.at(i));
            total += widths.at(i);
        }
        detail += QLatin1Char('}');
        const LayoutConversion::Reading r = LayoutConversion::read(layout(detail));
        QCOMPARE(LayoutConversion::totalWidth(r), total);
        // The scale is the page width (718 portrait, 1060 landscape), less 3 for each gap between
        // columns, divided by the total characters. For example, 70 + 69 = 139 gives 715 / 139 ≈
        // 5.144.
        const double k = ((total < 140 ? 718.0 : 1060.0) - 3.0 * (widths.size() - 1)) / total;
        QCOMPARE(LayoutConversion::scale(r), k);
        // An empty Context means no data set, user or conditions.
        const ReportDesign d = LayoutConversion::convert(r, LayoutConversion::templateDesign(), {});
        QCOMPARE(d.landscape, landscape);
        const ReportBand *data = d.firstBand(ReportBand::Kind::MasterData);
        const ReportBand *header = d.firstBand(ReportBand::Kind::PageHeader);
        QCOMPARE(data->objects.size(), widths.size());
        // Each cell starts where the previous one ended plus the 3-unit gap; header cells share
        // the same x positions.
        double x = 0;
        for (int i = 0; i < widths.size(); ++i) {
            const ReportObject &cell = data->objects.at(i);
            QCOMPARE(cell.rect.x(), x);
            // Widths are rounded, so 70 × 5.144 ≈ 360.07 becomes 360.
            QCOMPARE(cell.rect.width(), std::round(widths.at(i) * k));
            QCOMPARE(cell.text, QStringLiteral("[frDB.\"F%1\"]").arg(i));
            QCOMPARE(header->objects.at(i).rect.x(), x);
            QCOMPARE(header->objects.at(i).fill, QColor(0x80, 0, 0));
            QCOMPARE(header->objects.at(i).textColor, QColor(Qt::white));
            QCOMPARE(header->objects.at(i).fontSize, 8.0);
            x += cell.rect.width() + 3;
        }
        // the columns fill the width the scale was made for, give or take the rounding
        QVERIFY(std::abs(x - 3 - (landscape ? 1060 : 718)) <= widths.size());
    }

    void groupingAndSums()
    {
        const LayoutConversion::Reading r
            = LayoutConversion::read(layout(QStringLiteral(" {[^GRUP] [#] [~3TUTAR ] [+ADET]}"),
                                            QStringLiteral("  Grup    No  Tutar      Adet")));
        LayoutConversion::Context c;
        c.userCode = QStringLiteral("U1");
        // `userCode` and `conditions` end up in the "Yetkili" and "Kosullar" memos.
        c.conditions = QStringLiteral("TARIH>='01.03.2026'");
        ReportDesign base = LayoutConversion::templateDesign();
        const ReportDesign d = LayoutConversion::convert(r, base, c);
        const ReportBand *gh = d.firstBand(ReportBand::Kind::GroupHeader);
        QVERIFY(gh);
        // The group header breaks on the "^" field's expression and prints only that field.
        QCOMPARE(gh->condition, QStringLiteral("frDB.\"GRUP\""));
        QCOMPARE(objectTexts(gh), QStringList {"[frDB.\"GRUP\"]"});
        // "#" becomes the line-number expression, and the other fields become frDB field
        // expressions in layout order.
        QCOMPARE(
            objectTexts(d.firstBand(ReportBand::Kind::MasterData)),
            QStringList({"[frDB.\"GRUP\"]", "[Line#]", "[frDB.\"TUTAR\"]", "[frDB.\"ADET\"]"}));
        // In the data band, the ~3 field gets "%2.2n" and the + field "%2.0n".
        QCOMPARE(d.firstBand(ReportBand::Kind::MasterData)->objects.at(2).format,
                 QStringLiteral("%2.2n"));
        QCOMPARE(d.firstBand(ReportBand::Kind::MasterData)->objects.at(3).format,
                 QStringLiteral("%2.0n"));
        const ReportBand *summary = d.firstBand(ReportBand::Kind::Summary);
        // Only the summed fields appear here, as SUM over MasterData1: TUTAR through "~" and ADET
        // through "+".
        QCOMPARE(objectTexts(summary),
                 QStringList({"[SUM(<frDB.\"TUTAR\">,MasterData1)]",
                              "[SUM(<frDB.\"ADET\">,MasterData1)]"}));
        QCOMPARE(summary->objects.at(0).format, QStringLiteral("%2.2f"));
        QCOMPARE(summary->objects.at(1).format, QStringLiteral("%2.0f"));
        const ReportBand *gf = d.firstBand(ReportBand::Kind::GroupFooter);
        // The group footer has the same sum expressions as the summary.
        QCOMPARE(objectTexts(gf), objectTexts(summary));
        QCOMPARE(gf->objects.at(1).format, QStringLiteral("%2.2f"));
        QCOMPARE(objectTexts(d.firstBand(ReportBand::Kind::PageHeader)),
                 QStringList({"Grup", "No", "Tutar", "Adet"}));
        // Memo1 takes the trimmed first line of the layout, and Unvan1 is left with empty text.
        QCOMPARE(d.findObject(QStringLiteral("Memo1"))->text, QStringLiteral("ÜYE SATIŞ LİSTESİ"));
        QCOMPARE(d.findObject(QStringLiteral("Yetkili"))->text, QStringLiteral("Yetkili:U1"));
        QCOMPARE(d.findObject(QStringLiteral("Kosullar"))->text, c.conditions);
        QCOMPARE(d.findObject(QStringLiteral("Unvan1"))->text, QString());

        // without "^" the group bands go
        const ReportDesign flat = LayoutConversion::convert(
            LayoutConversion::read(layout(QStringLiteral(" {[GRUP] [~TUTAR]}"))), base, c);
        QVERIFY(!flat.firstBand(ReportBand::Kind::GroupHeader));
        QVERIFY(!flat.firstBand(ReportBand::Kind::GroupFooter));
    }

    void unvanCreatedWhenMissing()
    {
        ReportDesign base = LayoutConversion::templateDesign();
        ReportBand *title = base.firstBand(ReportBand::Kind::ReportTitle);
        // Removes Unvan1 from the template so that `convert` has to create it.
        title->objects.removeIf(
            [](const ReportObject &o) { return o.name == QLatin1String("Unvan1"); });
        const ReportDesign d = LayoutConversion::convert(
            LayoutConversion::read(layout(QStringLiteral("{[AD]}"))), base, {});
        QVERIFY(d.findObject(QStringLiteral("Unvan1")));
        // The object that is created is appended at the end of the title band.
        QCOMPARE(d.firstBand(ReportBand::Kind::ReportTitle)->objects.last().name,
                 QStringLiteral("Unvan1"));
    }

    // Field kinds from the report's data set: dates, hours and minutes, field numbers; and the
    // converted design run on that data.
    void fromData()
    {
        ROVIDUD_REQUIRE_ENGINE();
        TestFixture fx;
        // All three timestamp columns get a date format except GIRISSAAT, which gets hours and
        // minutes. SAATTARIH gets a date format because "Tarih" is in its name.
        fx.exec(QStringLiteral(
            "CREATE TABLE RGIRIS (ID INTEGER PRIMARY KEY, GRUP VARCHAR(10), TARIH TIMESTAMP, "
            "GIRISSAAT TIMESTAMP, SAATTARIH TIMESTAMP, TUTAR DOUBLE PRECISION)"));
        const SqlDialect &dia = fx.db().dialect();
        // All three timestamps hold 2026-03-02 09:05, written through the dialect's literal; the
        // amounts 1234.5 and 10 go to group A and 0.25 to group B.
        fx.exec(
            QStringLiteral("INSERT INTO RGIRIS VALUES (1,'A',%1,%1,%1,1234.5),(2,'A',%1,%1,%1,10),"
                           "(3,'B',%1,%1,%1,0.25)")
                .arg(dia.dateTimeLiteral(QDateTime(QDate(2026, 3, 2), QTime(9, 5)))));
        TDDSet ds(nullptr, QStringLiteral("q"));
        ds.setConnection(&fx.db());
        ds.setCommandText(QStringLiteral(
            "SELECT ID, GRUP, TARIH, GIRISSAAT, SAATTARIH, TUTAR FROM RGIRIS ORDER BY GRUP, ID"));
        ds.open();
        LayoutConversion::Context c;
        // With `data` set, `convert` can look at the real field types instead of only the layout.
        c.data = &ds;
        const ReportDesign d = LayoutConversion::convert(
            LayoutConversion::read(layout(
                QStringLiteral("{[^GRUP][TARIH   ][GIRISSAAT][SAATTARIH][.05 ][~TUTAR  ]}"))),
            LayoutConversion::templateDesign(), c);
        const ReportBand *data = d.firstBand(ReportBand::Kind::MasterData);
        QCOMPARE(data->objects.at(1).format, QStringLiteral("dd.MM.yyyy"));
        QCOMPARE(data->objects.at(2).format, QStringLiteral("HH:mm"));
        QCOMPARE(data->objects.at(3).format, QStringLiteral("dd.MM.yyyy")); // "Tarih" in the name
        // ".05" resolves to the query's column at index 5, counted from zero, which is TUTAR.
        QCOMPARE(data->objects.at(4).text, QStringLiteral("[frDB.\"TUTAR\"]"));
        ReportLayout run(d);
        // The design's "frDB" expressions read from `ds` through this slot.
        run.setSlot(QStringLiteral("frDB"), &ds);
        const QStringList texts = run.run().texts();
        QCOMPARE(run.problems(), QStringList());
        QVERIFY(texts.contains(QStringLiteral("02.03.2026")));
        QVERIFY(texts.contains(QStringLiteral("09:05")));
        // Amounts print with "." for thousands and "," for decimals. Group A sums to 1234.5 + 10 =
        // 1244.5, and the report to 1244.75 with B's 0.25.
        QVERIFY(texts.contains(QStringLiteral("1.234,50")));
        QVERIFY(texts.contains(QStringLiteral("1244,50"))); // group A
        QVERIFY(texts.contains(QStringLiteral("0,25"))); // group B
        QVERIFY(texts.contains(QStringLiteral("1244,75"))); // the report
    }
};

QTEST_GUILESS_MAIN(tst_LayoutConversion)
#include "tst_layoutconversion.moc"

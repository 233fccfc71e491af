/*
 * Checks ReportDesign and ReportFormat. A design built from the starter, with a group band, a
 * memo, a picture and a barcode added, must survive saving and loading with the same XML. Files of
 * other kinds must be refused while the design already in memory stays unchanged. Objects and
 * variables are found by name regardless of case, and only existing objects are filled.
 * ReportFormat::value must render numbers, dates and text the way memos show them. toXml is the
 * measure throughout: two designs count as equal when their XML text matches.
 */
#include "reports/design/ReportDesign.h"
#include "reports/design/ReportFormat.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The design model: our XML both ways, files that are not ours, the starter design, objects
// filled by name, and how memos show numbers, dates and times.
class tst_ReportDesign : public QObject
{
    Q_OBJECT

    static ReportDesign sample()
    {
        // The starter holds two bands, a title first and the master band second, which the indexes
        // below rely on.
        ReportDesign d = ReportDesign::starter();
        d.landscape = true;
        d.marginLeftMm = 12.5;
        d.setVariable(QStringLiteral("SQLD"),
                      QStringLiteral("SELECT * FROM UYEISLEM WHERE UYEID=:ID"));
        // The value keeps its quotes, so the round trip must preserve them as written.
        d.setVariable(QStringLiteral("MFIELD"), QStringLiteral("'ID'"));
        ReportBand group;
        group.kind = ReportBand::Kind::GroupHeader;
        group.name = QStringLiteral("GroupHeader1");
        group.condition = QStringLiteral("frDB.\"GRUP\"");
        group.startNewPage = true;
        // Inserting at 1 puts the group header between the title and the master band, giving three
        // bands.
        d.bands.insert(1, group);
        // The pointer is taken after the insert, because inserting into the band vector may move
        // its elements and leave an earlier pointer dangling.
        ReportBand *data = d.firstBand(ReportBand::Kind::MasterData);
        ReportObject amount;
        amount.name = QStringLiteral("Tutar");
        // The text mixes brackets, double quotes, < and &, so saving must escape it for XML and
        // loading must restore it exactly.
        amount.text = QStringLiteral("Toplam: [SUM(<frDB.\"TUTAR\">,MasterData1)] <&>");
        amount.format = QStringLiteral("%2.2n");
        // A fractional left edge checks that positions are not rounded on the way through the
        // file.
        amount.rect = QRectF(10.5, 1, 120, 18);
        amount.align = Qt::AlignRight | Qt::AlignTop;
        amount.fill = QColor(0x80, 0, 0);
        amount.textColor = Qt::white;
        amount.bold = true;
        amount.frame = true;
        data->objects << amount;
        ReportObject logo;
        logo.kind = ReportObject::Kind::Picture;
        logo.name = QStringLiteral("Logo");
        logo.rect = QRectF(600, 0, 100, 60);
        // A small solid image is enough to compare its size and one pixel after reloading.
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        logo.picture = image;
        // The logo goes into the title band, the first one, not the master band.
        d.bands.first().objects << logo;
        ReportObject code;
        code.kind = ReportObject::Kind::Barcode;
        code.name = QStringLiteral("Barkod");
        code.text = QStringLiteral("[frDB.\"KARTNO\"]");
        data->objects << code;
        return d;
    }

private slots:
    void xmlRoundTrip()
    {
        const ReportDesign d = sample();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("UYEKART.FR3"));
        QString error;
        QVERIFY2(d.save(path, &error), qPrintable(error));
        ReportDesign back;
        QVERIFY2(back.load(path, &error), qPrintable(error));
        // Equal XML covers every property at once; the checks that follow make the key fields
        // explicit so a failure points at one of them.
        QCOMPARE(back.toXml(), d.toXml());
        QVERIFY(back.landscape);
        QCOMPARE(back.marginLeftMm, 12.5);
        // The variable was stored as MFIELD and is read back as mfield, so lookup ignores case.
        QCOMPARE(back.variable(QStringLiteral("mfield")), QStringLiteral("'ID'"));
        QCOMPARE(back.bands.size(), 3);
        QCOMPARE(back.bands.at(1).condition, QStringLiteral("frDB.\"GRUP\""));
        QVERIFY(back.bands.at(1).startNewPage);
        // The object was saved as Tutar and is found as tutar, so this lookup ignores case as
        // well.
        const ReportObject *amount = back.findObject(QStringLiteral("tutar"));
        QVERIFY(amount);
        QCOMPARE(amount->text, QStringLiteral("Toplam: [SUM(<frDB.\"TUTAR\">,MasterData1)] <&>"));
        QCOMPARE(amount->rect, QRectF(10.5, 1, 120, 18));
        QCOMPARE(amount->align, Qt::AlignRight | Qt::AlignTop);
        QCOMPARE(amount->fill, QColor(0x80, 0, 0));
        QVERIFY(amount->bold && amount->frame);
        const ReportObject *logo = back.findObject(QStringLiteral("Logo"));
        QCOMPARE(logo->picture.size(), QSize(4, 3));
        QCOMPARE(logo->picture.pixelColor(1, 1), QColor(Qt::red));
        QCOMPARE(back.findObject(QStringLiteral("Barkod"))->kind, ReportObject::Kind::Barcode);
    }

    // Four kinds of content that are not a design file: XML from another report format, binary
    // bytes, an empty file, and our own root with a version above what this code reads.
    void foreignFilesAreNotRead_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("another engine's XML")
            << QByteArray("<?xml version=\"1.0\"?><TfrxReport Version=\"4\"/>");
        // The length is given explicitly because the bytes begin with a zero, which would end a
        // plain C-string at once; 3 escaped bytes plus "garbage" make 10.
        QTest::newRow("binary") << QByteArray("\x00\x01\x02garbage", 10);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("newer version") << QByteArray("<RovidudReport version=\"99\"/>");
    }
    void foreignFilesAreNotRead()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("SPACheck.Fr3"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        ReportDesign d = sample();
        // The XML is taken before the load so the test can show that a failed load leaves the
        // design untouched.
        const QString before = d.toXml();
        QString error;
        QVERIFY(!d.load(path, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(d.toXml(), before); // the design in hand is kept
        // The newer-version file has our root and gets its own message, so only the other cases
        // must match the not-ours text.
        if (!content.startsWith("<RovidudReport"))
            QCOMPARE(error, ReportDesign::notOursMessage(path));
    }

    void starterDesign()
    {
        const ReportDesign d = ReportDesign::starter();
        const ReportBand *title = d.firstBand(ReportBand::Kind::ReportTitle);
        QVERIFY(title);
        QStringList names;
        for (const ReportObject &o : title->objects)
            names << o.name;
        QVERIFY(names.contains(QStringLiteral("Unvan1")));
        QVERIFY(names.contains(QStringLiteral("Kosullar")));
        // Memo1 is an object of the starter design outside the two names checked above, and its
        // text is fixed.
        QCOMPARE(d.findObject(QStringLiteral("Memo1"))->text, QStringLiteral("Report"));
        QCOMPARE(d.firstBand(ReportBand::Kind::MasterData)->dataSlot, QStringLiteral("frDB"));
    }

    // setObjectText reports whether an object of that name exists. The starter has Unvan1 and
    // Kosullar but none of the other names.
    void namedObjects_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("present");
        QTest::newRow("Unvan1") << "Unvan1" << true;
        QTest::newRow("Kosullar") << "Kosullar" << true;
        QTest::newRow("Baslik absent") << "Baslik" << false;
        QTest::newRow("Yetkili absent") << "Yetkili" << false;
    }
    void namedObjects()
    {
        QFETCH(QString, name);
        QFETCH(bool, present);
        ReportDesign d = ReportDesign::starter();
        const QString before = d.toXml();
        QCOMPARE(d.setObjectText(name, QStringLiteral("Dolu")), present);
        // When no object matches, the whole XML must be unchanged, so a miss touches nothing else.
        if (present)
            QCOMPARE(d.findObject(name)->text, QStringLiteral("Dolu"));
        else
            QCOMPARE(d.toXml(), before);
    }

    void pictureOnlyIntoPictures()
    {
        ReportDesign d = sample();
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // The name is given in capitals while the object is Logo, so picture lookup ignores case
        // too.
        QVERIFY(d.setObjectPicture(QStringLiteral("LOGO"), image));
        QCOMPARE(d.findObject(QStringLiteral("Logo"))->picture.pixelColor(0, 0), QColor(Qt::blue));
        QVERIFY(!d.setObjectPicture(QStringLiteral("Unvan1"), image)); // a memo takes no picture
        // There is no object by this name in the sample, so the call fails even though the name
        // contains "Logo".
        QVERIFY(!d.setObjectPicture(QStringLiteral("PictureLogo"), image));
    }

    // The kind is passed as an int and cast back at the call, so QTest needs no metatype for
    // FieldKind.
    void formats_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        const int f = int(FieldKind::Float), dt = int(FieldKind::DateTime);
        // In %w.dn, dots separate thousands and a comma marks the decimals, and halves round up:
        // 1234.5 with no decimals becomes 1.235.
        QTest::newRow("%2.0n rounds half up") << QVariant(1234.5) << f << "%2.0n"
                                              << "1.235";
        QTest::newRow("%2.2n") << QVariant(1234.5) << f << "%2.2n"
                               << "1.234,50";
        QTest::newRow("%2.2n millions") << QVariant(-1234567.891) << f << "%2.2n"
                                        << "-1.234.567,89";
        // The f variants keep the comma for decimals but use no thousands marks, so 1234.5 gives
        // 1235 and 1234,50.
        QTest::newRow("%2.0f") << QVariant(1234.5) << f << "%2.0f"
                               << "1235";
        QTest::newRow("%2.2f") << QVariant(1234.5) << f << "%2.2f"
                               << "1234,50";
        // -0.001 rounds to zero at two places and is shown without a minus sign.
        QTest::newRow("%2.2f tiny negative") << QVariant(-0.001) << f << "%2.2f"
                                             << "0,00";
        // A string value is shown as stored and the number format is ignored.
        QTest::newRow("text as stored")
            << QVariant(QStringLiteral("ALİ")) << int(FieldKind::String) << "%2.2n"
            << "ALİ";
        // An empty QVariant gives an empty text, whatever the format.
        QTest::newRow("empty value") << QVariant() << f << "%2.2n"
                                     << "";
        const QDateTime when(QDate(2026, 3, 2), QTime(9, 5, 30));
        QTest::newRow("date") << QVariant(when) << dt << "dd.MM.yyyy"
                              << "02.03.2026";
        // HH:MM shows minutes just like HH:mm, so 09:05:30 gives 09:05 either way.
        QTest::newRow("HH:MM") << QVariant(when) << dt << "HH:MM"
                               << "09:05";
        QTest::newRow("HH:mm") << QVariant(when) << dt << "HH:mm"
                               << "09:05";
        // A date stored as text in the yyyy-MM-dd HH:mm:ss shape is parsed before formatting,
        // giving the same 02.03.2026 as a real QDateTime.
        QTest::newRow("date text from the database")
            << QVariant(QStringLiteral("2026-03-02 09:05:30")) << dt << "dd.MM.yyyy"
            << "02.03.2026";
    }
    void formats()
    {
        QFETCH(QVariant, value);
        QFETCH(int, kind);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QCOMPARE(ReportFormat::value(value, FieldKind(kind), format), text);
    }
};

// No widgets are created, so the test runs without a GUI application object.
QTEST_GUILESS_MAIN(tst_ReportDesign)
#include "tst_reportdesign.moc"

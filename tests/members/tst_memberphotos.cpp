/*
 * Tests member photos at three levels. The MemberPhotos service stores, reads and writes pictures.
 * MemberPhotoPanel has file, paste and camera buttons, and its photo label and copy button write a
 * file or fill the clipboard. TFResCek is the capture window. ScriptedPhotoPanel replaces the file
 * dialog and the camera with answers set by each test, while the fixture's recorded UI supplies
 * yes/no answers and collects questions and messages. Every test starts from a fresh fixture that
 * holds members 7 and 8 with distinct identity numbers, and from an empty clipboard.
 */
#include "TestFixture.h"
#include "core/DDSet.h"
#include "core/EException.h"
#include "core/SqlDialect.h"
#include "members/MemberCardService.h"
#include "members/MemberPhotos.h"
#include "members/ui/MemberPhotoPanel.h"
#include "members/ui/TFResCek.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTest>

#include <memory>

namespace {

// The panel with its two questions to the person answered by the test.
class ScriptedPhotoPanel : public MemberPhotoPanel
{
public:
    using MemberPhotoPanel::MemberPhotoPanel;

    // Left empty unless a test sets it, which the panel treats as a cancelled file dialog.
    std::optional<QString> fileAnswer;
    std::optional<QImage> cameraAnswer;
    // Counts camera calls, so a test can tell whether a "no" answer kept the camera closed.
    int cameraOpened = 0;

protected:
    std::optional<QString> askPhotoFile() override { return fileAnswer; }
    std::optional<QImage> captureFromCamera() override
    {
        ++cameraOpened;
        return cameraAnswer;
    }
};

// A picture with a recognisable content (a coloured left half).
QImage picture(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    // The left half, x below width/2, is red (200,30,30) and the rest white; for a width of 640,
    // columns 0 to 319 are red. This lets a scaled or re-encoded copy be checked by sampling one
    // pixel on each side.
    QImage image(width, height, format);
    image.fill(Qt::white);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x)
            image.setPixelColor(x, y, QColor(200, 30, 30));
    return image;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    // Encodes into memory through a QBuffer, so no file is touched.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // QVERIFY in a void helper returns only from the helper; the failure is recorded, but the
    // calling test goes on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QPushButton *button(QWidget &panel, const char *name)
{
    // Gives nullptr when the panel has no button with that object name, so callers check it before
    // use.
    return panel.findChild<QPushButton *>(QString::fromLatin1(name));
}

} // namespace

// Member photos: stored once as taken, the newest row shown, the file named after the identity
// number, and the panel's three ways of taking a photo.
class tst_MemberPhotos : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    TestFixture &fx() { return *m_fx; }

    void addMember(int id, const QString &tc)
    {
        // The card number is 100000 plus the id, and the identity number is quoted as a string.
        fx().exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO,TCKIMLIKNO) "
                                 "VALUES (%1,'Ayşe','Yılmaz',%2,%3)")
                      .arg(id)
                      .arg(SqlDialect::quote(QString::number(100000 + id)), SqlDialect::quote(tc)));
    }
    void addPhotoRow(int memberId, const QByteArray &bytes, const QString &number = {})
    {
        // The picture goes in as the dialect's blob literal, so the bytes reach HFOTO unchanged
        // whatever the engine.
        fx().exec(QStringLiteral("INSERT INTO UYEFOTO (UYEID,HFOTO,FOTONO) VALUES (%1,%2,%3)")
                      .arg(memberId)
                      .arg(fx().db().dialect().blobLiteral(bytes), SqlDialect::quote(number)));
    }
    int photoRows(int memberId)
    {
        return fx()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM UYEFOTO WHERE UYEID=%1").arg(memberId))
            .toInt();
    }
    // Reads through newest(), so it returns the bytes of the highest row only, not of every row
    // the member has.
    QByteArray storedBytes(int memberId) { return MemberPhotos(fx().sdm()).newest(memberId).bytes; }
    QString programFile(const QString &name) const
    {
        return QDir(m_fx->context.programFolder()).filePath(name);
    }

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        // Member 8 is the neighbour whose rows and photo must stay untouched.
        addMember(7, QStringLiteral("12345678901"));
        addMember(8, QStringLiteral("98765432109"));
        // Cleared so a paste test never sees a picture left by an earlier one.
        QGuiApplication::clipboard()->clear();
        fx().ui.clear();
    }

    void cleanup() { m_fx.reset(); }

    // ------------------------------------------------------------------------ service

    void storedBytesAreKeptAsTheyAreThroughAMemberSave()
    {
        // The photo is stored first, then the card is edited and saved through MemberCardService.
        // The same bytes and still one row afterwards show that saving the card neither re-encodes
        // nor duplicates the photo.
        const QByteArray jpeg = encoded(picture(60, 80), "JPG");
        MemberPhotos photos(fx().sdm());
        photos.store(7, jpeg);

        TDDSet member(nullptr, QStringLiteral("tUye"));
        member.setConnection(&fx().db());
        member.eTableName = QStringLiteral("UYEKART");
        member.eFilter = QStringLiteral("UYEID=7");
        member.open();
        member.edit();
        member.setValue(QStringLiteral("ADI"), QStringLiteral("Ayşe Nur"));
        MemberCardService(fx().sdm()).save(member);

        QCOMPARE(storedBytes(7), jpeg);
        QCOMPARE(photoRows(7), 1);
    }

    void storeReplacesTheNewestRowOrAddsTheFirst()
    {
        MemberPhotos photos(fx().sdm());
        const QByteArray first("first picture");
        // With no row yet, store adds one and returns its positive HFOTOID.
        const qint64 added = photos.store(7, first);
        QVERIFY(added > 0);
        QCOMPARE(photoRows(7), 1);

        // an older row stays as it was; the newest takes the new picture
        addPhotoRow(7, QByteArray("newer"));
        // The row added directly has the highest HFOTOID, so it is the one the next store must
        // overwrite; store returns that id instead of adding a third row.
        const qint64 newer
            = fx().scalar(QStringLiteral("SELECT MAX(HFOTOID) FROM UYEFOTO")).toLongLong();
        const QByteArray second("second picture");
        QCOMPARE(photos.store(7, second), newer);
        QCOMPARE(photoRows(7), 2);
        QCOMPARE(storedBytes(7), second);
        QCOMPARE(
            fx().scalar(QStringLiteral("SELECT COUNT(*) FROM UYEFOTO WHERE HFOTOID=%1").arg(added))
                .toInt(),
            1);
        // newest() would only show the replaced row, so the older one is read by its id to prove
        // it still holds "first".
        QSqlQuery q = fx().db().query();
        QVERIFY(fx().db().exec(
            q, QStringLiteral("SELECT HFOTO FROM UYEFOTO WHERE HFOTOID=%1").arg(added)));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toByteArray(), first);
        // the other member is not touched
        QCOMPARE(photoRows(8), 0);
    }

    void newestIsTheHighestRow()
    {
        addPhotoRow(7, QByteArray("old"), QStringLiteral("F1"));
        addPhotoRow(8, QByteArray("other"), QStringLiteral("X"));
        // Member 8's row in between does not count. newest(7) takes member 7's highest row, here
        // the third insert with number F2, and a member with no rows gives a null Photo.
        addPhotoRow(7, QByteArray("new"), QStringLiteral("F2"));
        const MemberPhotos::Photo photo = MemberPhotos(fx().sdm()).newest(7);
        QCOMPARE(photo.bytes, QByteArray("new"));
        QCOMPARE(photo.number, QStringLiteral("F2"));
        QVERIFY(!photo.isNull());
        QVERIFY(MemberPhotos(fx().sdm()).newest(9).isNull());
    }

    void storeRefusesUnknownMembersAndEmptyPictures_data()
    {
        QTest::addColumn<qint64>("member");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // Both an id without a card and id 0 give NoMember, and an empty byte array gives
        // NoPicture; the table must stay empty after each refusal.
        QTest::newRow("member not saved")
            << qint64(99) << QByteArray("x") << MemberPhotos::NoMember;
        QTest::newRow("no member") << qint64(0) << QByteArray("x") << MemberPhotos::NoMember;
        QTest::newRow("no picture") << qint64(7) << QByteArray() << MemberPhotos::NoPicture;
    }
    void storeRefusesUnknownMembersAndEmptyPictures()
    {
        QFETCH(qint64, member);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        try {
            MemberPhotos(fx().sdm()).store(member, bytes);
            QFAIL("stored");
        } catch (const EException &e) {
            QCOMPARE(e.message(), message);
        }
        QCOMPARE(fx().scalar(QStringLiteral("SELECT COUNT(*) FROM UYEFOTO")).toInt(), 0);
    }

    void photoFileIsTheIdentityNumberInTheProgramFolder()
    {
        const QByteArray jpeg = encoded(picture(30, 40), "JPG");
        const QString path
            = MemberPhotos(fx().sdm()).writePhotoFile(QStringLiteral("12345678901"), jpeg);
        // The file is the identity number plus ".jpg" in the program folder, and a second write
        // overwrites it rather than adding another file.
        QCOMPARE(path, programFile(QStringLiteral("12345678901.jpg")));
        QCOMPARE(readFile(path), jpeg);
        // writing again replaces the file
        const QByteArray other = encoded(picture(10, 10), "JPG");
        MemberPhotos(fx().sdm()).writePhotoFile(QStringLiteral("12345678901"), other);
        QCOMPARE(readFile(path), other);
    }

    void hostileIdentityNumbersAreRefused_data()
    {
        QTest::addColumn<QString>("tc");
        QTest::addColumn<QString>("message");
        // Empty or blank input gives NoIdentity; anything with a path separator, a dot path, a
        // drive colon, an inner blank or a control character gives BadIdentity.
        QTest::newRow("empty") << QString() << MemberPhotos::NoIdentity;
        QTest::newRow("blanks") << QStringLiteral("   ") << MemberPhotos::NoIdentity;
        QTest::newRow("parent folder") << QStringLiteral("../evil") << MemberPhotos::BadIdentity;
        QTest::newRow("dot dot") << QStringLiteral("..") << MemberPhotos::BadIdentity;
        QTest::newRow("slash") << QStringLiteral("DB/MORVANI") << MemberPhotos::BadIdentity;
        QTest::newRow("backslash") << QStringLiteral("a\\b") << MemberPhotos::BadIdentity;
        QTest::newRow("drive") << QStringLiteral("C:x") << MemberPhotos::BadIdentity;
        QTest::newRow("blank inside") << QStringLiteral("123 456") << MemberPhotos::BadIdentity;
        QTest::newRow("control character")
            << QStringLiteral("123\n456") << MemberPhotos::BadIdentity;
    }
    void hostileIdentityNumbersAreRefused()
    {
        QFETCH(QString, tc);
        QFETCH(QString, message);
        // validFileName is given the trimmed text, so "   " fails as empty rather than as blanks.
        QVERIFY(!MemberPhotos::validFileName(tc.trimmed()));
        // The folder listing before and after the call shows that a refused write created no file
        // or folder.
        const QStringList before
            = QDir(fx().folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        try {
            MemberPhotos(fx().sdm()).writePhotoFile(tc, QByteArray("\xFF\xD8\xFF", 3));
            QFAIL("written");
        } catch (const EException &e) {
            // Only the start is compared, so the message may carry more text after the named
            // reason.
            QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
        }
        QCOMPARE(QDir(fx().folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QVERIFY(!QFile::exists(QDir(fx().folder()).filePath(QStringLiteral("evil.jpg"))));
    }

    void identityNumbersThatAreFileNames_data()
    {
        QTest::addColumn<QString>("tc");
        // Digits, letters including non-ASCII ones, hyphens and underscores are all accepted.
        QTest::newRow("digits") << QStringLiteral("12345678901");
        QTest::newRow("passport") << QStringLiteral("U12-34_56");
        QTest::newRow("turkish letters") << QStringLiteral("ÇĞİÖŞÜ1");
    }
    void identityNumbersThatAreFileNames()
    {
        QFETCH(QString, tc);
        QVERIFY(MemberPhotos::validFileName(tc));
    }

    // ------------------------------------------------------------------------ panel

    void panelShowsTheNewestPhotoOfTheMember()
    {
        // Member 7 has two rows, an older PNG and a newer JPG with number A-7; the panel must show
        // the newer one and its number.
        addPhotoRow(7, encoded(picture(40, 50), "PNG"));
        const QByteArray newest = encoded(picture(60, 80), "JPG");
        addPhotoRow(7, newest, QStringLiteral("A-7"));
        MemberPhotoPanel panel(fx().sdm());
        panel.setMember(7, QStringLiteral("12345678901"));
        QVERIFY(panel.hasPhoto());
        auto *photo = panel.findChild<QLabel *>(QStringLiteral("DBFoto"));
        QVERIFY(photo);
        QVERIFY(!photo->pixmap().isNull());
        QCOMPARE(panel.findChild<QLabel *>(QStringLiteral("DBFOTONO"))->text(),
                 QStringLiteral("A-7"));

        // Switching to a member without a photo clears the same label's pixmap.
        panel.setMember(8, QStringLiteral("98765432109"));
        QVERIFY(!panel.hasPhoto());
        QVERIFY(photo->pixmap().isNull());
    }

    void panelCommandsFollowTheMemberAndTheEditState_data()
    {
        QTest::addColumn<qint64>("member");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("enabled");
        // The three commands for taking a photo are enabled only with a member id other than 0 and
        // the panel editable; if either is missing, all three are disabled.
        QTest::newRow("member, editable") << qint64(7) << true << true;
        QTest::newRow("member, not editable") << qint64(7) << false << false;
        QTest::newRow("no member") << qint64(0) << true << false;
    }
    void panelCommandsFollowTheMemberAndTheEditState()
    {
        QFETCH(qint64, member);
        QFETCH(bool, editable);
        QFETCH(bool, enabled);
        MemberPhotoPanel panel(fx().sdm());
        panel.setMember(member, QStringLiteral("12345678901"));
        panel.setEditable(editable);
        for (const char *name : {"BtnKamera", "BtnYapistir", "BtnDosyadan"}) {
            QVERIFY2(button(panel, name), name);
            QCOMPARE(button(panel, name)->isEnabled(), enabled);
        }
    }

    void photoFromAFileIsScaledEncodedOnceAndStored_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("stored");
        // The expected sizes fit the picture into 480×640, keeping its proportions and never
        // enlarging it: 1200×1600 scales by 0.4 to 480×640, 1000×500 scales by 0.48 to 480×240,
        // and 90×120 already fits.
        QTest::newRow("large png") << QStringLiteral("PNG") << QSize(1200, 1600) << QSize(480, 640);
        QTest::newRow("wide jpg") << QStringLiteral("JPG") << QSize(1000, 500) << QSize(480, 240);
        QTest::newRow("small bmp kept at its size")
            << QStringLiteral("BMP") << QSize(90, 120) << QSize(90, 120);
    }
    void photoFromAFileIsScaledEncodedOnceAndStored()
    {
        QFETCH(QString, format);
        QFETCH(QSize, size);
        QFETCH(QSize, stored);
        const QString path
            = QDir(fx().folder()).filePath(QStringLiteral("foto.") + format.toLower());
        writeFile(path, encoded(picture(size.width(), size.height()), qPrintable(format)));

        ScriptedPhotoPanel panel(fx().sdm());
        panel.setMember(7, QStringLiteral("12345678901"));
        panel.setEditable(true);
        // photoChanged is expected once, carrying the member id as its first argument.
        QSignalSpy changed(&panel, &MemberPhotoPanel::photoChanged);
        panel.fileAnswer = path;
        button(panel, "BtnDosyadan")->click();

        QCOMPARE(fx().ui.messages.size(), 0);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toLongLong(), qint64(7));
        QVERIFY(panel.hasPhoto());
        const QByteArray bytes = storedBytes(7);
        // Whatever the source format, the stored bytes are JPEG.
        QVERIFY(MemberPhotos::isJpeg(bytes));
        const QImage image = QImage::fromData(bytes);
        QCOMPARE(image.size(), stored);
        // the content survived (left half red, right half white)
        QVERIFY(qRed(image.pixel(2, stored.height() / 2)) > 150);
        QVERIFY(qGreen(image.pixel(2, stored.height() / 2)) < 100);
        QVERIFY(qGreen(image.pixel(stored.width() - 3, stored.height() / 2)) > 200);

        // a second picture replaces the stored one
        panel.fileAnswer = path;
        button(panel, "BtnDosyadan")->click();
        QCOMPARE(photoRows(7), 1);
    }

    void aFileThatIsNoPictureIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text named png") << QStringLiteral("not.png") << QByteArray("hello, world");
        QTest::newRow("empty file") << QStringLiteral("empty.jpg") << QByteArray();
        QTest::newRow("cut jpeg") << QStringLiteral("cut.jpg") << QByteArray("\xFF\xD8\xFF\xE0", 4);
        // "-" marks the case where no file is written and the path points at a yok.jpg that does
        // not exist.
        QTest::newRow("missing file") << QStringLiteral("-") << QByteArray();
    }
    void aFileThatIsNoPictureIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QString path = QDir(fx().folder()).filePath(QStringLiteral("yok.jpg"));
        if (name != QStringLiteral("-")) {
            path = QDir(fx().folder()).filePath(name);
            writeFile(path, content);
        }
        const QByteArray before = encoded(picture(20, 20), "JPG");
        // A photo already stored must survive a refused file; it is checked byte for byte after
        // the single error message.
        addPhotoRow(7, before);

        ScriptedPhotoPanel panel(fx().sdm());
        panel.setMember(7, QStringLiteral("12345678901"));
        panel.setEditable(true);
        panel.fileAnswer = path;
        button(panel, "BtnDosyadan")->click();

        QCOMPARE(fx().ui.messages.size(), 1);
        QCOMPARE(fx().ui.messages.at(0).kind, UiSeam::Kind::Error);
        QVERIFY(
            fx().ui.messages.at(0).text.startsWith(QStringLiteral("Resim Dosyası Okunamadı : ")));
        QCOMPARE(storedBytes(7), before);
    }

    void cancellingTheFileDialogChangesNothing()
    {
        ScriptedPhotoPanel panel(fx().sdm());
        panel.setMember(7, QStringLiteral("12345678901"));
        panel.setEditable(true);
        // fileAnswer is left empty, so the panel behaves as after a cancelled dialog: no row and
        // no message.
        button(panel, "BtnDosyadan")->click();
        QCOMPARE(photoRows(7), 0);
        QVERIFY(fx().ui.messages.isEmpty());
    }

    void pasteTakesTheClipboardPicture()
    {
        // An 800×800 ARGB picture is fitted to 480×480 (factor 0.6) and stored as JPEG despite its
        // alpha channel.
        QGuiApplication::clipboard()->setImage(picture(800, 800, QImage::Format_ARGB32));
        MemberPhotoPanel panel(fx().sdm());
        panel.setMember(7, QStringLiteral("12345678901"));
        panel.setEditable(true);
        button(panel, "BtnYapistir")->click();
        QVERIFY(panel.hasPhoto());
        const QImage stored = QImage::fromData(storedBytes(7));
        QCOMPARE(stored.size(), QSize(480, 480));
        QVERIFY(MemberPhotos::isJpeg(storedBytes(7)));
    }

    void pasteWithoutAPictureSaysSo()
    {
        // With only text on the clipboard, the panel shows one text and stores nothing.
        QGuiApplication::clipboard()->setText(QStringLiteral("metin"));
        MemberPhotoPanel panel(fx().sdm());
        panel.setMember(7, QStringLiteral("12345678901"));
        panel.setEditable(true);
        button(panel, "BtnYapistir")->click();
        QCOMPARE(fx().ui.texts(), QStringList {QStringLiteral("Panoda Resim Yok")});
        QCOMPARE(photoRows(7), 0);
    }

    void cameraAsksFirstAndStoresTheCapturedPicture_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("captured");
        QTest::addColumn<int>("rows");
        // The question is always asked first. Only "yes" opens the camera, and a cancelled capture
        // stores nothing. A 640×480 capture fits to 480×360 at factor 0.75.
        QTest::newRow("yes, picture taken") << true << true << 1;
        QTest::newRow("yes, cancelled") << true << false << 0;
        QTest::newRow("no") << false << true << 0;
    }
    void cameraAsksFirstAndStoresTheCapturedPicture()
    {
        QFETCH(bool, yes);
        QFETCH(bool, captured);
        QFETCH(int, rows);
        ScriptedPhotoPanel panel(fx().sdm());
        panel.setMember(7, QStringLiteral("12345678901"));
        panel.setEditable(true);
        if (captured)
            panel.cameraAnswer = picture(640, 480);
        fx().ui.confirmAnswers.enqueue(yes);
        button(panel, "BtnKamera")->click();
        QCOMPARE(fx().ui.questions,
                 QStringList {QStringLiteral("Lütfen Kamerayı Bilgisayarına Bağlayıp, Açınız")});
        QCOMPARE(panel.cameraOpened, yes ? 1 : 0);
        QCOMPARE(photoRows(7), rows);
        if (rows)
            QCOMPARE(QImage::fromData(storedBytes(7)).size(), QSize(480, 360));
    }

    void cameraOnAComputerWithoutCameraSaysSo()
    {
        // Runs only where no camera is present, since this panel is not scripted and would
        // otherwise open a real one.
        if (TFResCek::cameraAvailable())
            QSKIP("this computer has a camera");
        MemberPhotoPanel panel(fx().sdm());
        panel.setMember(7, QStringLiteral("12345678901"));
        panel.setEditable(true);
        fx().ui.confirmAnswers.enqueue(true);
        button(panel, "BtnKamera")->click();
        QCOMPARE(fx().ui.texts(),
                 QStringList {QStringLiteral("Bu bilgisayarda kamera bulunamadı")});
        QCOMPARE(photoRows(7), 0);
    }

    void clickingThePhotoWritesTheFile()
    {
        const QByteArray jpeg = encoded(picture(60, 80), "JPG");
        addPhotoRow(7, jpeg);
        MemberPhotoPanel panel(fx().sdm());
        panel.setMember(7, QStringLiteral("12345678901"));
        QTest::mouseClick(panel.findChild<QLabel *>(QStringLiteral("DBFoto")), Qt::LeftButton);
        // A stored JPEG is written out as it is, byte for byte, under the member's identity
        // number.
        QCOMPARE(readFile(programFile(QStringLiteral("12345678901.jpg"))), jpeg);
        QVERIFY(fx().ui.messages.isEmpty());
    }

    void clickingAPhotoStoredInAnotherFormatWritesAJpeg()
    {
        addPhotoRow(7, encoded(picture(60, 80), "PNG"));
        MemberPhotoPanel panel(fx().sdm());
        panel.setMember(7, QStringLiteral("12345678901"));
        QTest::mouseClick(panel.findChild<QLabel *>(QStringLiteral("DBFoto")), Qt::LeftButton);
        const QByteArray written = readFile(programFile(QStringLiteral("12345678901.jpg")));
        // A stored PNG is converted to JPEG on writing and keeps its 60×80 size.
        QVERIFY(MemberPhotos::isJpeg(written));
        QCOMPARE(QImage::fromData(written).size(), QSize(60, 80));
    }

    void clickingThePhotoOfAHostileIdentityNumberWritesNothing()
    {
        addPhotoRow(7, encoded(picture(60, 80), "JPG"));
        MemberPhotoPanel panel(fx().sdm());
        // This identity number leads out of the program folder, so the click must end in one
        // BadIdentity error and leave no jpg inside or above that folder.
        panel.setMember(7, QStringLiteral("../../x"));
        QTest::mouseClick(panel.findChild<QLabel *>(QStringLiteral("DBFoto")), Qt::LeftButton);
        QCOMPARE(fx().ui.messages.size(), 1);
        QCOMPARE(fx().ui.messages.at(0).kind, UiSeam::Kind::Error);
        QVERIFY(fx().ui.messages.at(0).text.startsWith(MemberPhotos::BadIdentity));
        QCOMPARE(QDir(fx().context.programFolder()).entryList({QStringLiteral("*.jpg")}),
                 QStringList());
        QVERIFY(!QFile::exists(
            QDir(fx().context.programFolder()).filePath(QStringLiteral("../../x.jpg"))));
    }

    void copyPutsThePhotoOnTheClipboard()
    {
        addPhotoRow(7, encoded(picture(60, 80), "JPG"));
        MemberPhotoPanel panel(fx().sdm());
        panel.setMember(7, QStringLiteral("12345678901"));
        QVERIFY(button(panel, "BtnKopyala")->isEnabled());
        button(panel, "BtnKopyala")->click();
        // The clipboard receives the decoded picture at its stored size.
        QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(60, 80));
    }

    // ------------------------------------------------------------------------ capture window

    void captureWindowWithoutCameraSaysSo()
    {
        if (TFResCek::cameraAvailable())
            QSKIP("this computer has a camera");
        // Without a camera, the window shows the LKameraYok page with its four checked buttons
        // disabled, and the static capture() gives nothing after showing TFResCek::NoCamera.
        TFResCek window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Resim Çekme İşlemi"));
        QCOMPARE(window.PGoruntu->currentWidget(), window.LKameraYok);
        QCOMPARE(window.LKameraYok->text(), TFResCek::NoCamera);
        QVERIFY(!window.BtnBasla->isEnabled());
        QVERIFY(!window.BtnDondur->isEnabled());
        QVERIFY(!window.BtnAktar->isEnabled());
        QVERIFY(!window.BtnKaydet->isEnabled());
        QVERIFY(!TFResCek::capture());
        QCOMPARE(fx().ui.texts(), QStringList {TFResCek::NoCamera});
    }

    void captureWindowCropsThePictureToTheMarkedPart()
    {
        TFResCek window;
        window.setPicture(picture(640, 480));
        QVERIFY(window.BtnKaydet->isEnabled());
        // With a picture but no marked area, the crop command is disabled and cropToSelection
        // refuses.
        QVERIFY(!window.BtnKes->isEnabled());
        QVERIFY(!window.cropToSelection());
        window.setSelection(QRect::span(QPoint(400, 300), QPoint(100, 20))); // dragged up and left
        // The span of (400,300) and (100,20) is normalised to top-left (100,20) with both corners
        // included, so the selection is 301 by 281.
        QCOMPARE(window.selection(), QRect(100, 20, 301, 281));
        QVERIFY(window.BtnKes->isEnabled());
        window.BtnKes->click();
        QCOMPARE(window.picture().size(), QSize(301, 281));
        // Pixel (10,10) of the crop maps to (110,30) of the source, inside the red left half.
        QCOMPARE(QColor(window.picture().pixel(10, 10)), QColor(200, 30, 30));
        QVERIFY(window.selection().isEmpty());
        // a mark outside the picture is cut to it
        window.setSelection(QRect(250, 200, 500, 500));
        QCOMPARE(window.selection(), QRect(250, 200, 51, 81));
    }
};

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(tst_MemberPhotos)
#include "tst_memberphotos.moc"

/*
 * Tests CodePage::encode, which turns text into a single-byte code page chosen by name. Turkish
 * letters map in IBM857 and windows-1254, ASCII and control codes pass unchanged, and each
 * character the page lacks becomes "?". An unknown page name is reported by isKnown, and encode
 * throws EException for it.
 */
#include "core/EException.h"
#include "output/CodePage.h"

#include <QTest>

// Text into single-byte code pages, missing characters as "?".
class tst_CodePage : public QObject
{
    Q_OBJECT

private slots:
    void encode_data()
    {
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        const QString turkish = QStringLiteral("ŞİĞÜÖÇışğüöç");
        QTest::newRow("dos turkish letters") << "IBM857" << turkish
                                             << QByteArray::fromHex("9e98a69a9980 8d9fa7819487");
        QTest::newRow("windows turkish letters") << "windows-1254" << turkish
                                                 << QByteArray::fromHex("dedd d0dcd6c7 fdfef0fcf6e7");
        QTest::newRow("plain ascii and control codes pass") << "IBM857" << QStringLiteral("A;\x1b\x0f\f")
                                                            << QByteArray("A;\x1b\x0f\f");
        QTest::newRow("euro missing in dos") << "IBM857" << QStringLiteral("5 €") << QByteArray("5 ?");
        QTest::newRow("snowman missing in windows") << "windows-1254" << QStringLiteral("a☃b")
                                                    << QByteArray("a?b");
        // The emoji takes two UTF-16 code units yet becomes a single "?", so the replacement
        // counts characters, not code units.
        QTest::newRow("outside the basic plane is one ?") << "IBM857" << QStringLiteral("x😀y")
                                                          << QByteArray("x?y");
    }
    void encode()
    {
        QFETCH(QString, codePage);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(CodePage::encode(text, codePage), bytes);
    }

    void unknownCodePageIsRefused()
    {
        QVERIFY(!CodePage::isKnown(QStringLiteral("no-such-page")));
        QVERIFY_THROWS_EXCEPTION(EException, CodePage::encode(QStringLiteral("a"), QStringLiteral("no-such-page")));
    }
};

QTEST_GUILESS_MAIN(tst_CodePage)
#include "tst_codepage.moc"

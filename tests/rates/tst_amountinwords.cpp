/*
 * Data-driven checks of AmountInWords and OldLira. number spells the whole part of a value as
 * Turkish words run together with no spaces, and gives an empty string for zero or a negative
 * value. money writes the lira words, "TL-", the kuruş words, then "KR". Kuruş are rounded, and a
 * round-up to 100 carries into the lira. OldLira converts old lira to new to the kuruş, rounding
 * on a remainder of 5 000, and converts back by multiplying.
 */
#include "rates/AmountInWords.h"
#include "rates/OldLira.h"

#include <QTest>

// Amounts in words and the old-lira conversion.
class tst_AmountInWords : public QObject
{
    Q_OBJECT

private slots:
    void number_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("words");
        QTest::newRow("zero") << 0.0 << "";
        QTest::newRow("negative") << -5.0 << "";
        QTest::newRow("one") << 1.0 << "Bir";
        QTest::newRow("hundred") << 100.0 << "Yüz";
        QTest::newRow("thousand") << 1000.0 << "Bin";
        QTest::newRow("two thousand") << 2000.0 << "İkiBin";
        QTest::newRow("1250") << 1250.0 << "BinİkiYüzElli";
        QTest::newRow("1250,75 drops the fraction") << 1250.75 << "BinİkiYüzElli";
        // 11 000 must say "OnBir" before "Bin"; only an exact thousands group of one drops the
        // count, as in 1000 and 101 000.
        QTest::newRow("11 000 is not 'Bin' alone") << 11000.0 << "OnBirBin";
        QTest::newRow("101 000") << 101000.0 << "YüzBirBin";
        QTest::newRow("millions") << 2001001.0 << "İkiMilyonBinBir";
        // 3 000 000 000 000 + 40 000 000 000: the empty million, thousand and unit groups add no
        // words.
        QTest::newRow("billions and trillions") << 3000000000000.0 + 40000000000.0 << "ÜçTrilyonKırkMilyar";
        QTest::newRow("every ten") << 987654321.0 << "DokuzYüzSeksenYediMilyonAltıYüzElliDörtBinÜçYüzYirmiBir";
    }
    void number()
    {
        QFETCH(double, value);
        QFETCH(QString, words);
        QCOMPARE(AmountInWords::number(value), words);
    }

    void money_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("words");
        QTest::newRow("12.5") << 12.5 << "OnİkiTL-ElliKR";
        QTest::newRow("1250,75") << 1250.75 << "BinİkiYüzElliTL-YetmişBeşKR";
        QTest::newRow("whole lira") << 1000.0 << "BinTL-KR";
        // 3.456 lira is 345.6 kuruş, which rounds to 346, giving 46 kuruş.
        QTest::newRow("kuruş rounded") << 3.456 << "ÜçTL-KırkAltıKR";
        // 1.999 lira is 199.9 kuruş, which rounds to 200; this carries to 2 lira, leaving "KR"
        // with no kuruş words.
        QTest::newRow("kuruş rounding to 100 carries") << 1.999 << "İkiTL-KR";
        // 99 999.9 kuruş rounds to 100 000, so 999 lira carries to 1000 and the kuruş part is
        // empty.
        QTest::newRow("999.999 carries to a thousand") << 999.999 << "BinTL-KR";
        // Zero lira spells as an empty string, so the text opens with "TL-".
        QTest::newRow("kuruş only") << 0.05 << "TL-BeşKR";
    }
    void money()
    {
        QFETCH(double, amount);
        QFETCH(QString, words);
        QCOMPARE(AmountInWords::money(amount), words);
    }

    // Old lira to new: to the new kuruş, a remainder of 5 000 old lira and more adds one.
    void oldToNew_data()
    {
        QTest::addColumn<double>("oldLira");
        QTest::addColumn<double>("newLira");
        QTest::newRow("exact") << 1000000.0 << 1.0;
        // 1 234 999 old lira is 123 whole kuruş (10 000 old lira each) with a remainder of 4 999,
        // under 5 000, so 1.23.
        QTest::newRow("remainder 4999 dropped") << 1234999.0 << 1.23;
        // A remainder of exactly 5 000 rounds up: 123 + 1 = 124 kuruş, so 1.24.
        QTest::newRow("remainder 5000 adds a kuruş") << 1235000.0 << 1.24;
        QTest::newRow("remainder 9999") << 1239999.0 << 1.24;
        // The 0.9 of an old lira does not push the remainder of 4 999 to 5 000.
        QTest::newRow("fraction of old lira ignored") << 1234999.9 << 1.23;
        QTest::newRow("below one kuruş") << 4999.0 << 0.0;
        QTest::newRow("half a kuruş") << 5000.0 << 0.01;
    }
    void oldToNew()
    {
        QFETCH(double, oldLira);
        QFETCH(double, newLira);
        QCOMPARE(OldLira::toNew(oldLira), newLira);
    }

    void newToOld()
    {
        // One new lira is 1 000 000 old lira: 1.24 × 1 000 000 = 1 240 000.
        QCOMPARE(OldLira::toOld(1.24), 1240000.0);
        QCOMPARE(OldLira::toOld(0.0), 0.0);
    }
};

QTEST_MAIN(tst_AmountInWords)
#include "tst_amountinwords.moc"

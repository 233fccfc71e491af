/*
 * Checks the PasswordDigits coding. EncodePassword turns each character into a group of three
 * decimal digits, with the groups written in reverse character order, and DecodePassword reverses
 * this. The tests cover round trips, the exact group layout, a trailing remainder shorter than one
 * group, and the EException thrown for a group that is not all digits.
 */
#include "core/EException.h"
#include "core/PasswordDigits.h"

#include <QTest>

using namespace PasswordDigits;

class tst_PasswordDigits : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::newRow("empty") << QString();
        QTest::newRow("digits") << QStringLiteral("12345678");
        QTest::newRow("turkish") << QStringLiteral("ŞifreĞüıİöç");
        QTest::newRow("punctuation") << QStringLiteral("a b!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~");
    }
    void roundTrip()
    {
        QFETCH(QString, plain);
        const QString digits = EncodePassword(plain);
        // Three digits per character, so the empty row must give an empty string.
        QCOMPARE(digits.size(), plain.size() * 3);
        for (const QChar c : digits)
            QVERIFY(c.isDigit());
        QCOMPARE(DecodePassword(digits), plain);
    }

    void groupsStandInReverseOrder()
    {
        // "AB": B first, then A, each code minus the offset on three digits
        const QString expected = QString::number('B' - Offset).rightJustified(3, QLatin1Char('0'))
                                 + QString::number('A' - Offset).rightJustified(3, QLatin1Char('0'));
        QCOMPARE(EncodePassword(QStringLiteral("AB")), expected);
    }

    void trailingRemainderIgnored()
    {
        // The added 12 is two digits, short of a full group, so it is dropped and only x comes
        // back.
        QCOMPARE(DecodePassword(EncodePassword(QStringLiteral("x")) + QStringLiteral("12")), QStringLiteral("x"));
    }

    void nonDigitGroupFails()
    {
        QVERIFY_THROWS_EXCEPTION(EException, DecodePassword(QStringLiteral("0a1")));
    }
};

QTEST_GUILESS_MAIN(tst_PasswordDigits)
#include "tst_passworddigits.moc"

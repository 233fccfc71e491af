/*
 * Checks PasswordProtector, which turns a password into a stored text under a passphrase and back,
 * against fixed vectors and against itself. The roundTrip and knownVectors functions drive protect
 * and unprotect through table rows, checking the output length, repeated calls and a second
 * instance built with the same passphrase. Other functions pin down how the passphrase becomes
 * bytes and that wrong keys, malformed stored text and ill-formed UTF-16 are refused. The last
 * function covers how matches uses a flag value to choose between a protected and a clear
 * comparison. Each test function builds its own protector, so no state passes between tests.
 */
#include "security/PasswordProtector.h"

#include <QTest>

#include <cmath>

namespace {

// Used by every row that does not bring its own passphrase.
const QString Passphrase = QStringLiteral("Zx81!kQa");

// Expected protected forms, worked out with the openssl command-line tool alone (no code of
// this program involved). PASSFILE holds the passphrase bytes (for the Turkish passphrase:
// printf 'ŞifreAnahtarı' | iconv -f UTF-8 -t CP1254 > PASSFILE):
//   KEY=$(openssl dgst -sha1 -binary PASSFILE | xxd -p)00000000
//   IV=$(head -c 8 /dev/zero | openssl enc -des-ede3 -nopad -K "$KEY" | xxd -p)
//   printf '%s' "$PASSWORD" | iconv -f UTF-8 -t UTF-16LE |
//       openssl enc -des-ede3-cfb8 -K "$KEY" -iv "$IV" | base64 -w0
// For "Zx81!kQa": KEY=696ed69c53adb7f0fe34f440e1f68d5d9fa45ee000000000, IV=06699cd2f17a16a7.
const QString VectorAbc123 = QStringLiteral("sDMu40lV3BujoeJf");    // "ABC123"
const QString VectorSifre = QStringLiteral("r7PugKTOpNbQsA==");     // "ŞİFRE"
// Same password as VectorAbc123 under another passphrase, so the two vectors differ only through
// the key.
const QString VectorTurkishKey = QStringLiteral("Ksu3p6g1pyIfoGZd"); // "ABC123", "ŞifreAnahtarı"

// Length of the stored text for a password of the given QString size. Each UTF-16 unit gives two
// bytes, the cipher keeps the byte count, and base64 writes four characters for every started
// group of three bytes. For "ABC123", 6 units give 12 bytes and 4 * ((12 + 2) / 3) = 16, the
// length of VectorAbc123. One character gives 2 bytes and 4 * (4 / 3) = 4, and an empty password
// gives 0.
qsizetype expectedLength(qsizetype chars)
{
    return 4 * ((2 * chars + 2) / 3);
}

} // namespace

class tst_PasswordProtector : public QObject
{
    Q_OBJECT
private slots:
    // The rows reach empty input, a single unit, characters that base64 itself uses, a surrogate
    // pair (two units in size()), a leading U+FEFF that must come back as data, and a text long
    // enough to span many cipher blocks.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::newRow("empty") << QString();
        QTest::newRow("one character") << QStringLiteral("A");
        QTest::newRow("ascii") << QStringLiteral("ABC123");
        QTest::newRow("turkish capitals") << QStringLiteral("ŞİFRE");
        QTest::newRow("turkish small letters") << QStringLiteral("çğıöşü");
        QTest::newRow("blanks and punctuation") << QStringLiteral(" a b!\"'=+/ ");
        QTest::newRow("outside the basic plane") << QStringLiteral("parola\U0001F600");
        QTest::newRow("leading byte order mark") << QStringLiteral("\uFEFFGIZLI");
        QTest::newRow("long")
            << QStringLiteral("Uzun bir şifre metni: ĞÜŞİÖÇ ğüşıöç 0123456789 ").repeated(12);
    }
    void roundTrip()
    {
        QFETCH(QString, plain);
        const PasswordProtector protector(Passphrase);
        const QString stored = protector.protect(plain);

        // The size counts UTF-16 units, so the emoji adds two. The ceil form on the next line
        // states the same rule a second way, as a check on expectedLength.
        QCOMPARE(stored.size(), expectedLength(plain.size()));
        QCOMPARE(qsizetype(4 * std::ceil(2.0 * plain.size() / 3.0)), stored.size());
        // The stored form depends only on passphrase and text, so protecting the same value twice
        // must give identical output.
        QCOMPARE(protector.protect(plain), stored);
        QCOMPARE(protector.unprotect(stored), std::optional<QString>(plain));
        // a value written by one installation reads back in another with the same passphrase
        QCOMPARE(PasswordProtector(Passphrase).unprotect(stored), std::optional<QString>(plain));
    }

    void knownVectors_data()
    {
        QTest::addColumn<QString>("passphrase");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("stored");
        QTest::newRow("ascii password") << Passphrase << QStringLiteral("ABC123") << VectorAbc123;
        QTest::newRow("turkish password") << Passphrase << QStringLiteral("ŞİFRE") << VectorSifre;
        QTest::newRow("turkish passphrase hashed as Windows-1254")
            << QStringLiteral("ŞifreAnahtarı") << QStringLiteral("ABC123") << VectorTurkishKey;
    }
    // The fixed outputs tie the format to values computed outside the program. Any change to how
    // the passphrase is encoded, to the key derivation or to the cipher mode fails here.
    void knownVectors()
    {
        QFETCH(QString, passphrase);
        QFETCH(QString, plain);
        QFETCH(QString, stored);
        const PasswordProtector protector(passphrase);
        QCOMPARE(protector.protect(plain), stored);
        QCOMPARE(protector.unprotect(stored), std::optional<QString>(plain));
    }

    // Protecting ŞİFRE first shows that no cipher state carries over into the next call. Eight
    // base64 characters hold exactly six bytes, the three UTF-16LE units "ABC", so the two
    // prefixes must agree.
    void eachValueStartsFromTheInitialVector()
    {
        // the first 6 bytes of "ABC123" and "ABCXYZ" are the same, and so is their cipher
        const PasswordProtector protector(Passphrase);
        protector.protect(QStringLiteral("ŞİFRE"));
        QCOMPARE(protector.protect(QStringLiteral("ABC123")), VectorAbc123);
        QCOMPARE(protector.protect(QStringLiteral("ABCXYZ")).left(8), VectorAbc123.left(8));
    }

    void passphraseBytes_data()
    {
        QTest::addColumn<QString>("passphrase");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << Passphrase << QByteArray("Zx81!kQa");
        QTest::newRow("turkish letters")
            << QStringLiteral("ĞİŞğış") << QByteArray("\xD0\xDD\xDE\xF0\xFD\xFE");
        QTest::newRow("letters shared with Latin-1")
            << QStringLiteral("ÇÖÜçöü") << QByteArray("\xC7\xD6\xDC\xE7\xF6\xFC");
        QTest::newRow("euro sign and quotes")
            << QStringLiteral("€‘’") << QByteArray("\x80\x91\x92");
        QTest::newRow("outside the code page")
            << QStringLiteral("aĀÐ\u4E2D") << QByteArray("a???");
    }
    void passphraseBytes()
    {
        QFETCH(QString, passphrase);
        QFETCH(QByteArray, bytes);
        QCOMPARE(PasswordProtector::passphraseBytes(passphrase), bytes);
    }

    // Only a result equal to the original password fails. A wrong key may give an empty optional
    // or some other text, and either passes.
    void wrongPassphraseDoesNotUnprotect_data()
    {
        QTest::addColumn<QString>("otherPassphrase");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("plain");
        QTest::newRow("other passphrase") << QStringLiteral("Zx81!kQb") << VectorAbc123
                                          << QStringLiteral("ABC123");
        QTest::newRow("case differs") << QStringLiteral("ZX81!KQA") << VectorSifre
                                      << QStringLiteral("ŞİFRE");
        QTest::newRow("empty passphrase") << QString() << VectorAbc123 << QStringLiteral("ABC123");
    }
    void wrongPassphraseDoesNotUnprotect()
    {
        QFETCH(QString, otherPassphrase);
        QFETCH(QString, stored);
        QFETCH(QString, plain);
        const std::optional<QString> result = PasswordProtector(otherPassphrase).unprotect(stored);
        QVERIFY(result != std::optional<QString>(plain));
    }

    // Every row must give an empty optional rather than any decoded text. QUJD is well-formed
    // base64 of 3 bytes, an odd count that cannot make whole UTF-16 units. GIZLI and the
    // 14-character row break the multiple-of-four rule, and a blank inside is refused even though
    // surrounding blanks are ignored.
    void garbageIsRefused_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("not base64") << QStringLiteral("@@@@!!!!");
        QTest::newRow("length not a multiple of four") << QStringLiteral("sDMu40lV3Bujoe");
        QTest::newRow("padding in the middle") << QStringLiteral("QQ==QQ==");
        QTest::newRow("odd number of bytes") << QStringLiteral("QUJD");
        QTest::newRow("non-ascii characters") << QStringLiteral("ŞİFRŞİFR");
        QTest::newRow("blank inside") << QStringLiteral("sDMu 40lV3BujoeJ");
        QTest::newRow("clear text password") << QStringLiteral("GIZLI");
    }
    void garbageIsRefused()
    {
        QFETCH(QString, stored);
        QCOMPARE(PasswordProtector(Passphrase).unprotect(stored), std::optional<QString>());
    }

    // protect accepts these ill-formed texts, but the round trip must end in an empty optional
    // instead of giving them back.
    void invalidUtf16IsRefused_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::newRow("lone high surrogate") << QString(QChar(0xD800));
        QTest::newRow("lone low surrogate") << QStringLiteral("AB") + QChar(0xDC00);
        QTest::newRow("swapped pair") << QString(QChar(0xDE00)) + QChar(0xD83D);
    }
    void invalidUtf16IsRefused()
    {
        QFETCH(QString, plain);
        const PasswordProtector protector(Passphrase);
        QCOMPARE(protector.unprotect(protector.protect(plain)), std::optional<QString>());
    }

    void surroundingBlanksAreIgnored()
    {
        // a fixed-width column hands the value back padded with blanks
        const PasswordProtector protector(Passphrase);
        QCOMPARE(protector.unprotect(VectorAbc123 + QStringLiteral("    ")),
                 std::optional<QString>(QStringLiteral("ABC123")));
    }

    // A flag of 1, true or the text "1" means the stored value is unprotected before the
    // comparison. A flag of 0, false, a null int or an invalid QVariant means a case-sensitive
    // clear comparison. A protected value that cannot be unprotected never matches, not even its
    // own text, and a null stored text matches only an empty typed value.
    void matches_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("flag");
        QTest::addColumn<bool>("expected");
        // Null but typed as int, unlike QVariant(), which has no type and is used for the row
        // without a flag column.
        const QVariant nullFlag = QVariant(QMetaType::fromType<int>());
        const QVariant nullText = QVariant(QMetaType::fromType<QString>());

        QTest::newRow("protected, right") << QStringLiteral("ABC123") << QVariant(VectorAbc123)
                                          << QVariant(1) << true;
        QTest::newRow("protected, turkish") << QStringLiteral("ŞİFRE") << QVariant(VectorSifre)
                                            << QVariant(1) << true;
        QTest::newRow("protected, wrong") << QStringLiteral("ABC124") << QVariant(VectorAbc123)
                                          << QVariant(1) << false;
        QTest::newRow("protected, case differs")
            << QStringLiteral("abc123") << QVariant(VectorAbc123) << QVariant(1) << false;
        QTest::newRow("protected, typed the stored text")
            << VectorAbc123 << QVariant(VectorAbc123) << QVariant(1) << false;
        QTest::newRow("protected, flag as bool")
            << QStringLiteral("ABC123") << QVariant(VectorAbc123) << QVariant(true) << true;
        QTest::newRow("protected, flag as text")
            << QStringLiteral("ABC123") << QVariant(VectorAbc123) << QVariant(QStringLiteral("1"))
            << true;
        QTest::newRow("protected, cannot be unprotected")
            << QStringLiteral("GIZLI") << QVariant(QStringLiteral("GIZLI")) << QVariant(1)
            << false;
        // protect of an empty text is empty, since expectedLength(0) is 0, so an empty stored
        // value with flag 1 matches an empty typed password.
        QTest::newRow("protected, empty password")
            << QString() << QVariant(QString()) << QVariant(1) << true;
        QTest::newRow("clear, right")
            << QStringLiteral("GIZLI") << QVariant(QStringLiteral("GIZLI")) << QVariant(0) << true;
        QTest::newRow("clear, wrong")
            << QStringLiteral("GIZLI") << QVariant(QStringLiteral("GIZL")) << QVariant(0) << false;
        QTest::newRow("clear, case differs")
            << QStringLiteral("gizli") << QVariant(QStringLiteral("GIZLI")) << QVariant(0) << false;
        QTest::newRow("clear, typed the plain of a protected value")
            << QStringLiteral("ABC123") << QVariant(VectorAbc123) << QVariant(0) << false;
        QTest::newRow("clear, flag false") << QStringLiteral("GIZLI")
                                           << QVariant(QStringLiteral("GIZLI")) << QVariant(false)
                                           << true;
        QTest::newRow("null flag, right") << QStringLiteral("GIZLI")
                                          << QVariant(QStringLiteral("GIZLI")) << nullFlag << true;
        QTest::newRow("null flag, wrong") << QStringLiteral("GIZL")
                                          << QVariant(QStringLiteral("GIZLI")) << nullFlag << false;
        QTest::newRow("no flag column") << QStringLiteral("GIZLI")
                                        << QVariant(QStringLiteral("GIZLI")) << QVariant() << true;
        QTest::newRow("null password, empty typed") << QString() << nullText << nullFlag << true;
        QTest::newRow("null password, something typed")
            << QStringLiteral("A") << nullText << nullFlag << false;
        QTest::newRow("null protected password, empty typed")
            << QString() << nullText << QVariant(1) << true;
    }
    void matches()
    {
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, flag);
        QFETCH(bool, expected);
        QCOMPARE(PasswordProtector(Passphrase).matches(typed, stored, flag), expected);
    }
};

// Runs every private slot without a GUI application object.
QTEST_GUILESS_MAIN(tst_PasswordProtector)
#include "tst_passwordprotector.moc"

/*
 * Checks PasswordHash, whose stored form is "$pbkdf2-sha256$count$salt$digest", against fixed
 * vectors and the rules for reading that form back. hash() builds the text, verify() and isHash()
 * parse it, and iterationsOf() and needsRehash() judge its iteration count. checkUser(),
 * checkSetting(), fitsSession() and settingPlain() accept a stored value that may be such a hash,
 * a PasswordProtector form or clear text. Each `_data` slot fills a table that QTest feeds, row by
 * row, to the slot of the same name. The one Passphrase both builds the protected forms and is
 * handed to the checks that must read them.
 */
#include "core/EException.h"
#include "security/PasswordHash.h"
#include "security/PasswordProtector.h"

#include <QTest>

namespace {

// Key for PasswordProtector; every check below that meets a protected form must receive this same
// value, or the form cannot be read.
const QString Passphrase = QStringLiteral("Zx81!kQa");
// Sixteen bytes, which hash() accepts; a fixed salt makes hash() deterministic, so its output can
// be compared with the vectors character for character.
const QByteArray Salt = QByteArrayLiteral("tuzluk-16-bayt!!");
// A small count keeps the tables quick; the stored count is what verify() uses.
constexpr int Few = 1000;

// Worked out with the openssl command-line tool alone (P the password, in UTF-8):
//   openssl kdf -keylen 32 -kdfopt digest:SHA256 -kdfopt hexpass:$(printf '%s' "$P" | xxd -p)
//       -kdfopt hexsalt:$(printf 'tuzluk-16-bayt!!' | xxd -p) -kdfopt iter:1000 PBKDF2
// (one command line), and both byte strings written as Base64 without padding.
const QString VectorGizli = QStringLiteral(
    "$pbkdf2-sha256$1000$dHV6bHVrLTE2LWJheXQhIQ$8mBq1i/MS20Vnqce3yAj8KMpg9UWNxEYvOG2/dr+0+I"); // "GIZLI123"
// Same count and salt as VectorGizli, so only the digest field differs; the Turkish letters check
// that the password is hashed as UTF-8 bytes, as in the command above.
const QString VectorSifre = QStringLiteral(
    "$pbkdf2-sha256$1000$dHV6bHVrLTE2LWJheXQhIQ$0M/LFG1xgZxIsbyBHDTTr++IaYOFACDa3Nb63PdpFPA"); // "ŞİFRE"

// Builds the protected form the way stored data holds it, so rows can contain the protected form
// of a known password.
QString protectedForm(const QString &plain)
{
    return PasswordProtector(Passphrase).protect(plain);
}

} // namespace

// Each private slot is one test; a slot named X_data supplies the rows for slot X.
class tst_PasswordHash : public QObject
{
    Q_OBJECT
private slots:
    void knownValues_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ascii") << QStringLiteral("GIZLI123") << VectorGizli;
        QTest::newRow("turkish letters as UTF-8") << QStringLiteral("ŞİFRE") << VectorSifre;
    }
    // All three calls must agree: hash() with the fixed Salt reproduces the vector exactly,
    // verify() takes count and salt back out of the text, and iterationsOf() reads the 1000 in the
    // count field.
    void knownValues()
    {
        QFETCH(QString, plain);
        QFETCH(QString, expected);
        QCOMPARE(PasswordHash::hash(plain, Few, Salt), expected);
        QVERIFY(PasswordHash::verify(plain, expected));
        QCOMPARE(PasswordHash::iterationsOf(expected), Few);
    }

    // Without count and salt arguments hash() uses DefaultIterations and a new salt per call, so
    // one password yields two different texts that both verify.
    void newHashUsesTheDefaultCountAndAFreshSalt()
    {
        const QString first = PasswordHash::hash(QStringLiteral("PAROLA"));
        const QString second = PasswordHash::hash(QStringLiteral("PAROLA"));
        QVERIFY(first.startsWith(QLatin1String(PasswordHash::Marker)));
        QCOMPARE(PasswordHash::iterationsOf(first), PasswordHash::DefaultIterations);
        QVERIFY(first != second);
        // Splitting on '$' gives "", "pbkdf2-sha256", count, salt and digest, so section 3 is the
        // salt; its difference shows each call drew its own salt.
        QVERIFY(first.section(QLatin1Char('$'), 3, 3) != second.section(QLatin1Char('$'), 3, 3));
        QVERIFY(PasswordHash::verify(QStringLiteral("PAROLA"), first));
        QVERIFY(PasswordHash::verify(QStringLiteral("PAROLA"), second));
        // A hash made at DefaultIterations is not rewritten; compare weakerHashNeedsRehash, where
        // a count of 1000 is.
        QVERIFY(!PasswordHash::needsRehash(first));
        // the stored form fits USER.SIFRESI and a settings value (200 characters)
        QVERIFY(first.size() <= 200);
    }

    void verify_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("expected");
        QTest::newRow("right") << QStringLiteral("GIZLI123") << true;
        QTest::newRow("one character more") << QStringLiteral("GIZLI1234") << false;
        QTest::newRow("one character less") << QStringLiteral("GIZLI12") << false;
        QTest::newRow("case differs") << QStringLiteral("gizli123") << false;
        QTest::newRow("empty") << QString() << false;
        // Typing the stored hash text must fail: verify() hashes whatever is typed and never
        // compares it with the stored string.
        QTest::newRow("the stored text itself") << VectorGizli << false;
    }
    void verify()
    {
        QFETCH(QString, typed);
        QFETCH(bool, expected);
        QCOMPARE(PasswordHash::verify(typed, VectorGizli), expected);
    }

    void emptyPasswordHashes()
    {
        // An empty password still gets a full salted hash, and only an empty input verifies
        // against it; a single space does not.
        const QString stored = PasswordHash::hash(QString(), Few, Salt);
        QVERIFY(PasswordHash::verify(QString(), stored));
        QVERIFY(!PasswordHash::verify(QStringLiteral(" "), stored));
    }

    void surroundingBlanksAreIgnored()
    {
        // Trailing blanks on the stored text do not stop the match, so verify() must trim the
        // stored value before splitting it into fields.
        QVERIFY(PasswordHash::verify(QStringLiteral("GIZLI123"), VectorGizli + QStringLiteral("   ")));
    }

    // Texts that are not a hash of ours: never a hash, never verified, always to be rewritten.
    void notAHash_data()
    {
        QTest::addColumn<QString>("stored");
        // Salt and digest fields of VectorGizli, which are valid on their own, so each row below
        // breaks exactly one rule of the format.
        const QString salt = QStringLiteral("dHV6bHVrLTE2LWJheXQhIQ");
        const QString digest = QStringLiteral("8mBq1i/MS20Vnqce3yAj8KMpg9UWNxEYvOG2/dr+0+I");
        // Joins the marker with count, salt and digest, the same layout hash() writes.
        auto with = [&](const QString &count, const QString &s, const QString &d) {
            return QStringLiteral("$pbkdf2-sha256$") + count + QLatin1Char('$') + s + QLatin1Char('$') + d;
        };
        QTest::newRow("empty") << QString();
        QTest::newRow("clear password") << QStringLiteral("GIZLI123");
        QTest::newRow("protected form") << protectedForm(QStringLiteral("GIZLI123"));
        QTest::newRow("marker only") << QStringLiteral("$pbkdf2-sha256$");
        QTest::newRow("other marker") << QStringLiteral("$pbkdf2-sha1$1000$") + salt + QLatin1Char('$') + digest;
        // The marker is compared with case, so the capitalised text is not a hash.
        QTest::newRow("marker in capitals") << with(QStringLiteral("1000"), salt, digest).toUpper();
        // The count must be plain decimal digits above zero: a zero, a leading zero, a sign or
        // exponent notation are each refused.
        QTest::newRow("zero iterations") << with(QStringLiteral("0"), salt, digest);
        QTest::newRow("leading zero") << with(QStringLiteral("01000"), salt, digest);
        QTest::newRow("signed count") << with(QStringLiteral("+1000"), salt, digest);
        QTest::newRow("count not a number") << with(QStringLiteral("1e3"), salt, digest);
        QTest::newRow("count too large")
            << with(QString::number(PasswordHash::MaxIterations + 1), salt, digest);
        // Six unpadded Base64 characters carry only 4 bytes, the same length hash() refuses for
        // "kisa" below.
        QTest::newRow("salt too short") << with(QStringLiteral("1000"), QStringLiteral("c2FsdA"), digest);
        QTest::newRow("salt not Base64") << with(QStringLiteral("1000"), QStringLiteral("dHV6bHVr*TE2"), digest);
        // The format is unpadded Base64; trailing '=' makes the salt field invalid.
        QTest::newRow("padded salt") << with(QStringLiteral("1000"), salt + QStringLiteral("=="), digest);
        // 43 unpadded Base64 characters hold the 32-byte digest; 40 hold only 30 bytes.
        QTest::newRow("digest too short") << with(QStringLiteral("1000"), salt, digest.left(40));
        QTest::newRow("no digest") << with(QStringLiteral("1000"), salt, QString());
        // A sixth '$' section makes the text invalid, so the format has exactly five sections.
        QTest::newRow("one part more") << with(QStringLiteral("1000"), salt, digest) + QStringLiteral("$x");
    }
    void notAHash()
    {
        // Every text that is not a hash must give all four answers together: not a hash, never
        // verified, always to be rewritten, and a count of 0.
        QFETCH(QString, stored);
        QVERIFY(!PasswordHash::isHash(stored));
        QVERIFY(!PasswordHash::verify(QStringLiteral("GIZLI123"), stored));
        QVERIFY(PasswordHash::needsRehash(stored));
        QCOMPARE(PasswordHash::iterationsOf(stored), 0);
    }

    void badParametersAreRefused()
    {
        // hash() throws rather than returning a weak or invalid text: a count of 0, one above
        // MaxIterations, or a 4-byte salt.
        QVERIFY_THROWS_EXCEPTION(EException, PasswordHash::hash(QStringLiteral("X"), 0, Salt));
        QVERIFY_THROWS_EXCEPTION(EException,
                                 PasswordHash::hash(QStringLiteral("X"), PasswordHash::MaxIterations + 1, Salt));
        QVERIFY_THROWS_EXCEPTION(EException, PasswordHash::hash(QStringLiteral("X"), Few, QByteArray("kisa")));
    }

    void weakerHashNeedsRehash()
    {
        // A valid hash with the small count of 1000 still asks to be rewritten, while one at
        // DefaultIterations does not.
        QVERIFY(PasswordHash::needsRehash(VectorGizli));
        QVERIFY(PasswordHash::isHash(VectorGizli));
    }

    // A user row: stored value and SIFRESIFRELI as the database gives them.
    void checkUser_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("flag");
        QTest::addColumn<bool>("matches");
        QTest::addColumn<bool>("rehash");
        // A typed null QVariant stands for SQL NULL; it is distinct from the invalid QVariant()
        // used below for a missing flag column.
        const QVariant nullText = QVariant(QMetaType::fromType<QString>());
        const QVariant nullFlag = QVariant(QMetaType::fromType<int>());
        // Made at DefaultIterations, so a correct password against it needs no rehash.
        const QString current = PasswordHash::hash(QStringLiteral("GIZLI123"));
        QTest::newRow("hash, right") << "GIZLI123" << QVariant(current) << QVariant(1) << true << false;
        QTest::newRow("hash, wrong") << "GIZLI124" << QVariant(current) << QVariant(1) << false << false;
        QTest::newRow("hash, the stored text typed") << current << QVariant(current) << QVariant(1) << false << false;
        // A flag of 0 is ignored once the stored text parses as a hash; the hash is checked as a
        // hash.
        QTest::newRow("hash whatever the flag") << "GIZLI123" << QVariant(current) << QVariant(0) << true << false;
        // Right password on the weaker hash asks for a rehash; a wrong one does not, so a rewrite
        // only follows a match.
        QTest::newRow("weaker hash, right") << "GIZLI123" << QVariant(VectorGizli) << QVariant(1) << true << true;
        QTest::newRow("weaker hash, wrong") << "GIZLI" << QVariant(VectorGizli) << QVariant(1) << false << false;
        // With flag 1 the stored text is read through Passphrase and the plain result compared; a
        // match asks for a rehash into the hash form.
        QTest::newRow("protected, right") << "ŞİFRE" << QVariant(protectedForm(QStringLiteral("ŞİFRE")))
                                          << QVariant(1) << true << true;
        QTest::newRow("protected, wrong") << "SIFRE" << QVariant(protectedForm(QStringLiteral("ŞİFRE")))
                                          << QVariant(1) << false << false;
        QTest::newRow("protected, the stored text typed")
            << protectedForm(QStringLiteral("ŞİFRE")) << QVariant(protectedForm(QStringLiteral("ŞİFRE")))
            << QVariant(1) << false << false;
        // "!!!!" cannot be read as a protected form, and with flag 1 it is not compared as clear
        // text either, so even typing it fails.
        QTest::newRow("protected, unreadable") << "!!!!" << QVariant(QStringLiteral("!!!!")) << QVariant(1)
                                               << false << false;
        // An empty stored string with flag 1 matches only empty input and leaves nothing to
        // rewrite.
        QTest::newRow("protected empty password") << "" << QVariant(QString()) << QVariant(1) << true << false;
        // Flag 0, a NULL flag and a missing flag column all mean clear text; a match asks for a
        // rehash to replace it.
        QTest::newRow("clear, right") << "GIZLI" << QVariant(QStringLiteral("GIZLI")) << QVariant(0) << true << true;
        QTest::newRow("clear, flag NULL") << "GIZLI" << QVariant(QStringLiteral("GIZLI")) << nullFlag << true
                                          << true;
        QTest::newRow("clear, no flag column") << "GIZLI" << QVariant(QStringLiteral("GIZLI")) << QVariant()
                                               << true << true;
        QTest::newRow("clear, wrong") << "GIZL" << QVariant(QStringLiteral("GIZLI")) << QVariant(0) << false
                                      << false;
        // A NULL password lets only empty input in and asks for no rewrite.
        QTest::newRow("NULL password, nothing typed") << "" << nullText << nullFlag << true << false;
        QTest::newRow("NULL password, something typed") << "A" << nullText << nullFlag << false << false;
    }
    void checkUser()
    {
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, flag);
        QFETCH(bool, matches);
        QFETCH(bool, rehash);
        const PasswordHash::Check c = PasswordHash::checkUser(typed, stored, flag, Passphrase);
        QCOMPARE(c.matches, matches);
        QCOMPARE(c.rehash, rehash);
    }

    // An operation or system password of the settings store.
    void checkSetting_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("matches");
        QTest::addColumn<bool>("rehash");
        // An empty setting means no password: only empty input matches.
        QTest::newRow("empty, nothing typed") << "" << "" << true << false;
        QTest::newRow("empty, something typed") << "X" << "" << false << false;
        QTest::newRow("weaker hash, right") << "GIZLI123" << VectorGizli << true << true;
        QTest::newRow("hash, wrong") << "GIZLI12" << VectorGizli << false << false;
        QTest::newRow("hash, the stored text typed") << VectorGizli << VectorGizli << false << false;
        // Comparison is exact, so 'İ' and 'i' differ; no case folding is applied.
        QTest::newRow("protected, right") << "İptal9" << protectedForm(QStringLiteral("İptal9")) << true << true;
        QTest::newRow("protected, wrong") << "iptal9" << protectedForm(QStringLiteral("İptal9")) << false << false;
        QTest::newRow("clear, right") << "KASA1" << "KASA1" << true << true;
        // A clear value that is not a readable protected form is compared as clear text, even when
        // its characters could be Base64.
        QTest::newRow("clear that looks like Base64") << "ABCDEFGH" << "ABCDEFGH" << true << true;
        QTest::newRow("clear, wrong") << "KASA2" << "KASA1" << false << false;
    }
    void checkSetting()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, matches);
        QFETCH(bool, rehash);
        const PasswordHash::Check c = PasswordHash::checkSetting(typed, stored, Passphrase);
        QCOMPARE(c.matches, matches);
        QCOMPARE(c.rehash, rehash);
    }

    void settingPlain_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("plain");
        // Protected settings come back as plain text through Passphrase; clear and empty values
        // come back unchanged.
        QTest::newRow("protected") << protectedForm(QStringLiteral("Ftp!Parola")) << "Ftp!Parola";
        QTest::newRow("clear") << "ftpparola" << "ftpparola";
        QTest::newRow("empty") << "" << "";
        // A hash cannot be turned back into a password, so settingPlain() returns it as stored.
        QTest::newRow("a hash stays as it is") << VectorGizli << VectorGizli;
    }
    void settingPlain()
    {
        QFETCH(QString, stored);
        QFETCH(QString, plain);
        QCOMPARE(PasswordHash::settingPlain(stored, Passphrase), plain);
    }

    // The database switch: the session logged in with GIZLI123 and holds its hash.
    void fitsSession_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("flag");
        QTest::addColumn<bool>("fits");
        const QVariant nullText = QVariant(QMetaType::fromType<QString>());
        // The identical stored hash text fits the session.
        QTest::newRow("the same hash") << QVariant(VectorGizli) << QVariant(1) << true;
        // A new salt gives different text; the session holds only the hash, not the password, so
        // this row must not fit.
        QTest::newRow("the same password, another salt")
            << QVariant(PasswordHash::hash(QStringLiteral("GIZLI123"), Few)) << QVariant(1) << false;
        // Clear and protected stored values are turned into plain text and verified against the
        // session hash.
        QTest::newRow("clear, same password") << QVariant(QStringLiteral("GIZLI123")) << QVariant(0) << true;
        QTest::newRow("clear, other password") << QVariant(QStringLiteral("GIZLI124")) << QVariant(0) << false;
        QTest::newRow("protected, same password") << QVariant(protectedForm(QStringLiteral("GIZLI123")))
                                                  << QVariant(1) << true;
        QTest::newRow("protected, other password") << QVariant(protectedForm(QStringLiteral("GIZLI124")))
                                                   << QVariant(1) << false;
        // A NULL password with no flag fits, while an empty string with flag 0 and a missing
        // column both do not.
        QTest::newRow("no password there") << nullText << QVariant() << true;
        QTest::newRow("empty password there") << QVariant(QString()) << QVariant(0) << false;
        QTest::newRow("no password column") << QVariant() << QVariant() << false;
    }
    void fitsSession()
    {
        QFETCH(QVariant, stored);
        QFETCH(QVariant, flag);
        QFETCH(bool, fits);
        QCOMPARE(PasswordHash::fitsSession(VectorGizli, stored, flag, Passphrase), fits);
    }

    void fitsSessionOfAnEarlierForm()
    {
        // a session whose row could not be rewritten holds the value as stored
        QVERIFY(PasswordHash::fitsSession(QStringLiteral("ABC"), QVariant(QStringLiteral("ABC")), QVariant(0),
                                          Passphrase));
        // With a non-hash session value, a clear stored value fits only if it is the same text.
        QVERIFY(!PasswordHash::fitsSession(QStringLiteral("ABC"), QVariant(QStringLiteral("XYZ")), QVariant(0),
                                           Passphrase));
    }
};

// Builds a main() on QCoreApplication, with no GUI, that runs every private slot of
// tst_PasswordHash.
QTEST_GUILESS_MAIN(tst_PasswordHash)
#include "tst_passwordhash.moc"

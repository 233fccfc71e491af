/*
 * Stores and checks passwords as PBKDF2-HMAC-SHA256 hashes written as Marker, the iteration count,
 * '$', the salt, '$' and the digest, the last two in unpadded Base64. hash() draws a random salt
 * and builds that text, and parse() accepts only text within the same limits; isHash,
 * iterationsOf, verify and needsRehash all go through parse(). checkUser and checkSetting also
 * accept legacy values, either clear or protected by PasswordProtector. They ask for a rehash
 * after a non-empty legacy match, so old values turn into hashes when they are used. fitsSession
 * decides whether a session's stored value still agrees with a database's.
 */
#include "PasswordHash.h"

#include "PasswordProtector.h"
#include "core/EException.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <optional>

namespace {

// fromBase64 refuses '=', so salt and digest must be written without padding or parse would reject
// what hash produced.
constexpr auto Base64Options = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

// A settings value that unprotects into text a person types at a Turkish keyboard (printable
// Latin letters, digits and signs) is taken as protected. Clear text that happens to look like
// Base64 unprotects into random 16-bit characters, which this rejects in all but a vanishing
// share of cases.
bool typable(const QString &text)
{
    for (const QChar c : text) {
        // Any unprintable character, or one at or above U+0250, rejects the whole text; an empty
        // text passes.
        if (!c.isPrint() || c.unicode() >= 0x0250)
            return false;
    }
    return true;
}

// Strict Base64 of our alphabet, without padding.
std::optional<QByteArray> fromBase64(const QString &text)
{
    // An empty salt or digest part is refused here, before any decoding.
    if (text.isEmpty())
        return std::nullopt;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+'
              || u == '/'))
            return std::nullopt;
    }
    // The loop has already refused padding and foreign characters; the abort option still rejects
    // text the decoder cannot finish cleanly.
    const QByteArray::FromBase64Result r = QByteArray::fromBase64Encoding(
        text.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (r.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return std::nullopt;
    return r.decoded;
}

// Unflagged values are returned as stored; for flagged ones the result of unprotect, which may be
// empty when it fails, is passed on.
std::optional<QString> legacyPlain(const QString &stored, const QVariant &flag,
                                   const QString &passphrase)
{
    if (!PasswordProtector::isProtectedFlag(flag))
        return stored;
    return PasswordProtector(passphrase).unprotect(stored);
}

} // namespace

QByteArray PasswordHash::derive(const QString &plain, int iterations, const QByteArray &salt)
{
    QByteArray bytes = plain.toUtf8();
    QByteArray digest(HashSize, '\0');
    const int ok = PKCS5_PBKDF2_HMAC(bytes.constData(), int(bytes.size()),
                                     reinterpret_cast<const unsigned char *>(salt.constData()),
                                     int(salt.size()), iterations, EVP_sha256(), HashSize,
                                     reinterpret_cast<unsigned char *>(digest.data()));
    // The UTF-8 copy of the password is wiped on both paths, also when derivation failed.
    OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
    // Failure is signalled by an empty array, which callers catch by comparing its size with
    // HashSize.
    if (ok != 1)
        return {};
    return digest;
}

QString PasswordHash::hash(const QString &plain, int iterations)
{
    QByteArray salt(SaltSize, '\0');
    // Without random bytes nothing is stored, rather than a hash with a predictable salt.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), SaltSize) != 1)
        throw EException(QStringLiteral("Şifre saklanamadı: rastgele değer üretilemiyor."));
    return hash(plain, iterations, salt);
}

QString PasswordHash::hash(const QString &plain, int iterations, const QByteArray &salt)
{
    // These are the same limits parse() checks, so every string hash() returns parses again.
    if (iterations < 1 || iterations > MaxIterations || salt.size() < MinSaltSize)
        throw EException(QStringLiteral("Şifre saklanamadı: geçersiz özet parametresi."));
    const QByteArray digest = derive(plain, iterations, salt);
    if (digest.size() != HashSize)
        throw EException(QStringLiteral("Şifre saklanamadı: özet hesaplanamıyor."));
    // With 1000 iterations the result is Marker followed by "1000$", the encoded salt, "$" and the
    // encoded digest.
    return QLatin1String(Marker) + QString::number(iterations) + QLatin1Char('$')
           + QString::fromLatin1(salt.toBase64(Base64Options)) + QLatin1Char('$')
           + QString::fromLatin1(digest.toBase64(Base64Options));
}

bool PasswordHash::parse(const QString &stored, Parsed *out)
{
    // Whitespace around the stored value is ignored.
    const QString text = stored.trimmed();
    const QLatin1String marker(Marker);
    if (!text.startsWith(marker))
        return false;
    const QStringList parts = text.mid(marker.size()).split(QLatin1Char('$'));
    if (parts.size() != 3)
        return false;
    // digits only: no sign, no blanks, no leading zero
    const QString &count = parts.at(0);
    // At most nine digits keep toInt() inside int range; refusing a leading zero leaves one
    // spelling per count.
    if (count.isEmpty() || count.size() > 9 || count.startsWith(QLatin1Char('0')))
        return false;
    for (const QChar c : count) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    // The count is converted only after every character has been checked as a digit.
    const int iterations = count.toInt();
    const std::optional<QByteArray> salt = fromBase64(parts.at(1));
    const std::optional<QByteArray> digest = fromBase64(parts.at(2));
    if (iterations < 1 || iterations > MaxIterations || !salt || salt->size() < MinSaltSize
        || !digest || digest->size() != HashSize)
        return false;
    if (out) {
        out->iterations = iterations;
        out->salt = *salt;
        out->digest = *digest;
    }
    return true;
}

bool PasswordHash::isHash(const QString &stored)
{
    return parse(stored, nullptr);
}

int PasswordHash::iterationsOf(const QString &stored)
{
    Parsed p;
    return parse(stored, &p) ? p.iterations : 0;
}

bool PasswordHash::verify(const QString &plain, const QString &stored)
{
    Parsed p;
    if (!parse(stored, &p))
        return false;
    const QByteArray digest = derive(plain, p.iterations, p.salt);
    // CRYPTO_memcmp takes the same time wherever the bytes differ.
    return digest.size() == HashSize
           && CRYPTO_memcmp(digest.constData(), p.digest.constData(), HashSize) == 0;
}

bool PasswordHash::needsRehash(const QString &stored)
{
    // A value that does not parse gives 0, so any legacy or malformed value also counts as needing
    // a rehash.
    return iterationsOf(stored) < DefaultIterations;
}

bool PasswordHash::sameText(const QString &a, const QString &b)
{
    // The lengths are compared openly; only the contents are compared in constant time. Two empty
    // texts are equal.
    if (a.size() != b.size())
        return false;
    return a.isEmpty()
           || CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(QChar)) == 0;
}

PasswordHash::Check PasswordHash::checkUser(const QString &typed, const QVariant &stored,
                                            const QVariant &flag, const QString &passphrase)
{
    const QString text = stored.toString(); // NULL reads as empty
    Check c;
    if (isHash(text)) {
        c.matches = verify(typed, text);
        c.rehash = c.matches && needsRehash(text);
        return c;
    }
    // A legacy value, clear or flagged as protected, is left to PasswordProtector to compare.
    c.matches = PasswordProtector(passphrase).matches(typed, stored, flag);
    // An empty legacy password matches but is not rehashed, so it stays empty.
    c.rehash = c.matches && !typed.isEmpty();
    return c;
}

QString PasswordHash::settingPlain(const QString &stored, const QString &passphrase)
{
    // Empty values and hashes come back unchanged. A value that unprotects into untypable text is
    // taken as clear text.
    if (!stored.isEmpty() && !isHash(stored)) {
        const std::optional<QString> plain = PasswordProtector(passphrase).unprotect(stored);
        if (plain && typable(*plain))
            return *plain;
    }
    return stored;
}

PasswordHash::Check PasswordHash::checkSetting(const QString &typed, const QString &stored,
                                               const QString &passphrase)
{
    Check c;
    // An empty setting matches only an empty entry and never asks for a rehash.
    if (stored.isEmpty()) {
        c.matches = typed.isEmpty();
        return c;
    }
    if (isHash(stored)) {
        c.matches = verify(typed, stored);
        c.rehash = c.matches && needsRehash(stored);
        return c;
    }
    c.matches = sameText(settingPlain(stored, passphrase), typed);
    c.rehash = c.matches && !typed.isEmpty();
    return c;
}

bool PasswordHash::fitsSession(const QString &sessionStored, const QVariant &stored,
                               const QVariant &flag, const QString &passphrase)
{
    if (!stored.isValid())
        return false; // no password column: nothing to check against
    if (stored.isNull())
        return true; // no password in that database
    const QString text = stored.toString();
    // Identical values fit, two identical hashes included.
    if (sameText(text, sessionStored))
        return true;
    // A differing hash in the database, or a session value that is no hash, cannot be compared any
    // further.
    if (isHash(text) || !isHash(sessionStored))
        return false;
    // What is left is a legacy value in the database and a hash in the session, so the recovered
    // plain text is checked against that hash.
    const std::optional<QString> plain = legacyPlain(text, flag, passphrase);
    return plain && verify(*plain, sessionStored);
}

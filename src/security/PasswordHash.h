#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// Every user, operation and system password is compared here and written as a salted slow
// one-way hash:
//
//     $pbkdf2-sha256$<iterations>$<salt>$<hash>
//
// PBKDF2-HMAC-SHA256 (OpenSSL) over the password's UTF-8 bytes; salt and hash in standard
// Base64 without "=" padding. The marker cannot be mistaken for the protected form (Base64
// has no "$") and the parameters travel with the value, so the count can be raised later:
// a value made with fewer iterations than DefaultIterations is rewritten at its next match.
//
// Values of earlier versions still match: the protected form (PasswordProtector, keyed by the
// passphrase) and clear text. A match on such a value asks the caller to store the hash.
class PasswordHash
{
public:
    static constexpr const char *Marker = "$pbkdf2-sha256$";
    static constexpr int DefaultIterations = 600000;
    static constexpr int SaltSize = 16;
    static constexpr int HashSize = 32;
    // A stored count outside 1..MaxIterations, or a salt shorter than MinSaltSize, is not a
    // hash of ours (and a planted huge count cannot stall the login).
    static constexpr int MaxIterations = 10000000;
    static constexpr int MinSaltSize = 8;

    // The stored form of a password with a fresh random salt. Throws EException when the
    // library gives no random bytes or no hash.
    static QString hash(const QString &plain, int iterations = DefaultIterations);
    // The same with a given salt (tests and the benchmark).
    static QString hash(const QString &plain, int iterations, const QByteArray &salt);

    // Is the text (surrounding blanks aside) a complete stored hash?
    static bool isHash(const QString &stored);
    // Does the password give the stored hash? Constant-time on the digest; false for a text
    // that is not a complete hash.
    static bool verify(const QString &plain, const QString &stored);
    // Not a hash, or one made with fewer iterations than now.
    static bool needsRehash(const QString &stored);
    // The iteration count of a stored hash; 0 when the text is not one.
    static int iterationsOf(const QString &stored);

    // Exact comparison of two texts without an early exit on the first differing character.
    static bool sameText(const QString &a, const QString &b);

    // The outcome of comparing a typed password with a stored value.
    struct Check
    {
        bool matches = false;
        bool rehash = false; // matched, and the stored value should become a fresh hash
    };

    // A user's password: USER.SIFRESI (NULL reads as empty) with its SIFRESIFRELI flag. A hash
    // is recognised by its marker whatever the flag; otherwise the flag tells the protected
    // form (1) from clear text (0, NULL, or no column). An empty password is never rewritten.
    static Check checkUser(const QString &typed, const QVariant &stored, const QVariant &flag,
                           const QString &passphrase);

    // An operation or system password of the settings store. A value carries no flag: a hash
    // by its marker; a protected value when it unprotects into typable text; else clear text.
    // An empty value matches only an empty entry and is never rewritten (empty means "not
    // guarded" for an operation).
    static Check checkSetting(const QString &typed, const QString &stored, const QString &passphrase);
    // The password of a protected or clear settings value (the protected form of earlier
    // versions, or a secret the program must send); the text as it is when it is neither.
    static QString settingPlain(const QString &stored, const QString &passphrase);

    // The database switch logs the session user into another company database without asking
    // again: does that database's row (stored value and flag) hold the password the session
    // logged in with? sessionStored is the session's UserSifre (the hash the login stored). A
    // row without a password (NULL) or with the very same text passes; a clear or protected
    // row is checked against the session's hash; a hash with another salt cannot be, and
    // fails (the login window then asks).
    static bool fitsSession(const QString &sessionStored, const QVariant &stored,
                            const QVariant &flag, const QString &passphrase);

private:
    struct Parsed
    {
        int iterations = 0;
        QByteArray salt;
        QByteArray digest;
    };
    static bool parse(const QString &stored, Parsed *out);
    static QByteArray derive(const QString &plain, int iterations, const QByteArray &salt);
};

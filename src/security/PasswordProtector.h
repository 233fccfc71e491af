#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>

// The protected (reversible) form: user, operation and system passwords of earlier versions,
// still read until their next match rewrites them as a hash (PasswordHash, which is where
// passwords are compared), and the secrets the program must send (FTP, SMS).
//
// The form is fixed by the values that earlier installations have already written, so every
// detail below must stay as it is:
// - key: SHA-1 of the passphrase, taken as 8-bit text (see passphraseBytes()); the 20 digest
//   bytes followed by 4 zero bytes are the triple-DES key K1 | K2 | K3 (encrypt K1, decrypt K2,
//   encrypt K3);
// - initial vector: the triple-DES encryption of an all-zero block under that key;
// - text: the password's UTF-16LE bytes, 8-bit CFB from the initial vector (every value starts
//   afresh), written as standard Base64 with "=" padding. A password of n characters thus
//   gives 4 * ceil(2n / 3) characters.
//
// The passphrase is a setting of the installation; the caller reads it and hands it in.
class PasswordProtector
{
public:
    explicit PasswordProtector(const QString &passphrase);
    ~PasswordProtector();
    PasswordProtector(const PasswordProtector &other) = default;
    PasswordProtector &operator=(const PasswordProtector &other) = default;

    // Protected form of a password. Throws EException when the cipher is not available.
    QString protect(const QString &plain) const;

    // The password back from its protected form; no value when the text cannot be unprotected
    // (not Base64, an odd number of bytes, or not valid UTF-16). Surrounding blanks are ignored
    // (a fixed-width column pads the value with them). A wrong passphrase gives some other text
    // or no value, never the original.
    std::optional<QString> unprotect(const QString &stored) const;

    // Does the typed password match a stored value of an earlier version (PasswordHash::checkUser
    // asks this for every value that is not a hash)? `isProtected` is the SIFRESIFRELI value:
    // 1 (or true) means the stored value is in protected form and is unprotected first; 0 or
    // NULL (or an invalid variant when the column does not exist) means it was written in the
    // clear and is compared as it is. A NULL stored value reads as empty. The comparison is
    // exact (case-sensitive); a protected value that cannot be unprotected never matches.
    bool matches(const QString &typed, const QVariant &stored, const QVariant &isProtected) const;

    // Reads a SIFRESIFRELI value whatever the engine returns for it (bool, number or text).
    static bool isProtectedFlag(const QVariant &flag);

    // The bytes of the passphrase that go into SHA-1: 8-bit text in the Windows-1254 (Turkish)
    // code page; a character that page cannot hold becomes '?'.
    static QByteArray passphraseBytes(const QString &passphrase);

    static constexpr int KeySize = 24;
    static constexpr int BlockSize = 8;

private:
    std::array<unsigned char, KeySize> m_key{};
    std::array<unsigned char, BlockSize> m_iv{};
    bool m_ready = true; // false when the cipher library could not make the initial vector
};

#include "PasswordProtector.h"

#include "PasswordHash.h"

#include "core/EException.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>

namespace {

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherCtx newContext()
{
    return CipherCtx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
}

// The triple-DES block function on one block (the initial vector is made with it).
bool encryptBlock(const unsigned char *key, const unsigned char *in, unsigned char *out)
{
    CipherCtx ctx = newContext();
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_des_ede3_ecb(), nullptr, key, nullptr) != 1)
        return false;
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    int len = 0;
    int tail = 0;
    return EVP_EncryptUpdate(ctx.get(), out, &len, in, PasswordProtector::BlockSize) == 1
           && EVP_EncryptFinal_ex(ctx.get(), out + len, &tail) == 1
           && len + tail == PasswordProtector::BlockSize;
}

// 8-bit CFB over triple-DES from the given vector; no value when the library refuses.
std::optional<QByteArray> cfb8(const unsigned char *key, const unsigned char *iv,
                               const QByteArray &in, bool encrypt)
{
    if (in.isEmpty())
        return QByteArray();
    CipherCtx ctx = newContext();
    if (!ctx
        || EVP_CipherInit_ex(ctx.get(), EVP_des_ede3_cfb8(), nullptr, key, iv, encrypt ? 1 : 0)
               != 1)
        return std::nullopt;
    QByteArray out(in.size(), '\0');
    auto *outData = reinterpret_cast<unsigned char *>(out.data());
    int len = 0;
    int tail = 0;
    if (EVP_CipherUpdate(ctx.get(), outData, &len,
                         reinterpret_cast<const unsigned char *>(in.constData()), int(in.size()))
            != 1
        || EVP_CipherFinal_ex(ctx.get(), outData + len, &tail) != 1
        || len + tail != in.size())
        return std::nullopt;
    return out;
}

// Windows-1254 for the code points it moves away from Latin-1 (0x80-0x9F and the six Turkish
// letters); 0 where the page has no such code point.
unsigned char cp1254Byte(char16_t u)
{
    if (u < 0x80)
        return static_cast<unsigned char>(u);
    switch (u) {
    case 0x011E: return 0xD0; // Ğ
    case 0x0130: return 0xDD; // İ
    case 0x015E: return 0xDE; // Ş
    case 0x011F: return 0xF0; // ğ
    case 0x0131: return 0xFD; // ı
    case 0x015F: return 0xFE; // ş
    case 0x20AC: return 0x80;
    case 0x201A: return 0x82;
    case 0x0192: return 0x83;
    case 0x201E: return 0x84;
    case 0x2026: return 0x85;
    case 0x2020: return 0x86;
    case 0x2021: return 0x87;
    case 0x02C6: return 0x88;
    case 0x2030: return 0x89;
    case 0x0160: return 0x8A;
    case 0x2039: return 0x8B;
    case 0x0152: return 0x8C;
    case 0x2018: return 0x91;
    case 0x2019: return 0x92;
    case 0x201C: return 0x93;
    case 0x201D: return 0x94;
    case 0x2022: return 0x95;
    case 0x2013: return 0x96;
    case 0x2014: return 0x97;
    case 0x02DC: return 0x98;
    case 0x2122: return 0x99;
    case 0x0161: return 0x9A;
    case 0x203A: return 0x9B;
    case 0x0153: return 0x9C;
    case 0x0178: return 0x9F;
    // the positions the page leaves undefined map to the C1 code points of the same value
    case 0x0081: case 0x008D: case 0x008E: case 0x008F: case 0x0090: case 0x009D: case 0x009E:
        return static_cast<unsigned char>(u);
    // Latin-1 letters whose places the Turkish letters took
    case 0x00D0: case 0x00DD: case 0x00DE: case 0x00F0: case 0x00FD: case 0x00FE:
        return 0;
    default:
        return (u >= 0xA0 && u <= 0xFF) ? static_cast<unsigned char>(u) : 0;
    }
}

bool isValidUtf16(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

} // namespace

QByteArray PasswordProtector::passphraseBytes(const QString &passphrase)
{
    // The string initialisation of the cipher pack takes its key as an 8-bit string and hashes
    // its bytes, one per character; handing it Unicode text converts that text to the system's
    // ANSI code page first, which is Windows-1254 on the Turkish Windows installations the
    // earlier versions ran on. (UTF-16LE applies only to the password being encrypted, not to
    // the passphrase.) For the ASCII passphrase of the shipped configuration these bytes are the
    // same as its ASCII, Latin-1 or UTF-8 bytes. Windows writes '?' for a character outside the
    // page (or picks a look-alike letter); '?' is used here for all of them.
    QByteArray bytes;
    bytes.reserve(passphrase.size());
    for (const QChar c : passphrase) {
        const unsigned char b = cp1254Byte(c.unicode());
        bytes.append(b == 0 && c.unicode() != 0 ? '?' : char(b));
    }
    return bytes;
}

PasswordProtector::PasswordProtector(const QString &passphrase)
{
    const QByteArray digest =
        QCryptographicHash::hash(passphraseBytes(passphrase), QCryptographicHash::Sha1);
    // 160 key bits for a 192-bit cipher: the digest, then zero bytes up to K3's end.
    std::copy(digest.cbegin(), digest.cend(), m_key.begin());

    const std::array<unsigned char, BlockSize> zero{};
    if (!encryptBlock(m_key.data(), zero.data(), m_iv.data()))
        m_ready = false;
}

PasswordProtector::~PasswordProtector()
{
    OPENSSL_cleanse(m_key.data(), m_key.size());
    OPENSSL_cleanse(m_iv.data(), m_iv.size());
}

QString PasswordProtector::protect(const QString &plain) const
{
    QByteArray bytes(plain.size() * 2, '\0');
    for (qsizetype i = 0; i < plain.size(); ++i)
        qToLittleEndian<quint16>(plain.at(i).unicode(), bytes.data() + 2 * i);

    const std::optional<QByteArray> cipher =
        m_ready ? cfb8(m_key.data(), m_iv.data(), bytes, true) : std::nullopt;
    OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
    if (!cipher)
        throw EException(QStringLiteral("Şifre korunamadı: şifreleme kullanılamıyor."));
    return QString::fromLatin1(cipher->toBase64());
}

std::optional<QString> PasswordProtector::unprotect(const QString &stored) const
{
    if (!m_ready)
        return std::nullopt;
    const QString text = stored.trimmed();
    if (text.size() % 4 != 0)
        return std::nullopt;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return std::nullopt;
    }
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        text.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok
        || decoded.decoded.size() % 2 != 0)
        return std::nullopt;

    std::optional<QByteArray> bytes = cfb8(m_key.data(), m_iv.data(), decoded.decoded, false);
    if (!bytes)
        return std::nullopt;
    QString plain(bytes->size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < plain.size(); ++i)
        plain[i] = QChar(qFromLittleEndian<quint16>(bytes->constData() + 2 * i));
    OPENSSL_cleanse(bytes->data(), size_t(bytes->size()));
    if (!isValidUtf16(plain))
        return std::nullopt;
    return plain;
}

bool PasswordProtector::isProtectedFlag(const QVariant &flag)
{
    if (!flag.isValid() || flag.isNull())
        return false;
    if (flag.typeId() == QMetaType::Bool)
        return flag.toBool();
    const QString text = flag.toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || text.compare(QLatin1String("t"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    return ok && value != 0;
}

bool PasswordProtector::matches(const QString &typed, const QVariant &stored,
                                const QVariant &isProtected) const
{
    const QString storedText = stored.toString(); // NULL reads as empty
    if (!isProtectedFlag(isProtected))
        return PasswordHash::sameText(storedText, typed);
    const std::optional<QString> plain = unprotect(storedText);
    return plain && PasswordHash::sameText(*plain, typed);
}

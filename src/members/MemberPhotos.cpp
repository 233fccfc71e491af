/*
 * Reads, stores and exports member photos against the session database and the program folder.
 * newest and store both take the row with the highest HFOTOID as the member's photo; store first
 * updates that row and inserts only when the update returned no id. photoFilePath turns the
 * identity number into a file name after validFileName has passed it, and writePhotoFile writes
 * the bytes to that path. Failures surface as EException with the class's messages or as
 * EDatabaseError.
 */
#include "MemberPhotos.h"

#include "session/TFSDM.h"
#include "core/EException.h"
#include "core/MorvaniDB.h"
#include "core/SqlDialect.h"

#include <QDir>
#include <QSaveFile>
#include <QSqlQuery>

const QString MemberPhotos::NoMember = QStringLiteral("Üye Kartını Kaydetmeden İşlem Yapamazsınız");
const QString MemberPhotos::NoPicture = QStringLiteral("Kaydedilecek Resim Yok");
const QString MemberPhotos::NoIdentity = QStringLiteral("TC Kimlik No Girilmemiş");
const QString MemberPhotos::BadIdentity
    = QStringLiteral("TC Kimlik No Dosya Adı Olarak Kullanılamaz : ");
const QString MemberPhotos::NotWritten = QStringLiteral("Resim Dosyası Yazılamadı : ");

MemberPhotos::MemberPhotos(TFSDM &sdm)
    : m_sdm(sdm)
{
}

MemberPhotos::Photo MemberPhotos::newest(qint64 memberId)
{
    Photo photo;
    // A non-positive id cannot belong to a saved member, so a null photo comes back without a
    // query.
    if (memberId <= 0)
        return photo;
    TMorvaniDB &db = m_sdm.DB;
    QSqlQuery q = db.query();
    const QString sql = QStringLiteral("SELECT HFOTOID,HFOTO,FOTONO FROM UYEFOTO WHERE UYEID=")
        + QString::number(memberId) + QStringLiteral(" ORDER BY HFOTOID DESC")
        + SqlDialect::limit(1);
    if (!db.exec(q, sql))
        throw EDatabaseError(db.lastError().text(), db.lastErrorClass());
    if (q.next()) {
        photo.id = q.value(0).toLongLong();
        photo.bytes = q.value(1).toByteArray();
        photo.number = q.value(2).toString();
    }
    return photo;
}

qint64 MemberPhotos::store(qint64 memberId, const QByteArray &bytes)
{
    // Empty bytes are refused before the member is looked up, so NoPicture is reported ahead of
    // NoMember.
    if (bytes.isEmpty())
        throw EException(NoPicture);
    TMorvaniDB &db = m_sdm.DB;
    const QString id = QString::number(memberId);
    if (memberId <= 0
        || db.scalar(QStringLiteral("SELECT COUNT(*) FROM UYEKART WHERE UYEID=") + id).toInt() == 0)
        throw EException(NoMember);
    // The picture goes into the SQL text as the dialect's blob literal rather than as a bound
    // value.
    const QString picture = db.dialect().blobLiteral(bytes);
    // one statement each, so that a second desk storing at the same moment never sees half
    const QVariant replaced = db.scalar(
        QStringLiteral("UPDATE UYEFOTO SET HFOTO=") + picture
        + QStringLiteral(" WHERE HFOTOID=(SELECT MAX(HFOTOID) FROM UYEFOTO WHERE UYEID=") + id
        + QStringLiteral(") RETURNING HFOTOID"));
    // When the member has no photo row, the subquery finds no HFOTOID, nothing is updated and the
    // scalar comes back invalid or null, so the insert below runs instead.
    if (replaced.isValid() && !replaced.isNull())
        return replaced.toLongLong();
    return db
        .scalar(QStringLiteral("INSERT INTO UYEFOTO (UYEID,HFOTO) VALUES (") + id + QLatin1Char(',')
                + picture + QStringLiteral(") RETURNING HFOTOID"))
        .toLongLong();
}

bool MemberPhotos::isJpeg(const QByteArray &bytes)
{
    // Only the first three bytes are compared against FF D8 FF, the JPEG signature; an array of
    // exactly three bytes is still refused.
    return bytes.size() > 3 && static_cast<unsigned char>(bytes.at(0)) == 0xFF
        && static_cast<unsigned char>(bytes.at(1)) == 0xD8
        && static_cast<unsigned char>(bytes.at(2)) == 0xFF;
}

bool MemberPhotos::validFileName(const QString &tcKimlikNo)
{
    if (tcKimlikNo.isEmpty())
        return false;
    for (const QChar c : tcKimlikNo) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_'))
            return false;
    }
    return true;
}

QString MemberPhotos::photoFilePath(const QString &tcKimlikNo) const
{
    // Blanks around the number are dropped before the check, so " 123 " gives "123.jpg"; the
    // BadIdentity message still shows the number as it was typed.
    const QString name = tcKimlikNo.trimmed();
    if (name.isEmpty())
        throw EException(NoIdentity);
    if (!validFileName(name))
        throw EException(BadIdentity + tcKimlikNo);
    return QDir(m_sdm.context().programFolder()).filePath(name + QStringLiteral(".jpg"));
}

QString MemberPhotos::writePhotoFile(const QString &tcKimlikNo, const QByteArray &jpeg) const
{
    // The file name is checked before the bytes, so a bad identity number is reported even when
    // there is no picture.
    const QString path = photoFilePath(tcKimlikNo);
    if (jpeg.isEmpty())
        throw EException(NoPicture);
    // QSaveFile writes into a temporary file and commit renames it over the target, so a failed
    // write leaves any earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size() || !file.commit())
        throw EException(NotWritten + QDir::toNativeSeparators(path) + QStringLiteral(" ")
                         + file.errorString());
    return path;
}

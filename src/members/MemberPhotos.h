#pragma once

#include <QByteArray>
#include <QString>

class TFSDM;

// The member's photos (UYEFOTO) without a window. A photo is kept as the bytes it was taken in
// (the member card scales and encodes a picture once, as JPEG, when it is taken); storing,
// loading and writing the file never touch the bytes. A member's newest row (highest HFOTOID)
// is its photo: a new picture replaces the picture of that row, and a row is added only when the
// member has none. The file written for other programs is the program folder's TCKIMLIKNO
// + ".jpg"; the identity number becomes a file name, so only letters, digits, '-' and '_' pass.
class MemberPhotos
{
public:
    static const QString NoMember; // "Üye Kartını Kaydetmeden İşlem Yapamazsınız"
    static const QString NoPicture; // "Kaydedilecek Resim Yok"
    static const QString NoIdentity; // "TC Kimlik No Girilmemiş"
    static const QString BadIdentity; // "TC Kimlik No Dosya Adı Olarak Kullanılamaz : "
    static const QString NotWritten; // "Resim Dosyası Yazılamadı : "

    struct Photo
    {
        qint64 id = 0; // HFOTOID (0: the member has no photo)
        QByteArray bytes; // HFOTO as stored
        QString number; // FOTONO
        bool isNull() const { return id == 0; }
    };

    explicit MemberPhotos(TFSDM &sdm);

    // The member's newest photo row; a null photo when there is none.
    Photo newest(qint64 memberId);
    // Stores the bytes as they are into the member's newest row, or into a new row when the
    // member has none; returns the row's HFOTOID. Throws EException with NoMember (no such
    // member in UYEKART, e.g. a card not saved yet) or NoPicture (no bytes), EDatabaseError
    // when the database refuses.
    qint64 store(qint64 memberId, const QByteArray &bytes);

    // Whether the bytes are a JPEG picture (by their signature).
    static bool isJpeg(const QByteArray &bytes);
    // Whether an identity number may become a file name: not empty, and only letters, digits,
    // '-' and '_' (no separators, dots, blanks or control characters).
    static bool validFileName(const QString &tcKimlikNo);
    // The program folder's TCKIMLIKNO + ".jpg"; throws EException with NoIdentity or
    // BadIdentity (followed by the number) when the number cannot be a file name.
    QString photoFilePath(const QString &tcKimlikNo) const;
    // Writes the JPEG bytes into photoFilePath() as a whole (an existing file is replaced only
    // once the new one is complete); returns the path. Throws EException with NoPicture, the
    // file name errors above, or NotWritten followed by the path and the reason.
    QString writePhotoFile(const QString &tcKimlikNo, const QByteArray &jpeg) const;

private:
    TFSDM &m_sdm;
};

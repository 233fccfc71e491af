#pragma once

#include <QByteArray>
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class TFSDM;

// The member's photo on the member card: shows the newest UYEFOTO row of a member and takes a
// new one from a file ("Dosyadan"), the clipboard ("Yapıştır") or a camera ("Kamera", through
// the capture window TFResCek; a machine without a camera says so). A picture is scaled and
// encoded once when it is taken and stored as it is; saving the member never re-encodes it.
// Clicking the photo writes it into the program folder as TCKIMLIKNO + ".jpg".
class MemberPhotoPanel : public QWidget
{
    Q_OBJECT
public:
    explicit MemberPhotoPanel(TFSDM &sdm, QWidget *parent = nullptr);
    ~MemberPhotoPanel() override;

    // The member shown (0: none; the panel is empty and its commands disabled).
    void setMember(qint64 memberId, const QString &tcKimlikNo);
    // Off while the member is not saved or the user may not edit.
    void setEditable(bool editable);
    bool hasPhoto() const;

signals:
    // A new photo was stored for the member.
    void photoChanged(qint64 memberId);

protected:
    // The picture file chosen for "Dosyadan"; none when cancelled.
    virtual std::optional<QString> askPhotoFile();
    // The picture taken by the capture window for "Kamera"; none when cancelled or without a
    // camera (the capture window tells that).
    virtual std::optional<QImage> captureFromCamera();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cameraCommand();
    void pasteCommand();
    void fileCommand();
    void copyCommand();
    void writeFileCommand();
    void reload();
    // Scales and encodes the picture once and stores the bytes; false when nothing was stored.
    bool storePicture(const QImage &picture);
    void showBytes(const QByteArray &bytes, const QString &number);
    void updateCommands();
    void guarded(const std::function<void()> &step);

    TFSDM &m_sdm;
    qint64 m_memberId = 0;
    QString m_tcKimlikNo;
    bool m_editable = false;
    QByteArray m_bytes; // the photo as stored
    QImage m_image; // the photo as shown

    QLabel *m_photo; // "DBFoto"
    QLabel *m_number; // "DBFOTONO"
    QPushButton *m_camera, *m_copy, *m_paste, *m_file;
};

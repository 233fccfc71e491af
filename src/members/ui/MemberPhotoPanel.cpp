/*
 * Shows a member's newest stored photo and replaces it from a camera, the clipboard or a file.
 * setMember leads to reload, which asks MemberPhotos for the newest row and hands its bytes to
 * showBytes. That method keeps both the stored bytes (m_bytes) and the decoded picture (m_image)
 * that the other commands read. Each taking command produces a QImage and passes it to
 * storePicture, which encodes it, stores it, shows it and emits photoChanged. Commands that can
 * throw run inside guarded, so an EException becomes an error box and an EAbort ends the command
 * silently.
 */
#include "members/ui/MemberPhotoPanel.h"

#include "session/TFSDM.h"
#include "core/EException.h"
#include "core/Messages.h"
#include "members/MemberPhotos.h"
#include "members/ui/TFResCek.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString CameraQuestion = QStringLiteral("Lütfen Kamerayı Bilgisayarına Bağlayıp, Açınız");
const QString NotAPicture = QStringLiteral("Resim Dosyası Okunamadı : ");
const QString NoClipboardPicture = QStringLiteral("Panoda Resim Yok");
const QString FileWritten = QStringLiteral("Resim Dosyası Yazıldı : ");

// The largest photo kept: a portrait card photo, enough for printing an identity card.
const QSize MaxPhotoSize(480, 640);
const int JpegQuality = 90;
// The size of the photo label; the shown picture is scaled to fit it, while the stored bytes keep
// their own size.
const QSize PhotoBox(160, 200);

// The picture as it is stored: scaled down into the largest size, JPEG.
QByteArray encodePhoto(const QImage &picture)
{
    // Only pictures larger than the limit shrink, keeping their proportions: 2000x1000 becomes
    // 480x240 and 1200x1600 becomes 480x640, while 300x400 stays as it is because nothing is
    // enlarged.
    QImage image = picture;
    if (image.width() > MaxPhotoSize.width() || image.height() > MaxPhotoSize.height())
        image = image.scaled(MaxPhotoSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // JPEG has no transparency: transparent parts become white instead of black
    if (image.hasAlphaChannel()) {
        // The picture is painted over an opaque white RGB32 canvas, so the pixels that were
        // transparent come out white in the JPEG.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, image);
        image = flat;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(JpegQuality);
    // A failed write returns an empty array, and storePicture turns that into an EException
    // instead of storing nothing.
    if (!writer.write(image))
        return {};
    return bytes;
}

} // namespace

MemberPhotoPanel::MemberPhotoPanel(TFSDM &sdm, QWidget *parent)
    : QWidget(parent)
    , m_sdm(sdm)
{
    setObjectName(QStringLiteral("PFoto"));
    m_photo = new QLabel(this);
    m_photo->setObjectName(QStringLiteral("DBFoto"));
    m_photo->setFixedSize(PhotoBox);
    m_photo->setAlignment(Qt::AlignCenter);
    m_photo->setFrameShape(QFrame::StyledPanel);
    m_photo->setCursor(Qt::PointingHandCursor);
    m_photo->setToolTip(QStringLiteral("Tıklayınca fotoğraf program klasörüne TC Kimlik No ile "
                                       "kaydedilir"));
    // Routes the clicks on the photo label to eventFilter, which writes the photo file.
    m_photo->installEventFilter(this);
    m_number = new QLabel(this);
    m_number->setObjectName(QStringLiteral("DBFOTONO"));
    m_number->setAlignment(Qt::AlignCenter);

    m_camera = new QPushButton(QStringLiteral("Kamera"), this);
    m_camera->setObjectName(QStringLiteral("BtnKamera"));
    m_copy = new QPushButton(QStringLiteral("Kopyala"), this);
    m_copy->setObjectName(QStringLiteral("BtnKopyala"));
    m_paste = new QPushButton(QStringLiteral("Yapıştır"), this);
    m_paste->setObjectName(QStringLiteral("BtnYapistir"));
    m_file = new QPushButton(QStringLiteral("Dosyadan"), this);
    m_file->setObjectName(QStringLiteral("BtnDosyadan"));

    auto *buttons = new QGridLayout;
    buttons->addWidget(m_camera, 0, 0);
    buttons->addWidget(m_copy, 0, 1);
    buttons->addWidget(m_paste, 1, 0);
    buttons->addWidget(m_file, 1, 1);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_photo, 0, Qt::AlignHCenter);
    column->addWidget(m_number);
    column->addLayout(buttons);
    column->addStretch(1);

    // Camera, paste and file run through guarded so their errors show as messages; copy is
    // connected directly.
    connect(m_camera, &QPushButton::clicked, this,
            [this] { guarded([this] { cameraCommand(); }); });
    connect(m_copy, &QPushButton::clicked, this, [this] { copyCommand(); });
    connect(m_paste, &QPushButton::clicked, this, [this] { guarded([this] { pasteCommand(); }); });
    connect(m_file, &QPushButton::clicked, this, [this] { guarded([this] { fileCommand(); }); });
    // With no member yet, the camera, paste and file buttons start disabled, and so does copy
    // because there is no picture.
    updateCommands();
}

MemberPhotoPanel::~MemberPhotoPanel() = default;

void MemberPhotoPanel::setMember(qint64 memberId, const QString &tcKimlikNo)
{
    // Zero and negative ids both mean no member, and then reload leaves the panel empty.
    m_memberId = memberId > 0 ? memberId : 0;
    m_tcKimlikNo = tcKimlikNo;
    // Even when reload throws, guarded catches it and updateCommands still runs, so the buttons
    // always follow the new member.
    guarded([this] { reload(); });
    updateCommands();
}

void MemberPhotoPanel::setEditable(bool editable)
{
    m_editable = editable;
    updateCommands();
}

bool MemberPhotoPanel::hasPhoto() const
{
    return !m_bytes.isEmpty();
}

void MemberPhotoPanel::reload()
{
    // Everything is cleared before the lookup, so a lookup that fails or finds no photo leaves no
    // trace of the previous member.
    m_bytes.clear();
    m_image = QImage();
    m_photo->clear();
    m_number->clear();
    if (m_memberId == 0)
        return;
    const MemberPhotos::Photo photo = MemberPhotos(m_sdm).newest(m_memberId);
    showBytes(photo.bytes, photo.number);
}

void MemberPhotoPanel::showBytes(const QByteArray &bytes, const QString &number)
{
    // The bytes are kept even when they do not decode: hasPhoto is then true while the label stays
    // blank and copy stays disabled.
    m_bytes = bytes;
    m_image = QImage::fromData(bytes);
    m_number->setText(number);
    if (m_image.isNull())
        m_photo->clear();
    else
        m_photo->setPixmap(QPixmap::fromImage(
            m_image.scaled(m_photo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    updateCommands();
}

bool MemberPhotoPanel::storePicture(const QImage &picture)
{
    if (m_memberId == 0 || picture.isNull())
        return false;
    // The picture is encoded once here, and these exact bytes are both stored and shown, so later
    // displays and writes never re-encode it.
    const QByteArray bytes = encodePhoto(picture);
    if (bytes.isEmpty())
        throw EException(MemberPhotos::NoPicture);
    MemberPhotos(m_sdm).store(m_memberId, bytes);
    // The number label keeps the text it already had, because storing returns no new number in
    // this code.
    showBytes(bytes, m_number->text());
    emit photoChanged(m_memberId);
    return true;
}

void MemberPhotoPanel::cameraCommand()
{
    if (m_memberId == 0 || !m_editable)
        return;
    // The user is asked to connect the camera first; declining ends the command before the capture
    // window opens.
    if (!Messages::Confirm(CameraQuestion))
        return;
    if (const std::optional<QImage> picture = captureFromCamera())
        storePicture(*picture);
}

void MemberPhotoPanel::pasteCommand()
{
    if (m_memberId == 0 || !m_editable)
        return;
    const QImage picture = QGuiApplication::clipboard()->image();
    // An empty clipboard or non-picture content only warns; nothing already stored is changed.
    if (picture.isNull()) {
        Messages::Warning(NoClipboardPicture);
        return;
    }
    storePicture(picture);
}

void MemberPhotoPanel::fileCommand()
{
    if (m_memberId == 0 || !m_editable)
        return;
    const std::optional<QString> path = askPhotoFile();
    if (!path || path->isEmpty())
        return;
    QImageReader reader(*path);
    reader.setAutoTransform(true); // camera files keep their orientation in the metadata
    const QImage picture = reader.read();
    if (picture.isNull()) {
        Messages::Error(NotAPicture + QDir::toNativeSeparators(*path));
        return;
    }
    storePicture(picture);
}

void MemberPhotoPanel::copyCommand()
{
    // Copies the decoded picture at its full stored size, not the scaled copy shown in the label.
    if (!m_image.isNull())
        QGuiApplication::clipboard()->setImage(m_image);
}

void MemberPhotoPanel::writeFileCommand()
{
    if (m_bytes.isEmpty())
        return;
    // rows stored in another format by earlier versions are written as JPEG all the same
    const QByteArray jpeg = MemberPhotos::isJpeg(m_bytes) ? m_bytes : encodePhoto(m_image);
    // The file is named from m_tcKimlikNo, which setMember passed in, and its path is reported on
    // the status line.
    const QString path = MemberPhotos(m_sdm).writePhotoFile(m_tcKimlikNo, jpeg);
    m_sdm.StatusMessage(FileWritten + QDir::toNativeSeparators(path), 0);
}

std::optional<QString> MemberPhotoPanel::askPhotoFile()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Fotoğraf Seç"), QString(),
        QStringLiteral("Resimler (*.jpg *.jpeg *.png *.bmp *.gif);;Tüm Dosyalar (*)"));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QImage> MemberPhotoPanel::captureFromCamera()
{
    return TFResCek::capture(this);
}

bool MemberPhotoPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release on the photo label counts, and it is consumed so the label does
    // not handle it again.
    if (watched == m_photo && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        guarded([this] { writeFileCommand(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MemberPhotoPanel::updateCommands()
{
    // Taking a new photo needs both a member and edit permission, but copying needs only a decoded
    // picture.
    const bool taking = m_memberId != 0 && m_editable;
    m_camera->setEnabled(taking);
    m_paste->setEnabled(taking);
    m_file->setEnabled(taking);
    m_copy->setEnabled(!m_image.isNull());
}

void MemberPhotoPanel::guarded(const std::function<void()> &step)
{
    // EAbort is swallowed without a message, EException shows its text, and any other exception
    // passes on to the caller.
    try {
        step();
    } catch (const EAbort &) {
    } catch (const EException &e) {
        Messages::Error(e.message());
    }
}

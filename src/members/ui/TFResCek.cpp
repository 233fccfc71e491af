/*
 * Lists the computer's video inputs and ties one QCamera and one QImageCapture to a
 * QMediaCaptureSession whose output is a video widget. The video widget shares a stacked view with
 * a no-camera label and a held-frame label. The "&AKTAR" and "&DONDUR" commands both ask
 * QImageCapture for a still, and every result comes back through imageCaptured into
 * pictureCaptured, where m_holdPending decides whether the image is held on screen or kept as the
 * picture. The kept picture is drawn scaled in Resim, and mouse drags on it, caught by the event
 * filter, become a selection in picture pixels that cropToSelection cuts out. After each state
 * change, updateCommands works out which buttons are enabled and checked from the camera's
 * activity, the capture's readiness, the held frame and the picture.
 */
#include "members/ui/TFResCek.h"

#include "core/Messages.h"

#include <QCamera>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageCapture>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVideoWidget>

// The same text serves as the label shown in place of video and as the warning from capture().
const QString TFResCek::NoCamera = QStringLiteral("Bu bilgisayarda kamera bulunamadı");

namespace {

// Resim is fixed to this size, so the scaling in showPicture and toPicture always works against a
// 240 x 300 box.
const QSize PictureBox(240, 300); // "Kaydedilecek Resim"

// Example: 1280 x 720 at a maximum of 29.97 fps gives "1280 x 720  30 fps"; a rate of 0 or less
// leaves out the fps part.
QString formatText(const QCameraFormat &format)
{
    const QSize size = format.resolution();
    QString text
        = QString::number(size.width()) + QStringLiteral(" x ") + QString::number(size.height());
    if (format.maxFrameRate() > 0)
        text += QStringLiteral("  ") + QString::number(qRound(format.maxFrameRate()))
            + QStringLiteral(" fps");
    return text;
}

// The rectangle a picture of `picture` size takes when drawn scaled into `box`, centred.
QRect drawnRect(const QSize &picture, const QSize &box)
{
    // An empty size gives a null rect, which toPicture treats as no mapping; this keeps a zero
    // width out of the scale divisions.
    if (picture.isEmpty() || box.isEmpty())
        return {};
    // Example: a 640 x 480 picture in the 240 x 300 box scales to 240 x 180 and is offset by (0,
    // 60), which centres it vertically.
    const QSize scaled = picture.scaled(box, Qt::KeepAspectRatio);
    return QRect(QPoint((box.width() - scaled.width()) / 2, (box.height() - scaled.height()) / 2),
                 scaled);
}

} // namespace

TFResCek::TFResCek(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FResCek"));
    setWindowTitle(QStringLiteral("Resim Çekme İşlemi"));
    setSizeGripEnabled(true);

    CBSurucu = new QComboBox;
    CBSurucu->setObjectName(QStringLiteral("CBSurucu"));
    CBBicim = new QComboBox;
    CBBicim->setObjectName(QStringLiteral("CBBicim"));
    LBoyut = new QLabel;
    LBoyut->setObjectName(QStringLiteral("LBoyut"));

    // The stack holds VideoView, LKameraYok and LDondurulan, and the code switches between them
    // with setCurrentWidget.
    VideoView = new QVideoWidget;
    VideoView->setObjectName(QStringLiteral("VideoView"));
    VideoView->setMinimumSize(320, 240);
    LKameraYok = new QLabel(NoCamera);
    LKameraYok->setObjectName(QStringLiteral("LKameraYok"));
    LKameraYok->setAlignment(Qt::AlignCenter);
    LKameraYok->setMinimumSize(320, 240);
    LKameraYok->setFrameShape(QFrame::StyledPanel);
    PGoruntu = new QStackedWidget;
    PGoruntu->setObjectName(QStringLiteral("PGoruntu"));
    PGoruntu->addWidget(VideoView);
    PGoruntu->addWidget(LKameraYok);
    LDondurulan = new QLabel;
    LDondurulan->setObjectName(QStringLiteral("LDondurulan"));
    LDondurulan->setAlignment(Qt::AlignCenter);
    LDondurulan->setMinimumSize(320, 240);
    PGoruntu->addWidget(LDondurulan);

    Resim = new QLabel;
    Resim->setObjectName(QStringLiteral("Resim"));
    // A fixed size keeps the rectangle from drawnRect the same as the one the label shows, so the
    // selection maths holds.
    Resim->setFixedSize(PictureBox);
    Resim->setAlignment(Qt::AlignCenter);
    Resim->setFrameShape(QFrame::StyledPanel);
    // Mouse events on Resim go to eventFilter, which turns drags into a selection.
    Resim->installEventFilter(this);
    LDurum = new QLabel;
    LDurum->setObjectName(QStringLiteral("LDurum"));
    LDurum->setWordWrap(true);

    BtnBasla = new QPushButton(QStringLiteral("&BAŞLA"));
    BtnBasla->setObjectName(QStringLiteral("BtnBasla"));
    // A click toggles the check by itself, but updateCommands then sets it from the camera's real
    // state.
    BtnBasla->setCheckable(true); // pressed while the live picture runs
    BtnDondur = new QPushButton(QStringLiteral("&DONDUR"));
    BtnDondur->setObjectName(QStringLiteral("BtnDondur"));
    BtnDondur->setCheckable(true); // pressed while the picture is held
    BtnAktar = new QPushButton(QStringLiteral("&AKTAR"));
    BtnAktar->setObjectName(QStringLiteral("BtnAktar"));
    BtnKes = new QPushButton(QStringLiteral("KE&S"));
    BtnKes->setObjectName(QStringLiteral("BtnKes"));
    BtnKes->setToolTip(QStringLiteral("Resmin fare ile işaretlenen kısmını keser"));
    BtnKaydet = new QPushButton(QStringLiteral("&KAYDET"));
    BtnKaydet->setObjectName(QStringLiteral("BtnKaydet"));
    BtnVazgec = new QPushButton(QStringLiteral("&Vazgeç"));
    BtnVazgec->setObjectName(QStringLiteral("BtnVazgec"));

    auto *source = new QGridLayout;
    source->addWidget(new QLabel(QStringLiteral("Kamera")), 0, 0);
    source->addWidget(CBSurucu, 0, 1);
    source->addWidget(new QLabel(QStringLiteral("Biçim")), 1, 0);
    source->addWidget(CBBicim, 1, 1);
    source->addWidget(new QLabel(QStringLiteral("Boyut")), 2, 0);
    source->addWidget(LBoyut, 2, 1);
    source->setColumnStretch(1, 1);

    auto *commands = new QGroupBox(QStringLiteral("İşlemler"));
    commands->setObjectName(QStringLiteral("GBIslemler"));
    auto *commandRow = new QHBoxLayout(commands);
    for (QPushButton *b : {BtnBasla, BtnDondur, BtnAktar, BtnKes, BtnKaydet, BtnVazgec})
        commandRow->addWidget(b);

    auto *pictureBox = new QGroupBox(QStringLiteral("Kaydedilecek Resim"));
    pictureBox->setObjectName(QStringLiteral("GBResim"));
    auto *pictureColumn = new QVBoxLayout(pictureBox);
    pictureColumn->addWidget(Resim, 0, Qt::AlignHCenter);
    pictureColumn->addStretch(1);

    auto *left = new QVBoxLayout;
    left->addLayout(source);
    left->addWidget(PGoruntu, 1);
    left->addWidget(LDurum);
    auto *top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(pictureBox);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top, 1);
    main->addWidget(commands);

    // activated fires only on a user's choice, so the constructor calls chooseCamera(0) itself
    // below.
    connect(CBSurucu, QOverload<int>::of(&QComboBox::activated), this, &TFResCek::chooseCamera);
    connect(CBBicim, QOverload<int>::of(&QComboBox::activated), this, &TFResCek::chooseFormat);
    connect(BtnBasla, &QPushButton::clicked, this, &TFResCek::toggleLive);
    connect(BtnDondur, &QPushButton::clicked, this, &TFResCek::toggleFreeze);
    connect(BtnAktar, &QPushButton::clicked, this, &TFResCek::takePicture);
    // The bool result of cropToSelection is dropped here; the button is enabled only when there is
    // something to crop.
    connect(BtnKes, &QPushButton::clicked, this, [this] { cropToSelection(); });
    // Saving is allowed without further checks; capture() turns a null picture into no result.
    connect(BtnKaydet, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnVazgec, &QPushButton::clicked, this, &QDialog::reject);

    // The device list is read once, so CBSurucu's indices stay aligned with m_devices.
    m_devices = QMediaDevices::videoInputs();
    for (const QCameraDevice &camera : qAsConst(m_devices))
        CBSurucu->addItem(camera.description());
    // Without a camera, m_session, m_imageCapture and m_camera stay null, and the null guards in
    // every slot make the camera commands do nothing.
    if (m_devices.isEmpty()) {
        PGoruntu->setCurrentWidget(LKameraYok);
        CBSurucu->setEnabled(false);
        CBBicim->setEnabled(false);
    } else {
        m_session = new QMediaCaptureSession(this);
        m_imageCapture = new QImageCapture(this);
        m_session->setImageCapture(m_imageCapture);
        m_session->setVideoOutput(VideoView);
        connect(m_imageCapture, &QImageCapture::imageCaptured, this,
                [this](int, const QImage &image) { pictureCaptured(image); });
        connect(m_imageCapture, &QImageCapture::readyForCaptureChanged, this,
                &TFResCek::updateCommands);
        // A failed capture clears the pending hold, so "&DONDUR" does not stay checked while
        // waiting for an image that will not come.
        connect(m_imageCapture, &QImageCapture::errorOccurred, this,
                [this](int, QImageCapture::Error, const QString &text) {
                    m_holdPending = false;
                    LDurum->setText(text);
                    updateCommands();
                });
        CBSurucu->setCurrentIndex(0);
        chooseCamera(0);
    }
    // Also sets the buttons for the no-camera path, where only Vazgeç is left enabled.
    updateCommands();
}

TFResCek::~TFResCek()
{
    // Stops the live stream before the child QObjects are destroyed.
    if (m_camera)
        m_camera->stop();
}

bool TFResCek::cameraAvailable()
{
    // Asks QMediaDevices every time, so a camera plugged in later is found.
    return !QMediaDevices::videoInputs().isEmpty();
}

std::optional<QImage> TFResCek::capture(QWidget *parent)
{
    if (!cameraAvailable()) {
        Messages::Warning(NoCamera);
        return std::nullopt;
    }
    // The window is created on the stack and runs modally, so it is destroyed when this call
    // returns.
    TFResCek window(parent);
    // An accepted window with no picture counts as cancelled.
    if (window.exec() != QDialog::Accepted || window.picture().isNull())
        return std::nullopt;
    return window.picture();
}

void TFResCek::chooseCamera(int index)
{
    // Ignored when there is no session (no camera) or the index is out of range, for example -1
    // from an empty combo box.
    if (!m_session || index < 0 || index >= m_devices.size())
        return;
    // The old camera is detached from the session before it is deleted, so the session never
    // points to a destroyed camera.
    if (m_camera) {
        m_camera->stop();
        m_session->setCamera(nullptr);
        delete m_camera;
        m_camera = nullptr;
    }
    const QCameraDevice device = m_devices.at(index);
    m_camera = new QCamera(device, this);
    connect(m_camera, &QCamera::errorOccurred, this,
            [this](QCamera::Error, const QString &text) { LDurum->setText(text); });
    connect(m_camera, &QCamera::activeChanged, this, &TFResCek::updateCommands);
    m_session->setCamera(m_camera);

    CBBicim->clear();
    // m_formats mirrors CBBicim's items index for index, which chooseFormat relies on.
    m_formats = device.videoFormats();
    const QList<QCameraFormat> &formats = m_formats;
    for (const QCameraFormat &format : formats)
        CBBicim->addItem(formatText(format));
    LBoyut->clear();
    LDurum->clear();
    // Chooses the format with the largest pixel area, and the earlier one wins a tie. Example:
    // 640x480, 1920x1080 and 1280x720 give best = 1, since 2,073,600 is the largest area.
    if (!formats.isEmpty()) {
        // the largest picture the camera gives
        int best = 0;
        for (int i = 1; i < formats.size(); ++i) {
            const QSize a = formats.at(i).resolution(), b = formats.at(best).resolution();
            if (a.width() * a.height() > b.width() * b.height())
                best = i;
        }
        CBBicim->setCurrentIndex(best);
        // Applies the format before the camera starts; a camera with no formats starts with its
        // default.
        chooseFormat(best);
    }
    // The live picture starts as soon as a camera is chosen.
    m_camera->start();
    updateCommands();
}

void TFResCek::chooseFormat(int index)
{
    if (!m_camera || index < 0 || index >= m_formats.size())
        return;
    const QCameraFormat format = m_formats.at(index);
    m_camera->setCameraFormat(format);
    const QSize size = format.resolution();
    LBoyut->setText(QString::number(size.width()) + QStringLiteral(" x ")
                    + QString::number(size.height()));
}

void TFResCek::toggleLive()
{
    if (!m_camera)
        return;
    if (m_camera->isActive())
        m_camera->stop();
    else
        m_camera->start();
    // activeChanged also calls updateCommands when the camera reports its new state.
    updateCommands();
}

void TFResCek::takePicture()
{
    // A held frame takes priority: it becomes the picture at once, with no new capture.
    if (!m_held.isNull()) {
        setPicture(m_held);
        return;
    }
    if (m_imageCapture && m_imageCapture->isReadyForCapture())
        m_imageCapture->capture();
}

void TFResCek::toggleFreeze()
{
    // A second press releases the hold, including one still waiting for its image, and returns the
    // stack to live video.
    if (!m_held.isNull() || m_holdPending) {
        // live again
        m_held = QImage();
        m_holdPending = false;
        LDondurulan->clear();
        PGoruntu->setCurrentWidget(VideoView);
    } else if (m_imageCapture && m_imageCapture->isReadyForCapture()) {
        // The flag is set before capture() so the image that arrives is routed to the hold.
        m_holdPending = true;
        m_imageCapture->capture();
    }
    updateCommands();
}

void TFResCek::pictureCaptured(const QImage &image)
{
    if (!m_holdPending) {
        setPicture(image);
        return;
    }
    m_holdPending = false;
    m_held = image;
    // The frame is scaled once, to the stack's size at that moment.
    LDondurulan->setPixmap(QPixmap::fromImage(
        image.scaled(PGoruntu->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    PGoruntu->setCurrentWidget(LDondurulan);
    updateCommands();
}

void TFResCek::setPicture(const QImage &picture)
{
    m_picture = picture;
    // The old selection's coordinates belong to the previous picture, so each new picture starts
    // unmarked.
    m_selection = QRect();
    showPicture();
    updateCommands();
}

void TFResCek::setSelection(const QRect &rect)
{
    // normalized() handles drags up or to the left, and the intersection clips to the picture.
    // Example: (-10, 400, 100, 200) on a 640 x 480 picture becomes (0, 400, 90, 80).
    m_selection = rect.normalized().intersected(m_picture.rect());
    showPicture();
    updateCommands();
}

bool TFResCek::cropToSelection()
{
    if (m_picture.isNull() || m_selection.isEmpty())
        return false;
    // The cut part becomes the picture, and setPicture clears the selection.
    setPicture(m_picture.copy(m_selection));
    return true;
}

void TFResCek::showPicture()
{
    if (m_picture.isNull()) {
        Resim->clear();
        return;
    }
    // The pixmap has the scaled size, not the label's size, and the label centres it, so the
    // selection is drawn without drawnRect's offset.
    QPixmap shown = QPixmap::fromImage(
        m_picture.scaled(Resim->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    if (!m_selection.isEmpty()) {
        const QRect drawn = drawnRect(m_picture.size(), Resim->size());
        // Example: a 640 x 480 picture drawn 240 wide gives a scale of 0.375, so the selection (0,
        // 400, 90, 80) is drawn at (0, 150, 32.75, 29).
        const double scale = double(drawn.width()) / m_picture.width();
        QPainter painter(&shown);
        painter.setPen(QPen(Qt::red, 1, Qt::DashLine));
        // The -1 keeps the right and bottom edges of the dashed frame inside the pixmap.
        painter.drawRect(QRectF(m_selection.x() * scale, m_selection.y() * scale,
                                m_selection.width() * scale - 1, m_selection.height() * scale - 1));
    }
    Resim->setPixmap(shown);
}

// The inverse of showPicture's mapping: subtract the centring offset, then scale up by picture
// width over drawn width. Example: label rect (0, 60, 120, 90) on a 640 x 480 picture becomes (0,
// 0, 120, 90) and then (0, 0, 320, 240). The result is not clipped here; setSelection clips it.
QRect TFResCek::toPicture(const QRect &labelRect) const
{
    const QRect drawn = drawnRect(m_picture.size(), Resim->size());
    if (drawn.isEmpty())
        return {};
    const double scale = double(m_picture.width()) / drawn.width();
    const QRect r = labelRect.normalized().translated(-drawn.topLeft());
    return QRect(qRound(r.x() * scale), qRound(r.y() * scale), qRound(r.width() * scale),
                 qRound(r.height() * scale));
}

bool TFResCek::eventFilter(QObject *watched, QEvent *event)
{
    // With no picture, the mouse goes to the default handling, so no selection can start.
    if (watched == Resim && !m_picture.isNull()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *e = static_cast<QMouseEvent *>(event);
            if (e->button() == Qt::LeftButton) {
                // A left press starts a new drag and clears the old selection; presses of any
                // button are consumed.
                m_dragStart = e->position().toPoint();
                m_dragging = true;
                setSelection({});
            }
            return true;
        }
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: {
            // Moves and releases without a drag in progress fall through to the base filter.
            if (!m_dragging)
                break;
            auto *e = static_cast<QMouseEvent *>(event);
            // Every move redraws the selection, so the dashed frame follows the mouse.
            setSelection(toPicture(QRect::span(m_dragStart, e->position().toPoint())));
            if (event->type() == QEvent::MouseButtonRelease)
                m_dragging = false;
            return true;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFResCek::updateCommands()
{
    const bool live = m_camera && m_camera->isActive();
    BtnBasla->setEnabled(m_camera != nullptr);
    BtnBasla->setChecked(live);
    // A capture may be requested only while the video is live and the capture object reports it is
    // ready.
    const bool ready = live && m_imageCapture && m_imageCapture->isReadyForCapture();
    // A pending hold counts as held, so "&DONDUR" shows checked while the image is on its way.
    const bool held = !m_held.isNull() || m_holdPending;
    BtnDondur->setEnabled(ready || held);
    BtnDondur->setChecked(held);
    // A held frame can be taken even after the live picture is stopped.
    BtnAktar->setEnabled(ready || !m_held.isNull());
    BtnKes->setEnabled(!m_picture.isNull() && !m_selection.isEmpty());
    BtnKaydet->setEnabled(!m_picture.isNull());
}

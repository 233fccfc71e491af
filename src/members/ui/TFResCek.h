#pragma once

#include <QCameraDevice>
#include <QCameraFormat>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QRect>

#include <optional>

class QCamera;
class QComboBox;
class QImageCapture;
class QLabel;
class QMediaCaptureSession;
class QPushButton;
class QStackedWidget;
class QVideoWidget;

// The capture window ("Resim Çekme İşlemi"): the live picture of a camera, a chooser of the
// cameras of this computer (the first one chosen) and of the chosen camera's formats, the
// picture size, and the commands "&BAŞLA" (live picture on and off), "&DONDUR" (holds the
// current picture on screen and on again), "&AKTAR" (takes the held picture, or the current one,
// as "Kaydedilecek Resim"), "KE&S" (crops that picture to the part marked on it with the mouse)
// and "&KAYDET" (closes with the picture). The picture goes back to the caller,
// which stores it. A computer without a camera is told so instead of failing.
class TFResCek : public QDialog
{
    Q_OBJECT
public:
    static const QString NoCamera; // "Bu bilgisayarda kamera bulunamadı"

    explicit TFResCek(QWidget *parent = nullptr);
    ~TFResCek() override;

    // Whether this computer has a camera.
    static bool cameraAvailable();
    // Opens the window modally; the picture taken, or none when the window was cancelled or the
    // computer has no camera (which is told through the dialog seam).
    static std::optional<QImage> capture(QWidget *parent = nullptr);

    // "Kaydedilecek Resim": the picture taken so far (null before "&AKTAR").
    QImage picture() const { return m_picture; }
    // Takes a picture as "Kaydedilecek Resim" (what a finished capture does).
    void setPicture(const QImage &picture);
    // The marked part of the picture, in picture pixels (empty: none).
    QRect selection() const { return m_selection; }
    void setSelection(const QRect &rect);
    // "KE&S": the picture cropped to the marked part; false when nothing is marked.
    bool cropToSelection();

    // components
    QComboBox *CBSurucu; // cameras
    QComboBox *CBBicim; // formats of the chosen camera ("Biçim")
    QLabel *LBoyut; // source size, width "x" height
    QStackedWidget *PGoruntu;
    QVideoWidget *VideoView;
    QLabel *LKameraYok; // shown instead of the live picture without a camera
    QLabel *LDondurulan; // the held picture ("&DONDUR")
    QLabel *Resim; // "Kaydedilecek Resim"
    QLabel *LDurum; // the camera's last error
    QPushButton *BtnBasla, *BtnDondur, *BtnAktar, *BtnKes, *BtnKaydet, *BtnVazgec;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseCamera(int index);
    void chooseFormat(int index);
    void toggleLive();
    void takePicture();
    void toggleFreeze();
    void pictureCaptured(const QImage &image);
    void showPicture();
    void updateCommands();
    QRect toPicture(const QRect &labelRect) const;

    QList<QCameraDevice> m_devices; // the items of CBSurucu
    QList<QCameraFormat> m_formats; // the items of CBBicim
    QMediaCaptureSession *m_session = nullptr;
    QCamera *m_camera = nullptr;
    QImageCapture *m_imageCapture = nullptr;
    QImage m_picture;
    QImage m_held; // the held picture while frozen
    bool m_holdPending = false; // the next captured picture is to be held, not taken
    QRect m_selection;
    QPoint m_dragStart;
    bool m_dragging = false;
};

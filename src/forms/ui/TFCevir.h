#pragma once

#include <QDialog>
#include <memory>

class HttpClient;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The translator window ("Translate by Google"): a word or phrase, the languages to translate
// from and to (LANGCODE of the setup database, reloaded whenever the window is activated) and
// the online service's translation. Made once and reused until the program ends; "Close" only
// hides it. The service's host is the setting "Sistem"/"Ceviri Sunucusu".
class TFCevir final : public QDialog
{
    Q_OBJECT
public:
    // The one window, made at first use.
    static TFCevir *instance();
    // The window when it has been made, else null.
    static TFCevir *existing();

    explicit TFCevir(QWidget *parent = nullptr);
    ~TFCevir() override;

    QLabel *lblFrom;
    QLineEdit *edtFrom;
    QLabel *lblTo;
    QLineEdit *edtTo;
    QLabel *lblFromLang;
    QComboBox *cbFrom;
    QLabel *lblToLang;
    QComboBox *cbTo;
    QPushButton *btnTranslate;
    QPushButton *btnClose;
    QProgressBar *ProgressBar1;

    // Refills both language pickers from LANGCODE, keeping the chosen languages.
    void reloadLanguages();
    // Chooses a language in a picker by its code (any case); false when it is not listed.
    static bool selectLanguage(QComboBox *picker, const QString &code);
    // "Translate ->": the source box's text from one language to the other, into edtTo.
    void translate();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<HttpClient> m_http;
};

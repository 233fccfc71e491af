#include "app/ShippedFiles.h"
#include "app/TFDM.h"
#include "app/TFSDM.h"
#include "app/ui/TFDYSec.h"
#include "app/ui/WidgetUiSeam.h"
#include "core/EException.h"
#include "core/ProgramContext.h"
#include "members/ui/TFMain.h"
#include "forms/ui/TFLangSentD.h"
#include "security/ui/TFLog.h"
#include "security/ui/TFSifreGir.h"
#include "security/ui/TFUserWindows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTranslator>

namespace {

// EException ends the running event handler and shows its message, as the program expects.
class RovidudApplication final : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const EAbort &) {
        } catch (const EException &e) {
            QMessageBox::critical(activeWindow(), QStringLiteral("Rovidud"), e.message());
        } catch (const std::exception &e) {
            QMessageBox::critical(activeWindow(), QStringLiteral("Rovidud"), QString::fromUtf8(e.what()));
        }
        return false;
    }
};

// $ROVIDUD_HOME, else the executable's folder unless it is a system folder.
QString programFolder()
{
    const QString home = qEnvironmentVariable("ROVIDUD_HOME");
    if (!home.isEmpty())
        return home;
    const QString exe = QCoreApplication::applicationDirPath();
    if (exe.startsWith(QLatin1String("/usr/")))
        return QStringLiteral("/var/lib/rovidud");
    return exe;
}

} // namespace

int main(int argc, char **argv)
{
    RovidudApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Rovidud"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Turkish), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTranslator);

    ProgramContext context;
    const QString folder = programFolder();
    QDir().mkpath(folder);
    context.setProgramFolder(folder);
    context.readWorkstation();
    ShippedFiles::deploy(context);

    WidgetUiSeam ui;
    TFSDM sdm(context, ui);
    QStringList positional;
    const QStringList args = app.arguments().mid(1);
    for (const QString &a : args) {
        if (!a.startsWith(QLatin1String("--")))
            positional << a;
    }
    sdm.connection().commandLine = positional;
    // no database configured (or its file missing): the selection window decides; cancel ends
    sdm.connection().openSelectionWindow = [&sdm] {
        TFDYSec window(sdm);
        return window.exec() == QDialog::Accepted;
    };
    try {
        sdm.create();
    } catch (const EProgramEnd &) {
        return 0;
    } catch (const EException &e) {
        QMessageBox::critical(nullptr, QStringLiteral("Rovidud"), e.message());
        return 1;
    }
    TFDM dm(sdm);
    dm.create();
    TFMain main(sdm);
    ui.setMainWindow(&main);
    main.showMaximized();
    TFSifreGir::installAsPasswordPrompt();
    installRightsEditor();  // Ctrl+Alt+Y
    installTranslationEditor(); // Ctrl+Alt+L
    installLogBrowser();    // "Kayıt Geçmişi" of the lists
    if (!main.login())
        return 0;
    return app.exec();
}

#include "app/AreaServices.h"
#include "app/DemoClub.h"
#include "app/QtTexts.h"
#include "session/ShippedFiles.h"
#include "session/TFDM.h"
#include "session/TFSDM.h"
#include "security/ui/TFDYSec.h"
#include "app/ui/WidgetUiSeam.h"
#include "core/EException.h"
#include "core/ProgramContext.h"
#include "members/ui/TFGiris.h"
#include "members/ui/TFUYELIKTIP.h"
#include "members/ui/TFUyeGirisCikis.h"
#include "members/ui/TFEgzProg.h"
#include "members/ui/TFEgzersiz.h"
#include "members/ui/TFUyeKart.h"
#include "members/ui/TFUyeSec.h"
#include "sales/ui/TFISLEMGIR.h"
#include "sales/ui/TFISLEMTANIM.h"
#include "sales/ui/TFTIslem.h"
#include "rates/RateStartup.h"
#include "rates/ui/RateForms.h"
#include "output/ui/PrintingWindows.h"
#include "output/ui/TextReportHooks.h"
#include "output/ui/ListOutputWindows.h"
#include "reservations/ui/ReservationForms.h"
#include "reports/ui/DesignedReportHooks.h"
#include "reports/ui/ReportPreviewWindows.h"
#include "reports/ui/ReportWindows.h"
#include "reports/ui/TFRaporSec.h"
#include "reports/ui/TFRapor.h"
#include "sales/SalesInvoice.h"
#include "reports/ui/designer/ReportDesignerWindows.h"
#include "members/ui/TFMain.h"
#include "forms/ui/TFLangSentD.h"
#include "security/LoginService.h"
#include "security/ui/TFLog.h"
#include "security/ui/TFSifreGir.h"
#include "security/ui/TFUserWindows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QStyleFactory>
#include <QTabWidget>

#include <cstdio>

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

// The dialog seam of a run without anyone at the screen (--screenshot): messages go to the
// standard error output and every question is answered "no".
class ConsoleUiSeam final : public UiSeam
{
public:
    void message(Kind kind, const QString &text) override
    {
        Q_UNUSED(kind)
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
};

// Command-line options of the program: --screenshot FILE, --user U, --password P, --tab N,
// --demo [--demo-members N]; every other argument not starting with "--" is a positional
// parameter (the database).
struct Options
{
    bool demo = false;
    int demoMembers = DemoClub::Options().members;
    QString screenshot;
    QString user;
    QString password;
    bool hasUser = false;
    int tab = TFMain::HomePage;
    QStringList positional;
    QString error;
};

Options parseOptions(const QStringList &args)
{
    Options o;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        const bool valued = a == QLatin1String("--screenshot") || a == QLatin1String("--user")
                            || a == QLatin1String("--password") || a == QLatin1String("--tab")
                            || a == QLatin1String("--demo-members");
        if (valued) {
            if (i + 1 >= args.size()) {
                o.error = a + QStringLiteral(" needs a value");
                return o;
            }
            const QString value = args.at(++i);
            if (a == QLatin1String("--screenshot")) {
                o.screenshot = value;
            } else if (a == QLatin1String("--user")) {
                o.user = value;
                o.hasUser = true;
            } else if (a == QLatin1String("--password")) {
                o.password = value;
            } else if (a == QLatin1String("--demo-members")) {
                bool ok = false;
                o.demoMembers = value.toInt(&ok);
                if (!ok || o.demoMembers < 1)
                    o.error = QStringLiteral("--demo-members takes a number above 0");
            } else {
                bool ok = false;
                o.tab = value.toInt(&ok);
                if (!ok || o.tab < TFMain::HomePage || o.tab > TFMain::ImportantDaysPage)
                    o.error = QStringLiteral("--tab takes 0, 1 or 2");
            }
        } else if (a == QLatin1String("--demo")) {
            o.demo = true;
        } else if (!a.startsWith(QLatin1String("--"))) {
            o.positional << a;
        }
    }
    return o;
}

// Renders the main window after the start-up sequence into a PNG file; 0 on success.
int takeScreenshot(TFSDM &sdm, TFMain &main, const Options &o)
{
    main.setLoginStep([&sdm, &o] {
        if (!o.hasUser)
            return true; // the window as it stands before anyone logs in
        LoginService service(sdm);
        service.prepareCreate();
        service.upgradeUserTable();
        service.beginShow();
        LoginService::Attempt attempt;
        attempt.userCode = o.user;
        attempt.password = o.password;
        if (service.ok(attempt).outcome != LoginService::Outcome::LoggedIn) {
            std::fprintf(stderr, "rovidud: login of %s refused\n", qPrintable(o.user));
            return false;
        }
        return true;
    });
    if (!main.startUp())
        return 1;
    main.showNormal();
    main.setGeometry(0, 0, 1280, 800);
    main.PCM->setCurrentIndex(o.tab);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const QPixmap shot = main.grab();
    if (shot.isNull() || !shot.save(o.screenshot, "PNG")) {
        std::fprintf(stderr, "rovidud: cannot write %s\n", qPrintable(o.screenshot));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    RovidudApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Rovidud"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    ProgramContext context;
    // Qt's own texts follow the session language: Turkish until a login chooses another
    QtTexts qtTexts;
    qtTexts.follow(context);
    const QString folder = programFolder();
    QDir().mkpath(folder);
    context.setProgramFolder(folder);
    context.readWorkstation();
    ShippedFiles::deploy(context);

    const Options options = parseOptions(app.arguments().mid(1));
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "rovidud: %s\n", qPrintable(options.error));
        return 2;
    }
    const bool screenshot = !options.screenshot.isEmpty();

    WidgetUiSeam widgetUi(context);
    ConsoleUiSeam consoleUi;
    UiSeam &ui = screenshot ? static_cast<UiSeam &>(consoleUi) : widgetUi;
    TFSDM sdm(context, ui);
    AreaServices::install(sdm); // message translation, the rights check of user deletes
    sdm.connection().commandLine = options.positional;
    // no database configured (or its file missing): the selection window decides; cancel ends
    sdm.connection().openSelectionWindow = [&sdm, screenshot] {
        if (screenshot) {
            std::fprintf(stderr, "rovidud: no database is configured\n");
            return false;
        }
        TFDYSec window(sdm);
        return window.exec() == QDialog::Accepted;
    };
    try {
        sdm.create();
    } catch (const EProgramEnd &) {
        return screenshot ? 1 : 0;
    } catch (const EException &e) {
        if (screenshot)
            std::fprintf(stderr, "rovidud: %s\n", qPrintable(e.message()));
        else
            QMessageBox::critical(nullptr, QStringLiteral("Rovidud"), e.message());
        return 1;
    }
    TFDM dm(sdm);
    dm.create();
    // --demo: a believable club in the (empty) database before anyone logs in; a database that
    // is already in use is left as it is, the refusal is shown and the program goes on
    if (options.demo) {
        try {
            DemoClub::Options demo;
            demo.members = options.demoMembers;
            DemoClub::fill(sdm, demo);
            DemoClub::fillHotel(sdm);
        } catch (const EAbort &) {
            // stopped after its own message (a counter that cannot be read)
        } catch (const EException &e) {
            if (screenshot)
                std::fprintf(stderr, "rovidud: %s\n", qPrintable(e.message()));
            else
                QMessageBox::warning(nullptr, QStringLiteral("Rovidud"), e.message());
        }
    }
    // one rate row per day and currency, the main currency's rate of today held
    RateStartup::run(sdm);
    // the windows of each area, opened by name from the menus and from each other
    TFGiris::install(sdm); // "Giris": the check-in window
    TFUyeKart::install(sdm, &dm);
    TFUyeSec::install(sdm);
    TFUYELIKTIP::install(sdm);
    TFUyeGirisCikis::install(sdm); // "UyeGirisCikis": every visit, open and closed
    TFEgzProg::install(sdm); // "EgzProg": the exercise program screen
    TFEgzersiz::install(sdm); // "EGZERSIZ": the exercise catalogue
    TFISLEMGIR::install(sdm);
    TFISLEMTANIM::install(sdm);
    TFTIslem::install(sdm);
    RateForms::install(sdm);
    PrintingWindows::install(sdm); // the text viewer and the character printer
    ListOutputWindows::install(); // list exports, print preview, the report sinks
    ReservationForms::install(sdm);
    TextReportHooks::install(sdm); // record and list printing through text templates
    ReportWindows::install(sdm); // "RunReport", the field choosers
    DesignedReportHooks::install(sdm); // run-mode dialog, text reports as designed reports
    TFRaporSec::install(); // "Ya&zdır" of the list forms: the report chooser
    TFRapor::install(sdm); // "Rapor": the income analysis
    SalesInvoice::installDesignedPrinter(sdm); // "UYEFAT.FR3" of the transaction entry
    ReportPreviewWindows::install(); // designed reports' preview window and printing
    ReportDesignerWindows::install(); // the designer behind the "design" sink
    TFMain main(sdm);
    main.setHotelDatabase(&dm.MorvaniDB1);
    widgetUi.setMainWindow(&main);
    if (screenshot)
        return takeScreenshot(sdm, main, options);
    // the window's first show runs the start-up sequence with the login; a refused login ends
    // the program from inside the event loop
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        main.move(screen->availableGeometry().center() - main.rect().center());
    main.show();
    TFSifreGir::installAsPasswordPrompt();
    installRightsEditor(sdm); // Ctrl+Alt+Y
    installTranslationEditor(sdm); // Ctrl+Alt+L
    installLogBrowser();    // "Kayıt Geçmişi" of the lists
    return app.exec();
}

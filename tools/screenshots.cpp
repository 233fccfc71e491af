// Renders the program's windows into PNG files for the documentation, on a throwaway program
// folder with an embedded database: rovidud_screenshots OUTPUT_FOLDER
#include "app/TFSDM.h"
#include "app/ui/TFDYSec.h"
#include "app/ui/WidgetUiSeam.h"
#include "core/ProgramContext.h"
#include "members/ui/TFMain.h"
#include "security/ui/TFLogin.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>

namespace {

bool save(QWidget &w, const QString &path)
{
    w.show();
    QApplication::processEvents();
    const QPixmap shot = w.grab();
    const bool ok = !shot.isNull() && shot.save(path, "PNG");
    if (shot.isNull())
        std::fprintf(stderr, "empty picture of %s\n", qPrintable(w.objectName()));
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    w.hide();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rovidud"));
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    QTemporaryDir home;
    ProgramContext context;
    context.setProgramFolder(home.path());
    context.computerName = QStringLiteral("RESEPSIYON1");
    context.turkishSystem = true;
    WidgetUiSeam ui;
    TFSDM sdm(context, ui);
    sdm.create();
    bool ok = true;
    TFMain main(sdm);
    ui.setMainWindow(&main);
    {
        TFDYSec window(sdm);
        window.setServerMode(false);
        ok = save(window, out + QStringLiteral("/database-selection.png")) && ok;
    }
    {
        TFLogin login(sdm, &main);
        login.EUserKodu->setText(QStringLiteral("S"));
        ok = save(login, out + QStringLiteral("/login.png")) && ok;
    }
    return ok ? 0 : 1;
}

// Renders the program's windows into PNG files for the documentation, on a throwaway program
// folder with an embedded database: rovidud_screenshots OUTPUT_FOLDER
#include "app/TFSDM.h"
#include "app/ui/TFDYSec.h"
#include "app/ui/WidgetUiSeam.h"
#include "core/ProgramContext.h"
#include "forms/ui/StdGrid.h"
#include "forms/ui/TFStdDev.h"
#include "members/ui/TFMain.h"
#include "security/ui/TFLogin.h"
#include "security/ui/TFUserWindows.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// A services list as the program's lists are written: table, columns, record page.
class ServiceList final : public TFStdDev
{
public:
    ServiceList()
    {
        setObjectName(QStringLiteral("FHizmetListe"));
        setWindowTitle(QStringLiteral("Hizmetler"));
        tDBG->eTableName = QStringLiteral("KRHIZMET");
        tDBG->eOrder = QStringLiteral("HIZMETADI");
        addColumn(QStringLiteral("HIZMETID"), QStringLiteral("No"), 50);
        addColumn(QStringLiteral("HKODU"), QStringLiteral("Kodu"), 70);
        addColumn(QStringLiteral("HIZMETADI"), QStringLiteral("Hizmet Adı"), 180);
        addColumn(QStringLiteral("HGRUBU"), QStringLiteral("Grubu"), 110);
        addColumn(QStringLiteral("SURE"), QStringLiteral("Süre (dk)"), 70);
        addColumn(QStringLiteral("FIYAT"), QStringLiteral("Fiyat"), 80).summary = GridGroupModel::Summary::Sum;
        addRecordField(QStringLiteral("Kodu"), new QLineEdit, QStringLiteral("HKODU"));
        addRecordField(QStringLiteral("Hizmet Adı"), new QLineEdit, QStringLiteral("HIZMETADI"));
        addRecordField(QStringLiteral("Grubu"), new QLineEdit, QStringLiteral("HGRUBU"));
        addRecordField(QStringLiteral("Süre (dk)"), new QLineEdit, QStringLiteral("SURE"));
        addRecordField(QStringLiteral("Fiyat"), new QLineEdit, QStringLiteral("FIYAT"));
    }
};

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
        const char *rows[][5] = {{"MAS01", "Klasik Masaj", "Masaj", "50", "900"},
                                 {"MAS02", "Aromaterapi Masajı", "Masaj", "50", "1100"},
                                 {"MAS03", "Sıcak Taş Masajı", "Masaj", "60", "1250"},
                                 {"HAM01", "Kese Köpük", "Hamam", "30", "600"},
                                 {"HAM02", "Osmanlı Hamamı", "Hamam", "45", "850"},
                                 {"CLT01", "Cilt Bakımı", "Güzellik", "40", "700"}};
        int id = 1;
        for (const auto &r : rows)
            sdm.DB.execOrThrow(QStringLiteral("INSERT INTO KRHIZMET (HIZMETID,HKODU,HIZMETADI,HGRUBU,SURE,FIYAT) VALUES (%1,'%2','%3','%4',%5,%6)")
                                   .arg(id++).arg(QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]),
                                                  QString::fromUtf8(r[3]), QString::fromUtf8(r[4])));
        sdm.context().sessionLevel = 7;
        ServiceList list;
        list.resize(900, 520);
        list.ensureCreated();
        list.load();
        StdFilterCell *cell = list.DBG->filterCell(QStringLiteral("HGRUBU"));
        cell->lineEdit()->setText(QStringLiteral("Masaj"));
        cell->lineEdit()->setModified(true);
        emit cell->lineEdit()->editingFinished();
        ok = save(list, out + QStringLiteral("/standard-list.png")) && ok;
        list.show();
        list.editRecord();
        ok = save(list, out + QStringLiteral("/standard-list-record.png")) && ok;
        list.cancelRecord();
    }
    {
        sdm.DB.execOrThrow(QStringLiteral("INSERT INTO \"USER\" (KODU,ADI,YETKISI,YGRUBU) VALUES ('RESEPSIYON','Resepsiyon',3,1)"));
        sdm.DB.execOrThrow(QStringLiteral("INSERT INTO \"USER\" (KODU,ADI,YETKISI,YGRUBU) VALUES ('MUHASEBE','Muhasebe',5,1)"));
        const char *forms[] = {"Hizmetler", "Üye Kartı", "Üye Giriş Çıkış", "Kasa"};
        for (const char *f : forms)
            sdm.DB.execOrThrow(QStringLiteral("INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY) "
                                              "VALUES ('RESEPSIYON','%1',1,1,1,0,1,0,1,1,1)").arg(QString::fromUtf8(f)));
        TFUserGrup groups;
        groups.resize(900, 520);
        groups.ensureCreated();
        groups.load();
        groups.tDBG->locate(QStringLiteral("KODU"), QStringLiteral("RESEPSIYON"));
        groups.show();
        groups.editRecord(true); // the group's page with its rights rows
        ok = save(groups, out + QStringLiteral("/group-rights.png")) && ok;
    }
    {
        TFLogin login(sdm, &main);
        login.EUserKodu->setText(QStringLiteral("S"));
        ok = save(login, out + QStringLiteral("/login.png")) && ok;
    }
    return ok ? 0 : 1;
}

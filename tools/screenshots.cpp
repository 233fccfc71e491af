// Renders the program's windows into PNG files for the documentation, on a throwaway program
// folder with an embedded database: rovidud_screenshots OUTPUT_FOLDER
#include "ShotSave.h"
#include "app/AreaServices.h"
#include "session/TFSDM.h"
#include "security/ui/TFDYSec.h"
#include "app/ui/WidgetUiSeam.h"
#include "core/ProgramContext.h"
#include "core/SqlDialect.h"
#include "security/LoginService.h"
#include "forms/ui/StdGrid.h"
#include "forms/ui/TFStdDev.h"
#include "members/ui/TFGiris.h"
#include "members/ui/TFMain.h"
#include "members/ui/TFUYELIKTIP.h"
#include "members/ui/TFUyeKart.h"
#include "members/ui/TFUyeSec.h"
#include "sales/ui/TFISLEMGIR.h"
#include "sales/ui/TFISLEMTANIM.h"
#include "sales/ui/TFTIslem.h"
#include "security/ui/TFLogin.h"
#include "security/ui/TFUserWindows.h"

#include <QApplication>
#include <QFileInfo>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// A services list as the program's lists are written: table, columns, record page.
class ServiceList final : public TFStdDev
{
public:
    // The grid is set to the KRHIZMET table in HIZMETADI order. Then come the grid columns, each
    // as field, caption and width, followed by the record page fields, each as caption, editor and
    // field. The editors are created with `new` and handed to addRecordField.
    explicit ServiceList(TFSDM &sdm) : TFStdDev(sdm)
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
        // The price column gets a sum summary through the reference that addColumn returns.
        addColumn(QStringLiteral("FIYAT"), QStringLiteral("Fiyat"), 80).summary = GridGroupModel::Summary::Sum;
        addRecordField(QStringLiteral("Kodu"), new QLineEdit, QStringLiteral("HKODU"));
        addRecordField(QStringLiteral("Hizmet Adı"), new QLineEdit, QStringLiteral("HIZMETADI"));
        addRecordField(QStringLiteral("Grubu"), new QLineEdit, QStringLiteral("HGRUBU"));
        addRecordField(QStringLiteral("Süre (dk)"), new QLineEdit, QStringLiteral("SURE"));
        addRecordField(QStringLiteral("Fiyat"), new QLineEdit, QStringLiteral("FIYAT"));
    }
};

// Shoots the widget, hides it and returns whether the shot succeeded.
bool save(QWidget &w, const QString &path)
{
    const bool ok = saveShot(w, path);
    w.hide();
    return ok;
}

} // namespace

// The check-in window with a member shown (checkin_shot.cpp).
bool shootCheckIn(const QString &docsDir, TFSDM &sdm);
// The member card's "Genel" and "Hesap" tabs (membercard_shot.cpp).
bool shootMemberCard(const QString &docsDir, TFSDM &sdm);
// The transaction entry and the bulk transaction list (sales_shot.cpp).
bool shootSales(const QString &docsDir, TFSDM &sdm);
// The services window on a package (service_package_shot.cpp).
bool shootServicePackage(const QString &docsDir, TFSDM &sdm);
// The central bank reader on a local rate page (rates_shot.cpp).
bool shootRates(const QString &docsDir, TFSDM &sdm);
// The member reservation window (member_reservation_shot.cpp).
bool shootReservation(const QString &docsDir, TFSDM &sdm);
// The agenda's day by staff (agenda_shot.cpp).
bool shootAgenda(const QString &docsDir, TFSDM &sdm);
// The query dialog, the text viewer and the visit list (report_shot.cpp).
bool shootReports(const QString &docsDir, TFSDM &sdm);
// The chart window as bars and as a pie (chart_shot.cpp).
bool shootCharts(const QString &docsDir, TFSDM &sdm);
// The exercise program screen (exercise_shot.cpp).
bool shootExerciseProgram(const QString &docsDir, TFSDM &sdm);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rovidud"));
    // A missing output folder prints the usage line and exits with 2. Otherwise the exit code is 0
    // when every shot succeeded and 1 when any failed.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    // Creates the output folder and any missing parents.
    QDir().mkpath(out);
    // The program folder is a temporary directory, which is removed when `home` goes out of scope
    // at the end of main. Everything the session writes there therefore lasts only for this run.
    QTemporaryDir home;
    ProgramContext context;
    context.setProgramFolder(home.path());
    context.computerName = QStringLiteral("RESEPSIYON1");
    context.turkishSystem = true;
    // The UI seam and the session are built on the same context, and the area services are
    // installed before sdm.create is called.
    WidgetUiSeam ui(context);
    TFSDM sdm(context, ui);
    AreaServices::install(sdm);
    // The session is created before any row is inserted or any window is built.
    sdm.create();
    bool ok = true;
    // the windows the main window opens by name, as the program registers them
    TFGiris::install(sdm);
    TFUyeKart::install(sdm);
    TFUyeSec::install(sdm);
    TFUYELIKTIP::install(sdm);
    TFISLEMGIR::install(sdm);
    TFISLEMTANIM::install(sdm);
    TFTIslem::install(sdm);
    // The main window is built after the window installs and is registered as the UI's main window
    // before the first shot. The login window later uses it as its parent.
    TFMain main(sdm);
    ui.setMainWindow(&main);
    {
        TFDYSec window(sdm);
        // Server mode is switched off before the database selection window is shot.
        window.setServerMode(false);
        ok = save(window, out + QStringLiteral("/database-selection.png")) && ok;
    }
    {
        // Each row is code, name, group, minutes and price, and `id++` numbers them 1 to 6.
        const char *rows[][5] = {{"MAS01", "Klasik Masaj", "Masaj", "50", "900"},
                                 {"MAS02", "Aromaterapi Masajı", "Masaj", "50", "1100"},
                                 {"MAS03", "Sıcak Taş Masajı", "Masaj", "60", "1250"},
                                 {"HAM01", "Kese Köpük", "Hamam", "30", "600"},
                                 {"HAM02", "Osmanlı Hamamı", "Hamam", "45", "850"},
                                 {"CLT01", "Cilt Bakımı", "Güzellik", "40", "700"}};
        int id = 1;
        // The text values are put between single quotes in the SQL itself rather than through
        // SqlDialect::quote. The minutes (%5) and price (%6) are inserted unquoted, as numbers.
        for (const auto &r : rows)
            sdm.DB.execOrThrow(QStringLiteral("INSERT INTO KRHIZMET (HIZMETID,HKODU,HIZMETADI,HGRUBU,SURE,FIYAT) VALUES (%1,'%2','%3','%4',%5,%6)")
                                   .arg(id++).arg(QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]),
                                                  QString::fromUtf8(r[3]), QString::fromUtf8(r[4])));
        // sessionLevel is set to 7 before the list is constructed, and that value stays on the
        // shared context for the rest of the run.
        sdm.context().sessionLevel = 7;
        ServiceList list(sdm);
        list.resize(900, 520);
        list.ensureCreated();
        list.load();
        // The group filter is given "Masaj", marked as modified, and then editingFinished is
        // emitted by hand. This is needed because setting the text alone does not emit that
        // signal.
        StdFilterCell *cell = list.DBG->filterCell(QStringLiteral("HGRUBU"));
        cell->lineEdit()->setText(QStringLiteral("Masaj"));
        cell->lineEdit()->setModified(true);
        emit cell->lineEdit()->editingFinished();
        // save hides the list after the filtered shot, so the list is shown again before its
        // record page is opened.
        ok = save(list, out + QStringLiteral("/standard-list.png")) && ok;
        list.show();
        list.editRecord();
        ok = save(list, out + QStringLiteral("/standard-list-record.png")) && ok;
        list.cancelRecord();
    }
    {
        // Two users are added, with YETKISI 3 and 5. RESEPSIYON then gets one rights row for each
        // of four forms, with SIL and COGALT set to 0 and every other right set to 1.
        sdm.DB.execOrThrow(QStringLiteral("INSERT INTO \"USER\" (KODU,ADI,YETKISI,YGRUBU) VALUES ('RESEPSIYON','Resepsiyon',3,1)"));
        sdm.DB.execOrThrow(QStringLiteral("INSERT INTO \"USER\" (KODU,ADI,YETKISI,YGRUBU) VALUES ('MUHASEBE','Muhasebe',5,1)"));
        const char *forms[] = {"Hizmetler", "Üye Kartı", "Üye Giriş Çıkış", "Kasa"};
        for (const char *f : forms)
            sdm.DB.execOrThrow(QStringLiteral("INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY) "
                                              "VALUES ('RESEPSIYON','%1',1,1,1,0,1,0,1,1,1)").arg(QString::fromUtf8(f)));
        TFUserGrup groups(sdm);
        groups.resize(900, 520);
        groups.ensureCreated();
        groups.load();
        // The grid is positioned on RESEPSIYON before the window is shown and the group's page is
        // opened.
        groups.tDBG->locate(QStringLiteral("KODU"), QStringLiteral("RESEPSIYON"));
        groups.show();
        groups.editRecord(true); // the group's page with its rights rows
        ok = save(groups, out + QStringLiteral("/group-rights.png")) && ok;
    }
    {
        TFLogin login(sdm, &main);
        // The user code field is filled with "S" before the login window is shot.
        login.EUserKodu->setText(QStringLiteral("S"));
        ok = save(login, out + QStringLiteral("/login.png")) && ok;
    }
    {
        // the front desk: members inside, coloured by balance, birthday, anniversary and end date
        const SqlDialect &d = sdm.DB.dialect();
        const QDate today = context.today();
        // The dates are either fixed or taken relative to today, so each case holds on any run.
        // Mehmet's birthday is today, Elif's wedding anniversary is today and she is VIP, Can's
        // membership ends today, and Burak's visit was yesterday.
        struct Member {
            const char *name, *surname, *card;
            QDate birth, wedding, end;
            const char *key, *time;
            bool vip;
            int daysAgo;
        };
        const Member members[] = {
            {"Ayşe", "Yılmaz", "100234", QDate(1985, 3, 2), QDate(), today.addMonths(5), "12", "08:05", false, 0},
            {"Mehmet", "Kaya", "100871", today.addYears(-34), QDate(), today.addMonths(2), "31", "08:40", false, 0},
            {"Elif", "Demir", "101502", QDate(1990, 7, 21), today.addYears(-6), today.addMonths(9), "7", "09:15", true, 0},
            {"Can", "Öztürk", "101977", QDate(1979, 1, 30), QDate(), today, "44", "09:50", false, 0},
            {"Zeynep", "Arslan", "102310", QDate(1995, 5, 11), QDate(), today.addMonths(11), "18", "10:05", false, 0},
            {"Burak", "Şahin", "102448", QDate(1988, 9, 3), QDate(), today.addMonths(1), "26", "19:20", false, 1},
        };
        // An invalid QDate, such as the missing wedding dates, becomes the SQL literal NULL
        // instead of a date.
        auto date = [&d](const QDate &v) { return v.isValid() ? d.dateLiteral(v) : QStringLiteral("NULL"); };
        int id = 1;
        for (const Member &m : members) {
            const QString name = QString::fromUtf8(m.name), surname = QString::fromUtf8(m.surname);
            // The membership runs from one year before `end` up to `end`. %1 appears twice, so the
            // mobile number ends with the member's id; for example, id 3 gives "0532 000 00 03".
            sdm.DB.execOrThrow(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO,DTARIHI,EVLILIKT,UYEBAS,UYEBITIS,"
                                              "AKTIF,CEP) VALUES (%1,%2,%3,%4,%5,%6,%7,%8,'A','0532 000 00 0%1')")
                                   .arg(QString::number(id), SqlDialect::quote(name), SqlDialect::quote(surname),
                                        SqlDialect::quote(QString::fromLatin1(m.card)), date(m.birth), date(m.wedding),
                                        date(m.end.addYears(-1)), date(m.end)));
            // Eleven values fill %1 to %11 in one arg call. The visit is dated `daysAgo` days
            // back, the time is parsed from "HH:mm", and the membership dates repeat those of the
            // card. VIPSTATU is "VIPUYE" for VIP members and a quoted empty string otherwise.
            sdm.DB.execOrThrow(QStringLiteral("INSERT INTO UYEGELIS (UYEID,TARIH,SAAT,TIP,ANAHTARNO,BASLAMA,BITIS,KARTNO,"
                                              "ADISOYADI,DTARIHI,EVLILIKT,VIPSTATU) "
                                              "VALUES (%1,%2,%3,'GELDI',%4,%5,%6,%7,%8,%9,%10,%11)")
                                   .arg(QString::number(id), date(today.addDays(-m.daysAgo)),
                                        d.timeLiteral(QTime::fromString(QString::fromLatin1(m.time), QStringLiteral("HH:mm"))),
                                        SqlDialect::quote(QString::fromLatin1(m.key)), date(m.end.addYears(-1)), date(m.end),
                                        SqlDialect::quote(QString::fromLatin1(m.card)),
                                        SqlDialect::quote(name + QLatin1Char(' ') + surname), date(m.birth), date(m.wedding),
                                        SqlDialect::quote(m.vip ? QStringLiteral("VIPUYE") : QString())));
            // Member ids run 1 to 6 in the order of `members`, and the closed visit and the
            // account rows below refer to those ids.
            ++id;
        }
        // a visit that has ended leaves the list
        sdm.DB.execOrThrow(QStringLiteral("INSERT INTO UYEGELIS (UYEID,TARIH,SAAT,CIKISSAAT,TIP,KARTNO,ADISOYADI) "
                                          "VALUES (5,%1,%2,%3,'CIKTI','102310','Zeynep Arslan')")
                               .arg(d.dateLiteral(today), d.timeLiteral(QTime(7, 0)), d.timeLiteral(QTime(7, 55))));
        // Ayşe Yılmaz owes part of her membership and an extra service
        sdm.DB.execOrThrow(QStringLiteral("INSERT INTO UYEISLEM (UYEID,TARIH,ISLEM,GELIR,TAHSILAT,ISLEMTIPI) "
                                          "VALUES (1,%1,'UYELIK',3000,2000,1)").arg(d.dateLiteral(today)));
        // Together with the membership row, Ayşe's rows give 3000 + 900 = 3900 in sales against
        // 2000 collected, which leaves 1900 open.
        sdm.DB.execOrThrow(QStringLiteral("INSERT INTO UYEISLEM (UYEID,TARIH,ISLEM,GELIR,TAHSILAT,ISLEMTIPI) "
                                          "VALUES (1,%1,'MASAJ',900,0,0)").arg(d.dateLiteral(today)));
        // Deniz's code and password, stored unencrypted with SIFRESIFRELI 0, are the ones the
        // login step below submits.
        sdm.DB.execOrThrow(QStringLiteral("INSERT INTO \"USER\" (KODU,ADI,GRUBU,SIFRESI,SIFRESIFRELI,YGRUBU,DIL) "
                                          "VALUES ('DENIZ','Deniz Aydın','RESEPSIYON','1234',0,0,'TR')"));
        // The step captures the session by reference. It counts as successful only when the
        // attempt's outcome is LoggedIn. It is set on the main window before startUp is called.
        main.setLoginStep([&sdm] {
            LoginService service(sdm);
            service.prepareCreate();
            LoginService::Attempt attempt;
            attempt.userCode = QStringLiteral("DENIZ");
            attempt.password = QStringLiteral("1234");
            return service.ok(attempt).outcome == LoginService::Outcome::LoggedIn;
        });
        // A failed start-up marks the run as failed, but the window is still shown and shot.
        if (!main.startUp()) {
            std::fprintf(stderr, "front desk start-up failed\n");
            ok = false;
        }
        main.showNormal();
        main.setGeometry(0, 0, 1280, 800);
        // The visitors page is made current and the grid's last record is selected before the
        // shot.
        main.PCM->setCurrentIndex(TFMain::VisitorsPage);
        main.visitorView()->selectSourceRow(main.tDBG->recordCount() - 1);
        // An empty status message with 0 is sent before the shot.
        sdm.StatusMessage(QString(), 0);
        ok = save(main, out + QStringLiteral("/main-window.png")) && ok;
    }
    // Every later shot gets the absolute path of the output folder and works on the same session.
    // Rows inserted earlier, such as members 1 to 6 and their visits, are therefore still in the
    // database. Because `&& ok` comes last, every shot runs even when an earlier one failed.
    ok = shootCheckIn(QFileInfo(out).absoluteFilePath(), sdm) && ok;
    ok = shootMemberCard(QFileInfo(out).absoluteFilePath(), sdm) && ok;
    ok = shootSales(QFileInfo(out).absoluteFilePath(), sdm) && ok;
    ok = shootServicePackage(QFileInfo(out).absoluteFilePath(), sdm) && ok;
    ok = shootRates(QFileInfo(out).absoluteFilePath(), sdm) && ok;
    ok = shootReservation(QFileInfo(out).absoluteFilePath(), sdm) && ok;
    ok = shootAgenda(QFileInfo(out).absoluteFilePath(), sdm) && ok;
    ok = shootReports(QFileInfo(out).absoluteFilePath(), sdm) && ok;
    ok = shootCharts(QFileInfo(out).absoluteFilePath(), sdm) && ok;
    ok = shootExerciseProgram(QFileInfo(out).absoluteFilePath(), sdm) && ok;
    return ok ? 0 : 1;
}

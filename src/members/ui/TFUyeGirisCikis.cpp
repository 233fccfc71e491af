/*
 * Builds the standard list window over UYEGELIS from a static table of columns. Each entry gives
 * the field, its label, whether it is shown at first and whether it holds a time of day; time
 * columns are flagged on the grid and displayed as hours and minutes. install registers a factory
 * that opens the window as the request asks.
 */
#include "members/ui/TFUyeGirisCikis.h"

#include "core/DDSet.h"
#include "forms/ui/FormOpener.h"
#include "forms/ui/FormRegistry.h"
#include "forms/ui/StdDateBar.h"

namespace {

struct VisitColumn
{
    const char *field;
    const char *label; // empty: none, the grid shows the field name
    // False puts the column only in the column chooser.
    bool shown;
    // Marks the grid column as a time of day and gives it the HH:mm display format in the
    // constructor.
    bool timeOfDay;
};

// In list order: the shown columns first, then those the column chooser can bring back.
const VisitColumn visitColumns[] = {
    {"TARIH", "Tarih", true, false},
    {"SAAT", "Giriş Saati", true, true},
    {"CIKISSAAT", "Çıkış Saati", true, true},
    {"ADISOYADI", "Adı Soyadı", true, false},
    {"KNO", "", true, false},
    {"KARTNO", "Kart No", true, false},
    {"ODANO", "Oda No", true, false},
    {"BASLAMA", "Baş", true, false},
    {"BITIS", "Bitiş", true, false},
    {"CEP", "Cep", true, false},
    {"VIPSTATU", "Vip Statu", true, false},
    {"UYEGELISID", "UyeGelişID", false, false},
    {"UYEID", "Üye ID", false, false},
    {"TIP", "Tip", false, false},
    {"ANAHTARNO", "Anahtar No", false, false},
    {"MID", "Misafir ID", false, false},
    {"MESAJ", "Mesaj", false, false},
    {"TEL", "Tel", false, false},
    {"DTARIHI", "D.Tarihi", false, false},
    {"EVLILIKT", "Evlilik T", false, false},
};

} // namespace

TFUyeGirisCikis::TFUyeGirisCikis(TFSDM &sdm, QWidget *parent)
    : TFStdDev(sdm, parent)
{
    setObjectName(QStringLiteral("FUyeGirisCikis"));
    setWindowTitle(QStringLiteral("Giriş Çıkış Formu"));
    tDBG->eTableName = QStringLiteral("UYEGELIS");
    // the newest visits first; the date bar narrows them by day (no period at opening: all)
    tDBG->eOrder = QStringLiteral("TARIH DESC, SAAT DESC, UYEGELISID DESC");
    PStdT->setCaption(QStringLiteral("TARIH"));
    for (const VisitColumn &c : visitColumns) {
        const QString field = QString::fromLatin1(c.field);
        // The table order sets the column order; an empty label goes through as an empty string.
        StdGridColumn &column = addColumn(field, QString::fromUtf8(c.label), 0, c.shown);
        column.timeOfDay = c.timeOfDay;
        if (c.timeOfDay)
            tDBG->setDisplayFormat(field, QStringLiteral("HH:mm"));
    }
}

void TFUyeGirisCikis::install(TFSDM &sdm)
{
    // The factory captures sdm by reference, so sdm must outlive the registry entry.
    FormRegistry::add(QStringLiteral("UyeGirisCikis"), [&sdm](const FormRegistry::Request &r) {
        return FormOpener::open<TFUyeGirisCikis>(sdm, r.mode, r.modal, r.filter);
    });
}

/*
 * Lists all UYEISLEM member transactions newest first through the standard ADO window, adding the
 * member's card number and name from UYEKART as lookup columns. On the record page, the member is
 * chosen from a fixed list and the transaction name from ISLEMTIP, with free text allowed. New
 * rows take the next document number, the current user and today's date. The detail button is
 * turned into an invoice print for the current row and is enabled only when invoices are available
 * and there is a row. create builds everything once and must run before exec; the "TIslem"
 * registry entry calls it.
 */
#include "sales/ui/TFTIslem.h"

#include "session/TFSDM.h"
#include "core/DDSet.h"
#include "core/Messages.h"
#include "forms/ui/FormOpener.h"
#include "forms/ui/FormRegistry.h"
#include "sales/SalesInvoice.h"
#include "sales/SalesService.h"
#include "sales/ui/RecordChoice.h"

#include "core/DDSetModel.h"

#include <QHeaderView>
#include <QPointer>
#include <QTableView>
#include <QPushButton>
#include <QSqlQuery>

namespace {

// Name and surname joined by a space; each COALESCE keeps one missing part from turning the whole
// SQL expression into NULL. It is used for the name lookup column and the member drop-down.
const QString kMemberName = QStringLiteral("(COALESCE(ADI,'') || ' ' || COALESCE(SOYADI,''))");

// First column as item text, second as item value; a query that fails returns an empty list, so
// the drop-down is simply empty.
QList<QPair<QString, QVariant>> rowsOf(TMorvaniDB &db, const QString &sql)
{
    QList<QPair<QString, QVariant>> items;
    QSqlQuery q = db.query();
    if (!db.exec(q, sql))
        return items;
    while (q.next())
        items.append({q.value(0).toString(), q.value(1)});
    return items;
}

} // namespace

TFTIslem::TFTIslem(TFSDM &sdm, QWidget *parent)
    : TFStdAdo(sdm, parent)
    , m_sdm(sdm)
{
    setObjectName(QStringLiteral("FTIslem"));
    setWindowTitle(QStringLiteral("Toplu İşlem Listesi"));
    TableName = QStringLiteral("UYEISLEM");
    KeyFields = QStringLiteral("UYEISLEMID");
    tDBG->setDisplayDecimals(QStringLiteral("GELIR"), 2);
    tDBG->setDisplayDecimals(QStringLiteral("TAHSILAT"), 2);
    Columns = {{QStringLiteral("UYEISLEMID"), QStringLiteral("No")},
               {QStringLiteral("TARIH"), QStringLiteral("Tarih")},
               {QStringLiteral("EVRAKNO"), QStringLiteral("Evrak No")},
               {QStringLiteral("UYEID"), QStringLiteral("Üye No")}};
    addLookupColumn(QStringLiteral("KARTNO"),
                    {QStringLiteral("UYEID"), QStringLiteral("UYEKART"), QStringLiteral("UYEID"),
                     QStringLiteral("KARTNO")},
                    QStringLiteral("Kart No"), 20);
    addLookupColumn(QStringLiteral("ADSOYAD"),
                    {QStringLiteral("UYEID"), QStringLiteral("UYEKART"), QStringLiteral("UYEID"), kMemberName},
                    QStringLiteral("Adı Soyadı"), 51);
    // Appended after the lookup columns; create later orders the grid by this list, placing the
    // card and name beside the member id.
    Columns << qMakePair(QStringLiteral("ISLEM"), QStringLiteral("İşlem"))
            << qMakePair(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"))
            << qMakePair(QStringLiteral("GELIR"), QStringLiteral("Gelir"))
            << qMakePair(QStringLiteral("TAHSILAT"), QStringLiteral("Tahsilat"))
            << qMakePair(QStringLiteral("GERCEK"), QStringLiteral("Gerçekleşti"))
            << qMakePair(QStringLiteral("OK"), QStringLiteral("OK"))
            << qMakePair(QStringLiteral("YETKILI"), QStringLiteral("Yetkili"));
    // the bonus and the kind are the transaction entry's; this list leaves them out
    FormFields = {QStringLiteral("UYEISLEMID"), QStringLiteral("UYEID"),   QStringLiteral("TARIH"),
                  QStringLiteral("EVRAKNO"),    QStringLiteral("ACIKLAMA"), QStringLiteral("ISLEM"),
                  QStringLiteral("GELIR"),      QStringLiteral("TAHSILAT"), QStringLiteral("OK"),
                  QStringLiteral("YETKILI"),    QStringLiteral("GERCEK")};
    SearchField = QStringLiteral("EVRAKNO");
    tDBG->eOrder = QStringLiteral("UYEISLEMID DESC");
    // Each new record gets the next document number from the shared counter, realised set to 1,
    // the logged-in user and today at midnight.
    tDBG->OnNewRecord = [this](TDDSet &ds) {
        ds.setValue(QStringLiteral("EVRAKNO"),
                    QString::number(m_sdm.counters().NextNumber(SalesService::DocumentCounter)));
        ds.setValue(QStringLiteral("GERCEK"), 1);
        ds.setValue(QStringLiteral("YETKILI"), m_sdm.User);
        ds.setValue(QStringLiteral("TARIH"), QDateTime(m_sdm.context().today(), QTime(0, 0)));
    };
}

void TFTIslem::create()
{
    ensureCreated();
    if (m_built)
        return;
    m_built = true;
    TMorvaniDB *db = &m_sdm.DB;
    // Items read "Name Surname (card)" and carry UYEID as their value, so the id is stored; the
    // list is fixed, so only existing members can be chosen.
    RecordChoice::install(*this, QStringLiteral("UYEID"), [db] {
        return rowsOf(*db, QStringLiteral("SELECT ") + kMemberName + QStringLiteral(" || ' (' || COALESCE(KARTNO,'') || ')', "
                                                                            "UYEID FROM UYEKART ORDER BY ADI,SOYADI"));
    }, false);
    // the type offered from the transaction types; a name kept by older rows still shows
    RecordChoice::install(*this, QStringLiteral("ISLEM"), [db] {
        QList<QPair<QString, QVariant>> items;
        for (const auto &row : rowsOf(*db, QStringLiteral("SELECT ISLEMADI, ID FROM ISLEMTIP ORDER BY ISLEMADI")))
            items.append({row.first, QVariant()});
        return items;
    }, true);
    // the grid shows the columns in the list's order: the member's card and name beside its id
    QHeaderView *header = DBG->horizontalHeader();
    // For each entry of Columns, in order, the model column with the same field name (compared
    // case-insensitively) is moved to that visual position; working front to back keeps earlier
    // placements in place, and names with no column are skipped.
    for (int target = 0; target < Columns.size(); ++target) {
        for (int col = 0; col < dsDBG->columnCount(); ++col) {
            if (tDBG->field(dsDBG->fieldIndex(col))->fieldName.compare(Columns.at(target).first, Qt::CaseInsensitive) == 0) {
                header->moveSection(header->visualIndex(col), target);
                break;
            }
        }
    }
    BtnDetay->setText(QStringLiteral("&Fatura"));
    // Every existing handler of the detail button is removed, so a click prints an invoice instead
    // of running the base's detail action.
    disconnect(BtnDetay, &QPushButton::clicked, nullptr, nullptr);
    connect(BtnDetay, &QPushButton::clicked, this, &TFTIslem::invoice);
    // Enabling follows both row moves and reloads, so an empty or reopened list disables the
    // button.
    connect(tDBG, &TDDSet::currentChanged, this, [this] { refreshInvoice(); });
    connect(tDBG, &TDDSet::dataReset, this, [this] { refreshInvoice(); });
    refreshInvoice();
}

void TFTIslem::showEvent(QShowEvent *event)
{
    create();
    TFStdAdo::showEvent(event);
    refreshInvoice(); // after the base has set its own commands
}

void TFTIslem::refreshInvoice()
{
    // Guarded because refreshInvoice can run from showEvent and the dataset signals, and the
    // button may not exist.
    if (BtnDetay)
        BtnDetay->setEnabled(SalesInvoice::available() && tDBG->isActive() && !tDBG->isEmpty());
}

void TFTIslem::invoice()
{
    if (!SalesInvoice::available() || !tDBG->isActive() || tDBG->isEmpty())
        return;
    try {
        // A pending edit or insert is posted first, so the invoice is printed from the stored row;
        // a failing post is reported like a print error.
        if (tDBG->state() == TDDSet::State::Edit || tDBG->state() == TDDSet::State::Insert)
            tDBG->post();
        // The invoice is printed for the member of the current row.
        SalesInvoice::print(m_sdm, *tDBG, tDBG->value(QStringLiteral("UYEID")).toLongLong());
    } catch (const std::exception &e) {
        Messages::Error(QString::fromUtf8(e.what()));
    }
}

std::function<void(TFTIslem &)> &TFTIslem::onCreated()
{
    static std::function<void(TFTIslem &)> hook;
    return hook;
}

void TFTIslem::install(TFSDM &sdm)
{
    FormRegistry::add(QStringLiteral("TIslem"), [s = QPointer<TFSDM>(&sdm)](const FormRegistry::Request &r) {
        if (!s)
            return FormOpener::NotShown;
        TFTIslem window(*s);
        window.create();
        // An optional filter from the request narrows the list before the hook runs and the window
        // is shown.
        if (!r.filter.isEmpty()) {
            window.EkFiltre = r.filter;
            window.applyFilter();
        }
        if (onCreated())
            onCreated()(window);
        return window.exec();
    });
}

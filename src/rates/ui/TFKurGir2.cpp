/*
 * Daily rate entry window over DOVIZISL, built on TFStdDev's grid and bar, newest day first. Three
 * commands act on the day in DTTarih: copy its rates to today, copy them to the next day after a
 * confirmation, or open the bank reader. Each ends with reload so the grid shows the new rows.
 * formShow puts RateDelegate on the four rate columns, and install registers the window as
 * "KurGir2".
 */
#include "rates/ui/TFKurGir2.h"

#include "rates/ExchangeRates.h"
#include "rates/ui/TFTCMBKur.h"
#include "session/TFSDM.h"
#include "core/DDSet.h"
#include "core/Messages.h"
#include "forms/RecordCommands.h"
#include "forms/ui/FormOpener.h"
#include "forms/ui/FormRegistry.h"

#include <QDateEdit>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QToolBar>

namespace {

// Rates as "#,###.#####": grouped, up to five decimals, trailing zeros dropped.
class RateDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The raw EditRole value is formatted; a null or non-numeric value keeps the default text.
        const QVariant v = index.data(Qt::EditRole);
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!v.isNull() && ok)
            option->text = ExchangeRates::rateText(d);
    }
};

} // namespace

TFKurGir2::TFKurGir2(TFSDM &sdm, QWidget *parent)
    : TFStdDev(sdm, parent)
{
    setObjectName(QStringLiteral("FKurGir2"));
    setWindowTitle(QStringLiteral("Gunluk Kur Girisi"));
    tDBG->eTableName = QStringLiteral("DOVIZISL");
    tDBG->eColumns = QStringLiteral("DOVIZISLID,TARIH,KODU,KUR1,KUR2,KUR3,KUR4");
    tDBG->eOrder = QStringLiteral("TARIH DESC");
    ListeGiris = true;

    addColumn(QStringLiteral("DOVIZISLID"), QStringLiteral("No"), 40, false);
    addColumn(QStringLiteral("TARIH"), QStringLiteral("Tarih"), 90);
    addColumn(QStringLiteral("KODU"), QStringLiteral("Döviz Kodu"), 80);
    for (int i = 1; i <= 4; ++i)
        addColumn(QStringLiteral("KUR%1").arg(i), QStringLiteral("Kur %1").arg(i), 90);

    // F2 belongs to the copy here; adding a row stays on the bar
    AEkle->setShortcut(QKeySequence());
    auto *label = new QLabel(QStringLiteral(" Tarih : "), this);
    label->setObjectName(QStringLiteral("LTarih"));
    DTTarih = new QDateEdit(this);
    DTTarih->setObjectName(QStringLiteral("DTTarih"));
    DTTarih->setCalendarPopup(true);
    DTTarih->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    DTTarih->setDate(sdm.context().today());
    auto command = [this](const char *name, const QString &caption, Qt::Key key) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        // WidgetWithChildrenShortcut makes F2–F4 act only while the focus is inside this window,
        // so other open windows keep those keys.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        return a;
    };
    ABugune = command("ABugune", QStringLiteral("F2 : Kurları Bugüne Kopyala"), Qt::Key_F2);
    AMerkezBankasi = command("AMerkezBankasi", QStringLiteral("F3 : Kurları Merkez Bankasından Al"), Qt::Key_F3);
    AYarina = command("AYarina", QStringLiteral("F4 : Yarına Kopyala"), Qt::Key_F4);
    StdBar->addSeparator();
    StdBar->addWidget(label);
    StdBar->addWidget(DTTarih);
    StdBar->addAction(ABugune);
    StdBar->addAction(AMerkezBankasi);
    StdBar->addAction(AYarina);
    connect(ABugune, &QAction::triggered, this, &TFKurGir2::copyToToday);
    connect(AYarina, &QAction::triggered, this, &TFKurGir2::copyToNextDay);
    connect(AMerkezBankasi, &QAction::triggered, this, &TFKurGir2::readCentralBank);
}

QString TFKurGir2::dayText(const QDate &day) const
{
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

void TFKurGir2::reload()
{
    // what the list shows is posted first; a record open on its page is not thrown away
    if (!load() || RecordCommands::editing(*tDBG))
        return;
    // Reached only when load() succeeded and no record is being edited; closing and loading again
    // fetches the rows that a copy or the reader added.
    tDBG->close();
    load();
}

void TFKurGir2::onNewRecord(TDDSet &ds)
{
    // New rows start on the program's today, not on the day shown in DTTarih.
    ds.setValue(QStringLiteral("TARIH"), m_sdm.context().today());
}

void TFKurGir2::formShow()
{
    TFStdDev::formShow();
    // Runs after the base formShow so the model's columns exist. A column that already has a
    // delegate keeps it, so a repeated show adds none.
    for (int c = 0; c < DBG->model()->columnCount(); ++c) {
        if (ExchangeRates::rateTypes().contains(DBG->fieldOfColumn(c)) && !DBG->itemDelegateForColumn(c))
            DBG->setItemDelegateForColumn(c, new RateDelegate(DBG));
    }
}

void TFKurGir2::copyToToday()
{
    const QDate today = m_sdm.context().today();
    const QDate day = DTTarih->date();
    // Copying today onto itself is refused. This copy asks no confirmation and adds only the codes
    // today lacks.
    if (day == today) {
        Messages::Warning(QStringLiteral("Kurları almak istediğiniz güne gidiniz!"));
        return;
    }
    ExchangeRates(m_sdm).copyDay(day, today);
    reload();
}

void TFKurGir2::copyToNextDay()
{
    const QDate day = DTTarih->date();
    const QDate next = day.addDays(1);
    const QString question = m_sdm.services().tr(QStringLiteral("Kurlar Kopyalanacak. ")) + dayText(day)
                             + QStringLiteral(" >> ") + dayText(next) + QStringLiteral(" ")
                             + m_sdm.services().tr(QStringLiteral("Emin misiniz?"));
    // A declined confirmation changes nothing.
    if (!m_sdm.ui().confirm(question))
        return;
    ExchangeRates(m_sdm).copyDay(day, next);
    reload();
}

// One hook shared by this window and the "TCMBKur" registry entry; it is called with each reader
// before exec.
std::function<void(TFTCMBKur &)> &TFKurGir2::onReaderCreated()
{
    static std::function<void(TFTCMBKur &)> hook;
    return hook;
}

void TFKurGir2::readCentralBank()
{
    {
        // The reader lives in its own block so it is destroyed before the list is reloaded.
        TFTCMBKur reader(m_sdm, this);
        if (onReaderCreated())
            onReaderCreated()(reader);
        reader.exec();
    }
    reload();
}

void TFKurGir2::install(TFSDM &sdm)
{
    // sdm is captured by reference; FormOpener opens the window with the request's mode, modality
    // and filter.
    FormRegistry::add(QStringLiteral("KurGir2"), [&sdm](const FormRegistry::Request &r) {
        return FormOpener::open<TFKurGir2>(sdm, r.mode, r.modal, r.filter);
    });
}

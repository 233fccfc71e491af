/*
 * Builds the visits page: a grid over UYEGELIS coloured by visit type, buttons that ask the card
 * to add an entry or an exit, an editor bound to the member's GIRISMESAJ, and a date range whose
 * Hesapla button fills the count and interval labels from the service. Each edit or delete of a
 * visit is first passed to TFUyeKart::checkVisitChange. newRow fills defaults for a new visit, and
 * refreshCommands enables the add buttons only for a saved, editable member. The header's shown()
 * runs hesapla each time the page is shown.
 */
#include "GelisPage.h"

#include "session/TFSDM.h"
#include "core/DDSet.h"
#include "core/Messages.h"
#include "core/SqlDialect.h"
#include "members/MemberCardService.h"
#include "members/ui/TFUyeKart.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {


// Visit rows on light red (entries) or light yellow (others), black text; the selected row
// keeps the selection colours.
class VisitDelegate final : public QStyledItemDelegate
{
public:
    explicit VisitDelegate(TStdGridView *view)
        : QStyledItemDelegate(view)
        , m_view(view)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Selected rows return right after the base call, so their selection colours stay as they
        // are.
        if (option->state & QStyle::State_Selected)
            return;
        // The TIP column is looked up on every paint; if the grid has no TIP column, the type
        // stays empty and the row gets the yellow brush.
        const int column = m_view->columnOfField(QStringLiteral("TIP"));
        const QString type
            = column >= 0 ? index.sibling(index.row(), column).data().toString() : QString();
        // Only the exact text GIRIS gets the red brush; CIKIS or any other text is yellow.
        option->backgroundBrush
            = type == QLatin1String("GIRIS") ? QColor(255, 215, 215) : QColor(255, 255, 217);
        // Text is forced to black so it stays readable on both light backgrounds.
        option->palette.setColor(QPalette::Text, Qt::black);
    }

private:
    TStdGridView *m_view;
};

} // namespace

GelisPage::GelisPage(TFUyeKart &card)
    : UyeKartPage(card, "TSGelis", false)
{
    TDDSet *visits = attachTable(QStringLiteral("tGelis"), QStringLiteral("UYEGELIS"),
                                 QStringLiteral("TARIH,SAAT"));
    visits->eNotSetNumFZero = true; // a member's visit has no hotel reservation number (KNO)
    // Both hooks pass the row's TARIH and today's date; the last argument is false for an edit and
    // true for a delete.
    visits->BeforeEdit = [this](TDDSet &ds) {
        TFUyeKart::checkVisitChange(sdm().services(), ds.value(QStringLiteral("TARIH")), sdm().context().today(),
                                    false);
    };
    visits->BeforeDelete = [this](TDDSet &ds) {
        TFUyeKart::checkVisitChange(sdm().services(), ds.value(QStringLiteral("TARIH")), sdm().context().today(),
                                    true);
    };
    auto *layout = new QVBoxLayout(this);
    QVector<StdGridColumn> columns = {
        {QStringLiteral("TARIH"), QStringLiteral("Tarih"), 90},
        {QStringLiteral("SAAT"), QStringLiteral("Saat"), 60},
        {QStringLiteral("ANAHTARNO"), QStringLiteral("Anahtar No"), 80},
        {QStringLiteral("TIP"), QStringLiteral("Tip"), 60},
        {QStringLiteral("MESAJ"), QStringLiteral("Gösterilen Mesaj"), 260},
    };
    // Index 1 is the SAAT column, which is shown as a time of day.
    columns[1].timeOfDay = true;
    layout->addWidget(gridPanel(&DBGGelis, QStringLiteral("DBGGelis"), columns), 1);
    // The delegate is parented to the grid, which owns and deletes it.
    DBGGelis->setItemDelegate(new VisitDelegate(DBGGelis));

    auto *buttons = new QHBoxLayout;
    BGirisEkle = button("BGirisEkle", QStringLiteral("Giriş Ekle"), this);
    BCikisEkle = button("BCikisEkle", QStringLiteral("Çıkış Ekle"), this);
    buttons->addWidget(BGirisEkle);
    buttons->addWidget(BCikisEkle);
    buttons->addSpacing(12);
    buttons->addWidget(new QLabel(QStringLiteral("Kart Okuturken Göreceği Mesaj"), this));
    auto *message = new QLineEdit(this);
    message->setObjectName(QStringLiteral("EGIRISMESAJ"));
    message->setMaxLength(200);
    // The editor writes the member row's GIRISMESAJ, which newRow copies into MESAJ for each new
    // visit.
    card.bindField(message, QStringLiteral("GIRISMESAJ"));
    buttons->addWidget(message, 1);
    layout->addLayout(buttons);

    auto *period = new QGroupBox(this);
    period->setObjectName(QStringLiteral("GBGelisAraligi"));
    auto *pl = new QHBoxLayout(period);
    // Both dates start at today, so the first Hesapla run covers only today's visits.
    DTPGelis1 = new QDateEdit(sdm().context().today(), period);
    DTPGelis1->setObjectName(QStringLiteral("DTPGelis1"));
    DTPGelis2 = new QDateEdit(sdm().context().today(), period);
    DTPGelis2->setObjectName(QStringLiteral("DTPGelis2"));
    for (QDateEdit *e : {DTPGelis1, DTPGelis2}) {
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        e->setCalendarPopup(true);
    }
    BHesapla = button("BHesapla", QStringLiteral("Hesapla"), period);
    LGelisSayisi = new QLabel(period);
    LGelisSayisi->setObjectName(QStringLiteral("LGelisSayisi"));
    LGelisAraligi = new QLabel(period);
    LGelisAraligi->setObjectName(QStringLiteral("LGelisAraligi"));
    for (QLabel *l : {LGelisSayisi, LGelisAraligi})
        l->setProperty("Tag", 7);
    pl->addWidget(DTPGelis1);
    pl->addWidget(DTPGelis2);
    pl->addWidget(BHesapla);
    pl->addSpacing(12);
    pl->addWidget(new QLabel(QStringLiteral("Geliş Sayısı"), period));
    pl->addWidget(LGelisSayisi);
    pl->addSpacing(12);
    pl->addWidget(new QLabel(QStringLiteral("Geliş Aralığı"), period));
    pl->addWidget(LGelisAraligi);
    pl->addStretch(1);
    layout->addWidget(period);

    // Both buttons call addVisit with the type text the delegate colours: GIRIS red, CIKIS yellow.
    connect(BGirisEkle, &QPushButton::clicked, &card,
            [&card] { card.addVisit(QStringLiteral("GIRIS")); });
    connect(BCikisEkle, &QPushButton::clicked, &card,
            [&card] { card.addVisit(QStringLiteral("CIKIS")); });
    connect(BHesapla, &QPushButton::clicked, this, &GelisPage::hesapla);
}

void GelisPage::newRow(TDDSet &row)
{
    // TARIH stores today at midnight, while SAAT separately holds the current time as converted by
    // SqlDialect::timeOfDay.
    row.setValue(QStringLiteral("TARIH"), QDateTime(sdm().context().today(), QTime(0, 0)));
    row.setValue(QStringLiteral("SAAT"), SqlDialect::timeOfDay(sdm().context().now().time()));
    row.setValue(QStringLiteral("TIP"), QStringLiteral("GIRIS"));
    // MESAJ takes the value the member row's GIRISMESAJ has at that moment.
    row.setValue(QStringLiteral("MESAJ"), card().tDBG->value(QStringLiteral("GIRISMESAJ")));
}

void GelisPage::refreshCommands(bool saved, bool editable)
{
    // Adding entries or exits needs a saved member that may be edited.
    for (QPushButton *b : {BGirisEkle, BCikisEkle})
        b->setEnabled(saved && editable);
}

void GelisPage::hesapla()
{
    try {
        // Any std::exception from the service is shown as an error, and the labels keep their
        // previous text.
        const auto f = card().service().visitFrequency(card().memberId(), DTPGelis1->date(),
                                                       DTPGelis2->date());
        LGelisSayisi->setText(f.countText);
        LGelisAraligi->setText(f.intervalText);
    } catch (const std::exception &e) {
        Messages::Error(QString::fromUtf8(e.what()));
    }
}

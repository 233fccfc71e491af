/*
 * Builds the income analysis window: a period from the first of the current month to today, a box
 * for realised rows only, a choice of kind, and one button per grouping. Each button reads the
 * boxes through request() and runs IncomeAnalysis with its own grouping. install registers the
 * window under "Rapor" so that one window serves every request until it is closed.
 */
#include "reports/ui/TFRapor.h"

#include "core/ProgramContext.h"
#include "forms/ui/FormRegistry.h"
#include "session/TFSDM.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Sets the object name and returns the same widget, so creating and naming fit in one expression.
template<class T> T *named(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// QPointer turns null once the window is deleted, which WA_DeleteOnClose does on closing, so the
// next request builds a fresh one.
QPointer<TFRapor> g_open; // the one window of the desk

} // namespace

TFRapor::TFRapor(TFSDM &sdm, QWidget *parent)
    : TFormML(parent)
    , m_sdm(sdm)
{
    setObjectName(QStringLiteral("FRapor"));
    setWindowTitle(QStringLiteral("Gelir Analizi"));
    const QDate today = sdm.context().today();

    // On 17.05 of a year the period opens as 01.05 to 17.05.
    DTIlkTarih = named(new QDateEdit(QDate(today.year(), today.month(), 1), this), "DTIlkTarih");
    DTSonTarih = named(new QDateEdit(today, this), "DTSonTarih");
    for (QDateEdit *e : {DTIlkTarih, DTSonTarih}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    CBGercek = named(new QCheckBox(QStringLiteral("Sadece Gerçekleşenler"), this), "CBGercek");

    auto *kinds = named(new QGroupBox(QStringLiteral("İşlem"), this), "RGIslem");
    auto *kindRow = new QHBoxLayout(kinds);
    RBGelir = named(new QRadioButton(QStringLiteral("Gelir"), kinds), "RBGelir");
    RBTahsilat = named(new QRadioButton(QStringLiteral("Tahsilat"), kinds), "RBTahsilat");
    RBHepsi = named(new QRadioButton(QStringLiteral("Hepsi"), kinds), "RBHepsi");
    RBHepsi->setChecked(true);
    for (QRadioButton *b : {RBGelir, RBTahsilat, RBHepsi})
        kindRow->addWidget(b);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("İlk Tarih"), DTIlkTarih);
    form->addRow(QStringLiteral("Son Tarih"), DTSonTarih);
    form->addRow(QString(), CBGercek);

    using G = IncomeAnalysis::Grouping;
    const struct
    {
        // A reference to the member pointer, so the assignment in the loop below fills BTarih,
        // BIslem, BUye and BYetkili.
        QPushButton *&button;
        const char *name;
        const char *caption;
        G grouping;
    } buttons[] = {
        {BTarih, "BTarih", "&1 Tarihlere Göre Gelir ve Tahsilat", G::Date},
        {BIslem, "BIslem", "&2 İşlem Tiplerine Göre Gelir ve Tahsilat", G::Transaction},
        {BUye, "BUye", "&3 Üyelere Göre Gelir ve Tahsilat", G::Member},
        {BYetkili, "BYetkili", "&4 Yapanlara Göre Gelir ve Tahsilat", G::User},
    };
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(kinds);
    for (const auto &b : buttons) {
        b.button = new QPushButton(QString::fromUtf8(b.caption), this);
        b.button->setObjectName(QLatin1String(b.name));
        b.button->setAutoDefault(false);
        b.button->setMinimumHeight(32);
        // The grouping is copied into the click handler, since the table is a local that is gone
        // after the constructor.
        const G grouping = b.grouping;
        connect(b.button, &QPushButton::clicked, this, [this, grouping] { runReport(grouping); });
        layout->addWidget(b.button);
    }
    layout->addStretch(1);
    resize(420, sizeHint().height());
}

IncomeAnalysis::Request TFRapor::request(IncomeAnalysis::Grouping grouping) const
{
    IncomeAnalysis::Request r;
    r.first = DTIlkTarih->date();
    r.last = DTSonTarih->date();
    r.realOnly = CBGercek->isChecked();
    // Gelir wins over Tahsilat; with neither checked, as in the opening state with Hepsi chosen,
    // the request covers all kinds.
    r.kind = RBGelir->isChecked() ? IncomeAnalysis::Kind::Income
        : RBTahsilat->isChecked() ? IncomeAnalysis::Kind::Collection
                                  : IncomeAnalysis::Kind::All;
    r.grouping = grouping;
    return r;
}

void TFRapor::runReport(IncomeAnalysis::Grouping grouping)
{
    IncomeAnalysis(m_sdm).run(request(grouping));
}

void TFRapor::install(TFSDM &sdm)
{
    // The handler keeps sdm by reference, so that session must outlive the registry entry.
    FormRegistry::add(QStringLiteral("Rapor"), [&sdm](const FormRegistry::Request &r) {
        if (!g_open) {
            g_open = new TFRapor(sdm);
            g_open->setAttribute(Qt::WA_DeleteOnClose);
        }
        // Modal requests return exec's result; otherwise the existing or new window is shown in
        // front and 1 is returned.
        if (r.modal)
            return FormRegistry::Result(g_open->exec());
        g_open->show();
        g_open->raise();
        g_open->activateWindow();
        return FormRegistry::Result(1);
    });
}

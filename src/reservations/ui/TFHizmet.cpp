/*
 * Provides two windows: TFListeSec, a check list dialog that returns the ticked texts, and
 * TFHizmet, the editor for the KRHIZMET service table, built on TFStdDev with a grid and a record
 * page. TFHizmet declares the table's fields, the grid columns and the record widgets bound to
 * those fields. Each time it is shown, it fills the rest-day combo box from KRGUN before the base
 * form loads. editPackage connects the two: it reads PAKETICERIK through PackageContent, ticks the
 * matching services in a TFListeSec, and writes the confirmed selection back into the current row,
 * which is left in edit.
 */
#include "reservations/ui/TFHizmet.h"

#include "core/DDSet.h"
#include "core/Messages.h"
#include "reservations/PackageContent.h"
#include "reservations/ui/ResourceLists.h"
#include "session/TFSDM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace ResourceLists;

// ====================================================================== TFListeSec

TFListeSec::TFListeSec(QWidget *parent)
    : QDialog(parent)
{
    // Object names are set on every widget so the window and its parts can be found by name, for
    // instance through the onListCreated hook.
    setObjectName(QStringLiteral("FListeSec"));
    setWindowTitle(QStringLiteral("Liste"));
    Panel1 = new QLabel(QStringLiteral("Listeden Seçip Aktar Tuşuna Basınız..."), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    CLB = new QListWidget(this);
    CLB->setObjectName(QStringLiteral("CLB"));
    CBTumu = new QCheckBox(QStringLiteral("&Tümünü Seç"), this);
    CBTumu->setObjectName(QStringLiteral("CBTumu"));
    BtnAktar = new QPushButton(QStringLiteral("Seçili Olanları &Aktar"), this);
    BtnAktar->setObjectName(QStringLiteral("BtnAktar"));
    BtnKapat = new QPushButton(QStringLiteral("&Kapat"), this);
    BtnKapat->setObjectName(QStringLiteral("BtnKapat"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CBTumu);
    buttons->addStretch();
    buttons->addWidget(BtnAktar);
    buttons->addWidget(BtnKapat);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(CLB, 1);
    layout->addLayout(buttons);
    resize(420, 520);

    // Toggling the box sets every item to its own state, so turning it off unticks all items,
    // including those ticked by hand.
    connect(CBTumu, &QCheckBox::toggled, this, [this](bool on) {
        for (int i = 0; i < CLB->count(); ++i)
            CLB->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    });
    // "Aktar" accepts and "Kapat" rejects; the caller reads tickedItems() only after an accepted
    // exec().
    connect(BtnAktar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnKapat, &QPushButton::clicked, this, &QDialog::reject);
}

// Replaces all items. Each text gets a check box, and the ticked predicate is called once per text
// to set its first state; items keep the given order.
void TFListeSec::setItems(const QStringList &items, const std::function<bool(const QString &)> &ticked)
{
    CLB->clear();
    for (const QString &text : items) {
        auto *item = new QListWidgetItem(text, CLB);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ticked(text) ? Qt::Checked : Qt::Unchecked);
    }
}

// Collects the checked texts in list order; returns an empty list when nothing is ticked.
QStringList TFListeSec::tickedItems() const
{
    QStringList out;
    for (int i = 0; i < CLB->count(); ++i) {
        if (CLB->item(i)->checkState() == Qt::Checked)
            out << CLB->item(i)->text();
    }
    return out;
}

// ====================================================================== TFHizmet

namespace {

// A maxLength of zero or less leaves the default length limit of QLineEdit.
QLineEdit *lineEdit(const char *name, int maxLength = 0)
{
    auto *e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

// Only whole-number fields get a validator, limited to 0 through 99999; with whole false, the edit
// takes any text.
QLineEdit *numberEdit(const char *name, bool whole)
{
    QLineEdit *e = lineEdit(name);
    if (whole)
        e->setValidator(new QIntValidator(0, 99999, e));
    return e;
}

// Shows hours and minutes only; seconds are not shown.
QTimeEdit *timeEdit(const char *name)
{
    auto *e = new QTimeEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->setDisplayFormat(QStringLiteral("HH:mm"));
    return e;
}

} // namespace

// Fields are declared in order with kind, size and grid label; the record widgets then bind to
// these field names, so a name used in addRecordField must be declared here.
TFHizmet::TFHizmet(TFSDM &sdm, QWidget *parent)
    : TFStdDev(sdm, parent)
{
    setObjectName(QStringLiteral("FHizmet"));
    setWindowTitle(QStringLiteral("Hizmet Tanımları"));
    // Grid rows are read from KRHIZMET, sorted by service name.
    tDBG->eTableName = QStringLiteral("KRHIZMET");
    tDBG->eOrder = QStringLiteral("HIZMETADI");
    // HIZMETID is declared without a label and left out of the grid columns.
    field(*this, QStringLiteral("HIZMETID"), FieldKind::Integer);
    field(*this, QStringLiteral("HKODU"), FieldKind::String, 15, QStringLiteral("Kodu"));
    field(*this, QStringLiteral("HIZMETADI"), FieldKind::String, 50, QStringLiteral("Hizmet Adı"));
    field(*this, QStringLiteral("FIYAT"), FieldKind::Float, 0, QStringLiteral("Fiyat"));
    field(*this, QStringLiteral("DOVIZ"), FieldKind::String, 5, QStringLiteral("Döviz"));
    field(*this, QStringLiteral("MALIYET"), FieldKind::Float, 0, QStringLiteral("Maliyet"));
    field(*this, QStringLiteral("SURE"), FieldKind::Integer, 0, QStringLiteral("Süre"));
    field(*this, QStringLiteral("HGRUBU"), FieldKind::String, 50, QStringLiteral("Grubu"));
    timeField(*this, QStringLiteral("ASAAT"), QStringLiteral("Başla"));
    timeField(*this, QStringLiteral("KSAAT"), QStringLiteral("Bitiş"));
    field(*this, QStringLiteral("TGUNU"), FieldKind::Integer, 0, QStringLiteral("Tatili"));
    field(*this, QStringLiteral("PRIMORAN"), FieldKind::Float, 0, QStringLiteral("Prim%"));
    // the grid calls it by what it is; the record page says "Prim Miktar"
    field(*this, QStringLiteral("PRIMMIKTAR"), FieldKind::Float, 0, QStringLiteral("Sabit Tutar"));
    field(*this, QStringLiteral("AKTIF"), FieldKind::Boolean, 0, QStringLiteral("Aktif"));
    field(*this, QStringLiteral("GGKODU"), FieldKind::String, 15);
    field(*this, QStringLiteral("PAKETMI"), FieldKind::Integer, 0, QStringLiteral("Bu İşlem Bir Pakettir"));
    field(*this, QStringLiteral("PAKETICERIK"), FieldKind::String, 250, QStringLiteral("Paket İçeriği"));
    field(*this, QStringLiteral("ADET"), FieldKind::SmallInt, 0, QStringLiteral("Adet"));
    // The first list gives the grid columns in order; ASAAT and KSAAT are passed a second time in
    // the extra list.
    columns(*this, {"HKODU", "HIZMETADI", "FIYAT", "DOVIZ", "MALIYET", "SURE", "HGRUBU", "ASAAT", "KSAAT",
                    "TGUNU", "PRIMORAN", "AKTIF", "GGKODU", "PRIMMIKTAR"},
            {"ASAAT", "KSAAT"});

    // Each call adds a labelled row to the record page and ties the widget to the field; the
    // edit's maximum length matches the field size, 15 for HKODU.
    addRecordField(QStringLiteral("Kodu"), edKodu = lineEdit("edKodu", 15), QStringLiteral("HKODU"));
    addRecordField(QStringLiteral("Hizmet Adı"), edAdi = lineEdit("edAdi", 50), QStringLiteral("HIZMETADI"));
    addRecordField(QStringLiteral("Fiyat"), edFiyat = numberEdit("edFiyat", false), QStringLiteral("FIYAT"));
    addRecordField(QStringLiteral("Döviz"), edDoviz = lineEdit("edDoviz", 5), QStringLiteral("DOVIZ"));
    addRecordField(QStringLiteral("Maliyet"), edMaliyet = numberEdit("edMaliyet", false), QStringLiteral("MALIYET"));
    addRecordField(QStringLiteral("Süre"), edSure = numberEdit("edSure", true), QStringLiteral("SURE"));
    addRecordField(QStringLiteral("Grubu"), edGrubu = lineEdit("edGrubu", 50), QStringLiteral("HGRUBU"));
    addRecordField(QStringLiteral("Başla"), edBasla = timeEdit("edBasla"), QStringLiteral("ASAAT"));
    addRecordField(QStringLiteral("Bitiş"), edBitis = timeEdit("edBitis"), QStringLiteral("KSAAT"));
    cbTatil = new QComboBox;
    cbTatil->setObjectName(QStringLiteral("cbTatil"));
    addRecordField(QStringLiteral("Tatil Günü"), cbTatil, QStringLiteral("TGUNU"));
    addRecordField(QStringLiteral("Prim%"), edPrimOran = numberEdit("edPrimOran", false), QStringLiteral("PRIMORAN"));
    addRecordField(QStringLiteral("Prim Miktar"), edPrimMiktar = numberEdit("edPrimMiktar", false),
                   QStringLiteral("PRIMMIKTAR"));
    chkAktif = new QCheckBox(QStringLiteral("Aktif"));
    chkAktif->setObjectName(QStringLiteral("chkAktif"));
    // An empty label leaves the row to the check box's own text.
    addRecordField(QString(), chkAktif, QStringLiteral("AKTIF"));
    addRecordField(QStringLiteral("Gelir Grubu Kodu"), edGGKodu = lineEdit("edGGKodu", 15), QStringLiteral("GGKODU"));
    chkPaket = new QCheckBox(QStringLiteral("Bu İşlem Bir Pakettir"));
    chkPaket->setObjectName(QStringLiteral("chkPaket"));
    addRecordField(QString(), chkPaket, QStringLiteral("PAKETMI"));
    edPaketIcerik = lineEdit("edPaketIcerik", 250);
    addRecordField(QStringLiteral("Paket İçeriği"), edPaketIcerik, QStringLiteral("PAKETICERIK"));
    btnPaket = new QPushButton(QStringLiteral("İşlem Ekle/Çıkar"));
    btnPaket->setObjectName(QStringLiteral("btnPaket"));
    // The package button is added straight to the form and bound to no field; it acts only through
    // editPackage.
    recordForm()->addRow(QString(), btnPaket);
    spAdet = new QSpinBox;
    spAdet->setObjectName(QStringLiteral("spAdet"));
    // ADET accepts 0 to 999 in the spin box; new rows start at 1 through onNewRecord.
    spAdet->setRange(0, 999);
    addRecordField(QStringLiteral("Adet"), spAdet, QStringLiteral("ADET"));
    connect(btnPaket, &QPushButton::clicked, this, &TFHizmet::editPackage);
}

// A function-local static shared by every TFHizmet; editPackage calls it on each check list before
// exec() when it is set.
std::function<void(TFListeSec &)> &TFHizmet::onListCreated()
{
    static std::function<void(TFListeSec &)> hook;
    return hook;
}

// The rest-day list is rebuilt on every showing, before the base formShow loads the data, so the
// bound combo box can find the row's TGUNU among its items.
void TFHizmet::formShow()
{
    // the days of rest as the look-up box offers them
    cbTatil->clear();
    // When the query fails, the combo box stays empty and the form is shown anyway.
    QSqlQuery q = m_sdm.DB.query();
    if (m_sdm.DB.exec(q, QStringLiteral("SELECT GUNID,GUN FROM KRGUN ORDER BY GUNID"))) {
        // The text is the day name (column 1) and the item data the GUNID (column 0) that TGUNU
        // stores.
        while (q.next())
            cbTatil->addItem(q.value(1).toString(), q.value(0).toInt());
    }
    // The base formShow runs last, after the combo box holds its items.
    TFStdDev::formShow();
}

// Every new row starts with ADET 1; the other fields keep whatever the base form gives them.
void TFHizmet::onNewRecord(TDDSet &ds)
{
    ds.setValue(QStringLiteral("ADET"), 1);
}

// Works on the current grid row; the dialog is modal, so the row cannot change while the list is
// open.
void TFHizmet::editPackage()
{
    // A missing dataset, an empty table and a PAKETMI of zero or below all give the same warning,
    // and nothing else happens.
    if (!tDBG->isActive() || tDBG->isEmpty() || tDBG->value(QStringLiteral("PAKETMI")).toInt() <= 0) {
        Messages::Warning(PackageContent::NotAPackage);
        return;
    }
    // The stored content is prepared once, and each list item is then tested against this prepared
    // form.
    const QString prepared = PackageContent::prepare(tDBG->value(QStringLiteral("PAKETICERIK")).toString());
    TFListeSec list(this);
    // The choices come from PackageContent::choiceItems; the predicate captures prepared by
    // reference, which holds because setItems calls it right away.
    list.setItems(PackageContent::choiceItems(m_sdm),
                  [&prepared](const QString &item) { return PackageContent::isTicked(prepared, item); });
    if (onListCreated())
        onListCreated()(list);
    // Cancelling leaves the row as it was, without entering edit.
    if (list.exec() != QDialog::Accepted)
        return;
    // Edit is entered only from browse, so a row already in insert or edit keeps its state.
    if (tDBG->state() == TDDSet::State::Browse)
        tDBG->edit();
    // The ticked texts are joined back by PackageContent::build; the row is left unposted, and
    // saving it is up to the user.
    tDBG->setValue(QStringLiteral("PAKETICERIK"), PackageContent::build(list.tickedItems()));
}

/*
 * Shows a modal entry dialog for one member transaction, either a sale with its payment or a
 * payment alone, and keeps the row in its controls plus m_entry, which holds the new-row defaults
 * and the bonus. entry() gathers the controls into a SalesService::Entry and save() hands it to
 * the service; only a Saved outcome lets OK close the window or the invoice print. The member can
 * come from the combo, the card box, the key box, the picker label, the check-in argument or
 * TFSDM::SeciliUyeID, and every path ends in setMember, which also refreshes the balance and
 * bonus. m_filling stops a type change from resetting the amount while the lists are refilled or
 * reset.
 */
#include "sales/ui/TFISLEMGIR.h"

#include "session/TFSDM.h"
#include "core/DDSet.h"
#include "core/Messages.h"
#include "forms/ui/FormOpener.h"
#include "forms/ui/FormRegistry.h"
#include "forms/DataSetTotals.h"
#include "sales/SalesInvoice.h"
#include "sales/ui/TFISLEMTANIM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Registry name of the member picker; pickMember and memberPickerAvailable both use it, so the
// availability check and the opening refer to the same form.
const QString kUyeSec = QStringLiteral("UyeSec");

// Sets the object name and returns the same pointer, so a widget can be created, named and stored
// in one expression and later found by name.
template <class W>
W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

TFISLEMGIR::TFISLEMGIR(TFSDM &sdm, QWidget *parent)
    : TFSimple(parent)
    , m_sdm(sdm)
    , m_service(sdm)
{
    setObjectName(QStringLiteral("FISLEMGIR"));
    setWindowTitle(QStringLiteral("İşlem Girişi"));
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    buildLayout();

    // OK saves first; only a saved row closes the window
    disconnect(BtnPost, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnPost, &QPushButton::clicked, this, &TFISLEMGIR::ok);
    connect(BtnFatura, &QPushButton::clicked, this, &TFISLEMGIR::saveAndPrint);
    connect(BtnIslemSec, &QToolButton::clicked, this, &TFISLEMGIR::pickType);
    // activated fires only on a user's choice, so the setCurrentIndex calls inside setMember do
    // not loop back here; a cleared combo (index -1) becomes member 0, i.e. none.
    connect(DBLUye, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        setMember(index < 0 ? 0 : DBLUye->itemData(index).toLongLong());
    });
    // currentIndexChanged also fires on programmatic changes, so without the m_filling check
    // refilling or resetting the list would overwrite the amount with a type's price.
    connect(DBLIslem, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        if (!m_filling)
            typeChosen();
    });
    // Every edit of the amount, typed or set by typeChosen, recomputes this row's bonus.
    connect(DBTutar, &QLineEdit::textChanged, this, [this] { amountChanged(); });
    connect(CBSadeceOdeme, &QCheckBox::toggled, this, [this] { paymentOnlyChanged(); });
    // Key presses on the card, key and member boxes and clicks on the name label are handled in
    // eventFilter.
    for (QWidget *w : {static_cast<QWidget *>(EKartNo), static_cast<QWidget *>(EAnahtar),
                       static_cast<QWidget *>(DBLUye), static_cast<QWidget *>(LAdiSoyadi)})
        w->installEventFilter(this);
    LBakiye->setText(SalesService::initialBalanceLabel());
    refreshCommands();
}

TFISLEMGIR::~TFISLEMGIR() = default;

// Lays out a two-column grid on Panel3; addRow puts the label in column 0 and the field in column
// 1, sharing the row with an optional extra widget through a stretching box, then moves to the
// next row.
void TFISLEMGIR::buildLayout()
{
    auto *grid = new QGridLayout(Panel3);
    int row = 0;
    auto addRow = [&](QLabel *label, QWidget *field, QWidget *extra = nullptr) {
        grid->addWidget(label, row, 0);
        if (extra) {
            auto *box = new QHBoxLayout;
            box->addWidget(field, 1);
            box->addWidget(extra);
            grid->addLayout(box, row, 1);
        } else {
            grid->addWidget(field, row, 1);
        }
        ++row;
    };

    LAdiSoyadi = named(new QLabel(QStringLiteral("Adı Soyadı"), Panel3), "LAdiSoyadi");
    DBLUye = named(new QComboBox(Panel3), "DBLUye");
    DBLUye->setMinimumWidth(260);
    addRow(LAdiSoyadi, DBLUye);

    EKartNo = named(new QLineEdit(Panel3), "EKartNo");
    EAnahtar = named(new QLineEdit(Panel3), "EAnahtar");
    // The card and key boxes share one grid row; a margin-less container keeps them aligned with
    // the fields above and below.
    auto *keys = new QWidget(Panel3);
    auto *keysLayout = new QHBoxLayout(keys);
    keysLayout->setContentsMargins(0, 0, 0, 0);
    keysLayout->addWidget(EKartNo, 1);
    keysLayout->addWidget(named(new QLabel(QStringLiteral("Anahtar"), keys), "LAnahtar"));
    keysLayout->addWidget(EAnahtar, 1);
    addRow(named(new QLabel(QStringLiteral("Kart No"), Panel3), "LKartNo"), keys);

    LSatis = named(new QLabel(QStringLiteral("Satış"), Panel3), "LSatis");
    DBLIslem = named(new QComboBox(Panel3), "DBLIslem");
    BtnIslemSec = named(new QToolButton(Panel3), "BtnIslemSec");
    BtnIslemSec->setText(QStringLiteral("..."));
    addRow(LSatis, DBLIslem, BtnIslemSec);

    CBOdeme = named(new QComboBox(Panel3), "CBOdeme");
    CBSadeceOdeme = named(new QCheckBox(QStringLiteral("Sadece Ödeme"), Panel3), "CBSadeceOdeme");
    addRow(named(new QLabel(QStringLiteral("Ödeme"), Panel3), "LOdeme"), CBOdeme, CBSadeceOdeme);

    DBYetkili = named(new QComboBox(Panel3), "DBYetkili");
    addRow(named(new QLabel(QStringLiteral("Yetkili"), Panel3), "LYetkili"), DBYetkili);
    DBEvrakNo = named(new QLineEdit(Panel3), "DBEvrakNo");
    DBEvrakNo->setMaxLength(15);
    addRow(named(new QLabel(QStringLiteral("Evrak No"), Panel3), "LEvrakNo"), DBEvrakNo);
    DBAciklama = named(new QLineEdit(Panel3), "DBAciklama");
    DBAciklama->setMaxLength(100);
    addRow(named(new QLabel(QStringLiteral("Açıklama"), Panel3), "LAciklama"), DBAciklama);
    DBTutar = named(new QLineEdit(Panel3), "DBTutar");
    DBTutar->setAlignment(Qt::AlignRight);
    addRow(named(new QLabel(QStringLiteral("Tutar"), Panel3), "LTutar"), DBTutar);

    DBTarih = named(new QDateEdit(Panel3), "DBTarih");
    DBTarih->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    DBTarih->setCalendarPopup(true);
    QFont big = DBTarih->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    DBTarih->setFont(big);
    DBGercek = named(new QCheckBox(QStringLiteral("Gerçekleşti"), Panel3), "DBGercek");
    addRow(named(new QLabel(QStringLiteral("Tarih"), Panel3), "LTarih"), DBTarih, DBGercek);

    DBIslemTipi = named(new QComboBox(Panel3), "DBIslemTipi");
    // The item index is the entry's kind: newRow selects it from m_entry.kind and entry() reads it
    // back.
    DBIslemTipi->addItems({QStringLiteral("0 : Extra"), QStringLiteral("1 : Üyelik")});
    addRow(named(new QLabel(QStringLiteral("İşlem Tipi"), Panel3), "LIslemTipi"), DBIslemTipi);

    GBBonus = named(new QGroupBox(QStringLiteral("Bonus"), Panel3), "GBBonus");
    auto *bonus = new QFormLayout(GBBonus);
    DBBBonus = named(new QLineEdit(GBBonus), "DBBBonus");
    DBBonus = named(new QLineEdit(GBBonus), "DBBonus");
    // Both bonus boxes only display computed totals, so they take no input and no focus.
    for (QLineEdit *e : {DBBBonus, DBBonus}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
    }
    bonus->addRow(named(new QLabel(QStringLiteral("Kazanılan"), GBBonus), "LKazanilan"), DBBBonus);
    bonus->addRow(named(new QLabel(QStringLiteral("Kullanılan"), GBBonus), "LKullanilan"), DBBonus);
    grid->addWidget(GBBonus, row++, 0, 1, 2);

    LBakiye = named(new QLabel(Panel3), "LBakiye");
    QFont balance = LBakiye->font();
    balance.setBold(true);
    balance.setPointSize(balance.pointSize() + 2);
    LBakiye->setFont(balance);
    BtnFatura = named(new QPushButton(QStringLiteral("Fatura Ya&z"), Panel3), "BtnFatura");
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(LBakiye, 1);
    bottom->addWidget(BtnFatura);
    grid->addLayout(bottom, row++, 0, 1, 2);
    grid->setColumnStretch(1, 1);
}

// ------------------------------------------------------------------ opening

void TFISLEMGIR::showEvent(QShowEvent *event)
{
    // Re-checked on every show, so the picker label and invoice button follow whatever is
    // registered and available at that moment.
    TFSimple::showEvent(event);
    refreshCommands();
}

void TFISLEMGIR::fillLists()
{
    // Held for the whole refill so that clearing and restoring DBLIslem does not trigger
    // typeChosen.
    m_filling = true;
    DBLUye->clear();
    for (const SalesService::MemberItem &m : m_service.members())
        DBLUye->addItem(m.name, m.id);
    DBLUye->setCurrentIndex(-1);
    // The chosen type is kept by text; if it is no longer in the reloaded list, findText gives -1
    // and no type stays selected.
    const QString type = DBLIslem->currentText();
    DBLIslem->clear();
    DBLIslem->addItems(m_service.saleTypes());
    DBLIslem->setCurrentIndex(DBLIslem->findText(type));
    CBOdeme->clear();
    CBOdeme->addItems(m_service.paymentChoices());
    CBOdeme->setCurrentIndex(0);
    DBYetkili->clear();
    DBYetkili->addItems(m_service.userCodes());
    m_filling = false;
}

// Order matters: the lists first, then the fresh row, then the check-in member, then SeciliUyeID;
// because each setMember replaces the previous one, the main window's choice ends up in the row.
void TFISLEMGIR::prepare(const QString &checkInMember)
{
    fillLists();
    newRow();
    bool ok = false;
    // For example " 42 " trims and parses to 42; an empty, non-numeric or non-positive argument
    // leaves the row without a member.
    const qint64 fromCheckIn = checkInMember.trimmed().toLongLong(&ok);
    if (ok && fromCheckIn > 0)
        setMember(fromCheckIn);
    // the main window's choice wins
    const qint64 chosen = m_sdm.SeciliUyeID.trimmed().toLongLong(&ok);
    if (ok && chosen > 0)
        setMember(chosen);
    refreshCommands();
}

void TFISLEMGIR::newRow()
{
    // The service supplies the defaults the controls are then set from: document number, user,
    // date, realised flag and kind.
    m_entry = m_service.newEntry();
    m_filling = true;
    DBLUye->setCurrentIndex(-1);
    DBLIslem->setCurrentIndex(-1);
    // If the no-payment text is not in the list, findText gives -1; entry() maps an empty choice
    // to NoPayment anyway.
    CBOdeme->setCurrentIndex(CBOdeme->findText(SalesService::NoPayment));
    CBSadeceOdeme->setChecked(false);
    // A user missing from the loaded codes is added so the combo can still show and return it.
    if (DBYetkili->findText(m_entry.user) < 0)
        DBYetkili->addItem(m_entry.user);
    DBYetkili->setCurrentIndex(DBYetkili->findText(m_entry.user));
    DBEvrakNo->setText(m_entry.document);
    DBAciklama->clear();
    DBTarih->setDate(m_entry.date);
    DBGercek->setChecked(m_entry.realised);
    DBIslemTipi->setCurrentIndex(m_entry.kind);
    m_filling = false;
    // Cleared after m_filling is reset, so the resulting textChanged recomputes the bonus
    // normally.
    DBTutar->clear();
    DBBBonus->clear();
    LBakiye->setText(SalesService::initialBalanceLabel());
    // Called explicitly because clearing an already empty box emits no textChanged, and the bonus
    // must still be recomputed for the new row.
    amountChanged();
}

// ------------------------------------------------------------------ the row

qint64 TFISLEMGIR::memberId() const
{
    // An empty combo means no member, reported as 0.
    return DBLUye->currentIndex() < 0 ? 0 : DBLUye->currentData().toLongLong();
}

SalesService::Entry TFISLEMGIR::entry() const
{
    // Starts from m_entry so the fields no control holds keep the new row's values.
    SalesService::Entry e = m_entry;
    e.memberId = memberId();
    e.date = DBTarih->date();
    e.document = DBEvrakNo->text();
    e.description = DBAciklama->text();
    // With no type chosen the type is an empty string.
    e.type = DBLIslem->currentIndex() < 0 ? QString() : DBLIslem->currentText();
    e.amount = SalesService::amountOf(DBTutar->text());
    e.payment = CBOdeme->currentIndex() < 0 ? SalesService::NoPayment : CBOdeme->currentText();
    e.paymentOnly = CBSadeceOdeme->isChecked();
    e.user = DBYetkili->currentText();
    e.realised = DBGercek->isChecked();
    // Guards against an empty kind combo (-1) by falling back to kind 0.
    e.kind = qMax(0, DBIslemTipi->currentIndex());
    // Taken from m_entry, which amountChanged keeps in step with the amount box.
    e.bonus = m_entry.bonus;
    return e;
}

void TFISLEMGIR::setMember(qint64 id)
{
    // Ids of 0 or below select nothing, which clears the member.
    int index = id > 0 ? DBLUye->findData(id) : -1;
    if (id > 0 && index < 0) {
        // a member saved after the list was read
        const QString name = m_service.memberName(id);
        // An id the service cannot name is not added; the index stays -1 and the member is
        // cleared, as for 0.
        if (!name.isEmpty()) {
            DBLUye->addItem(name, id);
            index = DBLUye->count() - 1;
        }
    }
    DBLUye->setCurrentIndex(index);
    // With no member, the balance label goes back to its initial text and the bonus total is
    // emptied.
    if (index < 0) {
        LBakiye->setText(SalesService::initialBalanceLabel());
        DBBBonus->clear();
        return;
    }
    LBakiye->setText(m_service.balanceLabel(id));
    // Shown with two decimals, like the row's own bonus.
    DBBBonus->setText(DataSetTotals::numberText(m_service.bonusTotal(id), 2));
}

void TFISLEMGIR::typeChosen()
{
    // Nothing selected (a cleared or reset list) leaves the amount as it is.
    if (DBLIslem->currentIndex() < 0)
        return;
    // Setting the text emits textChanged, so amountChanged recomputes the bonus from the type's
    // price.
    DBTutar->setText(SalesService::amountText(m_service.typePrice(DBLIslem->currentText())));
}

void TFISLEMGIR::amountChanged()
{
    // Stored in m_entry rather than read back from the box, so entry() carries the service's
    // figure and not the formatted text.
    m_entry.bonus = m_service.bonusFor(SalesService::amountOf(DBTutar->text()));
    DBBonus->setText(DataSetTotals::numberText(m_entry.bonus, 2));
}

void TFISLEMGIR::paymentOnlyChanged()
{
    // Only the type row is hidden; a type already chosen stays selected, and entry() still reads
    // it together with the paymentOnly flag.
    const bool only = CBSadeceOdeme->isChecked();
    LSatis->setHidden(only);
    DBLIslem->setHidden(only);
    BtnIslemSec->setHidden(only);
}

void TFISLEMGIR::refreshCommands()
{
    // The label acts as a link only when a member picker is registered; pickMember checks the same
    // condition.
    const bool picker = memberPickerAvailable();
    LAdiSoyadi->setEnabled(picker);
    LAdiSoyadi->setCursor(picker ? Qt::PointingHandCursor : Qt::ArrowCursor);
    BtnFatura->setEnabled(SalesInvoice::available());
}

// ------------------------------------------------------------------ commands

bool TFISLEMGIR::save()
{
    SalesService::Entry e = entry();
    // Any outcome other than Saved (refused, declined, failed) leaves m_entry and the controls
    // untouched.
    if (m_service.save(e) != SalesService::Outcome::Saved)
        return false;
    // The saved entry becomes m_entry; saveAndPrint reads the member and document number from it.
    m_entry = e;
    return true;
}

void TFISLEMGIR::ok()
{
    if (!save())
        return; // refused, declined or failed: the row stays as it was
    // Unlike reject, accept does not clear SeciliUyeID, so it is cleared here before closing.
    EKartNo->clear();
    m_sdm.SeciliUyeID.clear();
    accept();
}

void TFISLEMGIR::cancel()
{
    reject();
}

void TFISLEMGIR::reject()
{
    // Esc and cancel both arrive here, so the main window's member choice is dropped on every
    // close that does not save.
    m_sdm.SeciliUyeID.clear();
    TFSimple::reject();
}

void TFISLEMGIR::saveAndPrint()
{
    // Availability is checked first so that no row is saved when the invoice cannot be printed.
    if (!SalesInvoice::available() || !save())
        return;
    const SalesService::Entry saved = m_entry;
    try {
        // Opens every UYEISLEM row of this document for this member, in id order; for member 42
        // and document 1005 the filter is UYEID=42 AND EVRAKNO= followed by the quoted 1005.
        TDDSet rows(nullptr, QStringLiteral("qUyeIslemFatura"));
        rows.setConnection(&m_sdm.DB);
        rows.eTableName = QStringLiteral("UYEISLEM");
        rows.eFilter = QStringLiteral("UYEID=") + QString::number(saved.memberId) + QStringLiteral(" AND EVRAKNO=")
                       + m_sdm.SQLQuote(saved.document);
        rows.eOrder = QStringLiteral("UYEISLEMID");
        rows.open();
        SalesInvoice::print(m_sdm, rows, saved.memberId);
    } catch (const std::exception &e) {
        // The row is already saved when printing fails, so the error is only shown and the window
        // still moves on to a new row.
        Messages::Error(QString::fromUtf8(e.what()));
    }
    newRow();
    EKartNo->clear();
}

void TFISLEMGIR::cardKey()
{
    // Called on every key press with the text as it was before that key; typing 1234 and then
    // Enter looks up 1234. No match leaves the member unchanged.
    if (const auto id = m_service.memberByCard(EKartNo->text()))
        setMember(*id);
}

void TFISLEMGIR::keyEnter()
{
    // An empty key box triggers no lookup; a key with no match leaves the member unchanged.
    if (EAnahtar->text().isEmpty())
        return;
    if (const auto id = m_service.memberByKey(EAnahtar->text()))
        setMember(*id);
}

void TFISLEMGIR::pickType()
{
    // typePicker is a replaceable static; when it has been emptied, nothing is picked.
    const std::optional<QString> name = typePicker() ? typePicker()(m_sdm) : std::nullopt;
    if (!name)
        return;
    // the types may have changed in the picker
    m_filling = true;
    DBLIslem->clear();
    DBLIslem->addItems(m_service.saleTypes());
    // Forcing the index to -1 under m_filling means the next line always changes the index, even
    // when the picked type sits at the old position.
    DBLIslem->setCurrentIndex(-1);
    m_filling = false;
    // This change runs typeChosen, so the amount takes the picked type's price; a name missing
    // from the reloaded list leaves no type and the amount unchanged.
    DBLIslem->setCurrentIndex(DBLIslem->findText(*name));
}

void TFISLEMGIR::pickMember()
{
    if (!memberPickerAvailable())
        return;
    const FormRegistry::Result picked = FormRegistry::open(kUyeSec, {FormRegistry::List, true, {}, {}});
    // Only an explicit pick with a valid value counts; closing the picker leaves the member as it
    // is.
    if (picked.code != FormOpener::Picked || !picked.value.isValid())
        return;
    const qint64 id = picked.value.toLongLong();
    // Ids of 0 or below are ignored instead of clearing the current member.
    if (id > 0)
        setMember(id);
}

bool TFISLEMGIR::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == EKartNo) {
            // The card box's key press is not consumed, so the key still reaches the line edit
            // after the lookup.
            cardKey(); // the text as it stands before the key
        } else if (watched == EAnahtar && enter) {
            keyEnter();
            // Enter is consumed so it does not reach the dialog's default button.
            return true;
        } else if (watched == DBLUye && key->key() == Qt::Key_Delete) {
            setMember(0);
            // Delete on the member combo clears the member and is consumed.
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease && watched == LAdiSoyadi) {
        pickMember();
        return true;
    }
    return TFSimple::eventFilter(watched, event);
}

// ------------------------------------------------------------------ pickers and registry

std::function<std::optional<QString>(TFSDM &)> &TFISLEMGIR::typePicker()
{
    // One function object shared by all windows; returned by reference so it can be replaced, and
    // by default it opens the transaction types window as a picker.
    static std::function<std::optional<QString>(TFSDM &)> picker = [](TFSDM &sdm) {
        return TFISLEMTANIM::pickName(sdm);
    };
    return picker;
}

bool TFISLEMGIR::memberPickerAvailable()
{
    return FormRegistry::has(kUyeSec);
}

void TFISLEMGIR::install(TFSDM &sdm)
{
    // The QPointer turns a deleted TFSDM into NotShown instead of a dangling reference.
    FormRegistry::add(QStringLiteral("ISLEMGIR"), [s = QPointer<TFSDM>(&sdm)](const FormRegistry::Request &r) {
        if (!s)
            return FormOpener::NotShown;
        // Each request builds its own window on the stack and discards it after exec returns.
        TFISLEMGIR window(*s);
        window.Modal = true;
        try {
            window.prepare(r.argument);
        } catch (const std::exception &e) {
            Messages::Error(QString::fromUtf8(e.what()));
            return FormOpener::NotShown;
        }
        // The dialog's exec result becomes the registry request's result.
        return window.exec();
    });
}

/*
 * Implements the desk window for entries and exits. A card number comes from typing, a reader or
 * the member list, and CheckInService resolves it into a member. The window then shows that
 * member's data, photo and last visit, and Tamamla checks the key number and accepts. One window
 * per data module is kept in a static table and reused. It opens either from the menu through
 * openFromMenu, or from the service through the keyPrompt callback, which locks the card box and
 * records the entry before accepting. User steps run through runGuarded, which ignores EAbort and
 * shows other EException messages.
 */
#include "TFGiris.h"

#include "session/TFSDM.h"
#include "core/DDSet.h"
#include "core/EException.h"
#include "core/SqlDialect.h"
#include "core/TurkishText.h"
#include "core/Messages.h"
#include "forms/ui/FormRegistry.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// Registry names of the transaction and member card forms, and the mode stored for an entry.
const QString kIslemGir = QStringLiteral("ISLEMGIR");
const QString kUyeKart = QStringLiteral("UyeKart");
const QString kGiris = QStringLiteral("GIRIS");
// Item data role for each list entry's card number; the member id sits in the default user role
// given by addItem.
constexpr int kCardRole = Qt::UserRole + 1;

// A display-only box that never takes focus, so Tab moves only between the input boxes and
// buttons.
QLineEdit *readOnlyField(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

QString textOf(const QVariant &v)
{
    // A null value shows as empty text rather than any converted form.
    return v.isNull() ? QString() : v.toString();
}

QString dateText(const QVariant &v)
{
    // Dates and times go through the dialect's parser, and anything it cannot parse shows as
    // empty.
    const QDateTime dt = SqlDialect::parseDateTime(v);
    return dt.isValid() ? dt.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString timeText(const QVariant &v)
{
    const QDateTime dt = SqlDialect::parseDateTime(v);
    return dt.isValid() ? dt.toString(QStringLiteral("HH:mm")) : QString();
}

QString moneyText(const QVariant &v)
{
    // Two decimals in the Turkish number format; a null or invalid value shows empty rather than
    // as zero.
    return v.isNull() || !v.isValid() ? QString() : TurkishText::formatNumber(v.toDouble(), 2);
}

QString countText(const QVariant &v)
{
    return v.isNull() || !v.isValid() ? QString() : QString::number(v.toLongLong());
}

// Re-enables a control on every way out of a step.
class EnableAgain
{
public:
    // Disables the widget at once; the destructor enables it again, even when the step throws.
    explicit EnableAgain(QWidget *w)
        : m_w(w)
    {
        m_w->setEnabled(false);
    }
    ~EnableAgain() { m_w->setEnabled(true); }
    EnableAgain(const EnableAgain &) = delete;
    EnableAgain &operator=(const EnableAgain &) = delete;

private:
    QWidget *m_w;
};

// One kept window per data module. QPointer turns null if the window is deleted elsewhere, and
// instance then makes a new one.
QHash<TFSDM *, QPointer<TFGiris>> &keptWindows()
{
    static QHash<TFSDM *, QPointer<TFGiris>> windows;
    return windows;
}

} // namespace

TFGiris::TFGiris(TFSDM &sdm, QWidget *parent)
    : TFSimple(parent)
    , m_sdm(sdm)
    , m_service(sdm)
{
    setObjectName(QStringLiteral("FGiris"));
    setWindowTitle(QStringLiteral("Giriş Çıkış Formu"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);

    // The member list shows first and last name joined with a space, with a missing part taken as
    // empty.
    qUyeler = new TDDSet(this, QStringLiteral("qUyeler"));
    qUyeler->setConnection(&m_sdm.DB);
    qUyeler->eTableName = QStringLiteral("UYEKART");
    qUyeler->eColumns
        = QStringLiteral("COALESCE(ADI,'')||' '||COALESCE(SOYADI,'') AS ADSOYAD,UYEID,KARTNO");
    qUyeler->eOrder = QStringLiteral("ADI,SOYADI");
    tUyeFoto = new TDDSet(this, QStringLiteral("tUyeFoto"));
    tUyeFoto->setConnection(&m_sdm.DB);
    tUyeFoto->eTableName = QStringLiteral("UYEFOTO");
    tUyeFoto->eColumns = QStringLiteral("HFOTOID,UYEID,HFOTO");
    tUyeFoto->eOrder = QStringLiteral("HFOTOID DESC"); // the newest photo first

    buildLayout();

    // the base's buttons serve as "Tamamla" and "&Çık"
    BtnTamamla = BtnPost;
    BtnTamamla->setText(QStringLiteral("Tamamla"));
    BtnTamamla->setDefault(true);
    // The base connects the post button to accept. That connection is removed, so the window
    // closes only when Tamamla succeeds.
    disconnect(BtnTamamla, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnTamamla, &QPushButton::clicked, this, [this] { runGuarded([this] { Tamamla(); }); });
    BtnCik = BtnVazgec;
    BtnCik->setText(QStringLiteral("&Çık"));
    BtnIslemGir = new QPushButton(QStringLiteral("&İşlem Gir"), Panel44);
    BtnIslemGir->setObjectName(QStringLiteral("BtnIslemGir"));
    // The transaction button goes second in the base's button row, but only when that row is a
    // horizontal layout.
    if (auto *row = qobject_cast<QHBoxLayout *>(Panel44->layout()))
        row->insertWidget(1, BtnIslemGir);
    connect(BtnIslemGir, &QPushButton::clicked, this,
            [this] { runGuarded([this] { openTransactionEntry(); }); });
    // Enter in an empty key box moves on to "Tamamla"
    setTabOrder(EAno, BtnTamamla);
    setTabOrder(BtnTamamla, BtnIslemGir);
    setTabOrder(BtnIslemGir, BtnCik);

    connect(LCBUye, QOverload<int>::of(&QComboBox::activated), this, &TFGiris::memberChosen);
    // Every change in the key box is mirrored into the data module.
    connect(EAno, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_sdm.GirisAnahtarText = text; });
    // Key presses in the two input boxes and clicks on the name are handled in eventFilter.
    EKartNo->installEventFilter(this);
    EAno->installEventFilter(this);
    DBADI->installEventFilter(this);
    updateCommands();
}

TFGiris::~TFGiris() = default;

void TFGiris::buildLayout()
{
    QFont big = font();
    big.setPixelSize(22);
    big.setBold(true);

    EKartNo = new QLineEdit(Panel3);
    EKartNo->setObjectName(QStringLiteral("EKartNo"));
    EKartNo->setFont(big);
    LCBUye = new QComboBox(Panel3);
    LCBUye->setObjectName(QStringLiteral("LCBUye"));
    LCBUye->setProperty("Tag", 7); // member names are never translated
    LCBUye->setMinimumWidth(260);
    auto *cardLabel = new QLabel(QStringLiteral("Kartı Okutunuz :"), Panel3);
    cardLabel->setObjectName(QStringLiteral("LblKartNo"));
    cardLabel->setFont(big);
    cardLabel->setBuddy(EKartNo);
    auto *listLabel = new QLabel(QStringLiteral("veya Listeden Seçiniz"), Panel3);
    listLabel->setObjectName(QStringLiteral("LblListe"));
    listLabel->setBuddy(LCBUye);
    auto *top = new QHBoxLayout;
    top->addWidget(cardLabel);
    top->addWidget(EKartNo, 2);
    top->addSpacing(16);
    top->addWidget(listLabel);
    top->addWidget(LCBUye, 2);

    DBADI = readOnlyField("DBADI", Panel3);
    DBSOYADI = readOnlyField("DBSOYADI", Panel3);
    DBGIRISMESAJ = readOnlyField("DBGIRISMESAJ", Panel3);
    DBUYEKISITIPI = readOnlyField("DBUYEKISITIPI", Panel3);
    DBBORCU = readOnlyField("DBBORCU", Panel3);
    DBEXTRABORCU = readOnlyField("DBEXTRABORCU", Panel3);
    DBGIRISSAYISI = readOnlyField("DBGIRISSAYISI", Panel3);
    DBONCEKIGELIS = readOnlyField("DBONCEKIGELIS", Panel3);
    for (QLineEdit *money : {DBBORCU, DBEXTRABORCU, DBGIRISSAYISI, DBONCEKIGELIS})
        money->setAlignment(Qt::AlignRight);
    auto *nameLabel = new QLabel(QStringLiteral("Adı "), Panel3);
    nameLabel->setObjectName(QStringLiteral("LblAdi"));
    auto *person = new QFormLayout;
    person->addRow(nameLabel, DBADI);
    person->addRow(new QLabel(QStringLiteral("Soyadı"), Panel3), DBSOYADI);
    person->addRow(new QLabel(QStringLiteral("Mesajınız"), Panel3), DBGIRISMESAJ);
    person->addRow(new QLabel(QStringLiteral("Kişi Tip"), Panel3), DBUYEKISITIPI);

    GBUyelik = new QGroupBox(QStringLiteral("Üyelik"), Panel3);
    GBUyelik->setObjectName(QStringLiteral("GBUyelik"));
    DBUYEBAS = readOnlyField("DBUYEBAS", GBUyelik);
    DBUYEBITIS = readOnlyField("DBUYEBITIS", GBUyelik);
    DBBASSAAT = readOnlyField("DBBASSAAT", GBUyelik);
    DBBITISSAAT = readOnlyField("DBBITISSAAT", GBUyelik);
    DBUYETIPI = readOnlyField("DBUYETIPI", GBUyelik);
    auto *membership = new QGridLayout(GBUyelik);
    membership->addWidget(new QLabel(QStringLiteral("Üyelik Tarih Aralığı"), GBUyelik), 0, 0);
    membership->addWidget(DBUYEBAS, 0, 1);
    membership->addWidget(DBUYEBITIS, 0, 2);
    membership->addWidget(new QLabel(QStringLiteral("Saat Aralığı"), GBUyelik), 1, 0);
    membership->addWidget(DBBASSAAT, 1, 1);
    membership->addWidget(DBBITISSAAT, 1, 2);
    membership->addWidget(new QLabel(QStringLiteral("Üyelik Tipi"), GBUyelik), 2, 0);
    membership->addWidget(DBUYETIPI, 2, 1, 1, 2);

    auto *account = new QFormLayout;
    account->addRow(new QLabel(QStringLiteral("Toplam Bakiyeniz :"), Panel3), DBBORCU);
    account->addRow(new QLabel(QStringLiteral("Ekstra Bakiyeniz :"), Panel3), DBEXTRABORCU);
    account->addRow(new QLabel(QStringLiteral("Toplam Kontür"), Panel3), DBGIRISSAYISI);
    account->addRow(new QLabel(QStringLiteral("Kullanılan Kontür"), Panel3), DBONCEKIGELIS);

    GBOnceki = new QGroupBox(QStringLiteral("Önceki Geçiş Bilgileri"), Panel3);
    GBOnceki->setObjectName(QStringLiteral("GBOnceki"));
    DBGTARIH = readOnlyField("DBGTARIH", GBOnceki);
    DBGSAAT = readOnlyField("DBGSAAT", GBOnceki);
    DBGANAHTARNO = readOnlyField("DBGANAHTARNO", GBOnceki);
    DBGTIP = readOnlyField("DBGTIP", GBOnceki);
    auto *previous = new QFormLayout(GBOnceki);
    previous->addRow(new QLabel(QStringLiteral("Tarih"), GBOnceki), DBGTARIH);
    previous->addRow(new QLabel(QStringLiteral("Saat"), GBOnceki), DBGSAAT);
    previous->addRow(new QLabel(QStringLiteral("Anahtar No"), GBOnceki), DBGANAHTARNO);
    previous->addRow(QString(), DBGTIP);

    DBFoto = new QLabel(Panel3);
    DBFoto->setObjectName(QStringLiteral("DBFoto"));
    DBFoto->setProperty("Tag", 7);
    DBFoto->setFixedSize(200, 240);
    DBFoto->setAlignment(Qt::AlignCenter);
    DBFoto->setFrameShape(QFrame::StyledPanel);

    auto *left = new QVBoxLayout;
    left->addLayout(person);
    left->addWidget(GBUyelik);
    left->addLayout(account);
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(DBFoto, 0, Qt::AlignHCenter);
    right->addWidget(GBOnceki);
    right->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addLayout(left, 3);
    middle->addSpacing(16);
    middle->addLayout(right, 2);

    TCYon = new QTabBar(Panel3);
    TCYon->setObjectName(QStringLiteral("TCYon"));
    TCYon->addTab(QStringLiteral("Giriş"));
    TCYon->addTab(QStringLiteral("Çıkış"));
    TCYon->setFocusPolicy(Qt::NoFocus);
    TCYon->setExpanding(false);
    EAno = new QLineEdit(Panel3);
    EAno->setObjectName(QStringLiteral("EAno"));
    EAno->setFont(big);
    auto *keyLabel = new QLabel(QStringLiteral("Anahtar No "), Panel3);
    keyLabel->setObjectName(QStringLiteral("LblAno"));
    keyLabel->setFont(big);
    keyLabel->setBuddy(EAno);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(TCYon);
    bottom->addSpacing(16);
    bottom->addWidget(keyLabel);
    bottom->addWidget(EAno, 1);

    auto *layout = new QVBoxLayout(Panel3);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    // Tab goes from the card box to the list and on to the key box; the constructor continues the
    // order to the buttons.
    setTabOrder(EKartNo, LCBUye);
    setTabOrder(LCBUye, EAno);
}

// ---------------------------------------------------------------------------------------------

void TFGiris::showEvent(QShowEvent *event)
{
    TFSimple::showEvent(event);
    // The member list is reloaded on every show, so members added meanwhile appear. Focus then
    // starts in the key box.
    runGuarded([this] { loadMemberList(); });
    updateCommands();
    EAno->setFocus();
}

void TFGiris::loadMemberList()
{
    LCBUye->clear();
    qUyeler->close();
    qUyeler->open();
    // Each item shows the name, keeps the member id as its data and keeps the card number under
    // kCardRole.
    for (qUyeler->first(); !qUyeler->eof(); qUyeler->next()) {
        LCBUye->addItem(qUyeler->value(QStringLiteral("ADSOYAD")).toString(),
                        qUyeler->value(QStringLiteral("UYEID")));
        LCBUye->setItemData(LCBUye->count() - 1, qUyeler->value(QStringLiteral("KARTNO")),
                            kCardRole);
    }
    // With nothing selected, KartNoOku takes no card from the list until the user picks one.
    LCBUye->setCurrentIndex(-1);
}

void TFGiris::memberChosen(int index)
{
    // Ignores the -1 index that means no item.
    if (index < 0)
        return;
    // the member of the list is read through its card, as a card read would
    EKartNo->clear();
    runGuarded([this] { KartNoOku(); });
}

bool TFGiris::eventFilter(QObject *watched, QEvent *event)
{
    // Any key press in an editable card box clears the shown member first, so old data never
    // completes for a new card. Enter without modifiers in a non-empty box runs Tamamla and is
    // consumed; in the card box, focus returns there for the next read. A mouse release on the
    // name opens the member card.
    if (event->type() == QEvent::KeyPress && (watched == EKartNo || watched == EAno)) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && key->modifiers() == Qt::NoModifier;
        if (watched == EKartNo) {
            if (!EKartNo->isReadOnly())
                clearMember(); // what is typed is another card
            if (enter && !EKartNo->text().isEmpty()) {
                runGuarded([this] { Tamamla(); });
                EKartNo->setFocus();
                return true;
            }
        } else if (enter && !EAno->text().isEmpty()) {
            runGuarded([this] { Tamamla(); });
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease && watched == DBADI) {
        runGuarded([this] { openMemberCard(); });
        return true;
    }
    return TFSimple::eventFilter(watched, event);
}

void TFGiris::runGuarded(const std::function<void()> &step)
{
    // EAbort ends a step without a message, and other EException errors are shown. Exceptions of
    // other types are not caught here.
    try {
        step();
    } catch (const EAbort &) {
    } catch (const EException &e) {
        Messages::Error(e.message());
    }
}

// ---------------------------------------------------------------------------------------------

bool TFGiris::KartNoOku()
{
    // With an empty card box, the card number of the selected list item is used. Returns false,
    // with the display cleared, when there is no card or no member is found.
    if (EKartNo->text().isEmpty() && LCBUye->currentIndex() >= 0)
        EKartNo->setText(LCBUye->currentData(kCardRole).toString());
    if (EKartNo->text().isEmpty()) {
        clearMember();
        return false;
    }
    // The card box is disabled during the lookup and enabled again however the lookup ends.
    EnableAgain again(EKartNo);
    try {
        m_member = m_service.lookupCard(EKartNo->text());
    } catch (const EQuotaUsedUp &e) {
        // the member stays on screen with the used-up counts beside the message
        m_member = e.member();
        showMember();
        showPhoto();
        // Rethrown so the caller reports the used-up quota.
        throw;
    } catch (...) {
        // Any other failure clears the display and is passed on.
        clearMember();
        throw;
    }
    if (!m_member.found) {
        clearMember();
        return false;
    }
    showMember();
    showPhoto();
    // A successful read resets the direction to entry, both on the tab bar and in the data module.
    m_mode = kGiris;
    m_sdm.GirisMode = m_mode;
    TCYon->setCurrentIndex(0);
    return true;
}

// Reads the card again each time, so the completed entry is for what the card box holds now. After
// that, it may offer the payment form, insists on a key when the settings require one for entries,
// and checks that the key is free. It then records the entry when a recorder is set, stores the
// key and accepts.
void TFGiris::Tamamla()
{
    if (!KartNoOku())
        return;
    // without the transaction entry there is no payment to take, so there is nothing to ask
    if (m_service.paymentQuestionDue(m_member) && FormRegistry::has(kIslemGir)
        && Messages::Confirm(CheckInService::paymentQuestion(m_member.extraBalance())))
        openTransactionEntry();
    // When no key is typed but entries require one, focus moves to the key box and the window
    // stays open; Enter there completes later.
    if (EAno->text().isEmpty() && m_service.readSettings().keyRequired && m_mode == kGiris) {
        EAno->setFocus();
        return;
    }
    // checkKeyFree throws when the key is taken, and through runGuarded that leaves the window
    // open with the message shown.
    const QString key = CheckInService::keyOf(EAno->text());
    EAno->setFocus();
    m_service.checkKeyFree(key);
    if (m_record)
        m_record(key); // throws when another desk took the key in the meantime
    m_sdm.GirisAnahtarNo = key;
    accept();
}

// ---------------------------------------------------------------------------------------------

void TFGiris::showMember()
{
    // Fills every display box from the member row and the last-visit map. Keys missing from either
    // map give null values and so empty boxes.
    const QVariantMap &r = m_member.row;
    DBADI->setText(textOf(r.value(QStringLiteral("ADI"))));
    DBSOYADI->setText(textOf(r.value(QStringLiteral("SOYADI"))));
    DBGIRISMESAJ->setText(textOf(r.value(QStringLiteral("GIRISMESAJ"))));
    DBUYEBAS->setText(dateText(r.value(QStringLiteral("UYEBAS"))));
    DBUYEBITIS->setText(dateText(r.value(QStringLiteral("UYEBITIS"))));
    DBBASSAAT->setText(timeText(r.value(QStringLiteral("BASSAAT"))));
    DBBITISSAAT->setText(timeText(r.value(QStringLiteral("BITISSAAT"))));
    DBUYETIPI->setText(textOf(r.value(QStringLiteral("UYETIPI"))));
    DBUYEKISITIPI->setText(textOf(r.value(QStringLiteral("UYEKISITIPI"))));
    DBBORCU->setText(moneyText(r.value(QStringLiteral("BORCU"))));
    DBEXTRABORCU->setText(moneyText(r.value(QStringLiteral("EXTRABORCU"))));
    DBGIRISSAYISI->setText(countText(r.value(QStringLiteral("GIRISSAYISI"))));
    DBONCEKIGELIS->setText(countText(r.value(QStringLiteral("ONCEKIGELIS"))));
    const QVariantMap &v = m_member.lastVisit;
    DBGTARIH->setText(dateText(v.value(QStringLiteral("TARIH"))));
    DBGSAAT->setText(timeText(v.value(QStringLiteral("SAAT"))));
    DBGANAHTARNO->setText(textOf(v.value(QStringLiteral("ANAHTARNO"))));
    DBGTIP->setText(textOf(v.value(QStringLiteral("TIP"))));
    // Read-only boxes scroll back to their start, so long texts show their beginning.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        if (e->isReadOnly())
            e->setCursorPosition(0);
    updateCommands();
}

void TFGiris::clearMember()
{
    // An empty Member has found unset, which the other methods test before using the member.
    m_member = CheckInService::Member();
    for (QLineEdit *e : {DBADI, DBSOYADI, DBGIRISMESAJ, DBUYEBAS, DBUYEBITIS, DBBASSAAT,
                         DBBITISSAAT, DBUYETIPI, DBUYEKISITIPI, DBBORCU, DBEXTRABORCU,
                         DBGIRISSAYISI, DBONCEKIGELIS, DBGTARIH, DBGSAAT, DBGANAHTARNO, DBGTIP})
        e->clear();
    DBFoto->clear();
    // Closing the photo set also drops the previous member's photo row.
    tUyeFoto->close();
    updateCommands();
}

void TFGiris::showPhoto()
{
    // Shows the newest photo row of the member. With no row, or bytes that do not decode, the
    // label stays empty.
    DBFoto->clear();
    tUyeFoto->close();
    tUyeFoto->eFilter = QStringLiteral("UYEID=0") + QString::number(m_member.id());
    tUyeFoto->open();
    if (tUyeFoto->isEmpty())
        return;
    QPixmap photo;
    if (photo.loadFromData(tUyeFoto->value(QStringLiteral("HFOTO")).toByteArray()))
        DBFoto->setPixmap(
            photo.scaled(DBFoto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TFGiris::rereadMember()
{
    // Reads the member again by id after another form may have changed it; a member no longer
    // found clears the display.
    if (!m_member.found)
        return;
    m_member = m_service.lookupMember(m_member.id());
    if (m_member.found)
        showMember();
    else
        clearMember();
}

void TFGiris::openTransactionEntry()
{
    if (!FormRegistry::has(kIslemGir))
        return;
    FormRegistry::Request request;
    request.modal = true;
    // The transaction form gets the member id as its argument, or an empty argument when no member
    // is shown.
    request.argument = m_member.found ? QString::number(m_member.id()) : QString();
    FormRegistry::open(kIslemGir, request);
    rereadMember(); // the balances shown are the current ones
}

void TFGiris::openMemberCard()
{
    if (!m_member.found || !FormRegistry::has(kUyeKart))
        return;
    // Opens the member card modally for editing this member, then shows the reread data.
    FormRegistry::open(kUyeKart,
                       {FormRegistry::EditRecord, true,
                        QStringLiteral("UYEID=0") + QString::number(m_member.id()), QString()});
    rereadMember();
}

void TFGiris::updateCommands()
{
    // The button and the hand cursor on the name follow whether the other forms are registered.
    BtnIslemGir->setEnabled(FormRegistry::has(kIslemGir));
    const bool card = m_member.found && FormRegistry::has(kUyeKart);
    DBADI->setCursor(card ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// ---------------------------------------------------------------------------------------------

bool TFGiris::prompt(const QString &card, const CheckInService::RecordEntry &record)
{
    // Clears the stored key and any old recorder before reading, so a read that throws leaves
    // nothing to record.
    m_sdm.GirisAnahtarNo.clear();
    m_record = nullptr;
    EKartNo->setText(card);
    EAno->clear();
    KartNoOku(); // a used-up quota ends the read here, before the window shows
    // The entry is recorded for the card that was read: the card box and the list are locked
    // so that the window cannot complete for another member.
    m_record = record;
    // The card box and the list stay locked until Restore runs, whether exec returns or throws.
    EKartNo->setReadOnly(true);
    LCBUye->setEnabled(false);
    struct Restore
    {
        TFGiris *w;
        ~Restore()
        {
            w->m_record = nullptr;
            w->EKartNo->setReadOnly(false);
            w->LCBUye->setEnabled(true);
        }
    } restore {this};
    setWindowState(windowState() | Qt::WindowMaximized);
    // True only when the dialog was accepted; Tamamla accepts only after the recorder returns.
    return exec() == QDialog::Accepted;
}

int TFGiris::openFromMenu(const QString &card)
{
    // Without a recorder, a menu opening only shows the member and stores the key. A card from the
    // request is read, and any error is shown rather than thrown.
    m_record = nullptr;
    EAno->clear();
    EKartNo->setText(card);
    clearMember();
    if (!card.isEmpty())
        runGuarded([this] { KartNoOku(); });
    setWindowState(windowState() | Qt::WindowMaximized);
    return exec();
}

TFGiris *TFGiris::instance(TFSDM &sdm)
{
    // operator[] inserts a null pointer for a new module, so the check below creates the window.
    QPointer<TFGiris> &kept = keptWindows()[&sdm];
    if (!kept) {
        kept = new TFGiris(sdm);
        // the window goes with its data module (the program ends, a test ends)
        QObject::connect(&sdm, &QObject::destroyed, [w = QPointer<TFGiris>(kept), s = &sdm] {
            keptWindows().remove(s);
            delete w.data();
        });
    }
    return kept;
}

void TFGiris::install(TFSDM &sdm)
{
    FormRegistry::add(QStringLiteral("Giris"),
                      [s = QPointer<TFSDM>(&sdm)](const FormRegistry::Request &r) {
                          // The callback holds a QPointer to the module, so once the module is
                          // gone it returns 0 instead of using it.
                          return s ? instance(*s)->openFromMenu(r.argument) : 0;
                      });
}

CheckInService::KeyPrompt TFGiris::keyPrompt(TFSDM &sdm)
{
    // This is the callback the service uses to ask for a key; it returns false once the module is
    // gone.
    return [s = QPointer<TFSDM>(&sdm)](const QString &card,
                                       const CheckInService::RecordEntry &record) {
        return s ? instance(*s)->prompt(card, record) : false;
    };
}

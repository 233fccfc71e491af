/*
 * Builds the card's general page from the row tables below. Grouped editors fill the left side,
 * and the right side holds a photo column with mailing and status radio groups; the page's buttons
 * are wired to TFUyeKart actions. RadioField keeps a one-letter field of the member set and a
 * QButtonGroup in step in both directions, and guards against reacting to its own refresh.
 * checkCardNumber validates KARTNO through the service when the editor is left. refreshCommands
 * enables the buttons from the saved and editable flags, the card's add right and whether a text
 * file editor exists.
 */
#include "GenelPage.h"

#include "session/TFSDM.h"
#include "core/DDSet.h"
#include "core/EException.h"
#include "core/Messages.h"
#include "forms/ui/FieldBinder.h"
#include "forms/ui/TFStdAdo.h"
#include "members/MemberCardService.h"
#include "members/ui/MemberPhotoPanel.h"
#include "members/ui/TFUyeKart.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A radio group bound to a one-letter field ("E"/"H", "A"/"P").
class RadioField final : public QGroupBox
{
public:
    // Each item is a caption and the letter stored for it.
    RadioField(const QString &title, TDDSet *ds, const QString &field,
               const QList<QPair<QString, QString>> &items, FieldBinder *binder, QWidget *parent)
        : QGroupBox(title, parent)
        , m_ds(ds)
        , m_field(field)
    {
        setObjectName(QStringLiteral("RG") + field);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(6, 2, 6, 2);
        m_group = new QButtonGroup(this);
        for (const auto &item : items) {
            auto *b = new QRadioButton(item.first, this);
            // The letter goes into both the button's "value" property and its name, so for EMAILAT
            // the group is RGEMAILAT and the Evet button RBEMAILATE.
            b->setObjectName(QStringLiteral("RB") + field + item.second);
            b->setProperty("value", item.second);
            m_group->addButton(b);
            row->addWidget(b);
        }
        row->addStretch(1);
        connect(m_group, &QButtonGroup::buttonClicked, this, [this, binder](QAbstractButton *b) {
            // A click does nothing while refresh is setting the buttons, when the set is inactive
            // or has no current row, or when the binder is read-only.
            if (m_updating || !m_ds->isActive() || m_ds->recNo() < 0 || binder->isReadOnly())
                return;
            try {
                // In Browse, a mayEdit callback that refuses puts the buttons back to the stored
                // value and leaves the row untouched; otherwise the row enters edit before the
                // letter is written.
                if (m_ds->state() == TDDSet::State::Browse) {
                    if (binder->mayEdit && !binder->mayEdit(*m_ds)) {
                        refresh();
                        return;
                    }
                    m_ds->edit();
                }
                m_ds->setValue(m_field, b->property("value").toString());
            } catch (const EAbort &) {
                refresh();
            } catch (const std::exception &e) {
                refresh();
                Messages::Error(QString::fromUtf8(e.what()));
            }
        });
        // Moving, a row change, a reset or a state change all re-read the field, so the buttons
        // follow the set.
        for (auto signal : {&TDDSet::currentChanged, &TDDSet::rowChanged})
            connect(ds, signal, this, [this] { refresh(); });
        connect(ds, &TDDSet::dataReset, this, [this] { refresh(); });
        connect(ds, &TDDSet::stateChanged, this, [this] { refresh(); });
    }

    // Reads the current row's field, or nothing when there is no active current row, and checks
    // the button whose letter matches it.
    void refresh()
    {
        m_updating = true;
        const TField *f
            = m_ds->isActive() && m_ds->recNo() >= 0 ? m_ds->findField(m_field) : nullptr;
        const QString value = f ? f->value().toString() : QString();
        // Exclusivity is dropped while the buttons are set so that all of them can be unchecked;
        // an exclusive group keeps one button checked.
        m_group->setExclusive(false);
        for (QAbstractButton *b : m_group->buttons())
            b->setChecked(!value.isEmpty() && b->property("value").toString() == value);
        m_group->setExclusive(true);
        m_updating = false;
    }

private:
    TDDSet *m_ds;
    QString m_field;
    QButtonGroup *m_group;
    bool m_updating = false;
};

using E = FieldEditor;

// clang-format off
QVector<FieldRow> memberRows()
{
    // The choice lists are static, so they are built once and reused on every call.
    static const QStringList sexes = {QStringLiteral("Erkek"), QStringLiteral("Kadın")};
    static const QStringList marital = {QStringLiteral("Bekar"), QStringLiteral("Evli"),
                                        QStringLiteral("Dul")};
    return {
        {"Adı",          "ADI",        E::Line,   25},
        {"Soyadı",       "SOYADI",     E::Line,   25},
        {"TC Kimlik No", "TCKIMLIKNO", E::Line,   25},
        {"Cinsiyeti",    "CINSIYETI",  E::Choice, 1, sexes},
        {"Doğum Yeri",   "DYERI",      E::Line,   25},
        {"Doğum Tarihi", "DTARIHI",    E::Date},
        {"Medeni Hali",  "MHALI",      E::Choice, 1, marital},
        {"Asil Üye",     "ASILUYEID",  E::Lookup},
        {nullptr,        "UYEID",      E::Label,  0, {}, "LUyeId"},
    };
}

QVector<FieldRow> membershipRows()
{
    // The person types are MemberCardService's own constants, so the UYEKISITIPI text offered here
    // matches what the service defines.
    static const QStringList persons = {MemberCardService::MainMember, MemberCardService::Spouse,
                                        MemberCardService::Child};
    return {
        {"Üyelik Tipi",   "UTIPID",      E::Lookup},
        {"Kişi Tipi",     "UYEKISITIPI", E::Choice, 15, persons},
        {"Tarih Aralığı", "UYEBAS",      E::Date},
        {nullptr,         "UYEBITIS",    E::Date},
        {"Saat  Aralığı", "BASSAAT",     E::Time},
        {nullptr,         "BITISSAAT",   E::Time},
        {"Tutar/Taksit",  "UYETUTAR",    E::Line},
        {nullptr,         "UYEDOVIZ",    E::Line,   5},
        {nullptr,         "UYEVADE",     E::Line},
        {"Ödeme",         "ODENEN",      E::Line},
        {"Üye Kart No",   "KARTNO",      E::Line,   20},
        {"Üye/A No",      "UYENO",       E::Line,   50},
        {"Ind%",          "INDORAN",     E::Line},
        {"Anahtar No",    "ANAHTARNO",   E::Line,   15},
    };
}

QVector<FieldRow> phoneRows()
{
    return {
        {"Tel",     "TEL",    E::Line, 20},
        {"Cep",     "CEP",    E::Line, 20},
        {"Ev Tel",  "EVTEL",  E::Line, 20},
        {"İş Tel",  "ISTEL1", E::Line, 20},
        {"İş Faks", "ISTEL2", E::Line, 20},
    };
}

QVector<FieldRow> workRows()
{
    return {
        {"Mesleği",         "MESLEK",   E::Words, 50},
        {"Aktif İşi",       "AKTIFIS",  E::Words, 50},
        {"Çalıştığı Firma", "CALFIRMA", E::Line,  120},
    };
}

QVector<FieldRow> familyRows()
{
    return {
        {"Eşinin Adı", "ESININADI", E::Line, 50},
        {"Çocuğu",     "CCKADI1",   E::Line, 50},
        {"Çocuğu",     "CCKADI2",   E::Line, 50},
    };
}

QVector<FieldRow> dayRows()
{
    return {
        {"Evlilik Yıldönümü", "EVLILIKT",  E::Date},
        {"İlk Üyelik Tarihi", "ILKUYELIK", E::Date},
    };
}
// clang-format on

} // namespace

GenelPage::GenelPage(TFUyeKart &card)
    : UyeKartPage(card, "TSGenel", true)
{
    // The body is split 3:1 between the field groups on the left and the photo column.
    auto *columns = new QHBoxLayout(body());
    auto *left = new QVBoxLayout;
    columns->addLayout(left, 3);

    QGroupBox *member = rowGroup(QStringLiteral("Üye"), "GBUye", memberRows(), nullptr, 2);
    BYas = button("BYas", QStringLiteral("Yaş"), member);
    BYas->setToolTip(QStringLiteral("Üyenin Yaşını Giriniz"));
    LYas = new QLabel(member);
    LYas->setObjectName(QStringLiteral("LYas"));
    LYas->setProperty("Tag", 7);
    // The Yaş button and the age label sit in the DTARIHI row, after its date editor.
    cell(QStringLiteral("DTARIHI"))->addWidget(BYas);
    cell(QStringLiteral("DTARIHI"))->addWidget(LYas);
    // editor() returns the widget built for a field. The casts depend on the row kinds: ASILUYEID
    // and UTIPID are Lookup rows, UYEID is a Label row, KARTNO a Line row, and MESLEK and AKTIFIS
    // Words rows. qobject_cast gives null if a kind changes.
    CBASILUYEID = qobject_cast<QComboBox *>(editor(QStringLiteral("ASILUYEID")));
    CBASILUYEID->setProperty("Tag", 7); // member names are not translated
    LUyeId = qobject_cast<QLabel *>(editor(QStringLiteral("UYEID")));
    left->addWidget(member);

    QGroupBox *membership = new QGroupBox(QStringLiteral("Üyelik Bilgileri"), body());
    membership->setObjectName(QStringLiteral("GBUyelik"));
    auto *m = new QGridLayout(membership);
    // addRows returns a row index of the membership grid, used to place Hesaba Aktar in column 3.
    const int line = addRows(m, membershipRows(), nullptr, 2);
    CBUTIPID = qobject_cast<QComboBox *>(editor(QStringLiteral("UTIPID")));
    BUyelikTipSec = button("BUyelikTipSec", QStringLiteral("..."), membership);
    BUyelikTipSec->setToolTip(QStringLiteral("Üyelik Tipi"));
    cell(QStringLiteral("UTIPID"))->addWidget(BUyelikTipSec);
    EKARTNO = qobject_cast<QLineEdit *>(editor(QStringLiteral("KARTNO")));
    BHesabaAktar = button("BHesabaAktar", QStringLiteral("Hesaba Aktar"), membership);
    m->addWidget(BHesabaAktar, line, 3);
    left->addWidget(membership);

    auto *middle = new QHBoxLayout;
    middle->addWidget(rowGroup(QStringLiteral("Telefonları"), "GBTelefon", phoneRows()));
    QGroupBox *work = rowGroup(QStringLiteral("Mesleki Bilgiler"), "GBMeslek", workRows());
    CBMESLEK = qobject_cast<QComboBox *>(editor(QStringLiteral("MESLEK")));
    CBAKTIFIS = qobject_cast<QComboBox *>(editor(QStringLiteral("AKTIFIS")));
    BMeslekDuzenle = button("BMeslekDuzenle", QStringLiteral("..."), work);
    // The tooltips show the same file names that openWordList is given when the two buttons are
    // clicked.
    BMeslekDuzenle->setToolTip(TFUyeKart::professionFile());
    BAktifIsDuzenle = button("BAktifIsDuzenle", QStringLiteral("..."), work);
    BAktifIsDuzenle->setToolTip(TFUyeKart::occupationFile());
    cell(QStringLiteral("MESLEK"))->addWidget(BMeslekDuzenle);
    cell(QStringLiteral("AKTIFIS"))->addWidget(BAktifIsDuzenle);
    middle->addWidget(work, 1);
    left->addLayout(middle);

    auto *lower = new QHBoxLayout;
    QGroupBox *family = rowGroup(QStringLiteral("Ailesel Bilgiler"), "GBAile", familyRows());
    // Each entry ties a family field to its "+" button, the member pointer that stores it, and the
    // relative passed to yeniKartAc.
    const struct
    {
        const char *field;
        const char *button;
        QPushButton **target;
        MemberCardService::Relative relative;
    } relatives[] = {
        {"ESININADI", "BYeniKartEs", &BYeniKartEs, MemberCardService::Relative::Spouse},
        {"CCKADI1", "BYeniKartCocuk1", &BYeniKartCocuk1, MemberCardService::Relative::FirstChild},
        {"CCKADI2", "BYeniKartCocuk2", &BYeniKartCocuk2, MemberCardService::Relative::SecondChild},
    };
    for (const auto &r : relatives) {
        QPushButton *b = button(r.button, QStringLiteral("+"), family);
        b->setToolTip(QStringLiteral("Yeni Kart Aç"));
        cell(QString::fromLatin1(r.field))->addWidget(b);
        *r.target = b;
        // relative is copied into the lambda because r refers to a local array that is gone once
        // the constructor returns.
        const MemberCardService::Relative relative = r.relative;
        connect(b, &QPushButton::clicked, &card, [&card, relative] { card.yeniKartAc(relative); });
    }
    lower->addWidget(family, 1);
    lower->addWidget(rowGroup(QStringLiteral("Önemli Günler"), "GBOnemliGun", dayRows()));
    left->addLayout(lower);
    left->addStretch(1);
    // The photo column gets stretch 1 against the left column's 3.
    columns->addWidget(buildPhotoColumn(), 1);

    connect(BYas, &QPushButton::clicked, &card, &TFUyeKart::yasGir);
    connect(BUyelikTipSec, &QPushButton::clicked, &card, &TFUyeKart::uyelikTipiSec);
    connect(BHesabaAktar, &QPushButton::clicked, &card, &TFUyeKart::hesabaAktar);
    connect(BMeslekDuzenle, &QPushButton::clicked, &card,
            [&card] { card.openWordList(TFUyeKart::professionFile()); });
    connect(BAktifIsDuzenle, &QPushButton::clicked, &card,
            [&card] { card.openWordList(TFUyeKart::occupationFile()); });
    // the card number is checked when the field is left
    connect(EKARTNO, &QLineEdit::editingFinished, this, &GenelPage::checkCardNumber);
}

// Builds the right column: the photo panel with Kart Bas, which prints through
// card().printMemberReport, and four RadioFields bound to the card's member set and binder. Three
// are E/H mailing switches, and the fourth is the A/P AKTIF status.
QWidget *GenelPage::buildPhotoColumn()
{
    auto *column = new QWidget(body());
    auto *right = new QVBoxLayout(column);
    right->setContentsMargins(0, 0, 0, 0);
    auto *photo = new QGroupBox(QStringLiteral("Fotoğraf"), column);
    photo->setObjectName(QStringLiteral("GBFoto"));
    auto *pl = new QVBoxLayout(photo);
    Foto = new MemberPhotoPanel(sdm(), photo);
    Foto->setObjectName(QStringLiteral("Foto"));
    pl->addWidget(Foto, 1);
    BKartBas = button("BKartBas", QStringLiteral("Kart Bas"), photo);
    connect(BKartBas, &QPushButton::clicked, &card(),
            [this] { card().printMemberReport(&MemberReports::printCard); });
    pl->addWidget(BKartBas);
    right->addWidget(photo, 1);

    TDDSet *member = card().tDBG;
    FieldBinder *binder = card().binder();
    const QList<QPair<QString, QString>> yesNo = {{QStringLiteral("Evet"), QStringLiteral("E")},
                                                  {QStringLiteral("Hayır"), QStringLiteral("H")}};
    right->addWidget(new RadioField(QStringLiteral("Otomatik EMaillere Dahil Et"), member,
                                    QStringLiteral("EMAILAT"), yesNo, binder, column));
    right->addWidget(new RadioField(QStringLiteral("Otomatik Mektuplara Dahil Et"), member,
                                    QStringLiteral("MEKTUPAT"), yesNo, binder, column));
    right->addWidget(new RadioField(QStringLiteral("Otomatik SMSlere Dahil Et"), member,
                                    QStringLiteral("SMSCEK"), yesNo, binder, column));
    right->addWidget(new RadioField(QStringLiteral("Üyelik Durumu"), member,
                                    QStringLiteral("AKTIF"),
                                    {{QStringLiteral("Aktif"), QStringLiteral("A")},
                                     {QStringLiteral("Pasif"), QStringLiteral("P")}},
                                    binder, column));
    return column;
}

void GenelPage::checkCardNumber()
{
    TDDSet *member = card().tDBG;
    // Checks only when the text was changed and the member row is not in Browse.
    if (!EKARTNO->isModified() || !member->isActive() || member->state() == TDDSet::State::Browse)
        return;
    // Clearing the modified flag first means that leaving the field again without typing does not
    // check a second time.
    EKARTNO->setModified(false);
    try {
        // The number checked is the member set's KARTNO together with the member id; only
        // EException is caught here, and it is shown before focus goes back to the field.
        card().service().checkCardNumber(card().memberId(),
                                         member->value(QStringLiteral("KARTNO")).toString());
    } catch (const EException &e) {
        Messages::Error(e.message());
        EKARTNO->setFocus();
    }
}

void GenelPage::refreshCommands(bool saved, bool editable)
{
    // Hesaba Aktar needs a saved, editable member, while the type picker and age button need only
    // editability.
    BHesabaAktar->setEnabled(saved && editable);
    BUyelikTipSec->setEnabled(editable);
    BYas->setEnabled(editable);
    for (QPushButton *b : {BYeniKartEs, BYeniKartCocuk1, BYeniKartCocuk2})
        b->setEnabled(editable && card().FormRights.add);
    // The word-list buttons depend only on a text file editor being available, and Kart Bas only
    // on the member being saved.
    const bool editor = bool(TFStdAdo::textFileEditor());
    BMeslekDuzenle->setEnabled(editor);
    BAktifIsDuzenle->setEnabled(editor);
    BKartBas->setEnabled(saved);
}

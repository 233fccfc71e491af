#include "TFUyeKart.h"

#include "MemberPhotoPanel.h"
#include "app/TFDM.h"
#include "app/TFSDM.h"
#include "core/DDSet.h"
#include "core/DDSetModel.h"
#include "core/EException.h"
#include "core/IniFile.h"
#include "core/MorvaniDB.h"
#include "core/SqlDialect.h"
#include "core/TurkishText.h"
#include "core/Messages.h"
#include "forms/StdDevRules.h"
#include "forms/ui/FieldBinder.h"
#include "forms/ui/FormOpener.h"
#include "forms/ui/FormRegistry.h"
#include "forms/ui/TFStdAdo.h"
#include "members/MemberDeletion.h"

#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QSpinBox>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QValidator>
#include <QValueAxis>

namespace {

const QDate ZeroDate(1899, 12, 30); // the date part of a time of day
const QDate EmptyDate(1900, 1, 1); // a date edit at this date shows and gives no value
const int ProgramDays = 15; // a new exercise row runs for this many days
const int ChartPage = 12; // measurements per page of the chart
const QString MemberFilter = QStringLiteral("UYEID=:UYEID");

QString tr_(TFSDM &sdm, const QString &text)
{
    return sdm.services().tr(text);
}

// Typed text in upper case (Turkish dotted and dotless i).
class UpperCaseValidator final : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = TurkishText::upper(input);
        return Acceptable;
    }
};

// A radio group bound to a one-letter field ("E"/"H", "A"/"P").
class RadioField final : public QGroupBox
{
public:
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
            b->setObjectName(QStringLiteral("RB") + field + item.second);
            b->setProperty("value", item.second);
            m_group->addButton(b);
            row->addWidget(b);
        }
        row->addStretch(1);
        connect(m_group, &QButtonGroup::buttonClicked, this, [this, binder](QAbstractButton *b) {
            if (m_updating || !m_ds->isActive() || m_ds->recNo() < 0 || binder->isReadOnly())
                return;
            try {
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
        for (auto signal : {&TDDSet::currentChanged, &TDDSet::rowChanged})
            connect(ds, signal, this, [this] { refresh(); });
        connect(ds, &TDDSet::dataReset, this, [this] { refresh(); });
        connect(ds, &TDDSet::stateChanged, this, [this] { refresh(); });
    }

    void refresh()
    {
        m_updating = true;
        const TField *f
            = m_ds->isActive() && m_ds->recNo() >= 0 ? m_ds->findField(m_field) : nullptr;
        const QString value = f ? f->value().toString() : QString();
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

// Visit rows on light red (entries) or light yellow (others), black text; the selected row
// keeps the selection colours.
class VisitDelegate final : public QStyledItemDelegate
{
public:
    VisitDelegate(TStdGridView *view)
        : QStyledItemDelegate(view)
        , m_view(view)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->state & QStyle::State_Selected)
            return;
        const int column = m_view->columnOfField(QStringLiteral("TIP"));
        const QString type
            = column >= 0 ? index.sibling(index.row(), column).data().toString() : QString();
        option->backgroundBrush
            = type == QLatin1String("GIRIS") ? QColor(255, 215, 215) : QColor(255, 255, 217);
        option->palette.setColor(QPalette::Text, Qt::black);
    }

private:
    TStdGridView *m_view;
};

QDateEdit *dateEdit(QWidget *parent)
{
    auto *e = new QDateEdit(parent);
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    e->setMinimumDate(EmptyDate);
    e->setSpecialValueText(QStringLiteral(" "));
    e->setCalendarPopup(true);
    return e;
}

QTimeEdit *timeEdit(QWidget *parent)
{
    auto *e = new QTimeEdit(parent);
    e->setDisplayFormat(QStringLiteral("HH:mm"));
    return e;
}

// A choice stored as the chosen text cut to the column's width.
void addChoices(QComboBox *box, const QStringList &texts, int width)
{
    box->addItem(QString(), QVariant());
    for (const QString &t : texts)
        box->addItem(t, width > 0 ? QVariant(t.left(width)) : QVariant(t));
}

QGroupBox *group(const QString &title, const char *name, QWidget *parent)
{
    auto *g = new QGroupBox(title, parent);
    g->setObjectName(QString::fromLatin1(name));
    return g;
}

struct FieldDef
{
    const char *name;
    FieldKind kind;
    int size;
    const char *label;
};

// The member table with the labels the card shows.
const FieldDef MemberFields[] = {
    {"UYEID", FieldKind::Integer, 0, "No"},
    {"ADI", FieldKind::String, 25, "Adı"},
    {"SOYADI", FieldKind::String, 25, "Soyadı"},
    {"TCKIMLIKNO", FieldKind::String, 25, "TC KimlikNo"},
    {"KARTNO", FieldKind::String, 20, "Kart No"},
    {"BABAADI", FieldKind::String, 25, "Baba Adı"},
    {"ANNEADI", FieldKind::String, 25, "Anne Adı"},
    {"DYERI", FieldKind::String, 25, "D. Yeri"},
    {"DTARIHI", FieldKind::DateTime, 0, "D. Tarihi"},
    {"TEL", FieldKind::String, 20, "Tel"},
    {"CEP", FieldKind::String, 20, "Cep"},
    {"CINSIYETI", FieldKind::String, 1, "Cins"},
    {"MHALI", FieldKind::String, 1, "Medeni Hal"},
    {"MESLEK", FieldKind::String, 50, "Mesleği"},
    {"AKTIFIS", FieldKind::String, 50, "Aktif İşi"},
    {"KANGRUBU", FieldKind::String, 50, "Kan Grubu"},
    {"HFOTOID", FieldKind::Integer, 0, "Fotoğraf No"},
    {"BLACKLIST", FieldKind::Boolean, 0, "Black List"},
    {"BLNEDENI", FieldKind::String, 100, "BL Nedeni "},
    {"VIP", FieldKind::Boolean, 0, "Vip"},
    {"VIPNOTU", FieldKind::String, 100, "Vip Notu"},
    {"EVADRES", FieldKind::String, 120, "Ev Adresi"},
    {"EVPKODU", FieldKind::String, 15, "Ev Posta Kodu"},
    {"EVILCE", FieldKind::String, 15, "Ev İlçe"},
    {"EVIL", FieldKind::String, 15, "Ev İl"},
    {"EVULKE", FieldKind::String, 15, "Ülke"},
    {"CALFIRMA", FieldKind::String, 120, "Çalıştığı Firma"},
    {"ISADRES", FieldKind::String, 120, "İş Adresi"},
    {"ISPKODU", FieldKind::String, 15, "İş Posta Kodu"},
    {"ISILCE", FieldKind::String, 15, "İş İlçe"},
    {"ISIL", FieldKind::String, 15, "İş İl"},
    {"EVTEL", FieldKind::String, 20, "Ev Tel"},
    {"ISTEL1", FieldKind::String, 20, "İş Tel"},
    {"ISTEL2", FieldKind::String, 20, "İş Faks"},
    {"EMAIL", FieldKind::String, 40, "EMail"},
    {"KIMLIKTURU", FieldKind::String, 1, "Kimlik Türü"},
    {"EHLIYET", FieldKind::String, 50, "Ehliyet No"},
    {"PASAPORT", FieldKind::String, 20, "Pasaport No"},
    {"SERINO", FieldKind::String, 15, "Seri No"},
    {"CUZDANNO", FieldKind::String, 15, "Cüzdan No"},
    {"UYRUKKODU", FieldKind::String, 3, "Uyruk"},
    {"KILI", FieldKind::String, 15, "Nüfusa Kayıtlı İl"},
    {"KILCE", FieldKind::String, 20, "İlçe"},
    {"KMAHALLEKOY", FieldKind::String, 20, "Mahalle/Köy"},
    {"KCILTNO", FieldKind::String, 8, "Cilt No"},
    {"KAILESIRANO", FieldKind::String, 8, "Aile Sıra No"},
    {"KSIRANO", FieldKind::String, 8, "Sıra No"},
    {"KVERILDIGIYER", FieldKind::String, 15, "Verildiği Yer"},
    {"KVERILISNEDENI", FieldKind::String, 15, "Veriliş Nedeni"},
    {"KKAYITNO", FieldKind::String, 10, "Kayıt No"},
    {"KVERILISTARIHI", FieldKind::DateTime, 0, "Veriliş Tarihi"},
    {"ONCEKISOYADI", FieldKind::String, 25, "Önceki Soyadı"},
    {"VERGIKNO", FieldKind::String, 25, "Vergi Kimlik No"},
    {"REF1", FieldKind::String, 50, "Referans 1"},
    {"REF2", FieldKind::String, 50, "Referans 2"},
    {"REF1TEL", FieldKind::String, 20, "Referans 1 Tel"},
    {"REF2TEL", FieldKind::String, 20, "Referans 2 Tel"},
    {"NOTLAR", FieldKind::String, 255, "Genel Notlar"},
    {"FATUNVAN", FieldKind::String, 100, "Fatura Ünvanı"},
    {"FATADRES", FieldKind::String, 100, "Fatura Adresi"},
    {"FATVD", FieldKind::String, 20, "Vergi Dairesi"},
    {"FATVDNO", FieldKind::String, 20, "Vergi No"},
    {"UYEKISITIPI", FieldKind::String, 15, "Kişi Tipi"},
    {"UYEBAS", FieldKind::DateTime, 0, "Üyelik Başlangıç"},
    {"UYEBITIS", FieldKind::DateTime, 0, "Üyelik Bitiş"},
    {"UYETUTAR", FieldKind::Float, 0, "Tutar"},
    {"UYEDOVIZ", FieldKind::String, 5, "Döviz"},
    {"ESININADI", FieldKind::String, 50, "Eşinin Adı"},
    {"CCKADI1", FieldKind::String, 50, "Çocuğu"},
    {"CCKADI2", FieldKind::String, 50, "Çocuğu 2"},
    {"EVLILIKT", FieldKind::DateTime, 0, "Evlilik Yıldönümü"},
    {"ILKUYELIK", FieldKind::DateTime, 0, "İlk Üyelik Tarihi"},
    {"AKTIF", FieldKind::String, 1, "Üyelik Durumu"},
    {"EMAILAT", FieldKind::String, 1, "EMail Dahil Et"},
    {"SMSCEK", FieldKind::String, 1, "SMS Dahil Et"},
    {"MEKTUPAT", FieldKind::String, 1, "Mektup Dahil Et"},
    {"UYEVADE", FieldKind::Integer, 0, "Taksit"},
    {"GIRISMESAJ", FieldKind::String, 200, "Kart Okuturken Göreceği Mesaj"},
    {"ODENEN", FieldKind::Float, 0, "Ödeme"},
    {"ASILUYEID", FieldKind::Integer, 0, "Asil Üye No"},
    {"UTIPID", FieldKind::Integer, 0, "Üyelik Tipi No"},
    {"UYENO", FieldKind::String, 50, "Üye/A No"},
    {"ANAHTARNO", FieldKind::String, 15, "Anahtar No"},
    {"SONGELIS", FieldKind::DateTime, 0, "Son Geliş"},
    {"SONGELISSAAT", FieldKind::DateTime, 0, "Geliş Saati"},
    {"BASSAAT", FieldKind::DateTime, 0, "Baş Saati"},
    {"BITISSAAT", FieldKind::DateTime, 0, "Bitiş Saati"},
    {"INDORAN", FieldKind::Float, 0, "Ind%"},
};

// Columns the list shows at first (the others are offered by the column chooser).
const char *const ListColumns[] = {"UYEID",    "ADI",    "SOYADI",   "KARTNO", "TEL",     "CEP",
                                   "UYETIPIL", "UYEBAS", "UYEBITIS", "AKTIF",  "UYEYASI", "EMAIL"};

} // namespace

// ====================================================================== construction

TFUyeKart::TFUyeKart(QWidget *parent)
    : TFStdDev(parent)
    , m_sdm(*TFSDM::instance())
    , m_service(std::make_unique<MemberCardService>(*TFSDM::instance()))
{
    setObjectName(QStringLiteral("FUyeKart"));
    setWindowTitle(QStringLiteral("Uyeler"));
    tDBG->eTableName = QStringLiteral("UYEKART");
    tDBG->eOrder = QStringLiteral("UYEID");
    tDBG->setConnection(&m_sdm.DB);
    for (const FieldDef &f : MemberFields) {
        TField *field = tDBG->addField(QString::fromLatin1(f.name), f.kind, f.size);
        tDBG->setDisplayLabel(field->fieldName, QString::fromUtf8(f.label));
    }
    tDBG->addCalculatedField(QStringLiteral("UYEYASI"), FieldKind::Integer);
    tDBG->setDisplayDecimals(QStringLiteral("UYETUTAR"), 2);
    tDBG->setDisplayDecimals(QStringLiteral("ODENEN"), 2);
    tDBG->setDisplayLabel(QStringLiteral("UYEYASI"), QStringLiteral("Yaşı"));
    tDBG->addCalculatedField(QStringLiteral("ADISOYADI"), FieldKind::String, 51);
    tDBG->setDisplayLabel(QStringLiteral("ADISOYADI"), QStringLiteral("Adı Soyadı"));
    tDBG->addCalculatedField(QStringLiteral("CDOGUMAY"), FieldKind::Integer);
    tDBG->setDisplayLabel(QStringLiteral("CDOGUMAY"), QStringLiteral("Doğum Ayı"));
    addLookupField(QStringLiteral("UYETIPIL"),
                   {QStringLiteral("UTIPID"), QStringLiteral("UYELIKTIP"), QStringLiteral("UTIPID"),
                    QStringLiteral("UYELIKTIPI")},
                   20);
    tDBG->setDisplayLabel(QStringLiteral("UYETIPIL"), QStringLiteral("Üyelik Tipi"));
    addLookupField(QStringLiteral("LASILUYE"),
                   {QStringLiteral("ASILUYEID"), QStringLiteral("UYEKART"), QStringLiteral("UYEID"),
                    QStringLiteral("COALESCE(ADI,'')||' '||COALESCE(SOYADI,'')")},
                   51);
    tDBG->setDisplayLabel(QStringLiteral("LASILUYE"), QStringLiteral("Asil Üye"));

    QStringList shown;
    for (const char *c : ListColumns)
        shown << QString::fromLatin1(c);
    for (const QString &c : std::as_const(shown))
        addColumn(c);
    for (const FieldDef &f : MemberFields) {
        const QString name = QString::fromLatin1(f.name);
        if (!shown.contains(name))
            addColumn(name, {}, 0, false);
    }
    for (const char *c : {"ADISOYADI", "CDOGUMAY", "LASILUYE"})
        addColumn(QString::fromLatin1(c), {}, 0, false);
    addColumn(QStringLiteral("BASSAAT"), {}, 0, false).timeOfDay = true;
    addColumn(QStringLiteral("BITISSAAT"), {}, 0, false).timeOfDay = true;
    addColumn(QStringLiteral("SONGELISSAAT"), {}, 0, false).timeOfDay = true;

    // the form's own menu
    AUyeIslemSepeti = new QAction(QStringLiteral("Üye İşlem Sepeti"), this);
    AUyeIslemSepeti->setObjectName(QStringLiteral("AUyeIslemSepeti"));
    StdMenu->addAction(AUyeIslemSepeti);
    connect(AUyeIslemSepeti, &QAction::triggered, this, [this] {
        if (memberSaved() && FormRegistry::has(QStringLiteral("UYEBONUS")))
            FormRegistry::open(QStringLiteral("UYEBONUS"),
                               {FormRegistry::List,
                                true,
                                QStringLiteral("UYEID=0") + QString::number(memberId()),
                                {}});
    });
    // "Detaylar": the member's reservations
    disconnect(ADetay, &QAction::triggered, this, nullptr);
    connect(ADetay, &QAction::triggered, this, [this] {
        if (memberSaved() && FormRegistry::has(QStringLiteral("UyeRez")))
            FormRegistry::open(QStringLiteral("UyeRez"),
                               {FormRegistry::List,
                                true,
                                QStringLiteral("UYEID=0") + QString::number(memberId()),
                                {}});
    });
    // saving goes through the card's rules first
    disconnect(AKaydet, &QAction::triggered, this, nullptr);
    connect(AKaydet, &QAction::triggered, this, &TFUyeKart::saveMember);

    buildRecordPage();

    connect(tDBG, &TDDSet::currentChanged, this, &TFUyeKart::memberChanged);
    connect(tDBG, &TDDSet::dataReset, this, &TFUyeKart::memberChanged);
    connect(tDBG, &TDDSet::stateChanged, this, &TFUyeKart::memberChanged);
    connect(tDBG, &TDDSet::rowChanged, this, [this](int row) {
        if (row == tDBG->recNo())
            refreshHeader();
    });
    connect(binder(), &FieldBinder::edited, this, [this](TDDSet *ds, const QString &) {
        if (ds == tDBG)
            refreshHeader();
    });
}

TFUyeKart::~TFUyeKart() = default;

TDDSet *&TFUyeKart::memberList()
{
    static TDDSet *list = nullptr;
    return list;
}

std::function<void(const QString &)> &TFUyeKart::mailOpener()
{
    static std::function<void(const QString &)> hook
        = [](const QString &url) { QDesktopServices::openUrl(QUrl(url)); };
    return hook;
}

void TFUyeKart::install(TFSDM &sdm, TFDM *dm)
{
    Q_UNUSED(sdm)
    if (dm)
        memberList() = &dm->TUYE;
    FormRegistry::add(QStringLiteral("UyeKart"), [](const FormRegistry::Request &r) {
        return FormOpener::open<TFUyeKart>(r.mode, r.modal, r.filter);
    });
}

void TFUyeKart::checkVisitChange(const QVariant &visitDate, const QDate &today, bool deleting)
{
    if (!visitDate.isValid() || visitDate.isNull())
        return;
    const QDate day = SqlDialect::parseDateTime(visitDate).date();
    if (day.isValid() && day < today) {
        CoreServices *cs = CoreServices::current();
        const QString text = deleting ? QStringLiteral("Eski tarihli Kayıtları Silemezsiniz")
                                      : QStringLiteral("Eski Tarihli Kayıtları Değiştiremezsiniz");
        throw EException(cs ? cs->tr(text) : text);
    }
}

// ====================================================================== the record page

void TFUyeKart::buildRecordPage()
{
    PKayit->hide();
    auto *page = new QWidget(TSR);
    page->setObjectName(QStringLiteral("PUyeKart"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *header = new QHBoxLayout;
    auto *prior = new QToolButton(page);
    prior->setObjectName(QStringLiteral("BOnceki"));
    prior->setDefaultAction(AOnceki);
    auto *next = new QToolButton(page);
    next->setObjectName(QStringLiteral("BSonraki"));
    next->setDefaultAction(ASonraki);
    LUyeBaslik = new QLabel(page);
    LUyeBaslik->setObjectName(QStringLiteral("LUyeBaslik"));
    LUyeBaslik->setProperty("Tag", 7); // member names are not translated
    QFont big = LUyeBaslik->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    LUyeBaslik->setFont(big);
    header->addWidget(LUyeBaslik, 1);
    header->addWidget(prior);
    header->addWidget(next);
    layout->addLayout(header);

    PCUYE = new QTabWidget(page);
    PCUYE->setObjectName(QStringLiteral("PCUYE"));
    const QList<QPair<QString, QWidget *>> tabs = {
        {QStringLiteral("Genel"), buildGenel()},
        {QStringLiteral("Kimlik"), buildKimlik()},
        {QStringLiteral("Adres"), buildAdres()},
        {QStringLiteral("Özgeçmiş"), buildOzgecmis()},
        {QStringLiteral("Ölçümler"), buildOlcumler()},
        {QStringLiteral("Hesap"), buildHesap()},
        {QStringLiteral("Geliş"), buildGelis()},
        {QStringLiteral("Program"), buildProgram()},
        {QStringLiteral("Geçmiş"), buildGecmis()},
        {QStringLiteral("Özel"), buildOzel()},
    };
    static const char *const names[]
        = {"TSGenel", "TSKimlik", "TSAdres",   "TSOzgecmis", "TSOlcumler",
           "TSHesap", "TSGelis",  "TSProgram", "TSGecmis",   "TSOzel"};
    for (int i = 0; i < tabs.size(); ++i) {
        QWidget *w = tabs[i].second;
        w->setObjectName(QString::fromLatin1(names[i]));
        tabPages << w;
        PCUYE->addTab(w, tabs[i].first);
    }
    layout->addWidget(PCUYE, 1);
    if (auto *record = qobject_cast<QVBoxLayout *>(TSR->layout()))
        record->insertWidget(0, page, 1);
    connect(PCUYE, &QTabWidget::currentChanged, this, &TFUyeKart::tabShown);
}

QWidget *TFUyeKart::buildGenel()
{
    auto *tab = new QWidget;
    auto *columns = new QHBoxLayout(tab);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(right, 1);

    auto line = [this](const QString &field, QWidget *parent, int maxLength = 0) {
        auto *e = new QLineEdit(parent);
        e->setObjectName(QStringLiteral("E") + field);
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        bindField(e, field);
        return e;
    };
    auto choice
        = [this](const QString &field, QWidget *parent, const QStringList &items, int width) {
              auto *c = new QComboBox(parent);
              c->setObjectName(QStringLiteral("CB") + field);
              addChoices(c, items, width);
              bindField(c, field);
              return c;
          };
    auto date = [this](const QString &field, QWidget *parent) {
        QDateEdit *e = dateEdit(parent);
        e->setObjectName(QStringLiteral("DT") + field);
        bindField(e, field);
        return e;
    };
    auto time = [this](const QString &field, QWidget *parent) {
        QTimeEdit *e = timeEdit(parent);
        e->setObjectName(QStringLiteral("TM") + field);
        bindField(e, field);
        return e;
    };
    auto button = [](const char *name, const QString &text, QWidget *parent) {
        auto *b = new QPushButton(text, parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };

    // --- "Üye"
    QGroupBox *uye = group(QStringLiteral("Üye"), "GBUye", tab);
    auto *g = new QGridLayout(uye);
    g->addWidget(new QLabel(QStringLiteral("Adı"), uye), 0, 0);
    g->addWidget(line(QStringLiteral("ADI"), uye, 25), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Soyadı"), uye), 0, 2);
    g->addWidget(line(QStringLiteral("SOYADI"), uye, 25), 0, 3);
    g->addWidget(new QLabel(QStringLiteral("TC Kimlik No"), uye), 1, 0);
    g->addWidget(line(QStringLiteral("TCKIMLIKNO"), uye, 25), 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Cinsiyeti"), uye), 1, 2);
    g->addWidget(choice(QStringLiteral("CINSIYETI"), uye,
                        {QStringLiteral("Erkek"), QStringLiteral("Kadın")}, 1),
                 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Doğum Yeri"), uye), 2, 0);
    g->addWidget(line(QStringLiteral("DYERI"), uye, 25), 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Doğum Tarihi"), uye), 2, 2);
    auto *birth = new QHBoxLayout;
    birth->addWidget(date(QStringLiteral("DTARIHI"), uye), 1);
    BYas = button("BYas", QStringLiteral("Yaş"), uye);
    BYas->setToolTip(QStringLiteral("Üyenin Yaşını Giriniz"));
    birth->addWidget(BYas);
    LYas = new QLabel(uye);
    LYas->setObjectName(QStringLiteral("LYas"));
    LYas->setProperty("Tag", 7);
    birth->addWidget(LYas);
    g->addLayout(birth, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Medeni Hali"), uye), 3, 0);
    g->addWidget(choice(QStringLiteral("MHALI"), uye,
                        {QStringLiteral("Bekar"), QStringLiteral("Evli"), QStringLiteral("Dul")},
                        1),
                 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Asil Üye"), uye), 3, 2);
    auto *main = new QHBoxLayout;
    CBASILUYEID = new QComboBox(uye);
    CBASILUYEID->setObjectName(QStringLiteral("CBASILUYEID"));
    CBASILUYEID->setProperty("Tag", 7);
    bindField(CBASILUYEID, QStringLiteral("ASILUYEID"));
    main->addWidget(CBASILUYEID, 1);
    LUyeId = new QLabel(uye);
    LUyeId->setObjectName(QStringLiteral("LUyeId"));
    LUyeId->setProperty("Tag", 7);
    bindField(LUyeId, QStringLiteral("UYEID"));
    main->addWidget(LUyeId);
    g->addLayout(main, 3, 3);
    left->addWidget(uye);

    // --- "Üyelik Bilgileri"
    QGroupBox *uyelik = group(QStringLiteral("Üyelik Bilgileri"), "GBUyelik", tab);
    auto *u = new QGridLayout(uyelik);
    u->addWidget(new QLabel(QStringLiteral("Üyelik Tipi"), uyelik), 0, 0);
    auto *type = new QHBoxLayout;
    CBUTIPID = new QComboBox(uyelik);
    CBUTIPID->setObjectName(QStringLiteral("CBUTIPID"));
    bindField(CBUTIPID, QStringLiteral("UTIPID"));
    type->addWidget(CBUTIPID, 1);
    BUyelikTipSec = button("BUyelikTipSec", QStringLiteral("..."), uyelik);
    BUyelikTipSec->setToolTip(QStringLiteral("Üyelik Tipi"));
    type->addWidget(BUyelikTipSec);
    u->addLayout(type, 0, 1);
    u->addWidget(new QLabel(QStringLiteral("Kişi Tipi"), uyelik), 0, 2);
    u->addWidget(
        choice(QStringLiteral("UYEKISITIPI"), uyelik,
               {MemberCardService::MainMember, MemberCardService::Spouse, MemberCardService::Child},
               15),
        0, 3);
    u->addWidget(new QLabel(QStringLiteral("Tarih Aralığı"), uyelik), 1, 0);
    auto *period = new QHBoxLayout;
    period->addWidget(date(QStringLiteral("UYEBAS"), uyelik));
    period->addWidget(date(QStringLiteral("UYEBITIS"), uyelik));
    u->addLayout(period, 1, 1);
    u->addWidget(new QLabel(QStringLiteral("Saat  Aralığı"), uyelik), 1, 2);
    auto *hours = new QHBoxLayout;
    hours->addWidget(time(QStringLiteral("BASSAAT"), uyelik));
    hours->addWidget(time(QStringLiteral("BITISSAAT"), uyelik));
    u->addLayout(hours, 1, 3);
    u->addWidget(new QLabel(QStringLiteral("Tutar/Taksit"), uyelik), 2, 0);
    auto *fee = new QHBoxLayout;
    fee->addWidget(line(QStringLiteral("UYETUTAR"), uyelik), 2);
    fee->addWidget(line(QStringLiteral("UYEDOVIZ"), uyelik, 5), 1);
    fee->addWidget(line(QStringLiteral("UYEVADE"), uyelik), 1);
    u->addLayout(fee, 2, 1);
    u->addWidget(new QLabel(QStringLiteral("Ödeme"), uyelik), 2, 2);
    u->addWidget(line(QStringLiteral("ODENEN"), uyelik), 2, 3);
    u->addWidget(new QLabel(QStringLiteral("Üye Kart No"), uyelik), 3, 0);
    EKARTNO = line(QStringLiteral("KARTNO"), uyelik, 20);
    u->addWidget(EKARTNO, 3, 1);
    u->addWidget(new QLabel(QStringLiteral("Üye/A No"), uyelik), 3, 2);
    u->addWidget(line(QStringLiteral("UYENO"), uyelik, 50), 3, 3);
    u->addWidget(new QLabel(QStringLiteral("Ind%"), uyelik), 4, 0);
    u->addWidget(line(QStringLiteral("INDORAN"), uyelik), 4, 1);
    u->addWidget(new QLabel(QStringLiteral("Anahtar No"), uyelik), 4, 2);
    u->addWidget(line(QStringLiteral("ANAHTARNO"), uyelik, 15), 4, 3);
    BHesabaAktar = button("BHesabaAktar", QStringLiteral("Hesaba Aktar"), uyelik);
    u->addWidget(BHesabaAktar, 5, 3);
    left->addWidget(uyelik);

    auto *middle = new QHBoxLayout;
    // --- "Telefonları"
    QGroupBox *phones = group(QStringLiteral("Telefonları"), "GBTelefon", tab);
    auto *p = new QFormLayout(phones);
    for (const auto &f : {qMakePair(QStringLiteral("TEL"), QStringLiteral("Tel")),
                          qMakePair(QStringLiteral("CEP"), QStringLiteral("Cep")),
                          qMakePair(QStringLiteral("EVTEL"), QStringLiteral("Ev Tel")),
                          qMakePair(QStringLiteral("ISTEL1"), QStringLiteral("İş Tel")),
                          qMakePair(QStringLiteral("ISTEL2"), QStringLiteral("İş Faks"))})
        p->addRow(f.second, line(f.first, phones, 20));
    middle->addWidget(phones);

    // --- "Mesleki Bilgiler"
    QGroupBox *work = group(QStringLiteral("Mesleki Bilgiler"), "GBMeslek", tab);
    auto *w = new QGridLayout(work);
    CBMESLEK = new QComboBox(work);
    CBMESLEK->setObjectName(QStringLiteral("CBMESLEK"));
    CBMESLEK->setEditable(true);
    CBMESLEK->lineEdit()->setMaxLength(50);
    bindField(CBMESLEK, QStringLiteral("MESLEK"));
    CBAKTIFIS = new QComboBox(work);
    CBAKTIFIS->setObjectName(QStringLiteral("CBAKTIFIS"));
    CBAKTIFIS->setEditable(true);
    CBAKTIFIS->lineEdit()->setMaxLength(50);
    bindField(CBAKTIFIS, QStringLiteral("AKTIFIS"));
    BMeslekDuzenle = button("BMeslekDuzenle", QStringLiteral("..."), work);
    BMeslekDuzenle->setToolTip(professionFile());
    BAktifIsDuzenle = button("BAktifIsDuzenle", QStringLiteral("..."), work);
    BAktifIsDuzenle->setToolTip(occupationFile());
    w->addWidget(new QLabel(QStringLiteral("Mesleği"), work), 0, 0);
    w->addWidget(CBMESLEK, 0, 1);
    w->addWidget(BMeslekDuzenle, 0, 2);
    w->addWidget(new QLabel(QStringLiteral("Aktif İşi"), work), 1, 0);
    w->addWidget(CBAKTIFIS, 1, 1);
    w->addWidget(BAktifIsDuzenle, 1, 2);
    w->addWidget(new QLabel(QStringLiteral("Çalıştığı Firma"), work), 2, 0);
    w->addWidget(line(QStringLiteral("CALFIRMA"), work, 120), 2, 1, 1, 2);
    middle->addWidget(work, 1);
    left->addLayout(middle);

    auto *lower = new QHBoxLayout;
    // --- "Ailesel Bilgiler"
    QGroupBox *family = group(QStringLiteral("Ailesel Bilgiler"), "GBAile", tab);
    auto *fl = new QGridLayout(family);
    const struct
    {
        const char *field;
        const char *button;
        QString caption;
        QPushButton **target;
    } relatives[] = {
        {"ESININADI", "BYeniKartEs", QStringLiteral("Eşinin Adı"), &BYeniKartEs},
        {"CCKADI1", "BYeniKartCocuk1", QStringLiteral("Çocuğu"), &BYeniKartCocuk1},
        {"CCKADI2", "BYeniKartCocuk2", QStringLiteral("Çocuğu"), &BYeniKartCocuk2},
    };
    int r = 0;
    for (const auto &rel : relatives) {
        fl->addWidget(new QLabel(rel.caption, family), r, 0);
        fl->addWidget(line(QString::fromLatin1(rel.field), family, 50), r, 1);
        QPushButton *b = button(rel.button, QStringLiteral("+"), family);
        b->setToolTip(QStringLiteral("Yeni Kart Aç"));
        *rel.target = b;
        fl->addWidget(b, r, 2);
        ++r;
    }
    lower->addWidget(family, 1);

    // --- "Önemli Günler"
    QGroupBox *days = group(QStringLiteral("Önemli Günler"), "GBOnemliGun", tab);
    auto *dl = new QFormLayout(days);
    dl->addRow(QStringLiteral("Evlilik Yıldönümü"), date(QStringLiteral("EVLILIKT"), days));
    dl->addRow(QStringLiteral("İlk Üyelik Tarihi"), date(QStringLiteral("ILKUYELIK"), days));
    lower->addWidget(days);
    left->addLayout(lower);
    left->addStretch(1);

    // --- right column: the photo and the radio groups
    QGroupBox *photo = group(QStringLiteral("Fotoğraf"), "GBFoto", tab);
    auto *pl = new QVBoxLayout(photo);
    Foto = new MemberPhotoPanel(m_sdm, photo);
    Foto->setObjectName(QStringLiteral("Foto"));
    pl->addWidget(Foto, 1);
    BKartBas = button("BKartBas", QStringLiteral("Kart Bas"), photo);
    BKartBas->setEnabled(false); // printed from a designed report
    pl->addWidget(BKartBas);
    right->addWidget(photo, 1);
    const QList<QPair<QString, QString>> yesNo = {{QStringLiteral("Evet"), QStringLiteral("E")},
                                                  {QStringLiteral("Hayır"), QStringLiteral("H")}};
    right->addWidget(new RadioField(QStringLiteral("Otomatik EMaillere Dahil Et"), tDBG,
                                    QStringLiteral("EMAILAT"), yesNo, binder(), tab));
    right->addWidget(new RadioField(QStringLiteral("Otomatik Mektuplara Dahil Et"), tDBG,
                                    QStringLiteral("MEKTUPAT"), yesNo, binder(), tab));
    right->addWidget(new RadioField(QStringLiteral("Otomatik SMSlere Dahil Et"), tDBG,
                                    QStringLiteral("SMSCEK"), yesNo, binder(), tab));
    right->addWidget(new RadioField(QStringLiteral("Üyelik Durumu"), tDBG, QStringLiteral("AKTIF"),
                                    {{QStringLiteral("Aktif"), QStringLiteral("A")},
                                     {QStringLiteral("Pasif"), QStringLiteral("P")}},
                                    binder(), tab));

    connect(BYas, &QPushButton::clicked, this, &TFUyeKart::yasGir);
    connect(BUyelikTipSec, &QPushButton::clicked, this, &TFUyeKart::uyelikTipiSec);
    connect(BHesabaAktar, &QPushButton::clicked, this, &TFUyeKart::hesabaAktar);
    connect(BYeniKartEs, &QPushButton::clicked, this,
            [this] { yeniKartAc(MemberCardService::Relative::Spouse); });
    connect(BYeniKartCocuk1, &QPushButton::clicked, this,
            [this] { yeniKartAc(MemberCardService::Relative::FirstChild); });
    connect(BYeniKartCocuk2, &QPushButton::clicked, this,
            [this] { yeniKartAc(MemberCardService::Relative::SecondChild); });
    connect(BMeslekDuzenle, &QPushButton::clicked, this,
            [this] { openWordList(professionFile()); });
    connect(BAktifIsDuzenle, &QPushButton::clicked, this,
            [this] { openWordList(occupationFile()); });
    // the card number is checked when the field is left
    connect(EKARTNO, &QLineEdit::editingFinished, this, [this] {
        if (!EKARTNO->isModified() || !tDBG->isActive() || tDBG->state() == TDDSet::State::Browse)
            return;
        EKARTNO->setModified(false);
        try {
            m_service->checkCardNumber(memberId(),
                                       tDBG->value(QStringLiteral("KARTNO")).toString());
        } catch (const EException &e) {
            Messages::Error(e.message());
            EKARTNO->setFocus();
        }
    });
    return tab;
}

QWidget *TFUyeKart::buildKimlik()
{
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);
    auto upper = [this](const QString &field, QWidget *parent, int maxLength) {
        auto *e = new QLineEdit(parent);
        e->setObjectName(QStringLiteral("E") + field);
        e->setMaxLength(maxLength);
        e->setValidator(new UpperCaseValidator(e));
        bindField(e, field);
        return e;
    };

    QGroupBox *id = group(QStringLiteral("Kimlik Bilgileri"), "GBKimlik", tab);
    auto *k = new QGridLayout(id);
    auto *kind = new QComboBox(id);
    kind->setObjectName(QStringLiteral("CBKIMLIKTURU"));
    addChoices(kind,
               {QStringLiteral("NÜFUS"), QStringLiteral("EHLİYET"), QStringLiteral("PASAPORT"),
                QStringLiteral("KURUM"), QStringLiteral("DİĞER")},
               1);
    bindField(kind, QStringLiteral("KIMLIKTURU"));
    const struct
    {
        const char *field;
        QString caption;
        int size;
    } fields[] = {
        {"EHLIYET", QStringLiteral("Ehliyet No"), 50},
        {"PASAPORT", QStringLiteral("Pasaport No"), 20},
        {"SERINO", QStringLiteral("Seri No"), 3},
        {"CUZDANNO", QStringLiteral("Cüzdan No"), 15},
        {"UYRUKKODU", QStringLiteral("Uyruk"), 3},
        {"BABAADI", QStringLiteral("Baba Adı"), 25},
        {"ANNEADI", QStringLiteral("Anne Adı"), 25},
        {"KILI", QStringLiteral("İl"), 15},
        {"KILCE", QStringLiteral("İlçe"), 20},
        {"KMAHALLEKOY", QStringLiteral("Mahalle/Köy"), 20},
        {"KCILTNO", QStringLiteral("Cilt No"), 8},
        {"KAILESIRANO", QStringLiteral("Aile Sıra No"), 8},
        {"KSIRANO", QStringLiteral("Sıra No"), 8},
        {"KVERILDIGIYER", QStringLiteral("Verildiği Yer"), 15},
        {"KVERILISNEDENI", QStringLiteral("Veriliş Nedeni"), 15},
        {"KKAYITNO", QStringLiteral("Kayıt No"), 10},
    };
    k->addWidget(new QLabel(QStringLiteral("Kimlik Türü"), id), 0, 0);
    k->addWidget(kind, 0, 1);
    int i = 1;
    for (const auto &f : fields) {
        const int row = i / 2;
        const int col = (i % 2) * 2;
        k->addWidget(new QLabel(f.caption, id), row, col);
        k->addWidget(upper(QString::fromLatin1(f.field), id, f.size), row, col + 1);
        ++i;
    }
    QDateEdit *issued = dateEdit(id);
    issued->setObjectName(QStringLiteral("DTKVERILISTARIHI"));
    bindField(issued, QStringLiteral("KVERILISTARIHI"));
    k->addWidget(new QLabel(QStringLiteral("Veriliş Tarihi"), id), i / 2, (i % 2) * 2);
    k->addWidget(issued, i / 2, (i % 2) * 2 + 1);
    ++i;
    BTCBul = new QPushButton(QStringLiteral("T.C. Kimlik No &Bul"), id);
    BTCBul->setObjectName(QStringLiteral("BTCBul"));
    BTCBul->setAutoDefault(false);
    k->addWidget(BTCBul, (i + 1) / 2, 3);
    grid->addWidget(id, 0, 0, 4, 1);

    QGroupBox *black = group(QStringLiteral("Kara Liste "), "GBKaraListe", tab);
    auto *b = new QFormLayout(black);
    auto *blackFlag = new QCheckBox(QStringLiteral("Black List"), black);
    blackFlag->setObjectName(QStringLiteral("CBBLACKLIST"));
    bindField(blackFlag, QStringLiteral("BLACKLIST"));
    b->addRow(blackFlag);
    b->addRow(QStringLiteral("BL Nedeni "), upper(QStringLiteral("BLNEDENI"), black, 100));
    grid->addWidget(black, 0, 1);

    QGroupBox *vip = group(QStringLiteral("VIP Bilgileri"), "GBVip", tab);
    auto *v = new QFormLayout(vip);
    auto *vipFlag = new QCheckBox(QStringLiteral("Vip"), vip);
    vipFlag->setObjectName(QStringLiteral("CBVIP"));
    bindField(vipFlag, QStringLiteral("VIP"));
    v->addRow(vipFlag);
    v->addRow(QStringLiteral("Vip Notu"), upper(QStringLiteral("VIPNOTU"), vip, 100));
    grid->addWidget(vip, 1, 1);

    QGroupBox *other = group(QStringLiteral("Diğer Bilgiler"), "GBDiger", tab);
    auto *o = new QFormLayout(other);
    o->addRow(QStringLiteral("Önceki Soyadı"), upper(QStringLiteral("ONCEKISOYADI"), other, 25));
    o->addRow(QStringLiteral("Anahtar No"), upper(QStringLiteral("ANAHTARNO"), other, 15));
    grid->addWidget(other, 2, 1);

    QGroupBox *refs = group(QStringLiteral("Referanslar"), "GBReferans", tab);
    auto *rl = new QFormLayout(refs);
    rl->addRow(QStringLiteral("Referans 1"), upper(QStringLiteral("REF1"), refs, 50));
    rl->addRow(QStringLiteral("Tel"), upper(QStringLiteral("REF1TEL"), refs, 20));
    rl->addRow(QStringLiteral("Referans 2"), upper(QStringLiteral("REF2"), refs, 50));
    rl->addRow(QStringLiteral("Tel"), upper(QStringLiteral("REF2TEL"), refs, 20));
    grid->addWidget(refs, 3, 1);

    QGroupBox *notes = group(QStringLiteral("Genel Notlar"), "GBGenelNot", tab);
    auto *nl = new QVBoxLayout(notes);
    auto *note = new QLineEdit(notes);
    note->setObjectName(QStringLiteral("ENOTLAR"));
    note->setMaxLength(255);
    bindField(note, QStringLiteral("NOTLAR"));
    nl->addWidget(note);
    grid->addWidget(notes, 4, 0, 1, 2);
    grid->setRowStretch(5, 1);
    return tab;
}

QWidget *TFUyeKart::buildAdres()
{
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);
    auto form = [this](QGroupBox *box, const QList<std::tuple<QString, QString, int>> &fields) {
        auto *f = new QFormLayout(box);
        for (const auto &[field, caption, size] : fields) {
            auto *e = new QLineEdit(box);
            e->setObjectName(QStringLiteral("E") + field);
            e->setMaxLength(size);
            bindField(e, field);
            f->addRow(caption, e);
        }
        return f;
    };
    QGroupBox *home = group(QStringLiteral("Ev Adresi Bilgileri"), "GBEvAdres", tab);
    form(home,
         {{QStringLiteral("EVADRES"), QStringLiteral("Adres"), 120},
          {QStringLiteral("EVPKODU"), QStringLiteral("Posta Kodu"), 15},
          {QStringLiteral("EVILCE"), QStringLiteral("İlçe"), 15},
          {QStringLiteral("EVIL"), QStringLiteral("İl"), 15},
          {QStringLiteral("EVULKE"), QStringLiteral("Ülke"), 15}});
    grid->addWidget(home, 0, 0);
    QGroupBox *work = group(QStringLiteral("İş Adresi Bilgileri"), "GBIsAdres", tab);
    form(work,
         {{QStringLiteral("ISADRES"), QStringLiteral("Adres"), 120},
          {QStringLiteral("ISPKODU"), QStringLiteral("Posta Kodu"), 15},
          {QStringLiteral("ISILCE"), QStringLiteral("İlçe"), 15},
          {QStringLiteral("ISIL"), QStringLiteral("İl"), 15}});
    grid->addWidget(work, 0, 1);
    QGroupBox *mail = group(QStringLiteral("Elektronik Posta"), "GBEMail", tab);
    QFormLayout *ml = form(mail, {{QStringLiteral("EMAIL"), QStringLiteral("EMail"), 40}});
    BEMail = new QPushButton(QStringLiteral(" EMail "), mail);
    BEMail->setObjectName(QStringLiteral("BEMail"));
    BEMail->setAutoDefault(false);
    ml->addRow(QString(), BEMail);
    grid->addWidget(mail, 1, 0);
    QGroupBox *tax = group(QStringLiteral("Vergi Kimlik No"), "GBVergi", tab);
    form(tax, {{QStringLiteral("VERGIKNO"), QStringLiteral("Vergi Kimlik No"), 25}});
    grid->addWidget(tax, 1, 1);
    QGroupBox *invoice = group(QStringLiteral("Fatura Adresi Bilgileri"), "GBFatura", tab);
    form(invoice,
         {{QStringLiteral("FATUNVAN"), QStringLiteral("Ünvan"), 100},
          {QStringLiteral("FATADRES"), QStringLiteral("Adres"), 100},
          {QStringLiteral("FATVD"), QStringLiteral("Vergi Dairesi"), 20},
          {QStringLiteral("FATVDNO"), QStringLiteral("Vergi No"), 20}});
    grid->addWidget(invoice, 2, 0, 1, 2);
    grid->setRowStretch(3, 1);
    connect(BEMail, &QPushButton::clicked, this, &TFUyeKart::sendMail);
    return tab;
}

QWidget *TFUyeKart::buildOzgecmis()
{
    tSaglik = attach(QStringLiteral("tSaglik"), QStringLiteral("UYESAGLIK"), Ozgecmis, QString());
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);
    auto text = [this](const QString &field, QWidget *parent) {
        auto *e = new QLineEdit(parent);
        e->setObjectName(QStringLiteral("E") + field);
        e->setMaxLength(255);
        e->setValidator(new UpperCaseValidator(e));
        bindField(e, field, tSaglik);
        return e;
    };
    auto flag = [this](const QString &field, const QString &caption, QWidget *parent) {
        auto *c = new QCheckBox(caption, parent);
        c->setObjectName(QStringLiteral("CB") + field);
        bindField(c, field, tSaglik);
        return c;
    };

    QGroupBox *medical = group(QStringLiteral("Tıbbi Öykü"), "GBTibbi", tab);
    auto *m = new QGridLayout(medical);
    const QList<QPair<QString, QString>> flags = {
        {QStringLiteral("DM"), QStringLiteral("DM")},
        {QStringLiteral("HT"), QStringLiteral("HT")},
        {QStringLiteral("MI"), QStringLiteral("MI")},
        {QStringLiteral("INME"), QStringLiteral("İnme")},
        {QStringLiteral("PEPTIKULSER"), QStringLiteral("Peptik Ülser")},
        {QStringLiteral("CA"), QStringLiteral("CA")},
        {QStringLiteral("TBC"), QStringLiteral("TBC")},
        {QStringLiteral("ASTIM"), QStringLiteral("ASTIM")},
        {QStringLiteral("KOAH"), QStringLiteral("KOAH")},
        {QStringLiteral("TIROID"), QStringLiteral("TIROID")},
        {QStringLiteral("BOBREKHAST"), QStringLiteral("Böbrek Hastalıkları")},
        {QStringLiteral("CINSYBHAST"), QStringLiteral("Cinsel Yolla Bulaşan Hastalıklar")},
    };
    for (int i = 0; i < flags.size(); ++i)
        m->addWidget(flag(flags[i].first, flags[i].second, medical), i / 4, i % 4);
    auto *mf = new QFormLayout;
    for (const auto &f :
         {qMakePair(QStringLiteral("KRONIKHASTALIK"), QStringLiteral("Kronik Hastalıklar")),
          qMakePair(QStringLiteral("DUZKULILAC"), QStringLiteral("Düzenli Kullanılan İlaçlar")),
          qMakePair(QStringLiteral("ILACALERJI"), QStringLiteral("Alerjisi Olan İlaçlar")),
          qMakePair(QStringLiteral("OPERASYONLAR"), QStringLiteral("Cerrahi Girişimler")),
          qMakePair(QStringLiteral("KANTRANSF"), QStringLiteral("Kan Transfüzyonları")),
          qMakePair(QStringLiteral("HASTYATIS"), QStringLiteral("Hastane Yatışları")),
          qMakePair(QStringLiteral("GRIPASI"), QStringLiteral("Grip Aşısı")),
          qMakePair(QStringLiteral("PNOMOKOKASI"), QStringLiteral("Pnömokok Aşısı"))})
        mf->addRow(f.second, text(f.first, medical));
    m->addLayout(mf, 3, 0, 1, 4);
    grid->addWidget(medical, 0, 0, 2, 1);

    QGroupBox *family = group(QStringLiteral("Aile ve Psiko-Sosyal Öykü"), "GBAileOyku", tab);
    auto *ff = new QFormLayout(family);
    for (const auto &f :
         {qMakePair(QStringLiteral("YAKINHAST"), QStringLiteral("Yakın Hastalıkları")),
          qMakePair(QStringLiteral("STRES"), QStringLiteral("Stres Durumları")),
          qMakePair(QStringLiteral("DESTEK"), QStringLiteral("Destek(Aile, Ar., vb)")),
          qMakePair(QStringLiteral("CEVRERISKF"), QStringLiteral("Çevresel Risk Faktörleri")),
          qMakePair(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"))})
        ff->addRow(f.second, text(f.first, family));
    ff->addRow(flag(QStringLiteral("ALKOL"), QStringLiteral("Alkol Kullanımı"), family),
               text(QStringLiteral("ALKOLKUL"), family));
    ff->addRow(flag(QStringLiteral("SIGARA"), QStringLiteral("Sigara Kullanımı"), family),
               text(QStringLiteral("SIGARAKUL"), family));
    grid->addWidget(family, 0, 1);

    QGroupBox *body = group(QString(), "GBBoyKilo", tab);
    auto *bf = new QFormLayout(body);
    for (const auto &f : {qMakePair(QStringLiteral("BOY"), QStringLiteral("Boy (cm)")),
                          qMakePair(QStringLiteral("KILO"), QStringLiteral("Kilo (kg)"))}) {
        auto *e = new QLineEdit(body);
        e->setObjectName(QStringLiteral("E") + f.first);
        bindField(e, f.first, tSaglik);
        bf->addRow(f.second, e);
    }
    QDateEdit *recorded = dateEdit(body);
    recorded->setObjectName(QStringLiteral("DTKTARIHI"));
    bindField(recorded, QStringLiteral("KTARIHI"), tSaglik);
    bf->addRow(QStringLiteral("Kayıt Tarihi"), recorded);
    auto *blood = new QComboBox(body);
    blood->setObjectName(QStringLiteral("CBKANGRUBU"));
    addChoices(blood,
               {QStringLiteral("A Rh+"), QStringLiteral("A Rh-"), QStringLiteral("B Rh+"),
                QStringLiteral("B Rh-"), QStringLiteral("0 Rh+"), QStringLiteral("0 Rh-"),
                QStringLiteral("AB Rh+"), QStringLiteral("AB Rh-")},
               50);
    bindField(blood, QStringLiteral("KANGRUBU"));
    bf->addRow(QStringLiteral("Kan Grubu"), blood);
    BSaglikKaydet = new QPushButton(QStringLiteral("&Medikal Özgeçmişi Kaydet"), body);
    BSaglikKaydet->setObjectName(QStringLiteral("BSaglikKaydet"));
    BSaglikKaydet->setAutoDefault(false);
    bf->addRow(BSaglikKaydet);
    grid->addWidget(body, 1, 1);
    grid->setRowStretch(2, 1);
    connect(BSaglikKaydet, &QPushButton::clicked, this, [this] {
        if (tSaglik->state() != TDDSet::State::Edit && tSaglik->state() != TDDSet::State::Insert)
            return;
        try {
            tSaglik->post();
        } catch (const EAbort &) {
        } catch (const std::exception &e) {
            Messages::Error(QString::fromUtf8(e.what()));
        }
    });
    return tab;
}

QWidget *TFUyeKart::buildOlcumler()
{
    tOlcum = attach(QStringLiteral("tOlcum"), QStringLiteral("UYEOLCUM"), Olcumler,
                    QStringLiteral("TARIH"));
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    auto *side = new QTabWidget(tab);
    side->setObjectName(QStringLiteral("PCOlcum"));
    side->setTabPosition(QTabWidget::East);

    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("TSOlcumListe"));
    auto *ll = new QVBoxLayout(list);
    ll->setContentsMargins(0, 0, 0, 0);
    QVector<StdGridColumn> columns;
    const QList<QPair<QString, QString>> fields = {
        {QStringLiteral("TARIH"), QStringLiteral("Tarih")},
        {QStringLiteral("AGIRLIK"), QStringLiteral("Ağırlık")},
        {QStringLiteral("OMUZ"), QStringLiteral("Omuz")},
        {QStringLiteral("GOGUS"), QStringLiteral("Göğüs")},
        {QStringLiteral("BEL"), QStringLiteral("Bel")},
        {QStringLiteral("KALCA"), QStringLiteral("Kalça")},
        {QStringLiteral("UYLUK"), QStringLiteral("Uyluk")},
        {QStringLiteral("BICEPS"), QStringLiteral("BiCeps")},
        {QStringLiteral("BODYFATY"), QStringLiteral("BodyFat")},
        {QStringLiteral("SIVIORANIY"), QStringLiteral("Sıvı%")},
        {QStringLiteral("ICORGYAGY"), QStringLiteral("İçOrgYag%")},
        {QStringLiteral("KASKUTLESI"), QStringLiteral("KasKütlesi")},
        {QStringLiteral("KEMIKKUTLESI"), QStringLiteral("KemikKütlesi")},
        {QStringLiteral("KALORIIHT"), QStringLiteral("KaloriHT")},
        {QStringLiteral("FIZAKTIDERECESI"), QStringLiteral("FizikselAkt")},
    };
    for (const auto &f : fields)
        columns.append({f.first, f.second, f.first == QLatin1String("TARIH") ? 90 : 70});
    ll->addWidget(gridPanel(tOlcum, &DBGOlcum, QStringLiteral("DBGOlcum"), columns), 1);
    auto *notes = new QHBoxLayout;
    notes->addWidget(new QLabel(QStringLiteral("Genel Notlar"), list));
    auto *note = new QLineEdit(list);
    note->setObjectName(QStringLiteral("ENOTLAR2"));
    note->setMaxLength(255);
    bindField(note, QStringLiteral("NOTLAR"));
    notes->addWidget(note, 1);
    BOlcumYazdir = new QPushButton(QStringLiteral("Fiziksel Gelişim Grafikleri"), list);
    BOlcumYazdir->setObjectName(QStringLiteral("BOlcumYazdir"));
    BOlcumYazdir->setAutoDefault(false);
    BOlcumYazdir->setEnabled(false); // printed from a designed report
    notes->addWidget(BOlcumYazdir);
    ll->addLayout(notes);
    side->addTab(list, QStringLiteral("Liste"));

    auto *chart = new QWidget;
    chart->setObjectName(QStringLiteral("TSGrafik"));
    auto *cl = new QVBoxLayout(chart);
    auto *bar = new QHBoxLayout;
    CBGrafikAlan = new QComboBox(chart);
    CBGrafikAlan->setObjectName(QStringLiteral("CBGrafikAlan"));
    CBGrafikAlan->addItems({QStringLiteral("AGIRLIK"), QStringLiteral("OMUZ"),
                            QStringLiteral("GOGUS"), QStringLiteral("BEL"), QStringLiteral("KALCA"),
                            QStringLiteral("UYLUK"), QStringLiteral("BICEPS")});
    SEGrafikSayfa = new QSpinBox(chart);
    SEGrafikSayfa->setObjectName(QStringLiteral("SEGrafikSayfa"));
    SEGrafikSayfa->setMinimum(1);
    bar->addWidget(CBGrafikAlan);
    bar->addWidget(new QLabel(QStringLiteral("Sayfa"), chart));
    bar->addWidget(SEGrafikSayfa);
    bar->addStretch(1);
    cl->addLayout(bar);
    GrafikView = new QChartView(chart);
    GrafikView->setObjectName(QStringLiteral("GrafikView"));
    GrafikView->setRenderHint(QPainter::Antialiasing);
    cl->addWidget(GrafikView, 1);
    side->addTab(chart, QStringLiteral("Grafik"));
    layout->addWidget(side);

    connect(CBGrafikAlan, &QComboBox::currentIndexChanged, this, &TFUyeKart::refreshChart);
    connect(SEGrafikSayfa, &QSpinBox::valueChanged, this, &TFUyeKart::refreshChart);
    connect(side, &QTabWidget::currentChanged, this, &TFUyeKart::refreshChart);
    connect(tOlcum, &TDDSet::dataReset, this, &TFUyeKart::refreshChart);
    return tab;
}

QWidget *TFUyeKart::buildHesap()
{
    tIslem = attach(QStringLiteral("tIslem"), QStringLiteral("UYEISLEM"), Hesap,
                    QStringLiteral("TARIH,UYEISLEMID"));
    for (const char *amount : {"GELIR", "TAHSILAT", "BONUS"})
        tIslem->setDisplayDecimals(QString::fromLatin1(amount), 2);
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    QVector<StdGridColumn> columns = {
        {QStringLiteral("TARIH"), QStringLiteral("Tarih"), 90},
        {QStringLiteral("EVRAKNO"), QStringLiteral("Evrak No"), 70},
        {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), 260},
        {QStringLiteral("ISLEM"), QStringLiteral("İşlem"), 110},
        {QStringLiteral("GELIR"), QStringLiteral("Gelir"), 80, true, GridGroupModel::Summary::Sum},
        {QStringLiteral("TAHSILAT"), QStringLiteral("Tahsilat"), 80, true,
         GridGroupModel::Summary::Sum},
        {QStringLiteral("ISLEMTIPI"), QStringLiteral("İşlem Tipi"), 60},
        {QStringLiteral("BONUS"), QStringLiteral("Bonus"), 60},
        {QStringLiteral("OK"), QStringLiteral("Tamam"), 50},
    };
    layout->addWidget(gridPanel(tIslem, &DBGIslem, QStringLiteral("DBGIslem"), columns), 1);
    auto *balance = new QHBoxLayout;
    balance->addStretch(1);
    auto *caption = new QLabel(QStringLiteral("Bakiye :"), tab);
    caption->setObjectName(QStringLiteral("LBakiyeBaslik"));
    balance->addWidget(caption);
    LBakiye = new QLabel(tab);
    LBakiye->setObjectName(QStringLiteral("LBakiye"));
    LBakiye->setProperty("Tag", 7);
    QFont bold = LBakiye->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    LBakiye->setFont(bold);
    LBakiye->setMinimumWidth(120);
    LBakiye->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    balance->addWidget(LBakiye);
    layout->addLayout(balance);
    tIslem->AfterPost = [this](TDDSet &) { refreshBalance(); };
    tIslem->AfterDelete = [this](TDDSet &) { refreshBalance(); };
    return tab;
}

QWidget *TFUyeKart::buildGelis()
{
    tGelis = attach(QStringLiteral("tGelis"), QStringLiteral("UYEGELIS"), Gelis,
                    QStringLiteral("TARIH,SAAT"));
    tGelis->BeforeEdit = [this](TDDSet &ds) {
        checkVisitChange(ds.value(QStringLiteral("TARIH")), m_sdm.context().today(), false);
    };
    tGelis->BeforeDelete = [this](TDDSet &ds) {
        checkVisitChange(ds.value(QStringLiteral("TARIH")), m_sdm.context().today(), true);
    };
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    QVector<StdGridColumn> columns = {
        {QStringLiteral("TARIH"), QStringLiteral("Tarih"), 90},
        {QStringLiteral("SAAT"), QStringLiteral("Saat"), 60},
        {QStringLiteral("ANAHTARNO"), QStringLiteral("Anahtar No"), 80},
        {QStringLiteral("TIP"), QStringLiteral("Tip"), 60},
        {QStringLiteral("MESAJ"), QStringLiteral("Gösterilen Mesaj"), 260},
    };
    columns[1].timeOfDay = true;
    layout->addWidget(gridPanel(tGelis, &DBGGelis, QStringLiteral("DBGGelis"), columns), 1);
    DBGGelis->setItemDelegate(new VisitDelegate(DBGGelis));

    auto *buttons = new QHBoxLayout;
    BGirisEkle = new QPushButton(QStringLiteral("Giriş Ekle"), tab);
    BGirisEkle->setObjectName(QStringLiteral("BGirisEkle"));
    BCikisEkle = new QPushButton(QStringLiteral("Çıkış Ekle"), tab);
    BCikisEkle->setObjectName(QStringLiteral("BCikisEkle"));
    for (QPushButton *b : {BGirisEkle, BCikisEkle}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addSpacing(12);
    buttons->addWidget(new QLabel(QStringLiteral("Kart Okuturken Göreceği Mesaj"), tab));
    auto *message = new QLineEdit(tab);
    message->setObjectName(QStringLiteral("EGIRISMESAJ"));
    message->setMaxLength(200);
    bindField(message, QStringLiteral("GIRISMESAJ"));
    buttons->addWidget(message, 1);
    layout->addLayout(buttons);

    QGroupBox *period = group(QString(), "GBGelisAraligi", tab);
    auto *pl = new QHBoxLayout(period);
    DTPGelis1 = new QDateEdit(m_sdm.context().today(), period);
    DTPGelis1->setObjectName(QStringLiteral("DTPGelis1"));
    DTPGelis2 = new QDateEdit(m_sdm.context().today(), period);
    DTPGelis2->setObjectName(QStringLiteral("DTPGelis2"));
    for (QDateEdit *e : {DTPGelis1, DTPGelis2}) {
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        e->setCalendarPopup(true);
    }
    BHesapla = new QPushButton(QStringLiteral("Hesapla"), period);
    BHesapla->setObjectName(QStringLiteral("BHesapla"));
    BHesapla->setAutoDefault(false);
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

    connect(BGirisEkle, &QPushButton::clicked, this, [this] { addVisit(QStringLiteral("GIRIS")); });
    connect(BCikisEkle, &QPushButton::clicked, this, [this] { addVisit(QStringLiteral("CIKIS")); });
    connect(BHesapla, &QPushButton::clicked, this, &TFUyeKart::hesapla);
    return tab;
}

QWidget *TFUyeKart::buildProgram()
{
    tEgzersiz = attach(QStringLiteral("tEgzersiz"), QStringLiteral("UYEEGZERSIZ"), Program,
                       QStringLiteral("SIRA"));
    for (const auto &f : {std::make_tuple("UYEEGZID", FieldKind::AutoInc, 0),
                          std::make_tuple("UYEID", FieldKind::Integer, 0),
                          std::make_tuple("EGZERSIZID", FieldKind::Integer, 0),
                          std::make_tuple("ADET", FieldKind::Integer, 0),
                          std::make_tuple("SEFER", FieldKind::Integer, 0),
                          std::make_tuple("ACIKLAMA", FieldKind::String, 200),
                          std::make_tuple("BASLA", FieldKind::DateTime, 0),
                          std::make_tuple("BITIR", FieldKind::DateTime, 0),
                          std::make_tuple("SIRA", FieldKind::Integer, 0)})
        tEgzersiz->addField(QString::fromLatin1(std::get<0>(f)), std::get<1>(f), std::get<2>(f));
    tEgzersiz->addCalculatedField(QStringLiteral("EGZADI"), FieldKind::String, 100);
    tEgzersiz->addCalculatedField(QStringLiteral("YAPILIS"), FieldKind::String, 255);
    m_lookups[tEgzersiz] = {
        {QStringLiteral("EGZADI"),
         {QStringLiteral("EGZERSIZID"), QStringLiteral("EGZERSIZ"), QStringLiteral("EGZERSIZID"),
          QStringLiteral("ADI")}},
        {QStringLiteral("YAPILIS"),
         {QStringLiteral("EGZERSIZID"), QStringLiteral("EGZERSIZ"), QStringLiteral("EGZERSIZID"),
          QStringLiteral("ACIKLAMA")}},
    };
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    QVector<StdGridColumn> columns = {
        {QStringLiteral("SIRA"), QStringLiteral("Sıra"), 40},
        {QStringLiteral("EGZERSIZID"), QStringLiteral("Egzersiz No"), 60},
        {QStringLiteral("EGZADI"), QStringLiteral("Egzersiz Adı"), 160},
        {QStringLiteral("ADET"), QStringLiteral("Adet"), 50},
        {QStringLiteral("SEFER"), QStringLiteral("Sefer"), 50},
        {QStringLiteral("ACIKLAMA"), QStringLiteral("Notlar"), 180},
        {QStringLiteral("BASLA"), QStringLiteral("Başla"), 90},
        {QStringLiteral("BITIR"), QStringLiteral("Bitir"), 90},
        {QStringLiteral("YAPILIS"), QStringLiteral("Yapılış Şekli"), 220},
    };
    layout->addWidget(gridPanel(tEgzersiz, &DBGProgram, QStringLiteral("DBGProgram"), columns), 1);
    BProgramYazdir = new QPushButton(QStringLiteral("Programı YAZDIR"), tab);
    BProgramYazdir->setObjectName(QStringLiteral("BProgramYazdir"));
    BProgramYazdir->setAutoDefault(false);
    BProgramYazdir->setEnabled(false); // printed from a designed report
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(BProgramYazdir);
    layout->addLayout(row);
    return tab;
}

QWidget *TFUyeKart::buildGecmis()
{
    tUyelik = attach(QStringLiteral("tUyelik"), QStringLiteral("KRUYEUYELIK"), Gecmis,
                     QStringLiteral("BTARIH"));
    for (const auto &f : {std::make_tuple("UUYELIKID", FieldKind::Integer, 0),
                          std::make_tuple("UYEID", FieldKind::Integer, 0),
                          std::make_tuple("UTIPID", FieldKind::Integer, 0),
                          std::make_tuple("BTARIH", FieldKind::DateTime, 0),
                          std::make_tuple("STARIH", FieldKind::DateTime, 0),
                          std::make_tuple("IND", FieldKind::Float, 0),
                          std::make_tuple("TAKSIT", FieldKind::Integer, 0),
                          std::make_tuple("TUTAR", FieldKind::Float, 0)})
        tUyelik->addField(QString::fromLatin1(std::get<0>(f)), std::get<1>(f), std::get<2>(f));
    tUyelik->addCalculatedField(QStringLiteral("UTIPADI"), FieldKind::String, 20);
    m_lookups[tUyelik] = {{QStringLiteral("UTIPADI"),
                           {QStringLiteral("UTIPID"), QStringLiteral("UYELIKTIP"),
                            QStringLiteral("UTIPID"), QStringLiteral("UYELIKTIPI")}}};
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    QVector<StdGridColumn> columns = {
        {QStringLiteral("UTIPID"), QStringLiteral("Tip No"), 50},
        {QStringLiteral("UTIPADI"), QStringLiteral("Üyelik Tipi"), 140},
        {QStringLiteral("BTARIH"), QStringLiteral("Başlangıç"), 90},
        {QStringLiteral("STARIH"), QStringLiteral("Bitiş"), 90},
        {QStringLiteral("IND"), QStringLiteral("İndirim"), 60},
        {QStringLiteral("TAKSIT"), QStringLiteral("Taksit"), 60},
        {QStringLiteral("TUTAR"), QStringLiteral("Tutar"), 80, true, GridGroupModel::Summary::Sum},
    };
    layout->addWidget(gridPanel(tUyelik, &DBGGecmis, QStringLiteral("DBGGecmis"), columns), 1);
    return tab;
}

QWidget *TFUyeKart::buildOzel()
{
    tNotlar = attach(QStringLiteral("tNotlar"), QStringLiteral("UYENOTLAR"), Ozel,
                     QStringLiteral("TARIH,UYENOTID"));
    auto *tab = new QWidget;
    auto *layout = new QHBoxLayout(tab);
    QGroupBox *summary = group(QStringLiteral("Özet"), "GBOzet", tab);
    auto *sf = new QFormLayout(summary);
    for (const auto &f : {qMakePair(QStringLiteral("ADISOYADI"), QStringLiteral("Adı Soyadı")),
                          qMakePair(QStringLiteral("KARTNO"), QStringLiteral("Kart No")),
                          qMakePair(QStringLiteral("UYETIPIL"), QStringLiteral("Üyelik Tipi")),
                          qMakePair(QStringLiteral("UYEBAS"), QStringLiteral("Üyelik Başlangıç")),
                          qMakePair(QStringLiteral("UYEBITIS"), QStringLiteral("Üyelik Bitiş")),
                          qMakePair(QStringLiteral("TEL"), QStringLiteral("Tel")),
                          qMakePair(QStringLiteral("CEP"), QStringLiteral("Cep")),
                          qMakePair(QStringLiteral("EMAIL"), QStringLiteral("EMail")),
                          qMakePair(QStringLiteral("NOTLAR"), QStringLiteral("Genel Notlar"))}) {
        auto *l = new QLabel(summary);
        l->setObjectName(QStringLiteral("LOzet") + f.first);
        l->setProperty("Tag", 7);
        l->setWordWrap(true);
        bindField(l, f.first);
        sf->addRow(f.second, l);
    }
    layout->addWidget(summary, 1);

    auto *notes = new QWidget(tab);
    auto *nl = new QVBoxLayout(notes);
    nl->setContentsMargins(0, 0, 0, 0);
    QVector<StdGridColumn> columns = {
        {QStringLiteral("TARIH"), QStringLiteral("Tarih"), 90},
        {QStringLiteral("YETKILI"), QStringLiteral("Yetkili"), 90},
        {QStringLiteral("KONU"), QStringLiteral("Konu"), 240},
    };
    nl->addWidget(gridPanel(tNotlar, &DBGNotlar, QStringLiteral("DBGNotlar"), columns), 1);
    auto *text = new QPlainTextEdit(notes);
    text->setObjectName(QStringLiteral("MNOTLAR"));
    bindField(text, QStringLiteral("NOTLAR"), tNotlar);
    nl->addWidget(text, 1);
    layout->addWidget(notes, 2);
    return tab;
}

// ====================================================================== attached tables

TDDSet *TFUyeKart::attach(const QString &name, const QString &table, int tab, const QString &order)
{
    auto *ds = new TDDSet(this, name);
    ds->setConnection(&m_sdm.DB);
    ds->eTableName = table;
    ds->eFilter = MemberFilter;
    ds->eOrder = order;
    ds->setMaster(tDBG);
    ds->BeforeInsert = [this](TDDSet &) {
        // rows of a member that is not saved would belong to nobody
        if (!memberSaved())
            throw EException(tr_(m_sdm, MemberCardService::MemberNotSaved));
    };
    ds->AfterInsert = [this](TDDSet &d) {
        const QDate today = m_sdm.context().today();
        const QDateTime day(today, QTime(0, 0));
        d.setValue(QStringLiteral("UYEID"), memberId());
        if (&d == tIslem) {
            d.setValue(QStringLiteral("TARIH"), day);
            d.setValue(QStringLiteral("ISLEMTIPI"), 0);
        } else if (&d == tOlcum || &d == tNotlar) {
            d.setValue(QStringLiteral("TARIH"), day);
        } else if (&d == tEgzersiz) {
            d.setValue(QStringLiteral("BASLA"), day);
            d.setValue(QStringLiteral("BITIR"), QDateTime(today.addDays(ProgramDays), QTime(0, 0)));
        } else if (&d == tGelis) {
            d.setValue(QStringLiteral("TARIH"), day);
            d.setValue(QStringLiteral("SAAT"), QDateTime(ZeroDate, m_sdm.context().now().time()));
            d.setValue(QStringLiteral("TIP"), QStringLiteral("GIRIS"));
            d.setValue(QStringLiteral("MESAJ"), tDBG->value(QStringLiteral("GIRISMESAJ")));
        } else if (&d == tSaglik) {
            d.setValue(QStringLiteral("KTARIHI"), day);
        }
    };
    ds->BeforeOpen = [this](TDDSet &d) {
        auto &values = m_lookupValues[&d];
        values.clear();
        for (const auto &l : m_lookups.value(&d))
            values.insert(l.first, readLookupValues(m_sdm.DB, l.second));
    };
    ds->OnCalcFields = [this](TDDSet &d) {
        const auto values = m_lookupValues.value(&d);
        for (const auto &l : m_lookups.value(&d)) {
            if (TField *f = d.findField(l.first))
                f->setValue(values.value(l.first).value(lookupKey(d, l.second)));
        }
    };
    m_attached.append({ds, tab});
    return ds;
}

QWidget *TFUyeKart::gridPanel(TDDSet *ds, TStdGridView **view, const QString &name,
                              const QVector<StdGridColumn> &columns)
{
    auto *panel = new QWidget;
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *bar = new QToolBar(panel);
    bar->setObjectName(QStringLiteral("Bar") + name);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto *grid = new TStdGrid(panel, QStringLiteral("cx") + name, name);
    TStdGridView *v = grid->view();
    v->setDataSet(ds, QStringLiteral("ds") + name);
    v->setDesignColumns(columns); // the captions become the fields' labels
    for (const auto &l : m_lookups.value(ds))
        v->setLookup(l.first, l.second);
    v->setFilterRowVisible(false);
    v->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                       | QAbstractItemView::AnyKeyPressed);
    bool footer = false;
    for (const StdGridColumn &c : columns)
        footer = footer || c.summary != GridGroupModel::Summary::None;
    grid->setFooterVisible(footer);
    connect(v, &TStdGridView::currentSourceRowChanged, this, [ds, v](int row) {
        try {
            ds->moveTo(row);
        } catch (const EAbort &) {
            v->selectSourceRow(ds->recNo());
        } catch (const std::exception &e) {
            Messages::Error(QString::fromUtf8(e.what()));
            v->selectSourceRow(ds->recNo());
        }
    });
    auto run = [](const std::function<void()> &step) {
        try {
            step();
        } catch (const EAbort &) {
        } catch (const std::exception &e) {
            Messages::Error(QString::fromUtf8(e.what()));
        }
    };
    QAction *add = bar->addAction(QStringLiteral("Ekle"));
    add->setObjectName(QStringLiteral("AEkle") + name);
    connect(add, &QAction::triggered, this, [ds, v, run] {
        run([ds, v] {
            if (!ds->isActive())
                ds->open();
            ds->append();
            v->selectSourceRow(ds->recNo());
        });
    });
    QAction *save = bar->addAction(QStringLiteral("Kaydet"));
    save->setObjectName(QStringLiteral("AKaydet") + name);
    connect(save, &QAction::triggered, this, [ds, run] {
        run([ds] {
            if (ds->state() == TDDSet::State::Edit || ds->state() == TDDSet::State::Insert)
                ds->post();
        });
    });
    QAction *cancel = bar->addAction(QStringLiteral("Vazgeç"));
    cancel->setObjectName(QStringLiteral("AVazgec") + name);
    connect(cancel, &QAction::triggered, this, [ds, run] { run([ds] { ds->cancel(); }); });
    QAction *remove = bar->addAction(QStringLiteral("Sil"));
    remove->setObjectName(QStringLiteral("ASil") + name);
    connect(remove, &QAction::triggered, this, [ds, run] {
        if (!ds->isActive() || ds->isEmpty()
            || !Messages::ConfirmDestructive(StdDevRules::deleteQuestion(1)))
            return;
        run([ds] {
            if (ds->state() == TDDSet::State::Insert) {
                ds->cancel();
                return;
            }
            if (ds->state() == TDDSet::State::Edit)
                ds->cancel();
            ds->deleteRecord();
        });
    });
    layout->addWidget(bar);
    layout->addWidget(grid, 1);
    *view = v;
    return panel;
}

TDDSet *TFUyeKart::attachedOf(int tab) const
{
    for (const Attached &a : m_attached) {
        if (a.tab == tab)
            return a.ds;
    }
    return nullptr;
}

bool TFUyeKart::openAttached(TDDSet *ds)
{
    if (ds->isActive())
        return true;
    try {
        ds->open();
        return true;
    } catch (const EAbort &) {
        return false;
    } catch (const std::exception &e) {
        // the account and the visits may lack columns added by later versions
        if (ds == tIslem || ds == tGelis) {
            try {
                m_sdm.AddMissingFields(*ds);
                if (!ds->isActive())
                    ds->open();
                return true;
            } catch (const std::exception &again) {
                Messages::Error(QString::fromUtf8(again.what()));
                return false;
            }
        }
        Messages::Error(QString::fromUtf8(e.what()));
        return false;
    }
}

void TFUyeKart::closeAttached(TDDSet *ds)
{
    if (!ds->isActive())
        return;
    if (ds->state() == TDDSet::State::Edit || ds->state() == TDDSet::State::Insert) {
        try {
            ds->post();
        } catch (const EAbort &) {
            ds->cancel();
        } catch (const std::exception &e) {
            Messages::Error(QString::fromUtf8(e.what()));
            ds->cancel();
        }
    }
    ds->close();
}

void TFUyeKart::closeAllAttached()
{
    for (const Attached &a : std::as_const(m_attached))
        closeAttached(a.ds);
}

void TFUyeKart::tabShown(int index)
{
    if (currentPage() != RecordPage) {
        closeAllAttached();
        return;
    }
    for (const Attached &a : std::as_const(m_attached)) {
        if (a.tab != index)
            closeAttached(a.ds);
    }
    if (TDDSet *ds = attachedOf(index)) {
        if (openAttached(ds) && ds == tSaglik && ds->isEmpty() && memberSaved()) {
            // one health record per member: started when the member has none
            try {
                ds->append();
            } catch (const EAbort &) {
            } catch (const std::exception &e) {
                Messages::Error(QString::fromUtf8(e.what()));
            }
        }
    }
    if (index == Hesap)
        refreshBalance();
    else if (index == Gelis)
        hesapla();
    else if (index == Olcumler)
        refreshChart();
}

// ====================================================================== standard form hooks

void TFUyeKart::onNewRecord(TDDSet &ds)
{
    m_service->applyNewMemberDefaults(ds);
}

void TFUyeKart::beforePost(TDDSet &ds)
{
    m_service->beforeSave(ds);
}

void TFUyeKart::beforeDelete(TDDSet &ds)
{
    if (!MemberDeletion(m_sdm).confirm(ds))
        throw EAbort();
}

void TFUyeKart::onCalcFields(TDDSet &ds)
{
    m_service->calcFields(ds);
}

void TFUyeKart::formShow()
{
    loadWordLists();
    fillTypes();
    fillMainMembers();
    TFStdDev::formShow();
    m_basketAllowed = AUyeIslemSepeti->isEnabled(); // as the menu rights row left it
    refreshCommands();
}

void TFUyeKart::done(int result)
{
    // rows typed into the tab that shows are written as the member's own row is
    closeAllAttached();
    TFStdDev::done(result);
}

void TFUyeKart::saveDetails()
{
    for (const Attached &a : std::as_const(m_attached)) {
        if (a.ds->isActive()
            && (a.ds->state() == TDDSet::State::Edit || a.ds->state() == TDDSet::State::Insert))
            a.ds->post();
    }
}

int TFUyeKart::settingTab(const QString &key) const
{
    bool ok = false;
    const int tab = m_sdm.ConfigRead(QStringLiteral("Gorunum"), key, QStringLiteral("0"))
                        .trimmed()
                        .toInt(&ok);
    return ok && tab >= 0 && tab < PCUYE->count() ? tab : 0;
}

void TFUyeKart::pageChanged(int page)
{
    if (page == RecordPage) {
        // a new card starts on its own tab, any other on the one of the opening
        const int tab = tDBG->state() == TDDSet::State::Insert
            ? settingTab(QStringLiteral("Uye Kartı Acildiginda Ilk Sayfa"))
            : settingTab(QStringLiteral("Uye kartında Acılıstan Gelen Sayfa"));
        if (PCUYE->currentIndex() != tab)
            PCUYE->setCurrentIndex(tab); // runs tabShown
        else
            tabShown(tab);
    } else {
        closeAllAttached();
    }
    memberChanged();
    refreshCommands();
}

// ====================================================================== member changes

qint64 TFUyeKart::memberId() const
{
    if (!tDBG->isActive() || tDBG->recNo() < 0)
        return 0;
    return tDBG->value(QStringLiteral("UYEID")).toLongLong();
}

bool TFUyeKart::memberSaved() const
{
    return tDBG->isActive() && tDBG->recNo() >= 0 && tDBG->state() != TDDSet::State::Insert
        && memberId() != 0;
}

void TFUyeKart::memberChanged()
{
    refreshHeader();
    refreshPhoto();
    refreshCommands();
    if (currentPage() != RecordPage)
        return;
    const qint64 id = memberId();
    if (id == m_shownMember)
        return;
    m_shownMember = id;
    if (PCUYE->currentIndex() == Hesap)
        refreshBalance();
    else if (PCUYE->currentIndex() == Gelis)
        hesapla();
}

void TFUyeKart::refreshHeader()
{
    if (!tDBG->isActive() || tDBG->recNo() < 0) {
        LUyeBaslik->clear();
        LYas->clear();
        return;
    }
    const QString name = (tDBG->value(QStringLiteral("ADI")).toString() + QLatin1Char(' ')
                          + tDBG->value(QStringLiteral("SOYADI")).toString())
                             .trimmed();
    const QVariant birth = tDBG->value(QStringLiteral("DTARIHI"));
    const auto age = MemberCardService::ageOn(
        birth.isNull() ? QDate() : SqlDialect::parseDateTime(birth).date(),
        m_sdm.context().today());
    const QString ageText
        = age ? QStringLiteral("(") + QString::number(*age) + QLatin1Char(')') : QString();
    LUyeBaslik->setText(age ? name + QLatin1Char(' ') + ageText : name);
    LYas->setText(ageText);
}

void TFUyeKart::refreshPhoto()
{
    const bool onRecord = currentPage() == RecordPage;
    const qint64 id = onRecord && memberSaved() ? memberId() : 0;
    Foto->setMember(id, id ? tDBG->value(QStringLiteral("TCKIMLIKNO")).toString() : QString());
    Foto->setEditable(id != 0 && !binder()->isReadOnly() && !ReadOnly);
}

void TFUyeKart::refreshCommands()
{
    const bool saved = memberSaved();
    const bool editable = !binder()->isReadOnly() && !ReadOnly;
    // the menu item as the rights allow it, when the basket window is there
    AUyeIslemSepeti->setEnabled(m_basketAllowed && saved
                                && FormRegistry::has(QStringLiteral("UYEBONUS")));
    ADetay->setEnabled(saved && FormRegistry::has(QStringLiteral("UyeRez")) && FormRights.details);
    BHesabaAktar->setEnabled(saved && editable);
    BUyelikTipSec->setEnabled(editable);
    BYas->setEnabled(editable);
    for (QPushButton *b : {BYeniKartEs, BYeniKartCocuk1, BYeniKartCocuk2})
        b->setEnabled(editable && FormRights.add);
    for (QPushButton *b : {BGirisEkle, BCikisEkle})
        b->setEnabled(saved && editable);
    const bool editor = bool(TFStdAdo::textFileEditor());
    BMeslekDuzenle->setEnabled(editor);
    BAktifIsDuzenle->setEnabled(editor);
    BTCBul->setEnabled(false);
    BKartBas->setEnabled(false);
}

void TFUyeKart::reopenMemberList()
{
    TDDSet *list = memberList();
    if (!list)
        return;
    try {
        list->close();
        list->open();
    } catch (const std::exception &e) {
        Messages::Error(QString::fromUtf8(e.what()));
    }
}

void TFUyeKart::fillTypes()
{
    const QSignalBlocker block(CBUTIPID);
    CBUTIPID->clear();
    CBUTIPID->addItem(QString(), QVariant());
    QSqlQuery q = m_sdm.DB.query();
    if (m_sdm.DB.exec(
            q, QStringLiteral("SELECT UTIPID,UYELIKTIPI FROM UYELIKTIP ORDER BY UYELIKTIPI"))) {
        while (q.next())
            CBUTIPID->addItem(q.value(1).toString(), q.value(0).toLongLong());
    }
    binder()->refresh();
}

void TFUyeKart::fillMainMembers()
{
    const QSignalBlocker block(CBASILUYEID);
    CBASILUYEID->clear();
    CBASILUYEID->addItem(QString(), QVariant());
    QSqlQuery q = m_sdm.DB.query();
    if (m_sdm.DB.exec(
            q,
            QStringLiteral("SELECT UYEID,ADI,SOYADI FROM UYEKART WHERE COALESCE(UYEKISITIPI,'')=")
                + SqlDialect::quote(MemberCardService::MainMember)
                + QStringLiteral(" ORDER BY ADI,SOYADI"))) {
        while (q.next())
            CBASILUYEID->addItem(
                (q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString()).trimmed(),
                q.value(0).toLongLong());
    }
    binder()->refresh();
}

// ====================================================================== commands

void TFUyeKart::hesabaAktar()
{
    if (!tDBG->isActive() || tDBG->recNo() < 0)
        return;
    try {
        m_service->postMembershipFee(MemberCardService::feeOf(*tDBG));
    } catch (const EAbort &) {
        return;
    } catch (const std::exception &e) {
        Messages::Error(QString::fromUtf8(e.what()));
        return;
    }
    if (tIslem->isActive())
        tIslem->refresh();
    if (PCUYE->currentIndex() == Hesap)
        refreshBalance();
}

void TFUyeKart::hesapla()
{
    const qint64 id = memberId();
    try {
        const auto f = m_service->visitFrequency(id, DTPGelis1->date(), DTPGelis2->date());
        LGelisSayisi->setText(f.countText);
        LGelisAraligi->setText(f.intervalText);
    } catch (const std::exception &e) {
        Messages::Error(QString::fromUtf8(e.what()));
    }
}

void TFUyeKart::refreshBalance()
{
    try {
        LBakiye->setText(memberSaved() ? m_service->balanceText(memberId()) : QString());
    } catch (const std::exception &e) {
        LBakiye->clear();
        Messages::Error(QString::fromUtf8(e.what()));
    }
}

void TFUyeKart::yasGir()
{
    if (!tDBG->isActive() || tDBG->recNo() < 0)
        return;
    try {
        m_service->askAge(*tDBG);
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        Messages::Error(QString::fromUtf8(e.what()));
    }
    refreshHeader();
}

void TFUyeKart::yeniKartAc(MemberCardService::Relative relative)
{
    if (!tDBG->isActive() || tDBG->recNo() < 0)
        return;
    try {
        if (!m_service->startRelativeCard(*tDBG, relative))
            return;
    } catch (const EAbort &) {
        return;
    } catch (const std::exception &e) {
        Messages::Error(QString::fromUtf8(e.what()));
        return;
    }
    binder()->setReadOnly(false);
    PCUYE->setCurrentIndex(Genel);
    refreshCommands();
}

bool TFUyeKart::addVisit(const QString &type)
{
    if (!openAttached(tGelis))
        return false;
    try {
        tGelis->append();
        tGelis->setValue(QStringLiteral("TIP"), type);
        tGelis->post();
    } catch (const EAbort &) {
        return false;
    } catch (const std::exception &e) {
        if (tGelis->state() == TDDSet::State::Insert)
            tGelis->cancel();
        Messages::Error(QString::fromUtf8(e.what()));
        return false;
    }
    if (PCUYE->currentIndex() == Gelis)
        hesapla();
    else
        closeAttached(tGelis);
    return true;
}

void TFUyeKart::uyelikTipiSec()
{
    QVariant picked;
    const int result = FormOpener::pick(
        QStringLiteral("UYELIKTIP"),
        [] {
            auto *form = new TFStdDev;
            form->tDBG->eTableName = QStringLiteral("UYELIKTIP");
            form->tDBG->eOrder = QStringLiteral("UTIPID");
            form->setWindowTitle(QStringLiteral("UYELIKTIP Listesi"));
            form->setProperty("autoWidthBelow10", true);
            return form;
        },
        &picked);
    fillTypes();
    if (result != FormOpener::Picked || !picked.isValid() || picked.isNull() || !tDBG->isActive()
        || tDBG->recNo() < 0)
        return;
    try {
        if (tDBG->state() == TDDSet::State::Browse)
            tDBG->edit();
        tDBG->setValue(QStringLiteral("UTIPID"), picked.toLongLong());
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        Messages::Error(QString::fromUtf8(e.what()));
    }
    binder()->refresh();
}

void TFUyeKart::loadWordLists()
{
    const ProgramContext &context = m_sdm.context();
    for (const auto &list :
         {qMakePair(professionFile(), CBMESLEK), qMakePair(occupationFile(), CBAKTIFIS)}) {
        const QString path = context.resolvePath(list.first);
        bool ok = false;
        const QString text = QFile::exists(path) ? IniFile::readText(path, &ok) : QString();
        const QSignalBlocker block(list.second);
        if (ok) {
            QStringList items;
            for (const QString &line : text.split(QLatin1Char('\n'))) {
                const QString item = line.trimmed();
                if (!item.isEmpty())
                    items << item;
            }
            const QString typed = list.second->currentText();
            list.second->clear();
            list.second->addItems(items);
            list.second->setEditText(typed);
        } else {
            // a list that cannot be read is written from the chooser's items
            QStringList items;
            for (int i = 0; i < list.second->count(); ++i)
                items << list.second->itemText(i);
            QSaveFile file(path);
            if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
                file.write(items.join(QLatin1Char('\n')).toUtf8());
                if (!items.isEmpty())
                    file.write("\n");
                file.commit();
            }
        }
    }
    binder()->refresh();
}

void TFUyeKart::openWordList(const QString &file)
{
    if (!TFStdAdo::textFileEditor())
        return;
    TFStdAdo::textFileEditor()(m_sdm.context().resolvePath(file));
    loadWordLists();
}

void TFUyeKart::sendMail()
{
    if (!tDBG->isActive() || tDBG->isEmpty())
        return;
    QVector<int> rows = currentPage() == ListPage ? DBG->selectedSourceRows() : QVector<int>();
    if (rows.size() <= 1) {
        // the focused row counts as selected
        rows = {tDBG->recNo()};
        if (currentPage() == ListPage)
            DBG->selectSourceRow(tDBG->recNo());
    }
    if (!Messages::Confirm(
            QString::number(rows.size()) + QLatin1Char(' ')
            + QStringLiteral("Adet Seçili Kayıda EMail Atılacaktır. Emin misiniz ? ")))
        return;
    const int field = tDBG->fieldByName(QStringLiteral("EMAIL"))->index();
    QStringList addresses;
    for (int row : std::as_const(rows)) {
        const QString address = tDBG->rowValue(row, field).toString().trimmed();
        if (!address.isEmpty())
            addresses << address;
    }
    if (mailOpener())
        mailOpener()(QStringLiteral("mailto:") + addresses.join(QLatin1Char(';')));
}

bool TFUyeKart::saveMember()
{
    if (tDBG->state() == TDDSet::State::Edit || tDBG->state() == TDDSet::State::Insert) {
        const QString missing = StdDevRules::missingRequired(*tDBG, ZorunluAlanlar);
        if (!missing.isEmpty()) {
            Messages::Warning(missing);
            return false;
        }
        try {
            m_service->save(*tDBG);
        } catch (const EDatabaseError &) {
            // other database refusals are reported (and repaired) by the standard save below
        } catch (const EAbort &) {
            return false;
        } catch (const EException &e) {
            Messages::Error(e.message());
            return false;
        }
    }
    return saveRecord();
}

void TFUyeKart::refreshChart()
{
    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("Fiziksel Ölçüm Değişim Grafikleri"));
    chart->legend()->hide();
    const QString field = CBGrafikAlan->currentText();
    QVector<QPair<QString, double>> points;
    if (tOlcum->isActive()) {
        const TField *date = tOlcum->findField(QStringLiteral("TARIH"));
        const TField *value = tOlcum->findField(field);
        for (int r = 0; date && value && r < tOlcum->recordCount(); ++r) {
            const QVariant d = tOlcum->rowValue(r, date->index());
            points.append({d.isNull() ? QString()
                                      : SqlDialect::parseDateTime(d).date().toString(
                                          QStringLiteral("dd.MM.yyyy")),
                           tOlcum->rowValue(r, value->index()).toDouble()});
        }
    }
    const int pages = qMax(1, int((points.size() + ChartPage - 1) / ChartPage));
    {
        const QSignalBlocker block(SEGrafikSayfa);
        SEGrafikSayfa->setMaximum(pages);
    }
    const int first = (SEGrafikSayfa->value() - 1) * ChartPage;
    auto *series = new QLineSeries;
    series->setName(field);
    series->setPointsVisible(true);
    QStringList categories;
    double low = 0, high = 0;
    for (int i = first; i < points.size() && i < first + ChartPage; ++i) {
        series->append(i - first, points[i].second);
        categories << points[i].first;
        low = categories.size() == 1 ? points[i].second : qMin(low, points[i].second);
        high = categories.size() == 1 ? points[i].second : qMax(high, points[i].second);
    }
    chart->addSeries(series);
    auto *x = new QBarCategoryAxis;
    x->append(categories.isEmpty() ? QStringList {QString()} : categories);
    auto *y = new QValueAxis;
    const double margin = qMax(1.0, (high - low) * 0.1);
    y->setRange(low - margin, high + margin);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    QChart *old = GrafikView->chart();
    GrafikView->setChart(chart);
    delete old;
}

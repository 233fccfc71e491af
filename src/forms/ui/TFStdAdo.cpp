#include "forms/ui/TFStdAdo.h"

#include "app/TFSDM.h"
#include "core/CoreServices.h"
#include "core/DDSet.h"
#include "core/DDSetModel.h"
#include "core/IniFile.h"
#include "core/MorvaniDB.h"
#include "core/ProgramContext.h"
#include "core/SchemaService.h"
#include "core/SettingsStore.h"
#include "core/SqlDialect.h"
#include "core/UiSeam.h"
#include "forms/GridFilterSql.h"
#include "forms/ui/FieldBinder.h"
#include "forms/ui/TFStdDev.h"
#include "security/PasswordPrompts.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kGenel = QStringLiteral("Genel");
const QString kAlanlar = QStringLiteral("Alanlar");
const QString kZorunlu = QStringLiteral("Zorunlu Alanlar");

QPushButton *button(QWidget *parent, QLayout *layout, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    layout->addWidget(b);
    return b;
}

// The operator at the start of a typed filter value and the value after it.
QPair<QString, QString> splitOperator(const QString &typed)
{
    for (const char *op : {">=", "<=", "<>"})
        if (typed.startsWith(QLatin1String(op)))
            return {QString::fromLatin1(op), typed.mid(2).trimmed()};
    for (const char *op : {"<", "=", ">"})
        if (typed.startsWith(QLatin1String(op)))
            return {QString::fromLatin1(op), typed.mid(1).trimmed()};
    return {QString(), typed};
}

} // namespace

TFStdAdo::TFStdAdo(QWidget *parent)
    : TFormML(parent)
{
    tDBG = new TDDSet(this, QStringLiteral("tDBG"));
    Binder = new FieldBinder(this);
    Binder->mayEdit = [this](TDDSet &) { return may(FormRights.edit); };
}

TFStdAdo::~TFStdAdo() = default;

bool TFStdAdo::may(bool granted) const
{
    CoreServices *cs = CoreServices::current();
    return !(cs && cs->context && cs->context->rightsChecking) || granted;
}

QString TFStdAdo::tnm(const QString &section, const QString &key, const QString &def) const
{
    CoreServices *cs = CoreServices::current();
    if (!cs || !cs->settings)
        return def;
    const QString name = objectName().isEmpty() ? QStringLiteral("FGeneric") : objectName();
    return cs->settings->TnmRead(name, section, key, def);
}

void TFStdAdo::readSettings()
{
    // missing entries are written back with the form's current values
    QList<QPair<QString, QString>> cols;
    for (const auto &c : Columns)
        cols << qMakePair(c.first, tnm(kAlanlar, c.first, c.second));
    Columns = cols;
    m_dateFilterOn = tnm(kGenel, QStringLiteral("Tarih Filitresi Aktif"), QStringLiteral("0"))
        == QLatin1String("1");
    m_dateField
        = tnm(kGenel, QStringLiteral("Tablodaki Tarih Alaninin Adi"), QStringLiteral("TARIH"));
    // the date filter covers whole days, so a field holding a time too needs nothing more
    tnm(kGenel, QStringLiteral("Tablodaki Tarih Filtresi Alanı Saat Bilgisi İçeriyor"),
        QStringLiteral("0"));
    m_listReadOnly = tnm(kGenel, QStringLiteral("Listeden Bilgi Girilemesin"), QStringLiteral("0"))
        == QLatin1String("1");
    tnm(kGenel, QStringLiteral("Detay Listeden Bilgi Girilemesin"), QStringLiteral("0"));
    const QString titles = QStringLiteral("Başlık");
    m_pageTitles = {tnm(titles, QStringLiteral("Liste Başlığı"), QStringLiteral("Liste")),
                    tnm(titles, QStringLiteral("Kart Başlığı"), QStringLiteral("Kayit")),
                    tnm(titles, QStringLiteral("Detay Başlığı"), QStringLiteral("Detay"))};
    // the file's own columns (written by "Form Tasarımını Kaydet") and required fields
    CoreServices *cs = CoreServices::current();
    m_required.clear();
    if (cs && cs->settings) {
        const QString name = objectName().isEmpty() ? QStringLiteral("FGeneric") : objectName();
        IniFile ini(cs->settings->tnmPath(name));
        ini.load();
        QList<QPair<QString, QString>> fileCols;
        for (const QString &k : ini.keys(kAlanlar))
            fileCols << qMakePair(k.toUpper(), ini.value(kAlanlar, k));
        if (!fileCols.isEmpty())
            Columns = fileCols;
        for (const QString &k : ini.keys(kZorunlu))
            m_required << qMakePair(k.toUpper(), ini.value(kZorunlu, k));
    }
}

void TFStdAdo::buildUi()
{
    auto *main = new QVBoxLayout(this);
    PC = new QTabWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    main->addWidget(PC);

    TSG = new QWidget;
    TSG->setObjectName(QStringLiteral("TSG"));
    PC->addTab(TSG, m_pageTitles.value(0));
    auto *list = new QVBoxLayout(TSG);
    auto *bar = new QHBoxLayout;
    list->addLayout(bar);
    BtnPost = button(TSG, bar, "BtnPost", QStringLiteral("Kapa&t"));
    NewRec = button(TSG, bar, "NewRec", QStringLiteral("&Ekle"));
    EditRec = button(TSG, bar, "EditRec", QStringLiteral("&Yenile"));
    DeleteRec = button(TSG, bar, "DeleteRec", QStringLiteral(" &Sil"));
    SelectRec = button(TSG, bar, "SelectRec", QStringLiteral(" Se&ç"));
    CloneRec = button(TSG, bar, "CloneRec", QStringLiteral("Ç&oğalt"));
    PrintRec = button(TSG, bar, "PrintRec", QStringLiteral("Ya&z"));
    Report = button(TSG, bar, "Report", QStringLiteral("&Listele"));
    BtnDetay = button(TSG, bar, "BtnDetay", QStringLiteral("&Detay"));
    btnFilitrele = button(TSG, bar, "btnFilitrele", QStringLiteral("&Filtrele"));

    PFilter = new QWidget(TSG);
    PFilter->setObjectName(QStringLiteral("PFilter"));
    new QHBoxLayout(PFilter);
    list->addWidget(PFilter);

    DBG = new QTableView(TSG);
    DBG->setObjectName(QStringLiteral("DBG"));
    DBG->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBG->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dsDBG = new DDSetModel(tDBG, this);
    DBG->setModel(dsDBG);
    list->addWidget(DBG);

    auto *bottom = new QHBoxLayout;
    list->addLayout(bottom);
    EAra = new QLineEdit(TSG);
    EAra->setObjectName(QStringLiteral("EAra"));
    bottom->addWidget(EAra);
    BBul = button(TSG, bottom, "BBul", QStringLiteral("&Bul"));
    LCount = new QLabel(TSG);
    LCount->setObjectName(QStringLiteral("LCount"));
    bottom->addWidget(LCount);
    EkFilitre = new QLabel(TSG);
    EkFilitre->setObjectName(QStringLiteral("EkFilitre"));
    EkFilitre->setStyleSheet(QStringLiteral("color: red"));
    bottom->addWidget(EkFilitre);
    SBEkFilitre = button(TSG, bottom, "SBEkFilitre", QStringLiteral("..."));
    SBEkFilitre->setToolTip(QStringLiteral("Ek Filitreler Girmenizi Sağlar"));
    cbTarihFiltreVar = new QCheckBox(QStringLiteral("Tari&h Filtresi Var"), TSG);
    cbTarihFiltreVar->setObjectName(QStringLiteral("cbTarihFiltreVar"));
    bottom->addWidget(cbTarihFiltreVar);
    CoreServices *cs = CoreServices::current();
    const QDate today = cs && cs->context ? cs->context->today() : QDate::currentDate();
    for (QDateEdit **e : {&TarihBas, &TarihBit}) {
        *e = new QDateEdit(today, TSG);
        (*e)->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        (*e)->setCalendarPopup(true);
        bottom->addWidget(*e);
    }
    TarihBas->setObjectName(QStringLiteral("TarihBas"));
    TarihBit->setObjectName(QStringLiteral("TarihBit"));
    cbTarihFiltreVar->setChecked(m_dateFilterOn);

    TSR = new QWidget;
    TSR->setObjectName(QStringLiteral("TSR"));
    PC->addTab(TSR, m_pageTitles.value(1));
    auto *rec = new QVBoxLayout(TSR);
    SCB = new QScrollArea(TSR);
    SCB->setObjectName(QStringLiteral("SCB"));
    SCB->setWidgetResizable(true);
    rec->addWidget(SCB);
    auto *rbar = new QHBoxLayout;
    rec->addLayout(rbar);
    BtnKaydet = button(TSR, rbar, "BtnKaydet", QStringLiteral("&Kaydet"));
    BtnVazgec = button(TSR, rbar, "BtnVazgec", QStringLiteral("&Vazgeç"));
    BitBtn10 = button(TSR, rbar, "BitBtn10", QStringLiteral("Kaydet ve &Yeni"));

    TSD = new QWidget;
    TSD->setObjectName(QStringLiteral("TSD"));
    PC->addTab(TSD, m_pageTitles.value(2));

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    mnuKayitTarihcesi = PopupMenu->addAction(QStringLiteral("Kayıt Tarihçesi (Log)"));
    mnuKayitTarihcesi->setObjectName(QStringLiteral("mnuKayitTarihcesi"));
    mnuFormTasarimKaydet = PopupMenu->addAction(QStringLiteral("Form Tasarımını Kaydet"));
    mnuFormTasarimKaydet->setObjectName(QStringLiteral("mnuFormTasarimKaydet"));
    mnuTumunuSec = PopupMenu->addAction(QStringLiteral("Tüm Kayıtları Seçili Yap"));
    mnuTumunuSec->setObjectName(QStringLiteral("mnuTumunuSec"));
    DBG->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBG, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu->popup(DBG->viewport()->mapToGlobal(p)); });
    connect(mnuKayitTarihcesi, &QAction::triggered, this, &TFStdAdo::showHistory);
    connect(mnuTumunuSec, &QAction::triggered, DBG, &QTableView::selectAll);
    connect(mnuFormTasarimKaydet, &QAction::triggered, this, [this] {
        CoreServices *cs = CoreServices::current();
        const bool guarded = cs && cs->settings
            && cs->settings->ConfigRead(kGenel, QStringLiteral("Form Tasarımını Kaydet Şifreli"),
                                        QStringLiteral("0"))
                == QLatin1String("1");
        TFSDM *sdm = TFSDM::instance();
        if (guarded && !(sdm && PasswordPrompts(*sdm).askSystemPassword()))
            return;
        saveFormDesign();
    });

    connect(BtnPost, &QPushButton::clicked, this, &QDialog::reject);
    connect(NewRec, &QPushButton::clicked, this, &TFStdAdo::newRecord);
    connect(EditRec, &QPushButton::clicked, this, &TFStdAdo::editRecord);
    connect(DBG, &QTableView::doubleClicked, this, &TFStdAdo::editRecord);
    connect(DeleteRec, &QPushButton::clicked, this, &TFStdAdo::deleteRecords);
    connect(CloneRec, &QPushButton::clicked, this, &TFStdAdo::copyRecord);
    connect(SelectRec, &QPushButton::clicked, this, &TFStdAdo::selectRecord);
    connect(btnFilitrele, &QPushButton::clicked, this, &TFStdAdo::applyFilter);
    connect(BBul, &QPushButton::clicked, this, [this] { search(EAra->text()); });
    connect(EAra, &QLineEdit::returnPressed, this, [this] { search(EAra->text()); });
    connect(EAra, &QLineEdit::textEdited, this, [this](const QString &t) {
        // typing searches at once while the list is small enough
        const QString key = SelectMode
            ? QStringLiteral("SECMODU nda otomatik arama yapilacak maximum kayit sayisi")
            : QStringLiteral("NORMAL MOD da otomatik arama yapilacak maximum kayit sayisi");
        CoreServices *cs = CoreServices::current();
        const int limit = cs && cs->settings
            ? cs->settings
                  ->ConfigRead(QStringLiteral("Genel Tanimlar"), key,
                               SelectMode ? QStringLiteral("2000") : QStringLiteral("100"))
                  .toInt()
            : 100;
        if (tDBG->recordCount() <= limit)
            search(t);
    });
    connect(SBEkFilitre, &QPushButton::clicked, this, &TFStdAdo::enterExtraFilter);
    connect(cbTarihFiltreVar, &QCheckBox::toggled, this, &TFStdAdo::applyFilter);
    connect(BtnKaydet, &QPushButton::clicked, this, [this] { saveRecord(); });
    connect(BtnVazgec, &QPushButton::clicked, this, &TFStdAdo::cancelRecord);
    connect(BitBtn10, &QPushButton::clicked, this, [this] {
        if (saveRecord())
            newRecord();
    });
}

void TFStdAdo::buildFilterPanel()
{
    auto *lay = PFilter->layout();
    for (const auto &c : Columns) {
        auto *e = new QLineEdit(PFilter);
        e->setObjectName(c.first);
        e->setPlaceholderText(c.second);
        lay->addWidget(e);
        connect(e, &QLineEdit::returnPressed, this, &TFStdAdo::applyFilter);
    }
    SBSil = new QPushButton(QStringLiteral("X"), PFilter);
    SBSil->setObjectName(QStringLiteral("SBSil"));
    SBSil->setToolTip(QStringLiteral("Filitreleri Kaldırıp Tüm Kayıtları Gösterir"));
    lay->addWidget(SBSil);
    connect(SBSil, &QPushButton::clicked, this, &TFStdAdo::clearFilters);
}

void TFStdAdo::buildRecordForm()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    for (int i = 0; i < tDBG->fieldCount(); ++i) {
        TField *f = tDBG->field(i);
        auto *edit = new QLineEdit(page);
        edit->setObjectName(QStringLiteral("E") + f->fieldName);
        QString caption = f->fieldName;
        for (const auto &c : Columns)
            if (c.first.compare(f->fieldName, Qt::CaseInsensitive) == 0)
                caption = c.second;
        auto *label = new QLabel(caption, page);
        label->setObjectName(QStringLiteral("L") + f->fieldName);
        form->addRow(label, edit);
        Binder->bind(edit, tDBG, f->fieldName);
        if (f->identity || f->readOnly)
            edit->setEnabled(false);
    }
    SCB->setWidget(page);
}

QLineEdit *TFStdAdo::filterBox(const QString &field) const
{
    return PFilter ? PFilter->findChild<QLineEdit *>(field) : nullptr;
}

QWidget *TFStdAdo::recordEditor(const QString &field) const
{
    return Binder->editorOf(tDBG, field);
}

void TFStdAdo::ensureCreated()
{
    if (m_created)
        return;
    m_created = true;
    readSettings();
    buildUi();
    buildFilterPanel();
    tDBG->eTableName = TableName;
    if (!KeyFields.isEmpty())
        tDBG->setKeyFields(KeyFields);
    for (const auto &c : Columns)
        tDBG->setDisplayLabel(c.first, c.second);
    openList();
    buildRecordForm();
    applyRights();
}

void TFStdAdo::showEvent(QShowEvent *event)
{
    ensureCreated();
    TFormML::showEvent(event);
}

QString TFStdAdo::columnTerm(const QString &field, const QString &typed) const
{
    const TField *f = tDBG->findField(field);
    const FieldKind kind = f ? f->kind : FieldKind::String;
    auto [op, value] = splitOperator(typed.trimmed());
    FilterCriterion c;
    c.field = field;
    c.kind = kind;
    if (FieldKinds::isNumeric(kind)) {
        bool ok = false;
        value.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok)
            return {}; // a value that is no number adds no term
        c.op = op.isEmpty() ? QStringLiteral("=") : op;
        c.value = value;
    } else if (FieldKinds::isDateTime(kind)) {
        c.op = op.isEmpty() ? QStringLiteral("=") : op;
        c.value = value;
    } else {
        c.op = op.isEmpty() ? QStringLiteral("LIKE") : op;
        c.value = op.isEmpty() ? value + QLatin1Char('%') : value;
    }
    CoreServices *cs = CoreServices::current();
    return GridFilterSql::term(c, cs->db->dialect());
}

QString TFStdAdo::filterCondition() const
{
    QStringList parts;
    for (const auto &c : Columns) {
        QLineEdit *e = filterBox(c.first);
        if (e && !e->text().trimmed().isEmpty()) {
            const QString t = columnTerm(c.first, e->text());
            if (!t.isEmpty())
                parts << t;
        }
    }
    if (cbTarihFiltreVar && cbTarihFiltreVar->isChecked() && tDBG->findField(m_dateField)) {
        // whole days, so a field that holds a time too is covered up to the day's end
        parts << GridFilterSql::dateFilter(m_dateField, TarihBas->date(), TarihBit->date(),
                                           core().db->dialect());
    }
    if (!EkFiltre.trimmed().isEmpty())
        parts << EkFiltre;
    return GridFilterSql::combine(parts);
}

void TFStdAdo::openList()
{
    const QString cond = filterCondition();
    tDBG->eFilter = cond;
    tDBG->eTop = cond.isEmpty() && MaxKayit > 0 ? QString::number(MaxKayit) : QString();
    CoreServices *cs = CoreServices::current();
    try {
        tDBG->close();
        tDBG->open();
    } catch (const std::exception &e) {
        // a table of an older version: add the columns the form expects, when the user agrees
        const QString error = QString::fromUtf8(e.what());
        if (!cs || !cs->ui
            || !cs->ui->confirm(
                cs->tr(QStringLiteral(
                    "Table Açılamadı, Yapısı Kontrol Edilip Versiyon Düzeltilsin mi?"))
                + QStringLiteral("\n\nHata Mesajı : ") + error + QLatin1Char('\n') + TableName))
            return;
        try {
            if (cs->schema)
                cs->schema->AddMissingFields(*tDBG);
        } catch (const std::exception &e2) {
            cs->ui->message(UiSeam::Kind::Error, QString::fromUtf8(e2.what()));
        }
        if (!tDBG->isActive())
            return;
    }
    // only the listed columns show in the grid
    if (!Columns.isEmpty()) {
        for (int col = 0; col < dsDBG->columnCount(); ++col) {
            const QString name = tDBG->field(dsDBG->fieldIndex(col))->fieldName;
            bool listed = false;
            for (const auto &c : Columns)
                listed = listed || c.first.compare(name, Qt::CaseInsensitive) == 0;
            DBG->setColumnHidden(col, !listed);
        }
    }
    const int n = tDBG->recordCount();
    const bool english = cs && cs->context && cs->context->foreignLanguage;
    if (cond.isEmpty() && MaxKayit > 0 && n >= MaxKayit)
        LCount->setText(QStringLiteral("İlk ") + QString::number(n)
                        + QStringLiteral(" Kayıt ... Hepsi İçin % İle Filitreleyiniz... "));
    else if (english)
        LCount->setText(QStringLiteral("Total : ") + QString::number(n)
                        + QStringLiteral(" Records"));
    else
        LCount->setText(QStringLiteral("Toplam : ") + QString::number(n)
                        + QStringLiteral(" Kayıt"));
}

void TFStdAdo::applyFilter()
{
    ensureCreated();
    if (tDBG->state() == TDDSet::State::Edit || tDBG->state() == TDDSet::State::Insert) {
        try {
            tDBG->post();
        } catch (const std::exception &e) {
            core().ui->message(UiSeam::Kind::Error,
                               core().tr(QStringLiteral("Kayıt yapılamadı : "))
                                   + QString::fromUtf8(e.what()));
            return;
        }
    }
    openList();
}

void TFStdAdo::clearFilters()
{
    for (QLineEdit *e : PFilter->findChildren<QLineEdit *>())
        e->clear();
    applyFilter();
}

bool TFStdAdo::search(const QString &text)
{
    ensureCreated();
    if (text.isEmpty())
        return false;
    const QString field
        = SearchField.isEmpty() && !Columns.isEmpty() ? Columns.first().first : SearchField;
    const TField *f = tDBG->findField(field);
    if (!f)
        return false;
    QVariant wanted = text;
    if (FieldKinds::isDateTime(f->kind)) {
        const QDate d = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
        if (!d.isValid()) {
            core().ui->message(UiSeam::Kind::Warning,
                               core().tr(QStringLiteral("Tarihi Lütfen Tam Giriniz !")));
            return false;
        }
        wanted = d;
    }
    // the rows in memory are searched; nothing typed here reaches a statement
    for (int row = 0; row < tDBG->recordCount(); ++row) {
        const QVariant v = tDBG->rowValue(row, f->index());
        const bool hit = FieldKinds::isDateTime(f->kind)
            ? v.toDateTime().date() == wanted.toDate()
            : TField::textOf(v, f->kind).startsWith(text, Qt::CaseInsensitive);
        if (hit) {
            tDBG->moveTo(row);
            DBG->setCurrentIndex(dsDBG->index(row, dsDBG->columnOfField(f->fieldName)));
            return true;
        }
    }
    return false;
}

void TFStdAdo::enterExtraFilter()
{
    ensureCreated();
    TFSDM *sdm = TFSDM::instance();
    if (!sdm || !PasswordPrompts(*sdm).askOperationPassword(QStringLiteral("Ek Filitre Şifresi")))
        return;
    const auto typed = core().ui->input(QStringLiteral("Ek Filitre"),
                                        QStringLiteral("Ek Filitreyi Giriniz"), EkFiltre);
    if (!typed)
        return;
    const QString cond = typed->trimmed();
    // a condition only: no second statement, no comment cutting off the rest of the query,
    // and it must run against the table
    bool ok = !cond.contains(QLatin1Char(';')) && !cond.contains(QStringLiteral("--"))
        && !cond.contains(QStringLiteral("/*"));
    if (ok && !cond.isEmpty()) {
        QSqlQuery q = core().db->query();
        ok = core().db->exec(q,
                             QStringLiteral("SELECT COUNT(*) FROM ")
                                 + SqlDialect::tableRef(TableName) + QStringLiteral(" WHERE (")
                                 + cond + QLatin1Char(')'));
    }
    if (!ok) {
        core().ui->message(UiSeam::Kind::Error,
                           core().tr(QStringLiteral("Ek Filitre")) + QStringLiteral(" : ") + cond);
        return;
    }
    EkFiltre = cond;
    EkFilitre->setText(cond);
    applyFilter();
}

void TFStdAdo::applyRights()
{
    CoreServices *cs = CoreServices::current();
    Rights::FormRights r;
    const bool checking = cs && cs->context && cs->context->rightsChecking;
    if (checking && cs->sql && cs->settings && cs->ui) {
        r = Rights(*cs->context, *cs->sql, *cs->settings, *cs->ui)
                .formRights(cs->context->userGroup, windowTitle());
    } else {
        r.add = r.edit = r.del = r.select = r.copy = r.print = r.send = r.details = true;
        r.level = cs && cs->context ? cs->context->sessionLevel : 0;
    }
    FormRights = r;
    if (!NewRec)
        return;
    NewRec->setEnabled(may(r.add));
    EditRec->setEnabled(may(r.edit));
    DeleteRec->setEnabled(may(r.del));
    SelectRec->setEnabled(may(r.select));
    CloneRec->setEnabled(may(r.copy));
    PrintRec->setEnabled(may(r.print));
    Report->setEnabled(may(r.send));
    BtnDetay->setEnabled(may(r.details));
    // the grid is read-only without the edit right
    DBG->setEditTriggers(may(r.edit) && !m_listReadOnly
                             ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             : QAbstractItemView::NoEditTriggers);
    Binder->setReadOnly(!may(r.edit) && !may(r.add));
}

void TFStdAdo::newRecord()
{
    ensureCreated();
    if (!may(FormRights.add))
        return;
    try {
        tDBG->append();
    } catch (const std::exception &e) {
        core().ui->message(UiSeam::Kind::Error, QString::fromUtf8(e.what()));
        return;
    }
    BtnKaydet->setText(QStringLiteral("&Kaydet"));
    Binder->setReadOnly(false);
    Binder->refresh();
    PC->setCurrentWidget(TSR);
}

void TFStdAdo::editRecord()
{
    ensureCreated();
    if (tDBG->isEmpty())
        return;
    Binder->setReadOnly(!may(FormRights.edit));
    Binder->refresh();
    PC->setCurrentWidget(TSR);
}

bool TFStdAdo::saveRecord()
{
    ensureCreated();
    if (tDBG->state() != TDDSet::State::Edit && tDBG->state() != TDDSet::State::Insert) {
        PC->setCurrentWidget(TSG);
        return true;
    }
    for (const auto &[name, caption] : m_required) {
        TField *f = tDBG->findField(name);
        if (f && f->asString().trimmed().isEmpty()) {
            core().ui->message(
                UiSeam::Kind::Warning,
                (caption.isEmpty() ? name : caption)
                    + core().tr(QStringLiteral(" Alanı Doldurulması Zorunludur"))
                    + QLatin1Char('\n')
                    + core().tr(QStringLiteral("Lütfen Kaydetmeden Önce Bu Alanı Doldurunuz")));
            return false;
        }
    }
    try {
        tDBG->post();
    } catch (const std::exception &e) {
        core().ui->message(UiSeam::Kind::Error,
                           core().tr(QStringLiteral("Kayıt yapılamadı : "))
                               + QString::fromUtf8(e.what()));
        return false;
    }
    PC->setCurrentWidget(TSG);
    return true;
}

void TFStdAdo::cancelRecord()
{
    ensureCreated();
    if (tDBG->state() == TDDSet::State::Edit || tDBG->state() == TDDSet::State::Insert)
        tDBG->cancel();
    Binder->refresh();
    PC->setCurrentWidget(TSG);
}

void TFStdAdo::deleteRecords()
{
    ensureCreated();
    if (!may(FormRights.del) || tDBG->isEmpty())
        return;
    QList<int> rows;
    for (const QModelIndex &i : DBG->selectionModel()->selectedRows())
        rows << i.row();
    if (rows.isEmpty())
        rows << tDBG->recNo();
    if (!core().ui->confirm(
            QString::number(rows.size()) + QLatin1Char(' ')
            + core().tr(QStringLiteral("Adet Seçili Kayıt Silinecektir. Emin misiniz ? "))))
        return;
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    try {
        for (int row : rows) {
            tDBG->moveTo(row);
            tDBG->deleteRecord();
        }
    } catch (const std::exception &e) {
        core().ui->message(UiSeam::Kind::Error, QString::fromUtf8(e.what()));
    }
    openList();
}

void TFStdAdo::saveFormDesign()
{
    CoreServices *cs = CoreServices::current();
    if (!cs || !cs->settings)
        return;
    const QString name = objectName().isEmpty() ? QStringLiteral("FGeneric") : objectName();
    for (const auto &c : Columns)
        cs->settings->TnmWrite(name, kAlanlar, c.first, c.second);
}

void TFStdAdo::copyRecord()
{
    ensureCreated();
    if (!may(FormRights.copy) || !may(FormRights.add) || tDBG->isEmpty())
        return;
    QVector<QPair<QString, QVariant>> values;
    for (int i = 0; i < tDBG->fieldCount(); ++i) {
        const TField *f = tDBG->field(i);
        const QString name = f->fieldName.toUpper();
        if (!f->isData() || f->identity || name == QLatin1String("ID")
            || name.contains(QLatin1String("OTOID")))
            continue;
        values << qMakePair(f->fieldName, f->value());
    }
    try {
        tDBG->append();
        for (const auto &v : values)
            tDBG->setValue(v.first, v.second);
    } catch (const std::exception &e) {
        core().ui->message(UiSeam::Kind::Error, QString::fromUtf8(e.what()));
        return;
    }
    Binder->setReadOnly(false);
    Binder->refresh();
    PC->setCurrentWidget(TSR);
}

void TFStdAdo::selectRecord()
{
    ensureCreated();
    if (!may(FormRights.select) || tDBG->isEmpty() || tDBG->fieldCount() == 0)
        return;
    SelectedValue = tDBG->field(0)->value();
    done(99);
}

void TFStdAdo::done(int result)
{
    if (tDBG->state() == TDDSet::State::Edit || tDBG->state() == TDDSet::State::Insert) {
        try {
            tDBG->post();
        } catch (const std::exception &) {
            if (CoreServices *cs = CoreServices::current(); cs && cs->ui)
                cs->ui->message(
                    UiSeam::Kind::Error,
                    windowTitle()
                        + cs->tr(QStringLiteral(" : Form Kapanacaktır ! Kayıt Yapılamadı.")));
            tDBG->cancel();
        }
    }
    TFormML::done(result);
}

void TFStdAdo::showHistory()
{
    ensureCreated();
    // the same record history the standard list forms open (the log browser once installed)
    const auto &history = TFStdDev::recordHistory();
    if (tDBG->isEmpty() || tDBG->fieldCount() == 0 || !history)
        return;
    history(TableName, tDBG->field(0)->asString());
}

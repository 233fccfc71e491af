/*
 * Runs a stored text report from a query dialog. The constructor loads the report file, builds the
 * condition rows, output choices, result grid and a design tab for the report's lines, then fills
 * the field choosers from the report's parameters. Raporla either saves the edited design or turns
 * the condition rows into a statement through ReportConditions. It runs that statement with the
 * report timeout into the session's shared row set, which the grid shows, and hands the rows to
 * the chart, designed-report or text-report runner. The runners are static slots filled elsewhere,
 * and updateButtons disables each choice whose slot is empty.
 */
#include "reports/ui/TFFilitre.h"

#include "core/DDSet.h"
#include "core/DDSetModel.h"
#include "core/Messages.h"
#include "reports/ReportConditions.h"
#include "reports/ReportQuery.h"
#include "reports/ReportRunner.h"
#include "reports/ReportValueHelp.h"
#include "session/TFSDM.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The index is the button id, so the order follows the choice ids from ScreenI to Designed that
// buildReportPage walks.
const char *const choiceTexts[] = {"&1 Ekran I",      "&2 Ekran II", "&3 Excele Gönder", "&4 Dosyaya Ekle",
                                   "&5 Grafik Çiz",   "&6 Tasarımı Göster", "&7 XML Dosyası",
                                   "&8 Dizayn Rapor"};

// The output kind (ProgramContext::listOutputKind) of a text-report choice.
int kindOfChoice(int choice)
{
    // Example: Spreadsheet gives 2; ScreenI, Chart, Designed and any other id give 0.
    switch (choice) {
    case TFFilitre::ScreenII: return 1;
    case TFFilitre::Spreadsheet: return 2;
    case TFFilitre::TextFile: return 3;
    case TFFilitre::ShowTemplate: return 4;
    case TFFilitre::Xml: return 5;
    default: return 0;
    }
}

} // namespace

TFFilitre::TextReportRunner &TFFilitre::textReportRunner()
{
    // These static slots are shared by every dialog and stay empty until something assigns them;
    // an empty slot disables the choices that need it.
    static TextReportRunner runner;
    return runner;
}

TFFilitre::ChartRunner &TFFilitre::chartRunner()
{
    static ChartRunner runner;
    return runner;
}

TFFilitre::DesignedReport &TFFilitre::designedReport()
{
    static DesignedReport report;
    return report;
}

TFFilitre::TFFilitre(TFSDM &sdm, const QString &raporAdi, QWidget *parent)
    : TFormML(parent)
    , RaporAdi(raporAdi)
    , m_sdm(sdm)
    , m_report(ReportFile::load(sdm.context(), raporAdi))
{
    setObjectName(QStringLiteral("FFilitre"));
    setWindowTitle(QStringLiteral("Sorgu"));
    auto *layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *reportPage = new QWidget;
    reportPage->setObjectName(QStringLiteral("TSRapor"));
    auto *designPage = new QWidget;
    designPage->setObjectName(QStringLiteral("TSTasarim"));
    PageControl1->addTab(reportPage, QStringLiteral("&Rapor"));
    PageControl1->addTab(designPage, QStringLiteral("&Tasarım"));
    layout->addWidget(PageControl1, 1);
    buildReportPage(reportPage);
    buildDesignPage(designPage);

    auto *buttons = new QHBoxLayout;
    auto button = [this, buttons](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    BRaporla = button("BRaporla", QStringLiteral("&Raporla"));
    BMenuyeEkle = button("BMenuyeEkle", QStringLiteral("&Menüye Ekle"));
    BDizayn = button("BDizayn", QStringLiteral("&Dizayn"));
    BYetkiler = button("BYetkiler", QStringLiteral("Yetkiler"));
    buttons->addStretch(1);
    BKapat = button("BKapat", QStringLiteral("&Kapat"));
    layout->addLayout(buttons);

    // This hidden widget only carries the report name as its title and is handed to the rights
    // editor as its target.
    m_rightsTarget = new QWidget(this);
    m_rightsTarget->hide();
    m_rightsTarget->setWindowTitle(RaporAdi);

    connect(BRaporla, &QPushButton::clicked, this, [this] { Raporla(); });
    connect(BKapat, &QPushButton::clicked, this, &QDialog::reject);
    connect(BMenuyeEkle, &QPushButton::clicked, this, [this] { MenuyeEkle(); });
    connect(BDizayn, &QPushButton::clicked, this, [this] { Dizayn(); });
    connect(BYetkiler, &QPushButton::clicked, this, [this] { Yetkiler(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) { pageChanged(i); });

    // The fill runs before updateButtons, so a stored output choice that turns out disabled then
    // falls back to the screen.
    fillFromReport();
    m_report.writeCopies(m_sdm.context());
    updateButtons();
    resize(760, 640);
}

TFFilitre::~TFFilitre() = default;

TDDSet &TFFilitre::rows() const
{
    // Every dialog and runner works on this one session set, so each run replaces what the grid
    // shows.
    return m_sdm.sql().q();
}

void TFFilitre::buildReportPage(QWidget *page)
{
    auto *v = new QVBoxLayout(page);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Alan")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("İlk Değer")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Son Değer")), 0, 3);
    for (int i = 0; i < RowCount; ++i) {
        const QString n = QString::number(i);
        TableCB[i] = new QComboBox(page);
        TableCB[i]->setObjectName(QStringLiteral("TableCB") + n);
        EDeger[i] = new QLineEdit(page);
        EDeger[i]->setObjectName(QStringLiteral("EDeger") + n);
        EDeger[i]->setToolTip(QStringLiteral("Yukarı/Aşağı ok: raporda en yakın değer"));
        // Both value boxes are filtered, so Up and Down fetch the nearest value in the report (see
        // eventFilter).
        EDeger[i]->installEventFilter(this);
        BKopya[i] = new QPushButton(QStringLiteral(">"), page);
        BKopya[i]->setObjectName(QStringLiteral("BKopya") + n);
        BKopya[i]->setAutoDefault(false);
        BKopya[i]->setFixedWidth(28);
        EDegerS[i] = new QLineEdit(page);
        EDegerS[i]->setObjectName(QStringLiteral("EDeger") + n + QLatin1Char('s'));
        EDegerS[i]->installEventFilter(this);
        CBOperator[i] = new QComboBox(page);
        CBOperator[i]->setObjectName(QStringLiteral("CBOperator") + n);
        CBOperator[i]->addItems({QStringLiteral("Arasında")});
        CBOperator[i]->hide();
        auto *connector = new QWidget(page);
        connector->setObjectName(QStringLiteral("RGBaglac") + n);
        auto *h = new QHBoxLayout(connector);
        h->setContentsMargins(0, 0, 0, 0);
        RGBaglac[i] = new QButtonGroup(connector);
        RGBaglac[i]->setObjectName(QStringLiteral("RGBaglac") + n);
        auto *ve = new QRadioButton(QStringLiteral("Ve"), connector);
        auto *veya = new QRadioButton(QStringLiteral("Veya"), connector);
        RGBaglac[i]->addButton(ve, 0);
        RGBaglac[i]->addButton(veya, 1);
        ve->setChecked(true);
        h->addWidget(ve);
        h->addWidget(veya);
        connector->setEnabled(i > 0); // the first row joins nothing
        grid->addWidget(TableCB[i], i + 1, 0);
        grid->addWidget(EDeger[i], i + 1, 1);
        grid->addWidget(BKopya[i], i + 1, 2);
        grid->addWidget(EDegerS[i], i + 1, 3);
        grid->addWidget(connector, i + 1, 4);
        // i is captured by value, so each copy button copies its own row's first value into the
        // last value.
        connect(BKopya[i], &QPushButton::clicked, this, [this, i] { EDegerS[i]->setText(EDeger[i]->text()); });
    }
    v->addLayout(grid);

    auto *form = new QGridLayout;
    auto line = [page](const char *name) {
        auto *e = new QLineEdit(page);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    OrderByEdit = line("OrderByEdit");
    GruplaE = line("GruplaE");
    ESS = line("ESS");
    EkWhere = line("EkWhere");
    EkWhere->setPlaceholderText(QStringLiteral("Örnek : AND KODU LIKE 'AHMET*' AND YASI>21"));
    auto *sortLabel = new QLabel(QStringLiteral("Göre &Sırala"), page);
    sortLabel->setBuddy(OrderByEdit);
    form->addWidget(sortLabel, 0, 0);
    form->addWidget(OrderByEdit, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Göre Grupla")), 0, 2);
    form->addWidget(GruplaE, 0, 3);
    form->addWidget(new QLabel(QStringLiteral("Sayfadaki Satır Sayısı")), 0, 4);
    form->addWidget(ESS, 0, 5);
    form->addWidget(new QLabel(QStringLiteral("Ek Koşullar")), 1, 0);
    form->addWidget(EkWhere, 1, 1, 1, 5);
    v->addLayout(form);

    RGCiktiTuruBox = new QGroupBox(QStringLiteral("Çıktı Şekli"), page);
    RGCiktiTuruBox->setObjectName(QStringLiteral("RGCiktiTuru"));
    auto *choices = new QGridLayout(RGCiktiTuruBox);
    RGCiktiTuru = new QButtonGroup(RGCiktiTuruBox);
    RGCiktiTuru->setObjectName(QStringLiteral("RGCiktiTuruGroup"));
    // Four choices go on each row: id 5 lands in row 1, column 1.
    for (int i = 0; i <= Designed; ++i) {
        auto *r = new QRadioButton(QString::fromUtf8(choiceTexts[i]), RGCiktiTuruBox);
        RGCiktiTuru->addButton(r, i);
        choices->addWidget(r, i / 4, i % 4);
    }
    v->addWidget(RGCiktiTuruBox);
    // idToggled fires for both the button turned off and the one turned on; reacting only to on
    // runs updateButtons once per change.
    connect(RGCiktiTuru, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            updateButtons();
    });

    DBGrid1 = new QTableView(page);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_model = new DDSetModel(&rows(), DBGrid1);
    DBGrid1->setModel(m_model);
    v->addWidget(DBGrid1, 1);
}

void TFFilitre::buildDesignPage(QWidget *page)
{
    auto *v = new QVBoxLayout(page);
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Dosya Adi :"), page));
    EDosyaAdi = new QLineEdit(page);
    EDosyaAdi->setObjectName(QStringLiteral("EDosyaAdi"));
    EDosyaAdi->setReadOnly(true);
    h->addWidget(EDosyaAdi, 1);
    v->addLayout(h);
    MemoTasarim = new QPlainTextEdit(page);
    MemoTasarim->setObjectName(QStringLiteral("MemoTasarim"));
    MemoTasarim->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    MemoTasarim->setFont(mono);
    v->addWidget(MemoTasarim, 1);
}

void TFFilitre::fillFromReport()
{
    QStringList fields;
    for (const ReportFile::Param &p : m_report.params)
        fields << p.field;
    for (int i = 0; i < RowCount; ++i) {
        TableCB[i]->clear();
        // The leading empty entry lets a row have no field; valueHelp and lockBranchRow treat such
        // a row as free.
        TableCB[i]->addItem(QString());
        TableCB[i]->addItems(fields);
    }
    // The page line count comes from the terminal configuration, with "75" when it is absent.
    ESS->setText(m_sdm.TerminalConfigRead(QStringLiteral("Printer"), QStringLiteral("Windows Çıktısında Satır Sayısı"),
                                          QStringLiteral("75")));
    const int type = m_report.outputType;
    // An output type outside the choices falls back to id 0, and so does one whose button is
    // disabled.
    QAbstractButton *choice = RGCiktiTuru->button(type >= 0 && type <= Designed ? type : 0);
    if (choice && !choice->isEnabled())
        choice = RGCiktiTuru->button(0);
    if (choice)
        choice->setChecked(true);
    // The design button is shown only for designed-type reports; updateButtons decides separately
    // whether it is enabled.
    BDizayn->setVisible(m_report.outputType == ReportFile::DesignedType);
    EDosyaAdi->setText(m_report.path);
    lockBranchRow();
}

void TFFilitre::lockBranchRow()
{
    const QString branch = m_sdm.DB.eSUBEID;
    // This runs only when the session has a branch and the report mentions it.
    if (branch.isEmpty() || !m_report.mentionsBranch())
        return;
    // The first row without a field is taken, which is row 0 on a fresh fill; when every row has a
    // field, nothing is locked. That row gets SUBEID with the branch as both values, and all of
    // its editing is turned off.
    for (int i = 0; i < RowCount; ++i) {
        if (!TableCB[i]->currentText().isEmpty())
            continue;
        if (TableCB[i]->findText(QStringLiteral("SUBEID")) < 0)
            TableCB[i]->addItem(QStringLiteral("SUBEID"));
        TableCB[i]->setCurrentText(QStringLiteral("SUBEID"));
        EDeger[i]->setText(branch);
        EDegerS[i]->setText(branch);
        TableCB[i]->setEnabled(false);
        EDeger[i]->setReadOnly(true);
        EDegerS[i]->setReadOnly(true);
        BKopya[i]->setEnabled(false);
        for (QAbstractButton *b : RGBaglac[i]->buttons())
            b->setEnabled(false);
        RGBaglac[i]->button(0)->setChecked(true); // the branch always narrows
        return;
    }
}

void TFFilitre::updateButtons()
{
    // Index 1 is the design tab, where the main button saves instead of running.
    const bool design = PageControl1->currentIndex() == 1;
    BRaporla->setText(design ? QStringLiteral("Kayde&t") : QStringLiteral("&Raporla"));
    BDizayn->setEnabled(bool(designedReport()));
    BYetkiler->setEnabled(bool(TFormML::rightsEditor()));
    if (QAbstractButton *b = RGCiktiTuru->button(Chart))
        b->setEnabled(bool(chartRunner()));
    // Designed needs both a designed-report slot and a report that has a design; the text choices
    // need the text runner.
    if (QAbstractButton *b = RGCiktiTuru->button(Designed))
        b->setEnabled(bool(designedReport()) && m_report.hasDesign);
    for (int i : {ScreenI, ScreenII, Spreadsheet, TextFile, ShowTemplate, Xml}) {
        if (QAbstractButton *b = RGCiktiTuru->button(i))
            b->setEnabled(bool(textReportRunner()));
    }
    // a choice that cannot run here gives way to the screen
    QAbstractButton *checked = RGCiktiTuru->checkedButton();
    if (checked && !checked->isEnabled())
        RGCiktiTuru->button(ScreenI)->setChecked(true);
    // a report runs only where its output can go
    checked = RGCiktiTuru->checkedButton();
    // When ScreenI itself is disabled (no text runner), the fallback is checked yet still
    // disabled, so BRaporla is disabled outside the design tab.
    BRaporla->setEnabled(design || (checked && checked->isEnabled()));
}

void TFFilitre::pageChanged(int index)
{
    if (index == 1) {
        showMaximized();
        // Each visit to the design tab reloads the text from the loaded report, replacing unsaved
        // edits, and marks it unchanged.
        MemoTasarim->setPlainText(m_report.lines.join(QLatin1Char('\n')));
        MemoTasarim->document()->setModified(false);
    }
    updateButtons();
}

bool TFFilitre::saveDesign()
{
    // Declining the question writes nothing.
    if (!Messages::Confirm(QStringLiteral("Rapor Tasarımında Değişiklikleri kaydetmek İstiyor musunuz")))
        return false;
    // QSaveFile replaces the target only on commit, so a failed write leaves the old design; a
    // trailing newline is added.
    QSaveFile f(m_report.path);
    const QString text = MemoTasarim->toPlainText();
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write((text + QLatin1Char('\n')).toUtf8()) < 0
        || !f.commit()) {
        Messages::Error(m_report.path + QStringLiteral(" kaydedilemedi"));
        return false;
    }
    // The report is rebuilt from the text in the editor, not read again from disk.
    m_report = ReportFile::fromLines(m_sdm.context(), RaporAdi, m_report.path, text.split(QLatin1Char('\n')));
    m_report.writeCopies(m_sdm.context());
    // the field choosers follow the saved parameters; rows already chosen keep their field
    QString chosen[RowCount];
    for (int i = 0; i < RowCount; ++i)
        chosen[i] = TableCB[i]->currentText();
    fillFromReport();
    for (int i = 0; i < RowCount; ++i) {
        // Locked rows such as the branch row are skipped. A field no longer among the parameters
        // leaves its row blank: a row on field X stays on X only if the new parameters still list
        // X.
        if (TableCB[i]->isEnabled() && TableCB[i]->findText(chosen[i]) >= 0)
            TableCB[i]->setCurrentText(chosen[i]);
    }
    MemoTasarim->document()->setModified(false);
    Messages::ShowMessage(QStringLiteral("Yaptığınız Değişiklikler Kaydedildi."));
    updateButtons();
    return true;
}

void TFFilitre::Raporla()
{
    if (PageControl1->currentIndex() == 1) {
        saveDesign();
        return;
    }
    runReport();
}

void TFFilitre::runReport()
{
    QVector<ReportConditions::Row> conditionRows;
    for (int i = 0; i < RowCount; ++i)
        conditionRows.append({TableCB[i]->currentText(), EDeger[i]->text(), EDegerS[i]->text(),
                              RGBaglac[i]->checkedId() == 1});
    const ReportConditions conditions(m_sdm.DB.dialect(), m_report);
    QString where, summary, sql, error;
    // build gives the WHERE and a readable summary, and statement joins them with the extra
    // conditions, grouping and order. If either fails, its error is shown and nothing runs.
    if (!conditions.build(conditionRows, &where, &summary, &error)
        || !conditions.statement(where, EkWhere->text(), GruplaE->text(), OrderByEdit->text(), &sql, &error)) {
        Messages::Warning(error);
        return;
    }
    // With no choice checked, 0 is used.
    const int choice = RGCiktiTuru->checkedId() < 0 ? 0 : RGCiktiTuru->checkedId();
    // These are stored before the query, so they hold this statement even when it fails or times
    // out.
    m_lastStatement = sql;
    m_lastConditions = summary;
    // 300 is replaced by the configured timeout; if reading it throws, the report does not run.
    int seconds = 300;
    try {
        seconds = m_sdm.sql().reportTimeout();
    } catch (const EException &e) {
        Messages::Error(e.message());
        return;
    }
    ReportQuery::Outcome outcome;
    {
        // The busy cursor and status text are scoped, so they end before any message box appears.
        BusyCursor busy(&m_sdm.ui());
        m_sdm.StatusMessage(QStringLiteral("Rapor hazırlanıyor..."), 0);
        outcome = ReportQuery::run(m_sdm.DB, rows(), sql, seconds, &error);
        m_sdm.StatusMessage(QString(), 0);
    }
    if (outcome == ReportQuery::Outcome::TimedOut) {
        Messages::Warning(ReportQuery::timedOutMessage(seconds));
        return;
    }
    if (outcome == ReportQuery::Outcome::Failed) {
        m_sdm.ErrorReport(m_sdm.services().tr(QStringLiteral("Query Calismadi")) + QStringLiteral(" : ") + error);
        return;
    }
    // Column widths follow the new rows before the output choice runs; the extra conditions go on
    // trimmed.
    DBGrid1->resizeColumnsToContents();
    deliver(choice, summary, EkWhere->text().trimmed());
}

bool TFFilitre::deliver(int choice, const QString &conditions, const QString &extraWhere)
{
    // The chart and designed choices bypass the text runner, and each returns false when its slot
    // is empty.
    if (choice == Chart) {
        if (!chartRunner())
            return false;
        chartRunner()(m_sdm, rows(), m_report.title);
        return true;
    }
    if (choice == Designed) {
        if (!designedReport())
            return false;
        // The last argument is false here and true from Dizayn.
        designedReport()(m_sdm, m_report.designName(), &rows(), false);
        return true;
    }
    if (!textReportRunner())
        return false;
    // The program-wide output kind is set from the choice before the runner is called, e.g.
    // Spreadsheet sets 2.
    m_sdm.context().listOutputKind = kindOfChoice(choice);
    TextReportInput input;
    input.templateName = m_report.templateName();
    input.band = &rows();
    input.title = m_report.title;
    input.conditions = conditions;
    input.extraWhere = extraWhere;
    return textReportRunner()(m_sdm, input);
}

void TFFilitre::MenuyeEkle()
{
    if (!Messages::Confirm(QStringLiteral("Seçtiğiniz Rapor Raporlar Menüsüne Eklenecek ; Emin misiniz ?")))
        return;
    // The menu title falls back to the template name when the report has no title.
    const QString title = m_report.title.isEmpty() ? m_report.templateName() : m_report.title;
    // On failure the message names the context's user menu file.
    if (!ReportFile::addToUserMenu(m_sdm.context(), title, RaporAdi)) {
        Messages::Error(m_sdm.context().userMenuFile + QStringLiteral(" yazılamadı"));
        return;
    }
    Messages::ShowMessage(QStringLiteral("Seçtiğiniz Rapor Raporlar Menüsüne Eklendi."));
}

void TFFilitre::Dizayn()
{
    if (!designedReport())
        return;
    // A non-empty refusal text stops the designer and is shown as an error.
    const QString refusal = ReportRunner(m_sdm).rightsRefusal(RaporAdi);
    if (!refusal.isEmpty()) {
        m_sdm.ui().message(UiSeam::Kind::Error, refusal);
        return;
    }
    // The rows are passed only while the set is active, so the designer can open with no data.
    designedReport()(m_sdm, m_report.designName(), rows().isActive() ? &rows() : nullptr, true);
}

void TFFilitre::Yetkiler()
{
    // the editor asks the system password itself before it opens on the report's name
    if (TFormML::rightsEditor())
        TFormML::rightsEditor()(m_rightsTarget);
}

void TFFilitre::valueHelp(int row, bool lastValue, bool upward)
{
    // Rows without a field are skipped, and so are read-only boxes such as the locked branch row.
    if (row < 0 || row >= RowCount || TableCB[row]->currentText().isEmpty())
        return;
    QLineEdit *box = lastValue ? EDegerS[row] : EDeger[row];
    if (box->isReadOnly())
        return;
    ReportValueHelp::Found found;
    {
        BusyCursor busy(&m_sdm.ui());
        // nearest searches from the box's current text in the direction the arrow key gives.
        found = ReportValueHelp::nearest(m_sdm.DB, m_report, TableCB[row]->currentText(), box->text(), upward);
    }
    // An error goes to the status bar rather than a dialog, and no match leaves the box unchanged.
    if (!found.error.isEmpty()) {
        m_sdm.StatusMessage(found.error, 0);
        return;
    }
    if (!found.found)
        return;
    // A found value replaces the text, and its name becomes the tooltip and the status text.
    box->setText(found.value);
    box->setToolTip(found.name);
    m_sdm.StatusMessage(found.name, 0);
}

bool TFFilitre::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Only Up and Down in a value box are consumed; other keys and other widgets go on to
        // TFormML's filter.
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            for (int i = 0; i < RowCount; ++i) {
                if (watched == EDeger[i] || watched == EDegerS[i]) {
                    valueHelp(i, watched == EDegerS[i], key == Qt::Key_Down);
                    return true;
                }
            }
        }
    }
    return TFormML::eventFilter(watched, event);
}

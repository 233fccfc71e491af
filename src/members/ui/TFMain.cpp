/*
 * The front desk's main window: an MDI area with a page control beneath the child windows, holding
 * a start picture, the visitor list fed by a card box, and an important-days list. A toolbar,
 * menus and a grid popup open forms through the form registry; commands whose registry name has no
 * registration are disabled on each refresh. Each list opens only while its page is current and
 * rebuilds its SQL in BeforeOpen from the list statement plus the grid's filter row and sort.
 * Start-up runs once, queued from the first show: view settings, seed data, expiry, login, then
 * the desk.
 */
#include "TFMain.h"

#include "security/DatabaseSelection.h"
#include "session/TFSDM.h"
#include "security/ui/TFDYSec.h"
#include "core/CoreServices.h"
#include "core/DDSet.h"
#include "core/EException.h"
#include "core/SqlDialect.h"
#include "core/SqlScan.h"
#include "forms/GridFilterSql.h"
#include "forms/StdDevRules.h"
#include "core/Messages.h"
#include "forms/ui/FormOpener.h"
#include "forms/ui/FormTranslation.h"
#include "forms/ui/StdGrid.h"
#include "forms/ui/TFConfig.h"
#include "forms/ui/TFormML.h"
#include "members/CheckInService.h"
#include "members/FrontDeskSql.h"
#include "members/FrontDeskStartup.h"
#include "members/ui/TFGiris.h"
#include "security/LoginService.h"
#include "security/PasswordPrompts.h"
#include "security/ui/TFLog.h"
#include "security/ui/TFLogin.h"
#include "security/ui/TFSifreD.h"
#include "security/ui/TFUserWindows.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

// ================================================================ row colours

namespace FrontDeskRowStyle {

// Compares only day and month, so the year never matters: a birth date of 14.03.1980 matches on
// every 14 March. Invalid, null, blank or unparsable values give false.
bool fallsOnToday(const QVariant &date, const QDate &today)
{
    if (!date.isValid() || date.isNull() || date.toString().trimmed().isEmpty())
        return false;
    const QDateTime dt = SqlDialect::parseDateTime(date);
    if (!dt.isValid())
        return false;
    // the first five characters of "dd.MM.yyyy": day and month
    return dt.date().day() == today.day() && dt.date().month() == today.month();
}

// One rule per visitor row, and debt wins over every date rule: a total balance of 12.50 gives
// Debtor even on the member's birthday. Only when there is no debt do the date rules decide.
Rule visitorRule(const QVariant &totalBalance, const QVariant &weddingDate, const QVariant &birthDate,
                 const QVariant &membershipEnd, const QDate &today)
{
    if (totalBalance.isValid() && !totalBalance.isNull() && !totalBalance.toString().trimmed().isEmpty()) {
        bool ok = false;
        const double balance = totalBalance.toDouble(&ok);
        // The absolute value is taken, so credit counts like debt. Anything under 0.005, which
        // rounds to 0.00 at two decimals, counts as no debt: 0.004 falls through to the date
        // checks. A text that does not convert (ok false) also falls through.
        if (ok && qAbs(balance) >= 0.005)
            return Rule::Debtor;
    }
    return importantDayRule(weddingDate, birthDate, membershipEnd, today);
}

// The first date falling on today decides, in a fixed priority: anniversary, then birthday, then
// membership end. A member whose birthday and membership end are both today gets Birthday.
Rule importantDayRule(const QVariant &weddingDate, const QVariant &birthDate,
                      const QVariant &membershipEnd, const QDate &today)
{
    if (fallsOnToday(weddingDate, today))
        return Rule::Anniversary;
    if (fallsOnToday(birthDate, today))
        return Rule::Birthday;
    if (fallsOnToday(membershipEnd, today))
        return Rule::MembershipEnds;
    return Rule::None;
}

// Debtor fills the background; the three date rules only recolour the text. Every rule except None
// is bold. A colour left invalid in the returned Style tells the delegate to keep the default.
Style styleOf(Rule rule)
{
    Style s;
    switch (rule) {
    case Rule::None:
        break;
    case Rule::Debtor:
        s.background = QColor(255, 0, 0);
        s.bold = true;
        break;
    case Rule::Anniversary:
        s.text = QColor(255, 0, 0);
        s.bold = true;
        break;
    case Rule::Birthday:
        s.text = QColor(128, 0, 0);
        s.bold = true;
        break;
    case Rule::MembershipEnds:
        s.text = QColor(0, 0, 128);
        s.bold = true;
        break;
    }
    return s;
}

} // namespace FrontDeskRowStyle

// Wraps a list statement as a derived table, so the grid's filter and order can name any column it
// yields, computed ones included. With both filter and order blank the statement is returned
// unchanged.
QString frontDeskListStatement(const QString &listSql, const QString &filter, const QString &order)
{
    if (filter.trimmed().isEmpty() && order.trimmed().isEmpty())
        return listSql;
    QString body = listSql.trimmed();
    QString ownOrder;
    int end = -1;
    // The statement's last ORDER BY is cut off so the derived table carries none. It is kept and
    // put back outside unless the grid gives its own. Example: "SELECT ... ORDER BY TARIH DESC"
    // with filter "TIP='G'" and no grid order gives "SELECT * FROM (SELECT ...) V WHERE TIP='G'
    // ORDER BY TARIH DESC".
    const int at = SqlScan::findLast(body, QStringLiteral("ORDER BY"), &end);
    if (at >= 0) {
        ownOrder = body.mid(end).trimmed();
        body = body.left(at).trimmed();
    }
    QString sql = QStringLiteral("SELECT * FROM (") + body + QStringLiteral(") V");
    if (!filter.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + filter;
    // A grid order replaces the statement's own order; the two are never combined.
    const QString o = order.trimmed().isEmpty() ? ownOrder : order.trimmed();
    if (!o.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + o;
    return sql;
}

namespace {

// The start picture, centred and scaled to fill its tab.
class StartPictureView final : public QWidget
{
public:
    explicit StartPictureView(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("IAnaResim"));
        // With the background filled, the bands left around a scaled picture show the window
        // colour.
        setAutoFillBackground(true);
    }
    void setPicture(const QPixmap &p)
    {
        m_picture = p;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Until a picture is set nothing is drawn; the filled background still paints.
        if (m_picture.isNull())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The picture fills one dimension and leaves bands on the other. Example: an 800×600
        // picture in a 1200×600 tab gets an 800×600 target centred, with 200-pixel bands left and
        // right.
        QRect target(QPoint(), m_picture.size().scaled(size(), Qt::KeepAspectRatio));
        target.moveCenter(rect().center());
        p.drawPixmap(target, m_picture);
    }

private:
    QPixmap m_picture;
};

// The front desk grids: rows coloured by the list's rules, dates as "dd.MM.yyyy" and times of
// day as "HH:MM".
class FrontDeskGridDelegate final : public QStyledItemDelegate
{
public:
    using RowStyle = std::function<FrontDeskRowStyle::Style(int sourceRow)>;

    // The style callback receives a source row of the data set, not a view row. The three lists
    // hold field names whose display text is reformatted.
    FrontDeskGridDelegate(TStdGridView *view, RowStyle style, QStringList dates, QStringList times,
                          QStringList amounts = {})
        : QStyledItemDelegate(view)
        , m_view(view)
        , m_style(std::move(style))
        , m_dates(std::move(dates))
        , m_times(std::move(times))
        , m_amounts(std::move(amounts))
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const GridGroupModel *m = m_view->groupModel();
        // Group headers and other non-data rows of the grouping model keep the base styling and no
        // colours.
        if (!m || m->rowKind(index.row()) != GridGroupModel::RowKind::Data)
            return;
        const QString field = m_view->fieldOfColumn(index.column());
        if (m_dates.contains(field) || m_times.contains(field)) {
            const QDateTime dt = SqlDialect::parseDateTime(index.data(Qt::EditRole));
            // Times of day show only hours and minutes, so a SAAT value shows as e.g. "09:30"
            // whatever date part it carries. A value that does not parse keeps the engine's own
            // text.
            if (dt.isValid())
                option->text = dt.toString(m_times.contains(field) ? QStringLiteral("HH:mm")
                                                                    : QStringLiteral("dd.MM.yyyy"));
        } else if (m_amounts.contains(field)) {
            // balances as amounts, whatever type the engine gives the computed column
            bool ok = false;
            const double amount = index.data(Qt::EditRole).toDouble(&ok);
            // Shown in the Turkish number format with two decimals, e.g. 1234.5 as "1.234,50".
            // Values with an empty text keep it; the right alignment applies either way.
            if (ok && !index.data(Qt::EditRole).toString().isEmpty())
                option->text = QLocale(QLocale::Turkish).toString(amount, 'f', 2);
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        }
        // The grouping model maps its row back to the data set's row; a negative result means no
        // data row, and the row is left uncoloured.
        const int row = m->mapToSource(index.row());
        if (row < 0 || !m_style)
            return;
        const FrontDeskRowStyle::Style s = m_style(row);
        if (s.background.isValid())
            option->backgroundBrush = s.background;
        if (s.text.isValid()) {
            option->palette.setColor(QPalette::Text, s.text);
            // Selected rows keep a lighter shade of the rule's colour, so the highlight does not
            // hide the rule.
            option->palette.setColor(QPalette::HighlightedText, s.text.lighter(180));
        }
        if (s.bold)
            option->font.setBold(true);
    }

private:
    TStdGridView *m_view;
    RowStyle m_style;
    QStringList m_dates;
    QStringList m_times;
    QStringList m_amounts;
};

// Reads one cell by row index and field name. Returns an invalid QVariant when the data set is
// null or closed, the row is out of range or the field is missing, so callers can ask about any
// row.
QVariant rowValue(const TDDSet *ds, int row, const QString &field)
{
    if (!ds || !ds->isActive() || row < 0 || row >= ds->recordCount())
        return {};
    const TField *f = ds->findField(field);
    return f ? ds->rowValue(row, f->index()) : QVariant();
}

// Runs a step of a window's handler; failures are shown as the program shows them.
void guarded(const std::function<void()> &step)
{
    // EAbort ends the step silently. EException and standard exceptions are shown through
    // Messages::Error. Any other exception type propagates to the caller.
    try {
        step();
    } catch (const EAbort &) {
    } catch (const EException &e) {
        Messages::Error(e.message());
    } catch (const std::exception &e) {
        Messages::Error(QString::fromUtf8(e.what()));
    }
}

QIcon toolIcon(QStyle::StandardPixmap which)
{
    return QApplication::style()->standardIcon(which);
}

} // namespace

// ================================================================ TFMain

TFMain::TFMain(TFSDM &sdm, QWidget *parent)
    : QMainWindow(parent)
    , m_sdm(sdm)
{
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(QStringLiteral("Rovidud"));
    // Top strip with the user and login time, the MDI area taking all stretch, and a bottom tab
    // bar for child windows.
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *top = new QHBoxLayout;
    m_user = new QLabel(central);
    m_user->setObjectName(QStringLiteral("LBLGirisKullanici"));
    m_loginTime = new QLabel(central);
    m_loginTime->setObjectName(QStringLiteral("LBLLoginSaati"));
    top->addWidget(m_user);
    top->addStretch();
    top->addWidget(m_loginTime);
    top->setContentsMargins(8, 2, 8, 2);
    m_mdi = new QMdiArea(central);
    m_mdi->setObjectName(QStringLiteral("MDIArea"));
    m_forms = new QTabBar(central);
    m_forms->setObjectName(QStringLiteral("PCForms"));
    m_forms->setShape(QTabBar::RoundedSouth);
    m_forms->setTabsClosable(true);
    // The tab bar starts hidden; it is handed to FormOpener below.
    m_forms->hide();
    layout->addLayout(top);
    layout->addWidget(m_mdi, 1);
    layout->addWidget(m_forms);
    setCentralWidget(central);
    // The host is cleared again in the destructor, so FormOpener is not left holding widgets of a
    // destroyed window.
    FormOpener::setHost(m_mdi, m_forms); // non-modal lists open here, one tab each
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
        // A null window means no child window is active, e.g. after the last one closes. The card
        // box takes the focus back so the next card read lands there.
        if (!window) // no child window in front: the desk shows again
            focusCardBox();
    });

    // tDBG backs the visitor list and tDBG2 the important-days list. Neither allows grid edits,
    // and their SQL is set only in the BeforeOpen handlers set up in buildPages.
    tDBG = new TDDSet(this, QStringLiteral("tDBG"));
    tDBG->eTableName = QStringLiteral("UYEGELIS");
    tDBG->eAllowedUpdateKinds = 0; // rows change only through check-in and check-out
    tDBG2 = new TDDSet(this, QStringLiteral("tDBG2"));
    tDBG2->eTableName = QStringLiteral("UYEKART");
    tDBG2->eAllowedUpdateKinds = 0;

    // Order matters: buildPopup connects to visitorView() and importantDaysView(), which exist
    // only after buildPages. Toolbar, menus and popup fill m_commands for refreshCommands.
    buildPages();
    buildToolBar();
    buildMenus();
    buildPopup();

    statusBar()->setObjectName(QStringLiteral("SB"));
    statusBar()->setToolTip(QStringLiteral("Yenilemek İçin Tıklayınız"));
    // A click on the bar or on either panel re-reads the status line (see eventFilter).
    statusBar()->installEventFilter(this);
    for (int i = 0; i < 2; ++i) {
        auto *panel = new QLabel(statusBar());
        panel->setObjectName(QStringLiteral("SBPanel%1").arg(i));
        // Panel 0, the wide one, takes StatusMessage texts such as the check-out notice. Panel 1
        // is "SBPanel1", which refreshStatusLine fills.
        panel->setMinimumWidth(i == 0 ? 500 : 100);
        panel->installEventFilter(this);
        statusBar()->addWidget(panel, i);
    }

    auto *translate = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L), this);
    connect(translate, &QShortcut::activated, this, [this] {
        // The shortcuts do nothing until an editor has been installed in TFormML.
        if (TFormML::translationEditor())
            TFormML::translationEditor()(this);
    });
    auto *rights = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Y), this);
    connect(rights, &QShortcut::activated, this, [this] {
        if (TFormML::rightsEditor())
            TFormML::rightsEditor()(this);
    });

    refreshStatusLine();
    refreshCommands();
    // a low screen (1366×768 with a taskbar) gets a window it can show whole
    const QSize room = screen()->availableGeometry().size() - QSize(16, 40);
    resize(QSize(1200, 800).boundedTo(room));
}

TFMain::~TFMain()
{
    // Detaches FormOpener so no later open targets this window's MDI area.
    FormOpener::setHost(nullptr, nullptr);
}

// ---------------------------------------------------------------- building

void TFMain::buildPages()
{
    // the page control lies in the MDI area, under the child windows
    PCM = new QTabWidget(m_mdi->viewport());
    PCM->setObjectName(QStringLiteral("PCM"));
    PCM->setDocumentMode(true);
    PCM->setBackgroundRole(QPalette::Window);
    PCM->setAutoFillBackground(true);
    // The viewport's resize events keep the page control covering the whole viewport (see
    // eventFilter).
    m_mdi->viewport()->installEventFilter(this);
    // Lowered so child windows always lie above the pages.
    PCM->lower();

    // 0 "Ana Sayfa"
    m_picture = new StartPictureView(PCM);
    // The order of the addTab calls gives the indices that HomePage, VisitorsPage and
    // ImportantDaysPage are compared with elsewhere.
    PCM->addTab(m_picture, QStringLiteral("Ana Sayfa"));

    // 1 "Giriş Çıkış"
    auto *visitors = new QWidget(PCM);
    visitors->setObjectName(QStringLiteral("TSGirisCikis"));
    auto *vl = new QVBoxLayout(visitors);
    vl->setContentsMargins(0, 0, 0, 0);
    vl->setSpacing(0);
    auto *cardPanel = new QWidget(visitors);
    cardPanel->setObjectName(QStringLiteral("PKart"));
    auto *cl = new QHBoxLayout(cardPanel);
    cl->setContentsMargins(8, 6, 8, 6);
    LKartNo = new QLabel(QStringLiteral("Kartınızı Okutunuz"), cardPanel);
    LKartNo->setObjectName(QStringLiteral("LKartNo"));
    QFont big = LKartNo->font();
    big.setPointSize(big.pointSize() + 3);
    big.setBold(true);
    LKartNo->setFont(big);
    // A card reader types here; Return runs readCard.
    EKartNo = new QLineEdit(cardPanel);
    EKartNo->setObjectName(QStringLiteral("EKartNo"));
    EKartNo->setFont(big);
    EKartNo->setMinimumWidth(260);
    // Both buttons only re-read the visitor list (connected at the end of this method).
    BYenile = new QPushButton(QStringLiteral("Yenile"), cardPanel);
    BYenile->setObjectName(QStringLiteral("BYenile"));
    BYenile->setFlat(true);
    BOku = new QPushButton(QStringLiteral("Oku"), cardPanel);
    BOku->setObjectName(QStringLiteral("BOku"));
    BOku->setFlat(true);
    cl->addWidget(LKartNo);
    cl->addWidget(EKartNo);
    cl->addWidget(BYenile);
    cl->addWidget(BOku);
    cl->addStretch(1);
    DBG = new TStdGrid(visitors, QStringLiteral("DBG"), QStringLiteral("dbgl"));
    auto *navigator = new QWidget(visitors);
    navigator->setObjectName(QStringLiteral("DBGNavigator"));
    auto *nl = new QHBoxLayout(navigator);
    nl->setContentsMargins(2, 1, 2, 1);
    nl->setSpacing(1);
    const struct {
        const char *name;
        QStyle::StandardPixmap icon;
        int move; // -2 first, -1 prior, 1 next, 2 last
    } moves[] = {{"First", QStyle::SP_MediaSkipBackward, -2},
                 {"Prior", QStyle::SP_MediaSeekBackward, -1},
                 {"Next", QStyle::SP_MediaSeekForward, 1},
                 {"Last", QStyle::SP_MediaSkipForward, 2}};
    for (const auto &m : moves) {
        auto *b = new QToolButton(navigator);
        b->setObjectName(QStringLiteral("DBGNav") + QLatin1String(m.name));
        b->setIcon(toolIcon(m.icon));
        b->setAutoRaise(true);
        const int move = m.move;
        // Moves the grid's selection, which moves the data set through currentSourceRowChanged. No
        // current row counts as row 0. Example with 10 rows and row 5 current: Next gives 6, Last
        // 9, First 0. Prior at row 0 stays 0 because of qBound.
        connect(b, &QToolButton::clicked, this, [this, move] {
            if (!tDBG->isActive() || tDBG->isEmpty())
                return;
            const int current = qMax(0, visitorView()->currentSourceRow());
            const int last = tDBG->recordCount() - 1;
            const int target = move == -2 ? 0 : move == 2 ? last : qBound(0, current + move, last);
            visitorView()->selectSourceRow(target);
        });
        nl->addWidget(b);
    }
    nl->addStretch(1);
    vl->addWidget(cardPanel);
    vl->addWidget(DBG, 1);
    vl->addWidget(navigator);
    PCM->addTab(visitors, QStringLiteral("Giriş Çıkış"));

    // 2 "Önemli Günler"
    auto *days = new QWidget(PCM);
    days->setObjectName(QStringLiteral("TSOnemliGunler"));
    auto *dl = new QVBoxLayout(days);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->setSpacing(0);
    auto *choicePanel = new QWidget(days);
    choicePanel->setObjectName(QStringLiteral("PSecim"));
    auto *chl = new QHBoxLayout(choicePanel);
    chl->setContentsMargins(8, 6, 8, 6);
    LSeciniz = new QLabel(QStringLiteral("Lütfen Seçiniz : "), choicePanel);
    LSeciniz->setObjectName(QStringLiteral("LSeciniz"));
    CBq2 = new QComboBox(choicePanel);
    CBq2->setObjectName(QStringLiteral("CBq2"));
    CBq2->addItems({QStringLiteral("Üyeliği Bitenler"), QStringLiteral("Üyeliği Bitmek Üzere Olanlar"),
                    QStringLiteral("Bugün Yaş Günü Olanlar"), QStringLiteral("Bugün Evlilik Yıldonümü Olanlar")});
    // No choice at first, so the important-days list opens without rows until the user picks one.
    CBq2->setCurrentIndex(-1);
    CBq2->setMinimumWidth(280);
    LCount2 = new QLabel(choicePanel);
    LCount2->setObjectName(QStringLiteral("LCount2"));
    chl->addWidget(LSeciniz);
    chl->addWidget(CBq2);
    chl->addStretch(1);
    chl->addWidget(LCount2);
    DBG2 = new TStdGrid(days, QStringLiteral("cxGrid2"), QStringLiteral("cxGV2"));
    dl->addWidget(choicePanel);
    dl->addWidget(DBG2, 1);
    PCM->addTab(days, QStringLiteral("Önemli Günler"));
    // Set before currentChanged is connected below, so the constructor opens no list.
    PCM->setCurrentIndex(HomePage);
    // Each page paints the window colour so the MDI background does not show through.
    for (int i = 0; i < PCM->count(); ++i) {
        PCM->widget(i)->setBackgroundRole(QPalette::Window);
        PCM->widget(i)->setAutoFillBackground(true);
    }

    // the visitor list: labels, columns in their order, hidden ones available
    struct Col {
        const char *field;
        const char *label;
        int width;
        bool visible;
        FieldKind kind;
        int size;
    };
    const FieldKind Int = FieldKind::Integer, Date = FieldKind::DateTime, Text = FieldKind::String,
                    Money = FieldKind::Float;
    // The hidden columns are still fetched. Row colours read TOPLAMBORCU, EVLILIKT, DTARIHI and
    // BITIS; the popup reads UYEID and KARTNO; checkOutRow reads UYEGELISID and CIKISSAAT.
    const Col columns[] = {
        {"TARIH", "Tarih", 80, true, Date, 0},
        {"SAAT", "Geliş Saati", 70, true, Date, 0},
        {"CIKISSAAT", "Çıkış Saati", 70, true, Date, 0},
        {"ADISOYADI", "Adı Soyadı", 200, true, Text, 150},
        {"TIP", "Durum", 70, true, Text, 10},
        {"ANAHTARNO", "Anahtar No", 80, true, Text, 15},
        {"UYELIKBORCU", "Üyelik Borcu", 95, true, Money, 0},
        {"EXTRABORCU", "Extra Borcu", 95, true, Money, 0},
        {"TOPLAMBORCU", "Toplam Borcu", 95, true, Money, 0},
        {"ODANO", "Oda No", 60, true, Text, 10},
        {"BITIS", "Üyelik Bitiş", 90, true, Date, 0},
        {"VIPSTATU", "Vip Statü", 80, true, Text, 50},
        {"UYEGELISID", "Üye Geliş ID", 70, false, Int, 0},
        {"UYEID", "Üye ID", 60, false, Int, 0},
        {"MID", "Misafir ID", 60, false, Int, 0},
        {"KNO", "KNO", 60, false, Int, 0},
        {"MESAJ", "Mesaj", 150, false, Text, 200},
        {"BASLAMA", "Üyelik Başlama", 90, false, Date, 0},
        {"KARTNO", "Kart No", 90, false, Text, 50},
        {"TEL", "Tel", 90, false, Text, 50},
        {"CEP", "Cep", 90, false, Text, 50},
        {"DTARIHI", "DTarihi", 90, false, Date, 0},
        {"EVLILIKT", "Evlilik Tarihi", 90, false, Date, 0},
    };
    // the persistent fields: the kinds hold whatever the engine reports for computed columns
    tDBG->clearDeclaredFields();
    // Declared fields fix the kinds and sizes, whatever the query returns. The three balance
    // columns are read-only.
    for (const Col &c : columns) {
        TField *f = tDBG->addField(QString::fromLatin1(c.field), c.kind, c.size);
        if (c.kind == Money)
            f->readOnly = true;
    }
    QVector<StdGridColumn> design;
    for (const Col &c : columns) {
        const QString field = QString::fromLatin1(c.field);
        const QString label = QString::fromUtf8(c.label);
        tDBG->setDisplayLabel(field, label);
        StdGridColumn col;
        col.field = field;
        col.caption = label;
        col.width = c.width;
        col.visible = c.visible;
        // Only the two time columns are marked as times of day; TARIH, BITIS and the other dates
        // are not.
        col.timeOfDay = field == QLatin1String("SAAT") || field == QLatin1String("CIKISSAAT");
        design << col;
    }
    TStdGridView *dbgl = DBG->view();
    dbgl->setDataSet(tDBG);
    dbgl->setDesignColumns(design);
    // Visitor rows are coloured by debt first, then by the date rules against the context's today.
    // TARIH, BASLAMA and BITIS show as dates, SAAT and CIKISSAAT as times, and the three balances
    // as amounts.
    dbgl->setItemDelegate(new FrontDeskGridDelegate(
        dbgl,
        [this](int row) {
            using namespace FrontDeskRowStyle;
            return styleOf(visitorRule(rowValue(tDBG, row, QStringLiteral("TOPLAMBORCU")),
                                       rowValue(tDBG, row, QStringLiteral("EVLILIKT")),
                                       rowValue(tDBG, row, QStringLiteral("DTARIHI")),
                                       rowValue(tDBG, row, QStringLiteral("BITIS")), m_sdm.context().today()));
        },
        {QStringLiteral("TARIH"), QStringLiteral("BASLAMA"), QStringLiteral("BITIS")},
        {QStringLiteral("SAAT"), QStringLiteral("CIKISSAAT")},
        {QStringLiteral("UYELIKBORCU"), QStringLiteral("EXTRABORCU"), QStringLiteral("TOPLAMBORCU")}));
    TStdGridView *gv2 = DBG2->view();
    gv2->setDataSet(tDBG2);
    // The important-days grid has no debt rule and no amount columns. Its colours come only from
    // the date rules, using UYEBITIS as the membership end, and BASSAAT and BITISSAAT show as
    // times.
    gv2->setItemDelegate(new FrontDeskGridDelegate(
        gv2,
        [this](int row) {
            using namespace FrontDeskRowStyle;
            return styleOf(importantDayRule(rowValue(tDBG2, row, QStringLiteral("EVLILIKT")),
                                            rowValue(tDBG2, row, QStringLiteral("DTARIHI")),
                                            rowValue(tDBG2, row, QStringLiteral("UYEBITIS")),
                                            m_sdm.context().today()));
        },
        {}, {QStringLiteral("BASSAAT"), QStringLiteral("BITISSAAT")}));
    for (TStdGrid *grid : {DBG, DBG2}) {
        grid->setGroupBoxVisible(false);
        grid->setFooterVisible(false);
        grid->view()->setFilterRowVisible(true);
        grid->view()->setAlternatingRowColors(true);
        grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    }
    // The visitor grid refits its columns after each viewport resize (see eventFilter).
    dbgl->viewport()->installEventFilter(this); // column auto-width

    // BeforeOpen runs on every open, so a changed filter or order takes effect only on the next
    // reopen; each handler calls one.
    tDBG->BeforeOpen = [this](TDDSet &ds) {
        ds.setCommandText(frontDeskListStatement(FrontDeskSql::visitorList(), m_gridFilter[0], m_gridOrder[0]));
    };
    tDBG2->BeforeOpen = [this](TDDSet &ds) {
        // The statement depends on the list choice in CBq2 and on the current time, so reopening
        // re-evaluates both.
        QString sql = frontDeskListStatement(
            FrontDeskSql::importantDays(m_sdm.DB.dialect(), CBq2->currentIndex(), m_sdm.context().now()),
            m_gridFilter[1], m_gridOrder[1]);
        const int limit = importantDaysLimit();
        // The row limit is added after filter and order. reopenImportantDays uses the same limit
        // to flag a capped count.
        if (limit > 0)
            sql += SqlDialect::limit(limit);
        ds.setCommandText(sql);
    };

    connect(PCM, &QTabWidget::currentChanged, this, &TFMain::pageChanged);
    connect(EKartNo, &QLineEdit::returnPressed, this, &TFMain::readCard);
    connect(BYenile, &QPushButton::clicked, this, &TFMain::reopenVisitors);
    connect(BOku, &QPushButton::clicked, this, &TFMain::reopenVisitors);
    connect(CBq2, &QComboBox::currentIndexChanged, this, &TFMain::reopenImportantDays);
    // Activating a visitor row offers to check that visit out.
    connect(dbgl, &TStdGridView::rowActivated, this, &TFMain::checkOutRow);
    // the filter row and the order are read while the list is open (a closed list has no columns)
    connect(dbgl, &TStdGridView::filterChanged, this, [this] {
        // The filter row becomes SQL in the database's dialect. Slot 0 of m_gridFilter and
        // m_gridOrder belongs to the visitor list and slot 1 to the important-days list; the
        // reopen applies it.
        m_gridFilter[0] = GridFilterSql::build(visitorView()->filter(), m_sdm.DB.dialect());
        DBG->refreshFilterState(m_gridFilter[0]);
        reopenVisitors();
    });
    connect(dbgl, &TStdGridView::sortChanged, this, [this] {
        m_gridOrder[0] = GridFilterSql::order(visitorView()->sortFields());
        reopenVisitors();
    });
    connect(gv2, &TStdGridView::filterChanged, this, [this] {
        m_gridFilter[1] = GridFilterSql::build(importantDaysView()->filter(), m_sdm.DB.dialect());
        DBG2->refreshFilterState(m_gridFilter[1]);
        reopenImportantDays();
    });
    connect(gv2, &TStdGridView::sortChanged, this, [this] {
        m_gridOrder[1] = GridFilterSql::order(importantDaysView()->sortFields());
        reopenImportantDays();
    });
    connect(dbgl, &TStdGridView::currentSourceRowChanged, this, [this](int row) {
        // Keeps the data set's cursor on the grid's selected row, so code that reads recNo sees
        // the same row the user sees.
        guarded([&] { tDBG->moveTo(row); });
    });
    connect(gv2, &TStdGridView::currentSourceRowChanged, this, [this](int row) {
        guarded([&] { tDBG2->moveTo(row); });
    });
}

void TFMain::buildToolBar()
{
    TBMain = new QToolBar(QStringLiteral("TBMain"), this);
    TBMain->setObjectName(QStringLiteral("TBMain"));
    TBMain->setIconSize(QSize(32, 32));
    TBMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    TBMain->setMovable(false);
    addToolBar(Qt::TopToolBarArea, TBMain);

    // Every toolbar action gets an object name, so applyViewSettings can find it with command().
    auto add = [this](const char *name, const QString &text, QStyle::StandardPixmap icon) {
        QAction *a = TBMain->addAction(toolIcon(icon), text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    auto registered = [this](QAction *a, const QString &name, const FormRegistry::Request &r) {
        m_commands.append({a, name});
        // Registered toolbar actions go into m_commands and are enabled only while their registry
        // name has a registration.
        connect(a, &QAction::triggered, this, [this, name, r] { openRegistered(name, r); });
    };
    registered(add("TBUyeler", QStringLiteral("Üyeler"), QStyle::SP_FileDialogDetailedView),
               QStringLiteral("UyeKart"), {FormRegistry::List, false, {}, {}});
    QAction *visitors = add("TBGirisCikis", QStringLiteral("Giriş-Çıkış"), QStyle::SP_BrowserReload);
    // "Giriş-Çıkış" is not in m_commands, so refreshCommands never disables it.
    connect(visitors, &QAction::triggered, this, &TFMain::visitorsButton);
    registered(add("TBIslemOdeme", QStringLiteral("İşlem/Ödeme"), QStyle::SP_DialogSaveButton),
               QStringLiteral("ISLEMGIR"), {FormRegistry::List, true, {}, {}});
    registered(add("TBAjanda", QStringLiteral("Ajanda"), QStyle::SP_FileDialogListView),
               QStringLiteral("AJANDA3"), {FormRegistry::List, true, {}, {}});
    registered(add("TBGelirler", QStringLiteral("Gelirler"), QStyle::SP_FileDialogInfoView),
               QStringLiteral("Rapor"), {FormRegistry::List, false, {}, {}});
    registered(add("TBEgzProg", QStringLiteral("Egz. Programı"), QStyle::SP_MediaPlay),
               QStringLiteral("EgzProg"), {FormRegistry::List, true, {}, {}});
    QAction *quit = add("TBCikis", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton);
    connect(quit, &QAction::triggered, this, &QWidget::close);
}

// Every menu command runs through guarded, so an exception in a command shows as a message instead
// of leaving the event loop.
QAction *TFMain::addCommand(QMenu *menu, const char *name, const QString &text,
                            const std::function<void()> &run, const QKeySequence &key)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty())
        a->setShortcut(key);
    connect(a, &QAction::triggered, this, [run] { guarded(run); });
    return a;
}

// The action is enabled or disabled by refreshCommands according to the registration of
// registryName.
QAction *TFMain::addRegistered(QMenu *menu, const char *name, const QString &text,
                               const QString &registryName, const FormRegistry::Request &request,
                               const QKeySequence &key)
{
    QAction *a = addCommand(menu, name, text, [this, registryName, request] {
        openRegistered(registryName, request);
    }, key);
    m_commands.append({a, registryName});
    return a;
}

// Every report item opens "RunReport" with the report file name as the request's last field, so
// all of them follow that one registration.
QAction *TFMain::addReport(QMenu *menu, const char *name, const QString &text, const QString &file)
{
    return addRegistered(menu, name, text, QStringLiteral("RunReport"),
                         {FormRegistry::List, false, {}, file});
}

void TFMain::buildMenus()
{
    using R = FormRegistry::Request;
    // The two requests differ only in the flag that the toolbar's "ISLEMGIR" and "AJANDA3" entries
    // also set to true.
    const R nonModal {FormRegistry::List, false, {}, {}};
    const R modal {FormRegistry::List, true, {}, {}};

    QMenu *system = menuBar()->addMenu(QStringLiteral("&Sistem"));
    system->setObjectName(QStringLiteral("mnuSistem"));
    // Logging in again and logging out run the same logout: all forms close and the login dialog
    // is shown.
    addCommand(system, "ASistemeGiris", QStringLiteral("Sisteme Giriş"), [this] { logout(); });
    addCommand(system, "ASistemdenCikis", QStringLiteral("Sistemden Çıkış"), [this] { logout(); });
    addRegistered(system, "AKurGirisi", QStringLiteral("Kur Girişi"), QStringLiteral("KurGir2"), nonModal);
    addCommand(system, "AWebSitesi", QStringLiteral("Web Sitesine Git"), [this] { openWebSite(); });
    addCommand(system, "AEgitimVideosu", QStringLiteral("Eğitim Videosu"), [this] { openTrainingVideo(); });
    QMenu *setup = system->addMenu(QStringLiteral("Kuruluş İşlemleri"));
    setup->setObjectName(QStringLiteral("mnuKurulus"));
    addCommand(setup, "ADatabaseSec", QStringLiteral("Database Seç "), [this] { selectDatabase(); });
    addCommand(setup, "ACalismaParametreleri", QStringLiteral("Çalışma Parametreleri"),
               [this] { SettingsEditors::openWorkingParameters(m_sdm); });
    addCommand(setup, "ATerminalParametreleri", QStringLiteral("Terminal Paremetreleri"),
               [this] { SettingsEditors::openTerminalParameters(m_sdm); });
    addCommand(setup, "AVersiyonYenile", QStringLiteral("Versiyon Yenile"), [this] { upgradeVersion(); });
    system->addSeparator();
    addCommand(system, "AKullaniciGruplari", QStringLiteral("Kullanıcı Grupları ve Yetkileri"),
               [this] { FormOpener::open<TFUserGrup>(m_sdm, FormOpener::List, false); });
    addCommand(system, "AKullaniciTanimlari", QStringLiteral("Kullanıcı Tanımları"),
               [this] { FormOpener::open<TFUserSimple>(m_sdm, FormOpener::List, true); });
    addCommand(system, "ALogListesi", QStringLiteral("Log Listesi"),
               [this] { FormOpener::open<TFLog>(m_sdm, FormOpener::List, true); });
    addCommand(system, "ASifreDegistirme", QStringLiteral("Şifre Değiştirme"), [this] { changePassword(); });
    addRegistered(system, "ARaporTasarim", QStringLiteral("Rapor Tasarım"), QStringLiteral("RaporTas"), modal);
    QAction *chooser = addCommand(system, "ARaporlama", QStringLiteral("Raporlama"), [this] { chooseReport(); });
    // The file chooser is counted under "RunReport" too, so it is disabled together with the
    // report items.
    m_commands.append({chooser, QStringLiteral("RunReport")});
    addCommand(system, "ATanitimDestek", QStringLiteral("Tanıtım ve Destek"), [this] { openWebSite(); });
    system->addSeparator();
    addCommand(system, "ACikis", QStringLiteral("Çıkış"), [this] { close(); });

    QMenu *members = menuBar()->addMenu(QStringLiteral("Üyeler"));
    members->setObjectName(QStringLiteral("mnuUyeler"));
    addRegistered(members, "AUyeKimlikKartlari", QStringLiteral("Üye Kimlik Kartları"),
                  QStringLiteral("UyeKart"), nonModal, QKeySequence(Qt::Key_F3));
    addRegistered(members, "AUyeGirisCikisFormu", QStringLiteral("Üye Giriş - Çıkış Formu"),
                  QStringLiteral("Giris"), modal, QKeySequence(Qt::Key_F4));
    addRegistered(members, "AUyeGirisCikisListeleri", QStringLiteral("Üye Giriş Çıkış Listeleri"),
                  QStringLiteral("UyeGirisCikis"), nonModal);
    addRegistered(members, "AUyeIslemSepetleri", QStringLiteral("Üye İşlem Sepetleri"),
                  QStringLiteral("UYEBONUS"), nonModal);
    addRegistered(members, "AUyeHarcamaOdeme", QStringLiteral("Üye Harcama Ödeme Girişi"),
                  QStringLiteral("ISLEMGIR"), modal, QKeySequence(Qt::Key_F5));
    addRegistered(members, "ATopluIslemListesi", QStringLiteral("Toplu İşlem Listesi"),
                  QStringLiteral("TIslem"), modal);
    addCommand(members, "AUyelikPasifeAl", QStringLiteral("Üyeliği Bitenleri Pasife Al"),
               [this] { expireMemberships(); });
    addRegistered(members, "AIslemTanimlari", QStringLiteral("İşlem Tanımları"), QStringLiteral("ISLEMTANIM"),
                  modal, QKeySequence(Qt::CTRL | Qt::Key_F2));
    addRegistered(members, "AUyelikTipleri", QStringLiteral("Üyelik Tipleri"), QStringLiteral("UYELIKTIP"),
                  nonModal);
    addCommand(members, "AEgzersizTanimlari", QStringLiteral("Egzersiz Tanımları"), [this] {
        // the catalogue's own list when its area registered one, else the plain table list
        if (FormRegistry::has(QStringLiteral("EGZERSIZ")))
            FormRegistry::open(QStringLiteral("EGZERSIZ"), {FormRegistry::List, true, {}, {}});
        else
            FormOpener::openTableList(m_sdm, QStringLiteral("EGZERSIZ"));
    });

    QMenu *reservations = menuBar()->addMenu(QStringLiteral("Rezervasyon Sistemi"));
    reservations->setObjectName(QStringLiteral("mnuRezervasyon"));
    addRegistered(reservations, "ARezervasyonListesi", QStringLiteral("Rezervasyon Listesi"),
                  QStringLiteral("UyeRez"), modal);
    addRegistered(reservations, "AAjanda", QStringLiteral("Ajanda"), QStringLiteral("AJANDA3"), modal);

    QMenu *reports = menuBar()->addMenu(QStringLiteral("Raporlar"));
    reports->setObjectName(QStringLiteral("mnuRaporlar"));
    addReport(reports, "ARaporF401", QStringLiteral("Üye Listesi"), QStringLiteral("F401.rpr"));
    addReport(reports, "ARaporF402", QStringLiteral("Üye Adres Listesi"), QStringLiteral("F402.rpr"));
    addReport(reports, "ARaporF403", QStringLiteral("Üye Yaş Günü Listesi"), QStringLiteral("F403.rpr"));
    addReport(reports, "ARaporF405", QStringLiteral("Üye Evlilik Yıldönümü Listesi"), QStringLiteral("F405.rpr"));
    addReport(reports, "ARaporF406", QStringLiteral("Üyelik Yenileme Tarihleri"), QStringLiteral("F406.rpr"));
    addReport(reports, "ARaporF410", QStringLiteral("Üye Giriş ÇıkışRaporu"), QStringLiteral("F410.rpr"));
    addReport(reports, "ARaporF104", QStringLiteral("Borçlu Üye Listesi"), QStringLiteral("F104.rpr"));
    addReport(reports, "ARaporF201", QStringLiteral("Üyeliği Dolacak Olanlar"), QStringLiteral("F201.rpr"));
    addReport(reports, "ARaporF202", QStringLiteral("Üyeliği Dolmuş Olanlar"), QStringLiteral("F202.rpr"));
    QMenu *attendance = reports->addMenu(QStringLiteral("Üye Devam İstatistikleri"));
    attendance->setObjectName(QStringLiteral("mnuDevamIstatistikleri"));
    addReport(attendance, "ARaporGI101", QStringLiteral("Üye Günlük Geliş Sayıları"), QStringLiteral("GI101.rpr"));
    // The weekly report stays in the menu and in m_commands but is hidden.
    addReport(attendance, "ARaporGI102", QStringLiteral("Haftalık Geliş Toplamları"), QStringLiteral("GI102.rpr"))
        ->setVisible(false);
    addReport(attendance, "ARaporGI103", QStringLiteral("Aylık Geliş Toplamları"), QStringLiteral("GI103.rpr"));
    addReport(attendance, "ARaporGI104", QStringLiteral("Yıllara Göre Haftalık Karşılaştırma"),
              QStringLiteral("GI104.rpr"));
    addReport(attendance, "ARaporGI105", QStringLiteral("Üye Devam Durumları"), QStringLiteral("GI105.rpr"));
    addReport(reports, "ARaporF901", QStringLiteral("Özel Rapor 1"), QStringLiteral("F901.rpr"));
    addReport(reports, "ARaporF902", QStringLiteral("Özel Rapor 2"), QStringLiteral("F902.rpr"));
    addReport(reports, "ARaporF903", QStringLiteral("Özel Rapor 3"), QStringLiteral("F903.rpr"));

    // Each menu refreshes enablement when it opens, so a registration that appears or disappears
    // after start-up is reflected.
    for (QMenu *menu : {system, setup, members, reservations, reports, attendance})
        connect(menu, &QMenu::aboutToShow, this, &TFMain::refreshCommands);
}

void TFMain::buildPopup()
{
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    auto add = [this](const char *name, const QString &text, const QString &registryName,
                      const std::function<void()> &run) {
        // Popup items go through addCommand as well; only those with a registry name are enabled
        // or disabled by refresh.
        QAction *a = addCommand(PopupMenu, name, text, run);
        if (!registryName.isEmpty())
            m_commands.append({a, registryName});
        return a;
    };
    add("AUyeninKarti", QStringLiteral("Üyenin Kartına Geçiş"), QStringLiteral("UyeKart"), [this] {
        // Each popup item acts on the member of the current row of the grid the popup was opened
        // on. A member id of 0, which means no row, makes the item do nothing.
        if (const qint64 id = popupMemberId())
            openRegistered(QStringLiteral("UyeKart"), {FormRegistry::EditRecord, false,
                                                       QStringLiteral("UYEID=0") + QString::number(id), {}});
    });
    add("AUyeyeSatis", QStringLiteral("Üyeye Satış"), QStringLiteral("ISLEMGIR"), [this] {
        if (const qint64 id = popupMemberId()) {
            // The member id is left in m_sdm.SeciliUyeID before the transaction form opens.
            m_sdm.SeciliUyeID = QString::number(id);
            openRegistered(QStringLiteral("ISLEMGIR"), {FormRegistry::List, true, {}, {}});
        }
    });
    add("AUyeEgzersizProgrami", QStringLiteral("Üye Egzersiz Programı"), QStringLiteral("EgzProg"), [this] {
        if (popupMemberId())
            openRegistered(QStringLiteral("EgzProg"), {FormRegistry::List, true, {}, popupCardNumber()});
    });
    // An empty item with no registry name: hidden, and never touched by refreshCommands.
    add("AUyeGirisCikisPopup", QStringLiteral("Üye Giriş Çıkış"), {}, [] {})->setVisible(false);
    add("AUyeIslemleri", QStringLiteral("Üye İşlemleri"), QStringLiteral("UyeRez"), [this] {
        if (const qint64 id = popupMemberId())
            openRegistered(QStringLiteral("UyeRez"), {FormRegistry::List, true,
                                                      QStringLiteral("UYEID=0") + QString::number(id), {}});
    });
    connect(PopupMenu, &QMenu::aboutToShow, this, &TFMain::refreshCommands);
    for (TStdGridView *view : {visitorView(), importantDaysView()}) {
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &pos) {
            // The grid is remembered so popupMemberId and popupCardNumber read the grid the menu
            // was opened on.
            m_popupView = view;
            PopupMenu->popup(view->viewport()->mapToGlobal(pos));
        });
    }
}

// ---------------------------------------------------------------- commands

TStdGridView *TFMain::visitorView() const
{
    return DBG->view();
}

TStdGridView *TFMain::importantDaysView() const
{
    return DBG2->view();
}

QAction *TFMain::command(const QString &objectName) const
{
    // Null when no action has this object name; applyViewSettings dereferences the result, so the
    // names it asks for must exist.
    return findChild<QAction *>(objectName);
}

void TFMain::refreshCommands()
{
    for (const Command &c : qAsConst(m_commands)) {
        // Actions are enabled or disabled, never hidden, by their registration. A null action
        // pointer in the list is skipped.
        if (c.action)
            c.action->setEnabled(FormRegistry::has(c.registryName));
    }
}

void TFMain::openRegistered(const QString &name, const FormRegistry::Request &request)
{
    // An unregistered name opens nothing; the refresh disables the command instead of showing an
    // error.
    if (!FormRegistry::has(name)) {
        refreshCommands();
        return;
    }
    FormRegistry::open(name, request);
}

qint64 TFMain::popupMemberId() const
{
    // the popup acts on the grid it was opened on (the visitor list by default)
    const bool days = m_popupView && m_popupView == importantDaysView();
    TDDSet *ds = days ? tDBG2 : tDBG;
    TStdGridView *view = days ? importantDaysView() : visitorView();
    if (!ds->isActive() || ds->isEmpty())
        return 0;
    // The grid's current row is preferred; without one the data set's record number stands in. A
    // missing or null UYEID gives 0.
    const int row = view->currentSourceRow() >= 0 ? view->currentSourceRow() : ds->recNo();
    return rowValue(ds, row, QStringLiteral("UYEID")).toLongLong();
}

QString TFMain::popupCardNumber() const
{
    const bool days = m_popupView && m_popupView == importantDaysView();
    TDDSet *ds = days ? tDBG2 : tDBG;
    TStdGridView *view = days ? importantDaysView() : visitorView();
    // Has no active check of its own; rowValue returns an invalid value for a closed list, which
    // gives an empty card number.
    const int row = view->currentSourceRow() >= 0 ? view->currentSourceRow() : ds->recNo();
    return rowValue(ds, row, QStringLiteral("KARTNO")).toString();
}

void TFMain::visitorsButton()
{
    // The setting defaults to "1": the desk's visitor page comes forward. Any other value opens
    // the "Giris" window non-modally. The list is reopened either way, but reopenVisitors reads
    // only while the visitor page is current.
    if (m_sdm.ConfigRead(QStringLiteral("Giris"), QStringLiteral("Otel Spa Girisi Aktif"), QStringLiteral("1"))
        == QLatin1String("1"))
        PCM->setCurrentIndex(VisitorsPage);
    else
        openRegistered(QStringLiteral("Giris"), {FormRegistry::List, false, {}, {}});
    reopenVisitors();
}

void TFMain::chooseReport()
{
    if (!FormRegistry::has(QStringLiteral("RunReport")))
        return;
    const QString folder = m_sdm.ProgramSubFolder(QStringLiteral("RPR"));
    // Cancel returns an empty name and nothing opens. Only the file's name is passed on, not its
    // folder.
    const QString file = QFileDialog::getOpenFileName(this, QString(), folder, QStringLiteral("RAPORLAR (*)"));
    if (file.isEmpty())
        return;
    FormRegistry::open(QStringLiteral("RunReport"), {FormRegistry::List, false, {}, QFileInfo(file).fileName()});
}

void TFMain::openWebSite()
{
    const QString address = m_sdm.ConfigRead(QStringLiteral("Sistem"), QStringLiteral("Web Sitesi"),
                                             QStringLiteral("https://www.example.com"));
    // When the address cannot be opened it is shown in status panel 0 instead.
    if (!QDesktopServices::openUrl(QUrl::fromUserInput(address)))
        m_sdm.StatusMessage(address, 0);
}

void TFMain::openTrainingVideo()
{
    const QString page = m_sdm.context().resolvePath(QStringLiteral("VIDEO/RODOZIVE.HTML"));
    // The local page is resolved against the context's paths; if it cannot be opened its path is
    // shown in panel 0.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(page)))
        m_sdm.StatusMessage(page, 0);
}

void TFMain::expireMemberships()
{
    FrontDeskStartup(m_sdm).expireMemberships();
}

// ---------------------------------------------------------------- start-up

void TFMain::applyViewSettings()
{
    auto read = [this](const char *key, const char *def) {
        return m_sdm.ConfigRead(QStringLiteral("Gorunum"), QString::fromLatin1(key), QString::fromLatin1(def));
    };
    // Only "0" hides the toolbar pictures; any other value, including a missing key, keeps text
    // under icons.
    TBMain->setToolButtonStyle(read("ToolBar Resimleri Gorunsun", "1") == QLatin1String("0")
                                   ? Qt::ToolButtonTextOnly
                                   : Qt::ToolButtonTextUnderIcon);
    // Adding the same toolbar again moves it to the chosen area.
    addToolBar(read("ToolBar Solda", "0") == QLatin1String("1") ? Qt::LeftToolBarArea : Qt::TopToolBarArea,
               TBMain);
    command(QStringLiteral("TBIslemOdeme"))->setVisible(read("Odeme Resmi Gorunsun", "1") == QLatin1String("1"));
    command(QStringLiteral("TBGelirler"))->setVisible(read("Gelir Resmi Gorunsun", "1") == QLatin1String("1"));
    bool ok = false;
    const int width = read("Ekrandaki UyeFoto Genisligi", "100").trimmed().toInt(&ok);
    // A value that is not an integer falls back to 100: " 120 " gives 120, "abc" gives 100.
    m_photoCardWidth = ok ? width : 100;
}

void TFMain::loadStartPicture()
{
    QPixmap picture;
    // An empty or unreadable picture leaves the pixmap null, and the start page then draws
    // nothing.
    picture.loadFromData(FrontDeskStartup(m_sdm).startPicture());
    static_cast<StartPictureView *>(m_picture)->setPicture(picture);
}

bool TFMain::startUp()
{
    // m_started is set before any step, so a call during the login dialog returns true at once and
    // start-up runs only once.
    if (m_started)
        return true;
    m_started = true;
    FrontDeskStartup startup(m_sdm);
    startup.disableOnlineTranslation();
    applyViewSettings();
    startup.seedDays();
    startup.seedTransactionTypes();
    loadStartPicture();
    // Expired memberships are handled before the login, so the first list already reflects them.
    startup.expireMemberships();
    // A login step installed in m_loginStep replaces the login dialog.
    const bool loggedIn = m_loginStep ? m_loginStep() : login();
    refreshStatusLine();
    // On a failed login the caller ends the program; the grids and commands are left as they are.
    if (!loggedIn)
        return false;
    // the grids' own texts in Turkish
    m_sdm.context().turkishComponentTexts = true;
    DBG->setTexts(true);
    DBG2->setTexts(true);
    refreshCommands();
    showMaximized();
    showDesk();
    return true;
}

void TFMain::showEvent(QShowEvent *event)
{
    // Translation and command enablement are refreshed on every show, not only the first.
    FormTranslation::translateWindow(this, false);
    refreshCommands();
    QMainWindow::showEvent(event);
    if (!m_started && !m_startQueued) {
        m_startQueued = true;
        // Start-up is queued once through a zero timer, so it runs from the event loop after the
        // window is shown. A failed start-up ends the program with code 0.
        QTimer::singleShot(0, this, [this] {
            if (!m_started && !startUp())
                endProgram(0);
        });
    }
}

// ---------------------------------------------------------------- lists

void TFMain::showDesk()
{
    // Changing the page runs pageChanged, which reopens the list; when the page is already current
    // the list is reopened directly.
    if (PCM->currentIndex() != VisitorsPage)
        PCM->setCurrentIndex(VisitorsPage); // re-reads the list and focuses the card box
    else
        reopenVisitors();
    focusCardBox();
}

void TFMain::focusCardBox()
{
    // a card reader types into whatever has the focus
    if (PCM->currentIndex() == VisitorsPage && EKartNo->isEnabled())
        EKartNo->setFocus(Qt::OtherFocusReason);
}

void TFMain::pageChanged(int index)
{
    // Lists are read only while their page is shown; leaving a page closes its list, so hidden
    // pages keep no open query.
    if (index == VisitorsPage) {
        reopenVisitors();
        focusCardBox();
    } else {
        tDBG->close();
    }
    if (index == ImportantDaysPage)
        reopenImportantDays();
    else
        tDBG2->close();
}

void TFMain::reopenVisitors()
{
    // Always closes first, so a reopen outside the visitor page leaves the list closed. An error
    // in open is shown by guarded and the list stays closed.
    tDBG->close();
    if (PCM->currentIndex() != VisitorsPage)
        return;
    guarded([this] { tDBG->open(); });
}

void TFMain::reopenImportantDays()
{
    tDBG2->close();
    LCount2->clear();
    if (PCM->currentIndex() != ImportantDaysPage)
        return;
    // before a choice nothing is read: the grid shows the member columns without rows
    if (CBq2->currentIndex() < 0) {
        // Before any choice the grid gets its columns without reading rows.
        guarded([this] { tDBG2->openEmpty(); });
        return;
    }
    guarded([this] { tDBG2->open(); });
    if (!tDBG2->isActive())
        return;
    const int limit = importantDaysLimit();
    const int n = tDBG2->recordCount();
    // The count is flagged as capped when the list reached the limit: with a limit of 100, 100
    // rows are flagged and 99 are not. With no limit nothing is flagged.
    LCount2->setText(StdDevRules::listCountText(n, m_sdm.context().foreignLanguage, limit > 0 && n >= limit));
}

int TFMain::importantDaysLimit() const
{
    // the row limit of the lists ("DataSet" / "Listelerde Std Kayit Sayisi"): as in every list,
    // it holds unless the filter row asks for rows of its own
    return StdDevRules::listFilter(m_gridFilter[1], {}, {}, m_sdm.context().listRecordLimit).top.toInt();
}

void TFMain::readCard()
{
    const QString card = EKartNo->text();
    // An empty card box is ignored.
    if (card.isEmpty())
        return;
    // the service finds the open visit in the database itself: the list is re-read once, after
    CheckInService::KeyPrompt prompt;
    // The key prompt of the check-in window is offered only when "Giris" is registered; otherwise
    // the service gets an empty prompt.
    if (FormRegistry::has(QStringLiteral("Giris")))
        prompt = TFGiris::keyPrompt(m_sdm);
    guarded([&] {
        CheckInService service(m_sdm, m_hotel);
        const CheckInService::ReadResult result = service.readCard(card, prompt);
        // panel 0 tells who left and which key to take back, until the next read
        m_sdm.StatusMessage(result.outcome == CheckInService::Outcome::CheckedOut
                                ? service.checkOutNotice(result.name, result.key)
                                : QString(),
                            0);
        if (result.outcome == CheckInService::Outcome::NotFound)
            m_sdm.ui().message(UiSeam::Kind::Warning, card + m_sdm.services().tr(CheckInService::CardNotFound));
        // Cleared only when the read finished without an exception; after an error the card number
        // stays in the box.
        EKartNo->clear();
    });
    // The list is re-read and the focus returned whatever the outcome, errors included.
    reopenVisitors();
    focusCardBox();
}

void TFMain::checkOutRow(int row)
{
    // Row is a source row of the visitor data set; out-of-range rows and a closed list are
    // ignored.
    if (!tDBG->isActive() || row < 0 || row >= tDBG->recordCount())
        return;
    const QVariant exit = rowValue(tDBG, row, QStringLiteral("CIKISSAAT"));
    // A visit that already has an exit time is not checked out again.
    if (exit.isValid() && !exit.isNull() && !exit.toString().isEmpty())
        return;
    // The visit id comes from the hidden UYEGELISID column and is read before the confirmation.
    const qint64 visit = rowValue(tDBG, row, QStringLiteral("UYEGELISID")).toLongLong();
    if (!Messages::Confirm(QStringLiteral("Üye Çıkışı Yapılsın mı ?")))
        return;
    guarded([&] {
        CheckInService service(m_sdm, m_hotel);
        CheckInService::ClosedVisit closed;
        // The notice is shown only when the service reports that a visit was closed.
        if (service.checkOut(visit, &closed))
            m_sdm.StatusMessage(service.checkOutNotice(closed.name, closed.key), 0);
    });
    reopenVisitors();
    focusCardBox();
}

// ---------------------------------------------------------------- session and window

void TFMain::refreshStatusLine()
{
    auto *panel = statusBar()->findChild<QLabel *>(QStringLiteral("SBPanel1"));
    if (!panel)
        return;
    // Logged in: the login service fills panel 1 and the two labels. Otherwise panel 1 shows the
    // database and server names and the labels are cleared.
    if (LoginService::session().loggedIn) {
        LoginService service(m_sdm);
        panel->setText(service.statusLineText());
        m_user->setText(service.userLabelText());
        m_loginTime->setText(service.loginTimeLabelText());
    } else {
        panel->setText(m_sdm.DatabaseNameOf(m_sdm.DB) + QStringLiteral(" @ ") + m_sdm.ServerNameOf());
        m_user->clear();
        m_loginTime->clear();
    }
}

bool TFMain::login(bool withCompanies)
{
    // The status line is refreshed whatever the login's result.
    const bool ok = TFLogin::showLogin(m_sdm, this, withCompanies);
    refreshStatusLine();
    return ok;
}

void TFMain::logout()
{
    // All child forms close before the login dialog; cancelling the login ends the program.
    FormOpener::closeAll();
    if (!login())
        endProgram(0);
    else
        showDesk();
}

void TFMain::changePassword()
{
    TFSifreD dialog(m_sdm, this);
    dialog.exec();
}

void TFMain::selectDatabase()
{
    // Only after the system password is given. The selection window calls back to refresh the
    // status line and to log in again, where a failed login ends the program.
    if (!PasswordPrompts(m_sdm).askSystemPassword())
        return;
    TFDYSec window(m_sdm, this);
    window.selection().refreshStatus = [this] { refreshStatusLine(); };
    window.selection().openLogin = [this] {
        if (!login(true))
            endProgram(0);
    };
    window.exec();
    // The configuration cache is cleared so settings are read again from the newly selected
    // database.
    m_sdm.ConfigCacheClear();
    refreshStatusLine();
    reopenVisitors();
}

void TFMain::upgradeVersion()
{
    if (!PasswordPrompts(m_sdm).askSystemPassword())
        return;
    // The visitor list and the database connection are closed before the upgrade.
    tDBG->close();
    m_sdm.DB.close();
    m_sdm.schema().VersionUpgrade();
    refreshStatusLine();
}

void TFMain::endProgram(int code)
{
    // m_ending makes closeEvent skip its confirmation.
    m_ending = true;
    close();
    QCoreApplication::exit(code);
}

void TFMain::closeEvent(QCloseEvent *event)
{
    // A user close asks for confirmation; a refusal keeps the window open and the program running.
    if (!m_ending && !Messages::Confirm(QStringLiteral("Program Kapanacaktır; Emin misiniz ?"))) {
        event->ignore();
        return;
    }
    // Both lists and all child forms are closed before the window closes.
    tDBG->close();
    tDBG2->close();
    FormOpener::closeAll();
    QMainWindow::closeEvent(event);
}

bool TFMain::eventFilter(QObject *watched, QEvent *event)
{
    // Keeps the page control covering the MDI viewport.
    if (watched == m_mdi->viewport() && event->type() == QEvent::Resize) {
        PCM->setGeometry(m_mdi->viewport()->rect());
    } else if (event->type() == QEvent::MouseButtonRelease
               && (watched == statusBar() || watched->parent() == statusBar())) {
        // Any click released on the status bar or one of its panels re-reads the status line.
        refreshStatusLine();
    } else if (event->type() == QEvent::Resize && watched == visitorView()->viewport()) {
        TStdGridView *view = visitorView();
        // Deferred to the event loop so the columns fit the viewport's new size after the resize
        // has been applied.
        QTimer::singleShot(0, view, [view] { view->fitToScreen(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

/*
 * Shows a member's exercise program for today on a touch screen. A member is found by showProgram
 * from the name chooser, the locker key box or the card box. It fills tUye with the member row,
 * shows the newest photo, and opens tProgram through ExercisePrograms::openToday into the striped
 * read-only grid. Any typing, keypad press or Close first calls clearShown, so a half-typed number
 * never sits next to the previous member. The grid, the note label and the navigation buttons all
 * follow tProgram's current row. g_open records the window so shownMember can tell other windows
 * whose program is open.
 */
#include "members/ui/TFEgzProg.h"

#include "core/DDSet.h"
#include "core/EException.h"
#include "core/Messages.h"
#include "core/MorvaniDB.h"
#include "core/SqlDialect.h"
#include "forms/ui/FormOpener.h"
#include "forms/ui/FormRegistry.h"
#include "forms/ui/StdGrid.h"
#include "members/ExercisePrograms.h"
#include "members/MemberPhotos.h"
#include "members/MemberReports.h"
#include "members/ui/TFEgzSec.h"
#include "members/ui/TFUYEOLCUM.h"
#include "security/Rights.h"
#include "session/TFSDM.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A QPointer becomes null when the window is destroyed, so shownMember then returns 0 rather than
// reading a deleted window.
QPointer<TFEgzProg> g_open; // the window on screen, read by the chooser and the measurements

const QColor NameBack(219, 233, 249);
const QColor NoteBack(255, 255, 210);
const QColor EvenRow(230, 230, 230);

// Rows striped by record number: odd ones on the window colour, even ones grey; selected rows
// as the grid draws them.
class StripeDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->state & QStyle::State_Selected)
            return;
        // The record number is the row index plus one: row 0 is record 1 and gets the window
        // colour, and row 1 is record 2 and gets grey.
        const bool odd = (index.row() + 1) % 2 == 1;
        option->backgroundBrush = odd ? option->palette.window() : QBrush(EvenRow);
        // The text takes the window-text colour so it stays readable on both stripe colours.
        option->palette.setColor(QPalette::Text, option->palette.color(QPalette::WindowText));
    }
};

QLabel *filled(const char *name, const QColor &back, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // Without automatic fill the Window colour set in the palette would not be painted behind the
    // label.
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, back);
    label->setPalette(p);
    return label;
}

QPushButton *button(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLineEdit *masked(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    // The typed card or key number is hidden as password dots and limited to 20 characters.
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(20);
    return e;
}

} // namespace

TFEgzProg::TFEgzProg(TFSDM &sdm, QWidget *parent)
    : TFSimple(parent)
    , m_sdm(sdm)
    , m_programs(std::make_unique<ExercisePrograms>(sdm))
{
    setObjectName(QStringLiteral("FEgzProg"));
    setWindowTitle(QStringLiteral("Egzersiz Programı"));
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    BtnPost->hide();
    BtnVazgec->setText(QStringLiteral("&Çık"));
    // Neither data set is opened here: tUye opens in showProgram with a member filter, and
    // tProgram opens in reopenProgram.
    tUye = new TDDSet(this, QStringLiteral("tUye"));
    tUye->setConnection(&sdm.DB);
    tUye->eTableName = QStringLiteral("UYEKART");
    tProgram = new TDDSet(this, QStringLiteral("tProgram"));
    tProgram->setConnection(&sdm.DB);
    // buildLayout runs before fillNames because it creates the chooser that fillNames fills, and
    // g_open is set only after the window is complete.
    buildLayout();
    fillNames();
    g_open = this;
}

TFEgzProg::~TFEgzProg() = default;

void TFEgzProg::buildLayout()
{
    auto *top = new QHBoxLayout;
    auto *boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("Kartınızı Okutunuz "), Panel3), 0, 0);
    EKartNo = masked("EKartNo", Panel3);
    boxes->addWidget(EKartNo, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Dolap Anahtar No"), Panel3), 1, 0);
    EANo = masked("EANo", Panel3);
    boxes->addWidget(EANo, 1, 1);
    DBLCUye = new QComboBox(Panel3);
    DBLCUye->setObjectName(QStringLiteral("DBLCUye"));
    DBLCUye->setMinimumContentsLength(20);
    DBLCUye->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    boxes->addWidget(DBLCUye, 2, 0, 1, 2);
    DBTADI = filled("DBTADI", NameBack, Panel3);
    DBTSOYADI = filled("DBTSOYADI", NameBack, Panel3);
    // Both name labels get the large bold font and the hand cursor, and they are watched so that a
    // click opens the member card.
    for (QLabel *l : {DBTADI, DBTSOYADI}) {
        QFont f = l->font();
        f.setPointSize(14);
        f.setBold(true);
        l->setFont(f);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    boxes->addWidget(DBTADI, 3, 0, 1, 2);
    boxes->addWidget(DBTSOYADI, 4, 0, 1, 2);
    top->addLayout(boxes);

    auto *pad = new QGridLayout;
    const QStringList keys
        = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),  QStringLiteral("4"),
           QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),  QStringLiteral("8"),
           QStringLiteral("9"), QStringLiteral("0"), QStringLiteral("Sil")};
    // The keys fill a three-column grid with i/3 and i%3: "1" to "9" make rows 0 to 2, "0" (i=9)
    // sits at row 3 column 0, and "Sil" (i=10) sits at row 3 column 1 spanning two columns with a
    // 92-pixel width.
    for (int i = 0; i < keys.size(); ++i) {
        auto *b = new QPushButton(keys[i], Panel3);
        b->setObjectName(QStringLiteral("BPad")
                         + (keys[i] == QLatin1String("Sil") ? QStringLiteral("Sil") : keys[i]));
        // The keys take no focus, so a press leaves the keyboard focus in the card box.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(44, 34);
        pad->addWidget(b, i / 3, i % 3, 1, i == 10 ? 2 : 1);
        if (i == 10)
            b->setFixedSize(92, 34);
        // Each lambda keeps its own copy of the caption, so the keys do not depend on the list
        // after the loop.
        connect(b, &QPushButton::clicked, this, [this, c = keys[i]] { padPressed(c); });
    }
    top->addLayout(pad);

    DBIFoto = new QLabel(Panel3);
    DBIFoto->setObjectName(QStringLiteral("DBIFoto"));
    DBIFoto->setFixedSize(130, 160);
    DBIFoto->setScaledContents(true); // stretched
    DBIFoto->setFrameShape(QFrame::StyledPanel);
    // Watched so that a double click on the photo opens the program entry.
    DBIFoto->installEventFilter(this);
    top->addWidget(DBIFoto);

    auto *commands = new QGridLayout;
    BGor = button("BGor", QStringLiteral("Egzersiz &Gör"), Panel3);
    BKapat = button("BKapat", QStringLiteral("&Kapat"), Panel3);
    BOlcumGor = button("BOlcumGor", QStringLiteral("Ölçüm &Gör"), Panel3);
    BOlcumler = button("BOlcumler", QStringLiteral("Ölçümler"), Panel3);
    BProgramGir = button("BProgramGir", QStringLiteral("Egzersiz Programını Gir"), Panel3);
    BYaz = button("BYaz", QStringLiteral("Egzersiz &Yaz"), Panel3);
    commands->addWidget(BGor, 0, 0);
    commands->addWidget(BKapat, 0, 1);
    commands->addWidget(BOlcumGor, 1, 0);
    commands->addWidget(BOlcumler, 1, 1);
    commands->addWidget(BProgramGir, 2, 0, 1, 2);
    commands->addWidget(BYaz, 3, 0, 1, 2);
    top->addLayout(commands);
    top->addStretch(1);

    DBGProgram = new TStdGrid(Panel3, QStringLiteral("cxDBGProgram"), QStringLiteral("DBGProgram"));
    TStdGridView *v = DBGProgram->view();
    v->setDataSet(tProgram, QStringLiteral("dsProgram"));
    v->setDesignColumns({{QStringLiteral("SIRA"), QStringLiteral("No"), 50},
                         {QStringLiteral("EGZADI"), QStringLiteral("Egzersiz Adı"), 260},
                         {QStringLiteral("ADET"), QStringLiteral("Adet"), 70},
                         {QStringLiteral("SEFER"), QStringLiteral("Set"), 60},
                         {QStringLiteral("ACIKLAMA"), QStringLiteral("Özel Not"), 300},
                         {QStringLiteral("EGZACIKLAMA"), QStringLiteral("Genel"), 400}});
    v->setFilterRowVisible(false);
    // The grid is read-only; rows change only through the chooser and the Delete button.
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setItemDelegate(new StripeDelegate(v));
    v->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: maroon; color: white; "
                       "font-family: Arial; font-size: 19px; }"));
    // The selection moves tProgram to the same row so the note and Delete act on it; a row of -1
    // (no selection) leaves the data set where it is.
    connect(v, &TStdGridView::currentSourceRowChanged, this, [this](int row) {
        if (tProgram->isActive() && row >= 0)
            tProgram->moveTo(row);
        showNote();
    });

    DBMAciklama = filled("DBMAciklama", NoteBack, Panel3);
    DBMAciklama->setWordWrap(true);
    DBMAciklama->setMinimumHeight(48);
    DBMAciklama->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *nav = new QHBoxLayout;
    auto navButton = [this, nav](QToolButton *&b, const char *name, const QString &text) {
        b = new QToolButton(Panel3);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setMinimumSize(44, 30);
        nav->addWidget(b);
    };
    navButton(NavFirst, "NavFirst", QStringLiteral("|<"));
    navButton(NavPrior, "NavPrior", QStringLiteral("<"));
    navButton(NavNext, "NavNext", QStringLiteral(">"));
    navButton(NavLast, "NavLast", QStringLiteral(">|"));
    navButton(NavDelete, "NavDelete", QStringLiteral("Sil"));
    nav->addStretch(1);
    // The first, prior, next and last buttons share this step and pass a TDDSet member function;
    // afterwards the grid selection is set back to the data set's record.
    auto move = [this](void (TDDSet::*step)()) {
        if (!tProgram->isActive() || tProgram->isEmpty())
            return;
        (tProgram->*step)();
        DBGProgram->view()->selectSourceRow(tProgram->recNo());
        showNote();
    };
    connect(NavFirst, &QToolButton::clicked, this, [move] { move(&TDDSet::first); });
    connect(NavPrior, &QToolButton::clicked, this, [move] { move(&TDDSet::prior); });
    connect(NavNext, &QToolButton::clicked, this, [move] { move(&TDDSet::next); });
    connect(NavLast, &QToolButton::clicked, this, [move] { move(&TDDSet::last); });
    connect(NavDelete, &QToolButton::clicked, this, &TFEgzProg::deleteRow);

    auto *layout = new QVBoxLayout(Panel3);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(DBGProgram, 1);
    layout->addWidget(DBMAciklama);
    layout->addLayout(nav);

    // Both boxes are watched for keys: Enter looks the member up, and any other key blanks the
    // screen.
    EKartNo->installEventFilter(this);
    EANo->installEventFilter(this);
    connect(BGor, &QPushButton::clicked, this, &TFEgzProg::showProgram);
    connect(BKapat, &QPushButton::clicked, this, [this] {
        // The shown member is cleared before the window closes, so shownMember reads 0 from a
        // window that is closing.
        clearShown();
        reject();
    });
    connect(BProgramGir, &QPushButton::clicked, this, &TFEgzProg::enterProgram);
    connect(BOlcumler, &QPushButton::clicked, this, &TFEgzProg::openMeasurements);
    // without a member shown both print nothing
    connect(BOlcumGor, &QPushButton::clicked, this,
            [this] { MemberReports(m_sdm).printMeasures(m_member); });
    connect(BYaz, &QPushButton::clicked, this, [this] { MemberReports(m_sdm).printToday(m_member); });
}

void TFEgzProg::fillNames()
{
    DBLCUye->clear();
    // The blank first item has null data, which showProgram reads as member 0, meaning no name
    // chosen.
    DBLCUye->addItem(QString(), QVariant());
    TMorvaniDB &db = m_sdm.DB;
    QSqlQuery q = db.query();
    // COALESCE keeps one missing name part from making the whole text NULL: ADI "Ali" with no
    // SOYADI is listed as "Ali ". When the query fails, only the blank item remains.
    if (!db.exec(
            q,
            QStringLiteral("SELECT UYEID,KARTNO,COALESCE(ADI,'') || ' ' || COALESCE(SOYADI,'') "
                           "AS ADSOYAD FROM UYEKART ORDER BY ADI,SOYADI")))
        return;
    while (q.next())
        DBLCUye->addItem(q.value(2).toString(), q.value(0));
    DBLCUye->setCurrentIndex(0);
}

qint64 TFEgzProg::memberId() const
{
    return m_member;
}

qint64 TFEgzProg::shownMember()
{
    return g_open ? g_open->memberId() : 0;
}

void TFEgzProg::clearShown()
{
    // Both data sets are closed and m_member goes to 0, so the grid, the print buttons and
    // shownMember all see no member until the next lookup.
    tUye->close();
    tProgram->close();
    m_member = 0;
    DBTADI->clear();
    DBTSOYADI->clear();
    DBIFoto->clear();
    DBMAciklama->clear();
}

void TFEgzProg::showProgram()
{
    clearShown();
    // With the blank item chosen this is 0, and the member is looked up from the key and card
    // boxes.
    const qint64 chosen = DBLCUye->currentData().toLongLong();
    qint64 id = 0;
    try {
        id = m_programs->findMember(chosen, EANo->text(), EKartNo->text());
    } catch (const EException &e) {
        Messages::Error(e.message());
        return;
    }
    if (id <= 0)
        return; // an unknown card or key shows nothing
    m_member = id;
    // The id is written with a leading "0": member 42 gives the filter "UYEID=042".
    tUye->eFilter = QStringLiteral("UYEID=0") + QString::number(id);
    tUye->open();
    if (!tUye->isEmpty()) {
        DBTADI->setText(tUye->value(QStringLiteral("ADI")).toString());
        DBTSOYADI->setText(tUye->value(QStringLiteral("SOYADI")).toString());
    }
    const MemberPhotos::Photo photo = MemberPhotos(m_sdm).newest(id);
    QPixmap picture;
    // A missing photo, or bytes that do not decode, leave the photo blank from clearShown.
    if (!photo.isNull() && picture.loadFromData(photo.bytes))
        DBIFoto->setPixmap(picture);
    reopenProgram();
    // The inputs are emptied and the chooser is set back to the blank item, so the next lookup
    // starts only from what is typed or chosen next.
    EKartNo->clear();
    EANo->clear();
    // The focus is set only when the window is on screen; install calls this before exec shows the
    // window.
    if (isVisible())
        EKartNo->setFocus();
    DBLCUye->setCurrentIndex(0);
}

void TFEgzProg::reopenProgram()
{
    // The program is reopened after entering exercises so the grid shows the rows just added.
    m_programs->openToday(*tProgram, m_member);
    showNote();
}

void TFEgzProg::showNote()
{
    if (!tProgram->isActive() || tProgram->isEmpty())
        DBMAciklama->clear();
    else
        DBMAciklama->setText(tProgram->value(QStringLiteral("ACIKLAMA")).toString());
}

void TFEgzProg::enterProgram()
{
    // Without a member the chooser is not opened and an error is shown instead; openMeasurements
    // does the same.
    if (m_member <= 0) {
        Messages::Error(ExercisePrograms::NoMemberForEntry);
        return;
    }
    TFEgzSec::run(m_sdm, m_member);
    reopenProgram();
}

void TFEgzProg::openMeasurements()
{
    if (m_member <= 0) {
        Messages::Error(ExercisePrograms::NoMemberForMeasures);
        return;
    }
    TFUYEOLCUM::openFor(m_sdm, m_member);
}

void TFEgzProg::deleteRow()
{
    if (!tProgram->isActive() || tProgram->isEmpty())
        return;
    const ProgramContext &c = m_sdm.context();
    // The rights are checked only when rightsChecking is on, against the user group and the
    // chooser's caption.
    if (c.rightsChecking
        && !Rights(m_sdm.services()).canDelete(c.userGroup, ExercisePrograms::ChooserCaption)) {
        Messages::Error(m_programs->deleteRefusal());
        return;
    }
    if (!Messages::Confirm(QStringLiteral("Emin misiniz ? ")))
        return;
    try {
        // A failed delete shows its message, and the note is still refreshed for whatever row is
        // now current.
        tProgram->deleteRecord();
    } catch (const std::exception &e) {
        Messages::Error(QString::fromUtf8(e.what()));
    }
    showNote();
}

void TFEgzProg::padPressed(const QString &caption)
{
    clearShown();
    // Every press blanks the screen first, so a partly typed number never shows the previous
    // member's program.
    if (caption == QLatin1String("Sil"))
        EKartNo->clear();
    else
        EKartNo->setText(EKartNo->text() + caption);
}

void TFEgzProg::openCard()
{
    // Returns without a message when no member is shown or no "UyeKart" form is registered.
    if (m_member <= 0 || !FormRegistry::has(QStringLiteral("UyeKart")))
        return;
    FormRegistry::open(QStringLiteral("UyeKart"),
                       {FormRegistry::EditRecord,
                        true,
                        QStringLiteral("UYEID=0") + QString::number(m_member),
                        {}});
}

bool TFEgzProg::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == EKartNo || watched == EANo) && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *box = static_cast<QLineEdit *>(watched);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter with an empty box does nothing, but it is still swallowed, so it goes no further.
        if (enter) {
            if (!box->text().isEmpty()) {
                showProgram();
                EKartNo->setFocus();
            }
            return true;
        }
        clearShown(); // a new number is being typed
        // Returning false lets the box still receive the key, so the character is typed after the
        // screen goes blank.
        return false;
    }
    if ((watched == DBTADI || watched == DBTSOYADI)
        && event->type() == QEvent::MouseButtonRelease) {
        openCard();
        return true;
    }
    if (watched == DBIFoto && event->type() == QEvent::MouseButtonDblClick) {
        enterProgram();
        return true;
    }
    return TFSimple::eventFilter(watched, event);
}

void TFEgzProg::install(TFSDM &sdm)
{
    FormRegistry::add(
        QStringLiteral("EgzProg"),
        [s = QPointer<TFSDM>(&sdm)](const FormRegistry::Request &r) -> FormRegistry::Result {
            // The QPointer to the session becomes null when the session is gone; the form is then
            // reported as not shown.
            if (!s)
                return FormOpener::NotShown;
            // Each request builds a new modal window on the stack, and exec returns its result
            // after the window is closed.
            TFEgzProg window(*s);
            window.Modal = true;
            // A non-empty argument is taken as a card number and looked up before the window
            // appears.
            if (!r.argument.isEmpty()) {
                window.EKartNo->setText(r.argument);
                window.showProgram();
            }
            window.setWindowState(window.windowState() | Qt::WindowMaximized);
            return window.exec();
        });
}

/*
 * Builds a modal chooser that adds catalogue exercises to one member's program. buildLayout lays
 * out a number pad, count and set boxes, two dates, a picture and two scrolling tile grids.
 * prepare runs on the first show: it fills the defaults and makes one tile per group.
 * buildExercises reopens tEgzersiz filtered by the chosen group and makes one tile per row. The
 * dataset's current record is the chosen exercise: tiles move it, and currentExercise,
 * showPicture, replacePicture and addChosen all read it. A double click on the picture stores the
 * clipboard image in the catalogue, and BEkle hands an Entry to ExercisePrograms::add.
 */
#include "members/ui/TFEgzSec.h"

#include "core/DDSet.h"
#include "core/EException.h"
#include "core/Messages.h"
#include "core/MorvaniDB.h"
#include "core/SqlDialect.h"
#include "members/ExercisePrograms.h"
#include "session/TFSDM.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Fill colours of group tiles; the second of each pair is painted while a tile is checked.
const QColor GroupBack(191, 255, 223);
const QColor GroupChosen(252, 197, 205);
// Fill colours of exercise tiles, plain and checked.
const QColor ExerciseBack(255, 215, 215);
const QColor ExerciseChosen(255, 255, 225);
// Tiles per grid row: tile k goes to row k / 3, column k % 3, so the seventh tile (k = 6) starts
// row 2 at column 0.
const int TileColumns = 3;

} // namespace

// Keeps both fill colours for paintEvent, which picks one by the checked state.
ExerciseTile::ExerciseTile(const QString &text, const QColor &back, const QColor &chosen,
                           QWidget *parent)
    : QAbstractButton(parent)
    , m_back(back)
    , m_chosen(chosen)
{
    setText(text);
    setCheckable(true);
    // Auto-exclusive checkable buttons with the same parent uncheck each other, so at most one
    // tile per grid shows the chosen colour. Groups and exercises have different parents
    // (PGruplar, PEgzersizler), so each grid keeps its own choice.
    setAutoExclusive(true);
    // Matches sizeHint; the 195-pixel step used for the exercise area width is this 193 plus the
    // grid's 2-pixel spacing.
    setFixedSize(193, 35);
    // Without focus, tapping a tile leaves the keyboard focus, and with it the pad's target box,
    // where it was.
    setFocusPolicy(Qt::NoFocus);
}

void ExerciseTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Shrunk by one pixel on the right and bottom so the outline drawn by drawRect, which covers
    // the far edge, stays inside the widget.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.fillRect(r, isChecked() ? m_chosen : m_back);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(r);
    p.setPen(palette().color(QPalette::ButtonText));
    // The text gets a small margin and wraps onto more lines when a name is wider than the tile.
    p.drawText(r.adjusted(3, 1, -3, -1), Qt::AlignCenter | Qt::TextWordWrap, text());
}

// The ExercisePrograms helper works on the same data module. The dataset is only configured here;
// it is first opened when prepare calls buildExercises.
TFEgzSec::TFEgzSec(TFSDM &sdm, qint64 memberId, QWidget *parent)
    : TFSimple(parent)
    , m_sdm(sdm)
    , m_programs(std::make_unique<ExercisePrograms>(sdm))
    , m_member(memberId)
{
    setObjectName(QStringLiteral("FEgzSec"));
    setWindowTitle(ExercisePrograms::ChooserCaption);
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // No post button: each exercise is saved on its own through BEkle, and the cancel button only
    // closes the window.
    BtnPost->hide();
    BtnVazgec->setText(QStringLiteral("&Kapat"));
    tEgzersiz = new TDDSet(this, QStringLiteral("tEgzersiz"));
    tEgzersiz->setConnection(&sdm.DB);
    tEgzersiz->eTableName = QStringLiteral("EGZERSIZ");
    tEgzersiz->eColumns = QStringLiteral("EGZERSIZID,ACIKLAMA,ADI,GRUBU,STDADET");
    tEgzersiz->eOrder = QStringLiteral("ADI");
    buildLayout();
}

TFEgzSec::~TFEgzSec() = default;

void TFEgzSec::buildLayout()
{
    auto *left = new QVBoxLayout;
    auto *pad = new QGridLayout;
    const QStringList keys
        = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),  QStringLiteral("4"),
           QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),  QStringLiteral("8"),
           QStringLiteral("9"), QStringLiteral("0"), QStringLiteral("Sil")};
    // Keys are placed by index in a 3-wide grid, so "0" (index 9) lands at row 3, column 0. Index
    // 10, "Sil", is twice as wide and spans the two columns beside it.
    for (int i = 0; i < keys.size(); ++i) {
        auto *b = new QPushButton(keys[i], Panel3);
        b->setObjectName(QStringLiteral("BPad") + keys[i]);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(i == 10 ? 92 : 44, 34);
        pad->addWidget(b, i / 3, i % 3, 1, i == 10 ? 2 : 1);
        // The caption is captured by value, so each button passes its own text to padPressed.
        connect(b, &QPushButton::clicked, this, [this, c = keys[i]] { padPressed(c); });
    }
    left->addLayout(pad);
    auto *counts = new QGridLayout;
    EAdet = new QLineEdit(Panel3);
    EAdet->setObjectName(QStringLiteral("EAdet"));
    ESet = new QLineEdit(Panel3);
    ESet->setObjectName(QStringLiteral("ESet"));
    // Four characters per box. The event filter records which box last took focus, so the pad
    // writes into that box.
    for (QLineEdit *e : {EAdet, ESet}) {
        e->setMaxLength(4);
        e->installEventFilter(this);
    }
    counts->addWidget(new QLabel(QStringLiteral("Adet"), Panel3), 0, 0);
    counts->addWidget(EAdet, 0, 1);
    counts->addWidget(new QLabel(QStringLiteral("Set"), Panel3), 1, 0);
    counts->addWidget(ESet, 1, 1);
    dtp1 = new QDateEdit(Panel3);
    dtp1->setObjectName(QStringLiteral("dtp1"));
    dtp2 = new QDateEdit(Panel3);
    dtp2->setObjectName(QStringLiteral("dtp2"));
    for (QDateEdit *d : {dtp1, dtp2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    counts->addWidget(dtp1, 2, 0, 1, 2);
    counts->addWidget(dtp2, 3, 0, 1, 2);
    left->addLayout(counts);
    BEkle = new QPushButton(QStringLiteral("Seçili Egzersizi Ekle"), Panel3);
    BEkle->setObjectName(QStringLiteral("BEkle"));
    BEkle->setMinimumHeight(40);
    left->addWidget(BEkle);
    LSonuc = new QLabel(Panel3);
    LSonuc->setObjectName(QStringLiteral("LSonuc"));
    LSonuc->setWordWrap(true);
    left->addWidget(LSonuc);
    DBIFoto = new QLabel(Panel3);
    DBIFoto->setObjectName(QStringLiteral("DBIFoto"));
    DBIFoto->setFixedSize(200, 170);
    DBIFoto->setFrameShape(QFrame::StyledPanel);
    DBIFoto->setAlignment(Qt::AlignCenter);
    // Filtered for double clicks, which replace the exercise picture from the clipboard.
    DBIFoto->installEventFilter(this);
    left->addWidget(DBIFoto);
    CBFotoStretch = new QCheckBox(QStringLiteral("Foto Stretch"), Panel3);
    CBFotoStretch->setObjectName(QStringLiteral("CBFotoStretch"));
    left->addWidget(CBFotoStretch);
    left->addStretch(1);

    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Grubu Seçiniz"), Panel3));
    PGruplar = new QWidget(Panel3);
    PGruplar->setObjectName(QStringLiteral("PGruplar"));
    m_groupGrid = new QGridLayout(PGruplar);
    m_groupGrid->setContentsMargins(0, 0, 0, 0);
    m_groupGrid->setSpacing(2);
    m_groupGrid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto *groups = new QScrollArea(Panel3);
    groups->setObjectName(QStringLiteral("SBGruplar"));
    groups->setWidget(PGruplar);
    groups->setWidgetResizable(true);
    // Room for four rows of 35-pixel tiles with 2-pixel spacing plus a small margin; further
    // groups scroll.
    groups->setFixedHeight(4 * 37 + 4);
    right->addWidget(groups);
    right->addWidget(new QLabel(QStringLiteral("Egzersiz Seçiniz"), Panel3));
    PEgzersizler = new QWidget(Panel3);
    PEgzersizler->setObjectName(QStringLiteral("PEgzersizler"));
    m_exerciseGrid = new QGridLayout(PEgzersizler);
    m_exerciseGrid->setContentsMargins(0, 0, 0, 0);
    m_exerciseGrid->setSpacing(2);
    m_exerciseGrid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto *exercises = new QScrollArea(Panel3);
    exercises->setObjectName(QStringLiteral("SBEgzersizler"));
    exercises->setWidget(PEgzersizler);
    exercises->setWidgetResizable(true);
    // Wide enough for three tiles at 195 pixels each, plus room for a scroll bar.
    exercises->setMinimumWidth(TileColumns * 195 + 24);
    right->addWidget(exercises, 1);

    auto *layout = new QHBoxLayout(Panel3);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left);
    layout->addLayout(right, 1);

    connect(BEkle, &QPushButton::clicked, this, &TFEgzSec::addChosen);
    // A new start date asks for a rebuild, but buildExercises returns early while the open set
    // already holds the chosen group.
    connect(dtp1, &QDateEdit::dateChanged, this, [this] { buildExercises(); });
    // Toggling stretch only rescales the stored m_picture; the database is not read again.
    connect(CBFotoStretch, &QCheckBox::toggled, this, [this] { showPicture(); });
}

// Preparation runs only on the first show, while focus goes to the count box on every show.
void TFEgzSec::showEvent(QShowEvent *event)
{
    TFSimple::showEvent(event);
    if (!m_prepared)
        prepare();
    EAdet->setFocus();
}

void TFEgzSec::prepare()
{
    // Set first, so a later show does not rebuild the group tiles.
    m_prepared = true;
    // The start date comes from the session's today, and the end date is ChooserDays later.
    const QDate today = m_sdm.context().today();
    dtp1->setDate(today);
    dtp2->setDate(today.addDays(ExercisePrograms::ChooserDays));
    EAdet->setText(QString::number(ExercisePrograms::DefaultCount));
    ESet->setText(QString::number(ExercisePrograms::DefaultSets));
    // The pad writes into the count box until the set box takes focus.
    m_target = EAdet;
    // Deleting the old tiles also takes them out of the grid, so a second call does not stack
    // tiles.
    qDeleteAll(groupTiles);
    groupTiles.clear();
    const QStringList names = m_programs->groups();
    for (int i = 0; i < names.size(); ++i) {
        auto *tile = new ExerciseTile(names[i], GroupBack, GroupChosen, PGruplar);
        tile->setObjectName(QStringLiteral("Grup%1").arg(i));
        m_groupGrid->addWidget(tile, i / TileColumns, i % TileColumns);
        // Each tile captures its own index i, which chooseGroup checks against groupTiles.
        connect(tile, &QAbstractButton::clicked, this, [this, i] { chooseGroup(i); });
        groupTiles << tile;
    }
    // With no groups, m_group stays -1 and currentGroup gives an empty string, which is still
    // passed to groupFilter.
    m_group = -1;
    if (!groupTiles.isEmpty()) {
        m_group = 0;
        groupTiles.first()->setChecked(true);
    }
    buildExercises();
}

QString TFEgzSec::currentGroup() const
{
    // Empty when no group is chosen or the index is outside groupTiles.
    return m_group >= 0 && m_group < groupTiles.size() ? groupTiles[m_group]->text() : QString();
}

qint64 TFEgzSec::currentExercise() const
{
    // 0 stands for no exercise, which is the case when the set is closed or has no rows. Callers
    // treat 0 as nothing to show, replace or add.
    if (!tEgzersiz->isActive() || tEgzersiz->isEmpty())
        return 0;
    return tEgzersiz->value(QStringLiteral("EGZERSIZID")).toLongLong();
}

void TFEgzSec::chooseGroup(int index)
{
    // Out-of-range indexes are ignored.
    if (index < 0 || index >= groupTiles.size())
        return;
    m_group = index;
    // Checking the tile in code keeps it highlighted even when the call does not come from a
    // click.
    groupTiles[index]->setChecked(true);
    buildExercises();
}

void TFEgzSec::buildExercises()
{
    const QString group = currentGroup();
    // If the current record already belongs to this group, the list is left alone, so the tiles
    // and the chosen row survive a date change or an add.
    if (tEgzersiz->isActive() && !tEgzersiz->isEmpty()
        && tEgzersiz->value(QStringLiteral("GRUBU")).toString() == group)
        return;
    // The set is closed before eFilter changes, so open runs with the new filter.
    tEgzersiz->close();
    tEgzersiz->eFilter = ExercisePrograms::groupFilter(group);
    tEgzersiz->open();
    qDeleteAll(exerciseTiles);
    exerciseTiles.clear();
    // One tile per row in ADI order, three to a row. Tile r captures row index r for
    // chooseExercise.
    for (int r = 0; r < tEgzersiz->recordCount(); ++r) {
        const int field = tEgzersiz->fieldByName(QStringLiteral("ADI"))->index();
        auto *tile = new ExerciseTile(tEgzersiz->rowValue(r, field).toString(), ExerciseBack,
                                      ExerciseChosen, PEgzersizler);
        tile->setObjectName(QStringLiteral("Egzersiz%1").arg(r));
        m_exerciseGrid->addWidget(tile, r / TileColumns, r % TileColumns);
        connect(tile, &QAbstractButton::clicked, this, [this, r] { chooseExercise(r); });
        exerciseTiles << tile;
    }
    // The first row becomes current and its tile is checked, so currentExercise matches the
    // highlighted tile. With no rows, currentExercise returns 0.
    if (!exerciseTiles.isEmpty()) {
        tEgzersiz->first();
        exerciseTiles.first()->setChecked(true);
    }
    // Shows the picture of the new current row, or clears the label.
    showPicture();
}

void TFEgzSec::chooseExercise(int index)
{
    if (index < 0 || index >= exerciseTiles.size())
        return;
    // Tile index equals row index because the tiles were created in row order, so moveTo makes the
    // clicked row current.
    tEgzersiz->moveTo(index);
    exerciseTiles[index]->setChecked(true);
    showPicture();
}

void TFEgzSec::showPicture()
{
    // Reset first, so an id of 0 or a failed load leaves a null pixmap and the label is cleared.
    m_picture = QPixmap();
    if (const qint64 id = currentExercise()) {
        // The picture column is not among the dataset's columns, so it is fetched with its own
        // query for the current exercise.
        const QByteArray bytes
            = m_sdm.DB
                  .scalar(QStringLiteral("SELECT FOTO FROM EGZERSIZ WHERE EGZERSIZID=0")
                          + QString::number(id))
                  .toByteArray();
        // loadFromData detects the image format from the bytes; empty or unreadable bytes leave
        // the pixmap null.
        m_picture.loadFromData(bytes);
    }
    if (m_picture.isNull()) {
        DBIFoto->clear();
        return;
    }
    // Always scaled from the stored original, so toggling stretch does not compound scaling
    // losses. When stretch is off, the picture keeps its aspect ratio inside the 200x170 label.
    DBIFoto->setPixmap(
        CBFotoStretch->isChecked()
            ? m_picture.scaled(DBIFoto->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            : m_picture.scaled(DBIFoto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TFEgzSec::replacePicture()
{
    const qint64 id = currentExercise();
    // Nothing happens without a current exercise or when the user declines.
    if (!id
        || !Messages::Ask(
            QStringLiteral("Fotoğrafı Yenilemek İster misiniz ? Hafızada Varsa Aktarılacak")))
        return;
    // Takes whatever image is on the clipboard; with no image there, the stored picture stays as
    // it is.
    const QImage image = QApplication::clipboard()->image();
    if (image.isNull())
        return;
    // The image is written as PNG bytes into an in-memory buffer. The database dialect then turns
    // those bytes into the literal used in the UPDATE.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    TMorvaniDB &db = m_sdm.DB;
    try {
        db.execOrThrow(QStringLiteral("UPDATE EGZERSIZ SET FOTO=") + db.dialect().blobLiteral(png)
                       + QStringLiteral(" WHERE EGZERSIZID=") + QString::number(id));
    } catch (const std::exception &e) {
        // A failure is only reported. The picture is reloaded either way, so the label shows what
        // is actually stored.
        Messages::Error(QString::fromUtf8(e.what()));
    }
    showPicture();
}

void TFEgzSec::addChosen()
{
    const qint64 exercise = currentExercise();
    // Needs a chosen exercise and a positive member id; otherwise the button does nothing.
    if (!exercise || m_member <= 0)
        return;
    ExercisePrograms::Entry e;
    e.member = m_member;
    e.exercise = exercise;
    // The counts are passed as typed text; this method does not check them.
    e.count = EAdet->text();
    e.sets = ESet->text();
    e.start = dtp1->date();
    e.end = dtp2->date();
    try {
        // The result line shows the exercise name followed by the translated Added text, and only
        // when add returns true.
        if (m_programs->add(e))
            LSonuc->setText(tEgzersiz->value(QStringLiteral("ADI")).toString()
                            + m_sdm.services().tr(ExercisePrograms::Added));
    } catch (const EDatabaseError &err) {
        // Database errors are shown as plain messages and other EException errors as errors. In
        // both cases the method returns without the rebuild below.
        Messages::ShowMessage(err.message());
        return;
    } catch (const EException &err) {
        Messages::Error(err.message());
        return;
    }
    buildExercises();
}

void TFEgzSec::padPressed(const QString &caption)
{
    // Falls back to the count box when no box has taken focus yet. A digit is appended to the
    // text, while "Sil" clears the whole box. setText truncates to the four-character limit, so
    // any fifth digit is dropped.
    QLineEdit *box = m_target ? m_target : EAdet;
    if (caption == QLatin1String("Sil"))
        box->clear();
    else
        box->setText(box->text() + caption);
}

bool TFEgzSec::eventFilter(QObject *watched, QEvent *event)
{
    // Focus entering a count box only records the pad target, and the event still goes on to the
    // box.
    if ((watched == EAdet || watched == ESet) && event->type() == QEvent::FocusIn)
        m_target = static_cast<QLineEdit *>(watched);
    if (watched == DBIFoto && event->type() == QEvent::MouseButtonDblClick) {
        replacePicture();
        // The double click is consumed after the picture is replaced.
        return true;
    }
    return TFSimple::eventFilter(watched, event);
}

// Creates the window on the stack, maximised, and returns exec's result once it closes.
int TFEgzSec::run(TFSDM &sdm, qint64 memberId)
{
    TFEgzSec window(sdm, memberId);
    window.Modal = true;
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    return window.exec();
}

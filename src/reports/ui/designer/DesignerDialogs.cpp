/*
 * Two modal editors work on a copy of a ReportDesign: one for the paper size, orientation and
 * margins, and one for the four detail variables SQLD, MFIELD, DFIELD and SQLD2. Each builds a
 * form, fills it from the design and leaves the design itself alone. The caller reads the result
 * with page() or variables() after the dialog is accepted. In the page dialog the paper combo and
 * the two size boxes keep each other in step. In the variables dialog the edited values are merged
 * into the design's full variable list, so that other variables and their order survive.
 */
#include "DesignerDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// A named paper size in millimetres, given upright: no entry has a width above its height.
struct Paper
{
    const char *name;
    double width, height;
};

// Offered in this order in the paper combo, so an entry's index in the combo equals its index
// here; the combo then adds one last entry for a free size.
const Paper Papers[] = {
    {"A4", 210, 297},        {"A5", 148, 210}, {"A3", 297, 420},        {"Letter", 215.9, 279.4},
    {"Legal", 215.9, 355.6}, {"B5", 176, 250}, {"80 mm rulo", 80, 297},
};

// Values outside min..max are clamped by the box, and only one decimal is kept, so 215.9 survives
// but 215.94 becomes 215.9.
QDoubleSpinBox *mmBox(QWidget *parent, double min, double max)
{
    auto *b = new QDoubleSpinBox(parent);
    b->setRange(min, max);
    b->setDecimals(1);
    b->setSuffix(QStringLiteral(" mm"));
    return b;
}

// Ok and Cancel are wired to accept and reject, so exec() reports the user's choice.
QDialogButtonBox *buttons(QDialog *dialog)
{
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    box->button(QDialogButtonBox::Ok)->setText(QObject::tr("&Tamam"));
    box->button(QDialogButtonBox::Cancel)->setText(QObject::tr("&Vazgeç"));
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

// Index i here is index i of the values array and of seen in variables(), so this order and those
// arrays must change together.
const QStringList DetailNames = {QStringLiteral("SQLD"), QStringLiteral("MFIELD"),
                                 QStringLiteral("DFIELD"), QStringLiteral("SQLD2")};

} // namespace

DesignerPageDialog::DesignerPageDialog(const ReportDesign &design, QWidget *parent)
    : QDialog(parent)
    , m_design(design)
{
    setWindowTitle(tr("Sayfa Düzeni"));
    auto *f = new QFormLayout;
    Paper = new QComboBox(this);
    for (const ::Paper &p : Papers)
        Paper->addItem(QString::fromUtf8(p.name));
    Paper->addItem(tr("Özel"));
    PaperWidth = mmBox(this, 20, 2000);
    PaperHeight = mmBox(this, 20, 5000);
    Orientation = new QComboBox(this);
    Orientation->addItems({tr("Dikey"), tr("Yatay")});
    MarginLeft = mmBox(this, 0, 200);
    MarginTop = mmBox(this, 0, 200);
    MarginRight = mmBox(this, 0, 200);
    MarginBottom = mmBox(this, 0, 200);
    f->addRow(tr("Kağıt"), Paper);
    f->addRow(tr("Genişlik"), PaperWidth);
    f->addRow(tr("Yükseklik"), PaperHeight);
    f->addRow(tr("Yön"), Orientation);
    f->addRow(tr("Sol Kenar"), MarginLeft);
    f->addRow(tr("Üst Kenar"), MarginTop);
    f->addRow(tr("Sağ Kenar"), MarginRight);
    f->addRow(tr("Alt Kenar"), MarginBottom);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(f);
    layout->addWidget(buttons(this));

    // The boxes are filled before any connection exists, so loading the design neither runs
    // matchPaper per value nor lets the combo overwrite the sizes.
    PaperWidth->setValue(design.paperWidthMm);
    PaperHeight->setValue(design.paperHeightMm);
    Orientation->setCurrentIndex(design.landscape ? 1 : 0);
    MarginLeft->setValue(design.marginLeftMm);
    MarginTop->setValue(design.marginTopMm);
    MarginRight->setValue(design.marginRightMm);
    MarginBottom->setValue(design.marginBottomMm);
    // Selects the combo entry whose size equals the boxes within 0.05 mm, else the last (free
    // size) entry; with several matches the later table entry wins, since the loop does not stop.
    auto matchPaper = [this] {
        int found = Paper->count() - 1;
        for (int i = 0; i < int(std::size(Papers)); ++i)
            if (qAbs(Papers[i].width - PaperWidth->value()) < 0.05
                && qAbs(Papers[i].height - PaperHeight->value()) < 0.05)
                found = i;
        // The blocker keeps this index change from reaching the handler below, which would
        // otherwise write the table size back into the boxes.
        const QSignalBlocker block(Paper);
        Paper->setCurrentIndex(found);
    };
    matchPaper();
    // Picking a named paper copies its size into the boxes, while the free size entry lies past
    // the table and leaves them alone. Setting the width first runs matchPaper with the old
    // height: going from A4 to A5, 148×297 matches nothing and the combo briefly shows the free
    // entry, then 148×210 brings back A5.
    connect(Paper, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0 || i >= int(std::size(Papers)))
            return;
        PaperWidth->setValue(Papers[i].width);
        PaperHeight->setValue(Papers[i].height);
    });
    connect(PaperWidth, &QDoubleSpinBox::valueChanged, this, matchPaper);
    connect(PaperHeight, &QDoubleSpinBox::valueChanged, this, matchPaper);
}

ReportDesign DesignerPageDialog::page() const
{
    // Starting from the stored copy, every field except the page fields passes through unchanged.
    ReportDesign d = m_design;
    // the paper is kept upright; the orientation turns it
    d.paperWidthMm = PaperWidth->value();
    d.paperHeightMm = PaperHeight->value();
    // Index 1 of the orientation combo is the landscape entry.
    d.landscape = Orientation->currentIndex() == 1;
    d.marginLeftMm = MarginLeft->value();
    d.marginTopMm = MarginTop->value();
    d.marginRightMm = MarginRight->value();
    d.marginBottomMm = MarginBottom->value();
    return d;
}

DesignerVariablesDialog::DesignerVariablesDialog(const ReportDesign &design, QWidget *parent)
    : QDialog(parent)
    , m_variables(design.variables)
{
    setWindowTitle(tr("Değişkenler"));
    auto *f = new QFormLayout;
    // Each editor starts from the design's value for its variable name.
    Sqld = new QPlainTextEdit(design.variable(QStringLiteral("SQLD")), this);
    MField = new QLineEdit(design.variable(QStringLiteral("MFIELD")), this);
    DField = new QLineEdit(design.variable(QStringLiteral("DFIELD")), this);
    Sqld2 = new QPlainTextEdit(design.variable(QStringLiteral("SQLD2")), this);
    f->addRow(QStringLiteral("SQLD"), Sqld);
    f->addRow(QStringLiteral("MFIELD"), MField);
    f->addRow(QStringLiteral("DFIELD"), DField);
    f->addRow(QStringLiteral("SQLD2"), Sqld2);
    auto *hint = new QLabel(tr("SQLD \"frDB2\", SQLD2 \"frDB3\" verisini doldurur; ana ve detay "
                               "alanları \";\" ile ayrılır."),
                            this);
    hint->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(f);
    layout->addWidget(hint);
    layout->addWidget(buttons(this));
    resize(560, 420);
}

QVector<std::pair<QString, QString>> DesignerVariablesDialog::variables() const
{
    // Trimmed values in DetailNames order; an empty value means the variable is dropped or not
    // added.
    const QString values[] = {Sqld->toPlainText().trimmed(), MField->text().trimmed(),
                              DField->text().trimmed(), Sqld2->toPlainText().trimmed()};
    // The position of a variable name in DetailNames, matched ignoring case, or -1 for any other
    // variable.
    auto detail = [](const QString &name) {
        for (int i = 0; i < DetailNames.size(); ++i)
            if (DetailNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    // the variables keep their order; an emptied detail variable is dropped, a new one added
    QVector<std::pair<QString, QString>> out;
    // seen[i] records that DetailNames entry i already stood in the list, so it is not appended a
    // second time.
    bool seen[4] = {false, false, false, false};
    for (const auto &v : m_variables) {
        const int i = detail(v.first);
        // Variables other than the four detail ones pass through unchanged.
        if (i < 0) {
            out.append(v);
            continue;
        }
        seen[i] = true;
        // A replaced variable keeps its own spelling of the name, and two entries with the same
        // detail name both get the new value. Example: [("A","1"),("sqld","x")] with SQLD "y" and
        // MFIELD "m" gives [("A","1"),("sqld","y"),("MFIELD","m")].
        if (!values[i].isEmpty())
            out.append({v.first, values[i]});
    }
    // Detail variables that were not yet in the list go at the end, in DetailNames order.
    for (int i = 0; i < DetailNames.size(); ++i)
        if (!seen[i] && !values[i].isEmpty())
            out.append({DetailNames.at(i), values[i]});
    return out;
}

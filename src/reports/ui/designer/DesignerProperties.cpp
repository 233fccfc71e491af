/*
 * Shows and edits either the selected objects or the current band of a DesignerModel, on a stacked
 * widget whose pages are empty, object and band. refresh reloads every editor from the model after
 * each designChanged or selectionChanged, with m_loading set so that the editors' own change
 * signals do not write back. Each object editor calls applyObject with a property key. applyObject
 * copies each selected object, lets takeEditor overwrite only that property, and hands all the
 * copies to the model as one undo step. Band editors go through applyBand the same way. A rejected
 * value puts the editor back to the stored one.
 */
#include "DesignerProperties.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// With keyboard tracking off, valueChanged is not emitted for each digit as it is typed, so a
// typed number becomes one change rather than one per keystroke; the upper bound is always 10000
// and the lower bound comes from min.
QDoubleSpinBox *lengthBox(QWidget *parent, double min = -10000)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setRange(min, 10000);
    box->setDecimals(1);
    box->setKeyboardTracking(false);
    return box;
}

// A colour as "#rrggbb" with a button for the colour dialog.
QWidget *colourRow(QLineEdit *edit, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(edit);
    auto *pick = new QToolButton(row);
    pick->setText(QStringLiteral("…"));
    l->addWidget(pick);
    // The dialog starts from the edit's current text. On accept it emits editingFinished, so the
    // picked colour takes the same apply path as a typed one; a cancelled dialog gives an invalid
    // colour and changes nothing.
    QObject::connect(pick, &QToolButton::clicked, edit, [edit] {
        const QColor c = QColorDialog::getColor(QColor(edit->text()), edit->window());
        if (c.isValid()) {
            edit->setText(c.name());
            emit edit->editingFinished();
        }
    });
    return row;
}

// Edited only with one object selected.
const QStringList OneObjectOnly
    = {QStringLiteral("name"), QStringLiteral("text"), QStringLiteral("rect")};

// Compares exactly the eleven properties takeEditor can set; applyObject uses it to skip the undo
// step when an edit changed nothing.
bool sameObject(const ReportObject &a, const ReportObject &b)
{
    return a.name == b.name && a.text == b.text && a.format == b.format && a.align == b.align
        && a.fontFamily == b.fontFamily && a.fontSize == b.fontSize && a.bold == b.bold
        && a.textColor == b.textColor && a.fill == b.fill && a.frame == b.frame && a.rect == b.rect;
}

// Skips setText when the text is equal, so an edit being typed into keeps its cursor position.
void setText(QLineEdit *edit, const QString &text)
{
    if (edit->text() != text)
        edit->setText(text);
}

} // namespace

// Built-in expressions first, then a COUNT for each band that has a data slot, then one entry per
// variable; for example, a band "MasterData1" with a slot gives "[COUNT(MasterData1)]" and a
// variable "Total" gives "[Total]".
QStringList DesignerProperties::expressionChoices(const ReportDesign &design)
{
    QStringList out
        = {QStringLiteral("[Page#]"), QStringLiteral("[TotalPages#]"), QStringLiteral("[Date]"),
           QStringLiteral("[Time]"), QStringLiteral("[Line#]")};
    for (const ReportBand &b : design.bands)
        if (!b.dataSlot.isEmpty())
            out << QStringLiteral("[COUNT(%1)]").arg(b.name);
    for (const auto &v : design.variables)
        out << QLatin1Char('[') + v.first + QLatin1Char(']');
    return out;
}

// Does nothing while the text editor is disabled (several objects selected, or a kind without
// text).
void DesignerProperties::insertIntoText(const QString &expression)
{
    if (!ObjText->isEnabled())
        return;
    ObjText->insertPlainText(expression); // at the cursor; the text change applies it
    ObjText->setFocus();
}

// Refreshes so that the condition menu button is enabled or disabled according to whether the list
// is empty.
void DesignerProperties::setConditionChoices(const QStringList &choices)
{
    m_conditionChoices = choices;
    refresh();
}

// The empty first entry clears the format; the combo is editable, so other formats can also be
// typed.
QStringList DesignerProperties::formatChoices()
{
    return {QString(),
            QStringLiteral("%2.0n"),
            QStringLiteral("%2.2n"),
            QStringLiteral("%2.0f"),
            QStringLiteral("%2.2f"),
            QStringLiteral("dd.MM.yyyy"),
            QStringLiteral("dd.MM.yyyy HH:mm"),
            QStringLiteral("HH:mm"),
            QStringLiteral("MM.yyyy")};
}

// The order of the pages (empty, object, band) must match the indexes 0, 1 and 2 that refresh
// switches between.
DesignerProperties::DesignerProperties(DesignerModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_heading = new QLabel(this);
    m_heading->setStyleSheet(QStringLiteral("font-weight:bold"));
    layout->addWidget(m_heading);
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(new QWidget(m_pages));
    m_pages->addWidget(buildObjectPage());
    m_pages->addWidget(buildBandPage());
    layout->addWidget(m_pages, 1);
    // Every model change rebuilds the shown values, including the changes this panel makes itself.
    connect(&m_model, &DesignerModel::designChanged, this, &DesignerProperties::refresh);
    connect(&m_model, &DesignerModel::selectionChanged, this, &DesignerProperties::refresh);
    refresh();
}

QWidget *DesignerProperties::buildObjectPage()
{
    auto *page = new QWidget(this);
    auto *f = new QFormLayout(page);
    f->setContentsMargins(0, 0, 0, 0);
    ObjName = new QLineEdit(page);
    f->addRow(tr("Adı"), ObjName);
    ObjText = new QPlainTextEdit(page);
    ObjText->setTabChangesFocus(true);
    ObjText->setMinimumHeight(70);
    ObjTextLabel = new QLabel(tr("Metin"), page);
    f->addRow(ObjTextLabel, ObjText);
    ObjExpression = new QToolButton(page);
    ObjExpression->setText(tr("İfade Ekle"));
    ObjExpression->setPopupMode(QToolButton::InstantPopup);
    auto *expressions = new QMenu(ObjExpression);
    ObjExpression->setMenu(expressions);
    // The menu is rebuilt each time it opens, so bands and variables added since the last opening
    // appear in it.
    connect(expressions, &QMenu::aboutToShow, this, [this, expressions] {
        expressions->clear();
        for (const QString &e : expressionChoices(m_model.design()))
            expressions->addAction(e, this, [this, e] { insertIntoText(e); });
    });
    f->addRow(QString(), ObjExpression);
    ObjFormat = new QComboBox(page);
    ObjFormat->setEditable(true);
    ObjFormat->addItems(formatChoices());
    f->addRow(tr("Biçim"), ObjFormat);
    ObjHAlign = new QComboBox(page);
    ObjHAlign->addItems({tr("Sola"), tr("Ortaya"), tr("Sağa")});
    ObjVAlign = new QComboBox(page);
    ObjVAlign->addItems({tr("Üste"), tr("Ortaya"), tr("Alta")});
    auto *align = new QWidget(page);
    auto *al = new QHBoxLayout(align);
    al->setContentsMargins(0, 0, 0, 0);
    al->addWidget(ObjHAlign);
    al->addWidget(ObjVAlign);
    f->addRow(tr("Hizalama"), align);
    ObjFont = new QFontComboBox(page);
    f->addRow(tr("Yazı Tipi"), ObjFont);
    ObjSize = new QDoubleSpinBox(page);
    ObjSize->setRange(1, 200);
    ObjSize->setDecimals(1);
    ObjSize->setKeyboardTracking(false);
    ObjBold = new QCheckBox(tr("Kalın"), page);
    auto *size = new QWidget(page);
    auto *sl = new QHBoxLayout(size);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->addWidget(ObjSize);
    sl->addWidget(ObjBold);
    f->addRow(tr("Boyut"), size);
    ObjColor = new QLineEdit(page);
    f->addRow(tr("Renk"), colourRow(ObjColor, page));
    ObjFill = new QLineEdit(page);
    ObjFill->setPlaceholderText(tr("zemin yok"));
    f->addRow(tr("Zemin"), colourRow(ObjFill, page));
    ObjFrame = new QCheckBox(tr("Çerçeve"), page);
    f->addRow(QString(), ObjFrame);
    ObjX = lengthBox(page);
    ObjY = lengthBox(page);
    ObjW = lengthBox(page, 0);
    ObjH = lengthBox(page, 0);
    f->addRow(tr("Sol"), ObjX);
    f->addRow(tr("Üst"), ObjY);
    f->addRow(tr("Genişlik"), ObjW);
    f->addRow(tr("Yükseklik"), ObjH);

    // Makes a slot that calls applyObject with a fixed key; the key picks the branch in takeEditor
    // and decides whether steps merge.
    auto apply
        = [this](const char *what) { return [this, what] { applyObject(QLatin1String(what)); }; };
    connect(ObjName, &QLineEdit::editingFinished, this, apply("name"));
    // Applied on every keystroke; applyObject gives these steps a merge key so that typing stays
    // one undo step.
    connect(ObjText, &QPlainTextEdit::textChanged, this, apply("text"));
    connect(ObjFormat, &QComboBox::currentTextChanged, this, apply("format"));
    connect(ObjHAlign, &QComboBox::currentIndexChanged, this, apply("align"));
    connect(ObjVAlign, &QComboBox::currentIndexChanged, this, apply("align"));
    connect(ObjFont, &QFontComboBox::currentFontChanged, this, apply("font"));
    // Also applies a family typed into the combo's edit when editing ends, not only a font picked
    // from the list.
    connect(ObjFont->lineEdit(), &QLineEdit::editingFinished, this, apply("font"));
    connect(ObjSize, &QDoubleSpinBox::valueChanged, this, apply("size"));
    connect(ObjBold, &QCheckBox::toggled, this, apply("bold"));
    connect(ObjColor, &QLineEdit::editingFinished, this, apply("color"));
    connect(ObjFill, &QLineEdit::editingFinished, this, apply("fill"));
    connect(ObjFrame, &QCheckBox::toggled, this, apply("frame"));
    // All four boxes share the "rect" key; takeEditor rebuilds the whole rectangle from all four
    // at once.
    for (QDoubleSpinBox *box : {ObjX, ObjY, ObjW, ObjH})
        connect(box, &QDoubleSpinBox::valueChanged, this, apply("rect"));
    return page;
}

QWidget *DesignerProperties::buildBandPage()
{
    auto *page = new QWidget(this);
    auto *f = new QFormLayout(page);
    f->setContentsMargins(0, 0, 0, 0);
    BandName = new QLineEdit(page);
    f->addRow(tr("Adı"), BandName);
    BandSlot = new QComboBox(page);
    // The empty first entry means no data slot; refresh falls back to it for slots not in this
    // list.
    BandSlot->addItems({QString(), QStringLiteral("frDB"), QStringLiteral("frDB2"),
                        QStringLiteral("frDB3"), QStringLiteral("frDB4"), QStringLiteral("frDB5"),
                        QStringLiteral("frDB6")});
    f->addRow(tr("Veri"), BandSlot);
    BandCondition = new QLineEdit(page);
    BandConditionFields = new QToolButton(page);
    BandConditionFields->setText(QStringLiteral("…"));
    BandConditionFields->setPopupMode(QToolButton::InstantPopup);
    auto *conditionFields = new QMenu(BandConditionFields);
    BandConditionFields->setMenu(conditionFields);
    connect(conditionFields, &QMenu::aboutToShow, this, [this, conditionFields] {
        conditionFields->clear();
        for (const QString &c : std::as_const(m_conditionChoices))
            conditionFields->addAction(c, this, [this, c] {
                // setText does not emit editingFinished, so the chosen condition is applied
                // straight away.
                BandCondition->setText(c);
                applyBand();
            });
    });
    auto *condition = new QWidget(page);
    auto *cl = new QHBoxLayout(condition);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->addWidget(BandCondition);
    cl->addWidget(BandConditionFields);
    f->addRow(tr("Koşul"), condition);
    BandNewPage = new QCheckBox(tr("Yeni sayfada başlar"), page);
    f->addRow(QString(), BandNewPage);
    // Band heights cannot go below 4.
    BandHeight = lengthBox(page, 4);
    f->addRow(tr("Yükseklik"), BandHeight);
    connect(BandName, &QLineEdit::editingFinished, this, &DesignerProperties::applyBand);
    connect(BandSlot, &QComboBox::currentIndexChanged, this, &DesignerProperties::applyBand);
    connect(BandCondition, &QLineEdit::editingFinished, this, &DesignerProperties::applyBand);
    connect(BandNewPage, &QCheckBox::toggled, this, &DesignerProperties::applyBand);
    connect(BandHeight, &QDoubleSpinBox::valueChanged, this, &DesignerProperties::applyBand);
    return page;
}

void DesignerProperties::refresh()
{
    // The setters below emit the signals connected to applyObject and applyBand; the flag makes
    // those return, so loading values writes nothing back.
    m_loading = true;
    const QVector<DesignerModel::ObjectRef> selected = m_model.selection();
    // With several objects selected, the first one supplies the values shown.
    const ReportObject *o = selected.isEmpty() ? nullptr : m_model.object(selected.first());
    const int band = m_model.currentBand();
    if (o) {
        const bool one = selected.size() == 1;
        m_pages->setCurrentIndex(1);
        m_heading->setText(one ? o->name : tr("%1 nesne seçili").arg(selected.size()));
        // Name and geometry belong to a single object, so these editors are disabled when several
        // objects are selected.
        for (QWidget *w : std::initializer_list<QWidget *> {ObjName, ObjX, ObjY, ObjW, ObjH})
            w->setEnabled(one);
        setText(ObjName, o->name);
        if (ObjText->toPlainText() != o->text)
            ObjText->setPlainText(o->text);
        // a picture's text names the field its image comes from
        const bool picture = o->kind == ReportObject::Kind::Picture;
        ObjTextLabel->setText(picture ? tr("Alan") : tr("Metin"));
        const bool texts = o->kind == ReportObject::Kind::Memo
            || o->kind == ReportObject::Kind::Barcode || picture;
        ObjText->setEnabled(texts && one);
        ObjExpression->setEnabled(texts && one);
        ObjFormat->setEnabled(o->kind == ReportObject::Kind::Memo);
        if (ObjFormat->currentText() != o->format)
            ObjFormat->setCurrentText(o->format);
        // Right maps to 2, horizontal centre to 1, anything else to 0; vertically, top maps to 0,
        // bottom to 2, else 1. For example, AlignRight|AlignVCenter shows as indexes 2 and 1.
        ObjHAlign->setCurrentIndex(o->align & Qt::AlignRight         ? 2
                                       : o->align & Qt::AlignHCenter ? 1
                                                                     : 0);
        ObjVAlign->setCurrentIndex(o->align & Qt::AlignTop          ? 0
                                       : o->align & Qt::AlignBottom ? 2
                                                                    : 1);
        // the family as the design names it, even when this machine lacks it
        if (ObjFont->currentText() != o->fontFamily)
            ObjFont->setEditText(o->fontFamily);
        ObjSize->setValue(o->fontSize);
        ObjBold->setChecked(o->bold);
        setText(ObjColor, o->textColor.name());
        setText(ObjFill, o->fill.isValid() ? o->fill.name() : QString());
        ObjFrame->setChecked(o->frame);
        ObjX->setValue(o->rect.x());
        ObjY->setValue(o->rect.y());
        ObjW->setValue(o->rect.width());
        ObjH->setValue(o->rect.height());
    } else if (band >= 0 && band < m_model.design().bands.size()) {
        const ReportBand &b = m_model.design().bands.at(band);
        m_pages->setCurrentIndex(2);
        m_heading->setText(b.name);
        setText(BandName, b.name);
        const bool data = b.kind == ReportBand::Kind::MasterData
            || b.kind == ReportBand::Kind::DetailData || b.kind == ReportBand::Kind::SubDetailData;
        BandSlot->setEnabled(data);
        // findText returns -1 for a slot not in the list; qMax turns that into 0, the empty entry.
        BandSlot->setCurrentIndex(qMax(0, BandSlot->findText(b.dataSlot)));
        // A condition applies only to group headers; the other band kinds keep their stored
        // condition untouched.
        BandCondition->setEnabled(b.kind == ReportBand::Kind::GroupHeader);
        BandConditionFields->setEnabled(BandCondition->isEnabled()
                                        && !m_conditionChoices.isEmpty());
        setText(BandCondition, b.condition);
        BandNewPage->setChecked(b.startNewPage);
        BandHeight->setValue(b.height);
    } else {
        // Neither an object nor a valid band: the blank page and an empty heading.
        m_pages->setCurrentIndex(0);
        m_heading->clear();
    }
    m_loading = false;
}

// Copies one editor's value into o, chosen by the key. It returns false when the value is
// rejected, and the caller then drops the whole change.
bool DesignerProperties::takeEditor(const QString &what, ReportObject &o)
{
    if (what == QLatin1String("name")) {
        const QString name = ObjName->text().trimmed();
        const ReportObject *other = m_model.design().findObject(name);
        // The rename is rejected when the name is empty or when another object already has it. The
        // comparison ignores case, so an object may change the case of its own name: "Memo1" to
        // "memo1" passes, but "Memo2" fails while Memo2 exists.
        if (name.isEmpty() || (other && other->name.compare(o.name, Qt::CaseInsensitive) != 0)) {
            setText(ObjName, o.name); // names stay unique: objects are filled by name
            return false;
        }
        o.name = name;
    } else if (what == QLatin1String("text")) {
        o.text = ObjText->toPlainText();
    } else if (what == QLatin1String("format")) {
        o.format = ObjFormat->currentText().trimmed();
    } else if (what == QLatin1String("align")) {
        const Qt::Alignment h[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        const Qt::Alignment v[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
        // The indexes are bounded to 0..2, so an empty combo (index -1) gives left or top.
        o.align = h[qBound(0, ObjHAlign->currentIndex(), 2)]
            | v[qBound(0, ObjVAlign->currentIndex(), 2)];
    } else if (what == QLatin1String("font")) {
        const QString family = ObjFont->currentText().trimmed();
        // An empty family is ignored without resetting the editor.
        if (family.isEmpty())
            return false;
        o.fontFamily = family;
    } else if (what == QLatin1String("size")) {
        o.fontSize = ObjSize->value();
    } else if (what == QLatin1String("bold")) {
        o.bold = ObjBold->isChecked();
    } else if (what == QLatin1String("color")) {
        // Text that QColor cannot parse restores the stored colour in the edit.
        const QColor c(ObjColor->text().trimmed());
        if (!c.isValid()) {
            setText(ObjColor, o.textColor.name());
            return false;
        }
        o.textColor = c;
    } else if (what == QLatin1String("fill")) {
        const QString text = ObjFill->text().trimmed();
        const QColor c(text);
        if (!text.isEmpty() && !c.isValid()) {
            setText(ObjFill, o.fill.isValid() ? o.fill.name() : QString());
            return false;
        }
        // Empty text means no fill (an invalid QColor), matching the placeholder; refresh shows
        // such a fill as empty text.
        o.fill = text.isEmpty() ? QColor() : c;
    } else if (what == QLatin1String("frame")) {
        o.frame = ObjFrame->isChecked();
    } else if (what == QLatin1String("rect")) {
        o.rect = QRectF(ObjX->value(), ObjY->value(), ObjW->value(), ObjH->value());
    }
    return true;
}

void DesignerProperties::applyObject(const QString &what)
{
    if (m_loading)
        return;
    // several objects take the style edited; name, text and place belong to one
    const QVector<DesignerModel::ObjectRef> refs = m_model.selection();
    // Name, text and place edits are ignored while several objects are selected, even though their
    // editors fire.
    if (refs.isEmpty() || (refs.size() > 1 && OneObjectOnly.contains(what)))
        return;
    QVector<ReportObject> changed;
    bool any = false;
    for (const DesignerModel::ObjectRef &ref : refs) {
        const ReportObject *current = m_model.object(ref);
        // A vanished object or a rejected value ends the whole edit; no object is changed.
        if (!current)
            return;
        ReportObject o = *current;
        if (!takeEditor(what, o))
            return;
        // A step is pushed only when at least one object differs; for example, ticking bold on two
        // objects that are already bold pushes nothing.
        any = any || !sameObject(o, *current);
        changed.append(o);
    }
    if (!any)
        return;
    // typing into one object's text or format is one step
    const DesignerModel::ObjectRef first = refs.first();
    // For example, text typed into object 5 of band 2 gets the key "text:2:5". Every other edit
    // gets an empty key, so it becomes its own step.
    const QString key
        = refs.size() == 1 && (what == QLatin1String("text") || what == QLatin1String("format"))
        ? QStringLiteral("%1:%2:%3").arg(what).arg(first.band).arg(first.object)
        : QString();
    // All the changed objects go to the model together, as one undo step.
    m_model.setObjects(refs, changed, key);
}

void DesignerProperties::applyBand()
{
    const int band = m_model.currentBand();
    // Both the loading guard and the range check are needed: refresh fills these editors, and the
    // current band may be -1.
    if (m_loading || band < 0 || band >= m_model.design().bands.size())
        return;
    const ReportBand &current = m_model.design().bands.at(band);
    ReportBand b = current;
    const QString name = BandName->text().trimmed();
    const ReportBand *other = const_cast<ReportDesign &>(m_model.design()).band(name);
    // An empty name, or one already used by another band, keeps the band's current name.
    b.name = name.isEmpty() || (other && other != &current) ? current.name : name;
    // Disabled editors do not overwrite the slot or condition; the stored values stay as they are.
    b.dataSlot = BandSlot->isEnabled() ? BandSlot->currentText() : current.dataSlot;
    b.condition = BandCondition->isEnabled() ? BandCondition->text().trimmed() : current.condition;
    b.startNewPage = BandNewPage->isChecked();
    b.height = BandHeight->value();
    // With nothing changed, no step is pushed. The name edit is still reset, so that a rejected
    // rename (for example, another band's name) shows the old name again.
    if (b.name == current.name && b.dataSlot == current.dataSlot && b.condition == current.condition
        && b.startNewPage == current.startNewPage && b.height == current.height) {
        setText(BandName, current.name);
        return;
    }
    m_model.setBandProperties(band, b);
}

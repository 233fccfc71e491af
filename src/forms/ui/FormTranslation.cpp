/*
 * Applies stored translation rows to a window's components, registers a window's translatable
 * texts in the store, and lets a double-clicked label be retranslated or renamed. translateWindow
 * loads the rows for the window's name, and applyRow sends each one to the window title, an item
 * list, a data field's label or a component caption. Before a text is first overwritten, its
 * designed value is kept in a dynamic property. harvestWindow and describe read those properties,
 * so a harvest in a translated window still registers the designed texts. A module flag marks the
 * time spent inside translateWindow for isTranslating.
 */
#include "FormTranslation.h"

#include "TFCevir.h"
#include "core/CoreServices.h"
#include "core/DDSet.h"
#include "core/ProgramContext.h"
#include "core/SettingsStore.h"
#include "core/UiSeam.h"
#include "core/Messages.h"
#include "forms/TranslationStore.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTabBar>
#include <QTabWidget>
#include <QVariantMap>

namespace FormTranslation {

namespace {

// Set only inside translateWindow through QScopedValueRollback, so it goes back to its earlier
// value on every exit, early returns and exceptions included; a nested call leaves it true until
// the outer call ends.
bool g_translating = false;

const char DesignText[] = "designText";
const char DesignItems[] = "designItems";
const char DesignLabels[] = "designLabels";

// Only a "Tag" property that exists and converts to 7 counts; a missing property gives an invalid
// QVariant and so false.
bool isTag7(const QObject *o)
{
    const QVariant tag = o->property("Tag");
    return tag.isValid() && tag.toInt() == 7;
}

// Widgets Qt makes inside its own widgets carry names starting with "qt_".
bool isOwnComponent(const QObject *o)
{
    // Unnamed objects are left out too, because no row name could ever match them.
    const QString name = o->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

// The radio buttons of a group box that are its items (not those of a nested group box).
QList<QRadioButton *> radioItems(QGroupBox *box)
{
    // findChildren searches all descendants, so each button's parent chain is walked up to the
    // first group box it meets. If box A holds box B and B holds radio r, r's walk stops at B, so
    // r is listed under B and not under A.
    QList<QRadioButton *> out;
    const auto buttons = box->findChildren<QRadioButton *>();
    for (QRadioButton *b : buttons) {
        QObject *p = b->parent();
        while (p && p != box && !qobject_cast<QGroupBox *>(p))
            p = p->parent();
        if (p == box)
            out.append(b);
    }
    return out;
}

// A radio button inside a group box (within the same window) is handled through that box's item
// list and is not registered on its own; a radio button with no group box before the window
// boundary stays a component of its own.
bool isRadioGroupItem(QObject *o)
{
    if (!qobject_cast<QRadioButton *>(o))
        return false;
    for (QObject *p = o->parent(); p; p = p->parent()) {
        if (qobject_cast<QGroupBox *>(p))
            return true;
        if (p->isWidgetType() && static_cast<QWidget *>(p)->isWindow())
            return false;
    }
    return false;
}

// --- captions

bool captionOf(QObject *o, QString *text)
{
    // Returns false and leaves *text untouched for kinds without a caption; a separator action
    // still returns true, with an empty text.
    if (auto *w = qobject_cast<QLabel *>(o))
        *text = w->text();
    else if (auto *w = qobject_cast<QAbstractButton *>(o))
        *text = w->text();
    else if (auto *w = qobject_cast<QGroupBox *>(o))
        *text = w->title();
    else if (auto *w = qobject_cast<QMenu *>(o))
        *text = w->title();
    else if (auto *a = qobject_cast<QAction *>(o))
        *text = a->isSeparator() ? QString() : a->text();
    else
        return false;
    return true;
}

// --- item lists

bool headerLabels(QAbstractItemView *view, QStringList *items)
{
    // True only when at least one horizontal header is a QString, because a model without set
    // headers returns section numbers by default; the labels are appended either way.
    QAbstractItemModel *model = view->model();
    if (!model)
        return false;
    bool named = false;
    for (int i = 0; i < model->columnCount(); ++i) {
        const QVariant v = model->headerData(i, Qt::Horizontal, Qt::DisplayRole);
        named = named || v.typeId() == QMetaType::QString;
        items->append(v.toString());
    }
    return named;
}

// The list is cleared first. A group box returns true only when it has radio items, while combos
// and tabs return true even with no items, so callers check for emptiness themselves, as describe
// does.
bool itemsOf(QObject *o, QStringList *items)
{
    items->clear();
    if (auto *box = qobject_cast<QGroupBox *>(o)) {
        for (QRadioButton *b : radioItems(box))
            items->append(b->text());
        return !items->isEmpty();
    }
    if (auto *combo = qobject_cast<QComboBox *>(o)) {
        for (int i = 0; i < combo->count(); ++i)
            items->append(combo->itemText(i));
        return true;
    }
    if (auto *tabs = qobject_cast<QTabWidget *>(o)) {
        for (int i = 0; i < tabs->count(); ++i)
            items->append(tabs->tabText(i));
        return true;
    }
    if (auto *bar = qobject_cast<QTabBar *>(o)) {
        for (int i = 0; i < bar->count(); ++i)
            items->append(bar->tabText(i));
        return true;
    }
    if (auto *view = qobject_cast<QAbstractItemView *>(o))
        return headerLabels(view, items);
    return false;
}

// A group box counts as an item list only when it holds radio items; a CTYPE row for a plain group
// box is then ignored by applyRow.
bool isItemListKind(QObject *o)
{
    return qobject_cast<QComboBox *>(o) || qobject_cast<QTabWidget *>(o)
        || qobject_cast<QTabBar *>(o) || qobject_cast<QAbstractItemView *>(o)
        || (qobject_cast<QGroupBox *>(o) && !radioItems(static_cast<QGroupBox *>(o)).isEmpty());
}

// Pieces are applied by position up to the shorter count: a combo with 3 items and the pieces
// "A,B" gets items 0 and 1 replaced, and item 2 is kept. Because applyRow splits on every comma,
// an item text cannot itself contain a comma.
void setItems(QObject *o, const QStringList &pieces)
{
    if (auto *box = qobject_cast<QGroupBox *>(o)) {
        const auto buttons = radioItems(box);
        for (int i = 0; i < buttons.size() && i < pieces.size(); ++i)
            buttons[i]->setText(pieces[i]);
    } else if (auto *combo = qobject_cast<QComboBox *>(o)) {
        const int current = combo->currentIndex();
        for (int i = 0; i < combo->count() && i < pieces.size(); ++i)
            combo->setItemText(i, pieces[i]);
        combo->setCurrentIndex(current);
    } else if (auto *tabs = qobject_cast<QTabWidget *>(o)) {
        for (int i = 0; i < tabs->count() && i < pieces.size(); ++i)
            tabs->setTabText(i, pieces[i]);
    } else if (auto *bar = qobject_cast<QTabBar *>(o)) {
        for (int i = 0; i < bar->count() && i < pieces.size(); ++i)
            bar->setTabText(i, pieces[i]);
    } else if (auto *view = qobject_cast<QAbstractItemView *>(o)) {
        if (QAbstractItemModel *model = view->model()) {
            for (int i = 0; i < model->columnCount() && i < pieces.size(); ++i)
                model->setHeaderData(i, Qt::Horizontal, pieces[i], Qt::DisplayRole);
        }
    }
}

// --- texts as designed

void rememberCaption(QObject *o, const QString &current)
{
    // Written only once, so translating the same window again never replaces the designed text
    // with an earlier translation.
    if (!o->property(DesignText).isValid())
        o->setProperty(DesignText, current);
}

// Falls back to the current text when the component was never translated.
QString designedCaption(QObject *o, const QString &current)
{
    const QVariant v = o->property(DesignText);
    return v.isValid() ? v.toString() : current;
}

QStringList designedItems(QObject *o, const QStringList &current)
{
    const QVariant v = o->property(DesignItems);
    return v.isValid() ? v.toStringList() : current;
}

// --- finding components

QObject *findComponent(QWidget *window, const QString &name)
{
    // An exact-name search comes first. Then all descendants are scanned case-insensitively, so a
    // row named in another letter case still matches, and the first match in findChildren order
    // wins.
    if (QObject *o = window->findChild<QObject *>(name))
        return o;
    const auto all = window->findChildren<QObject *>();
    for (QObject *o : all) {
        if (o->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return o;
    }
    return nullptr;
}

// A data field named like its data set followed by the field name.
TField *findField(QWidget *window, const QString &name)
{
    // The data set name must be a case-insensitive proper prefix of the name, and the rest is the
    // field name: with a set "TDBD", the name "TDBDBORC" looks up field "BORC". The first set, in
    // findChildren order, that has the field wins.
    const auto sets = window->findChildren<TDDSet *>();
    for (TDDSet *ds : sets) {
        const QString setName = ds->objectName();
        if (setName.isEmpty() || name.size() <= setName.size()
            || !name.startsWith(setName, Qt::CaseInsensitive))
            continue;
        if (TField *f = ds->findField(name.mid(setName.size())))
            return f;
    }
    return nullptr;
}

QString fieldText(const TField *f)
{
    // The field name stands in when the field has no display label.
    return f->displayLabel.isEmpty() ? f->fieldName : f->displayLabel;
}

// The data set's property map is copied, changed and written back, because property() hands back a
// copy. Each field's label before translation is stored once. A field with no data set gets its
// label set directly, and no designed label is kept for it.
void setFieldLabel(TField *f, const QString &text)
{
    if (TDDSet *ds = f->dataSet()) {
        QVariantMap designed = ds->property(DesignLabels).toMap();
        if (!designed.contains(f->fieldName)) {
            designed.insert(f->fieldName, fieldText(f));
            ds->setProperty(DesignLabels, designed);
        }
        ds->setDisplayLabel(f->fieldName, text); // kept across reopenings
        return;
    }
    f->displayLabel = text;
}

QString designedFieldText(const TField *f)
{
    if (const TDDSet *ds = f->dataSet()) {
        const QVariantMap designed = ds->property(DesignLabels).toMap();
        const auto it = designed.constFind(f->fieldName);
        if (it != designed.constEnd())
            return it->toString();
    }
    return fieldText(f);
}

// --- applying one row

void applyRow(QWidget *window, bool standardForm, const TranslationStore::Row &row,
              CoreServices &cs)
{
    // Row names are compared case-insensitively. The order of checks is window, then child object,
    // then data field, so a name that matches both a child object and a field prefix goes to the
    // object. The window's own row is used only with CTYPE 0 and a non-empty translation.
    if (row.component.compare(window->objectName(), Qt::CaseInsensitive) == 0) {
        if (row.translation.isEmpty() || row.ctype != 0)
            return;
        rememberCaption(window, window->windowTitle());
        window->setWindowTitle(row.translation);
        if (standardForm) {
            if (auto *caption = window->findChild<QAction *>(QStringLiteral("mnuFormCaption"))) {
                rememberCaption(caption, caption->text());
                caption->setText(row.translation);
            }
        }
        return;
    }
    QObject *component = findComponent(window, row.component);
    TField *field = component ? nullptr : findField(window, row.component);
    if (!component && !field)
        return;
    // An empty translation leaves every component as it is; only grids take the hint texts.
    if (row.translation.isEmpty()) {
        if (auto *view = qobject_cast<QAbstractItemView *>(component)) {
            view->setProperty("filterRowHint",
                              QStringLiteral("<")
                                  + cs.tr(QStringLiteral("Filtrelemek için burayi kullaniniz"))
                                  + QStringLiteral(">"));
            view->setProperty("placeholderText",
                              QStringLiteral("<") + cs.tr(QStringLiteral("Listelenecek Kayıt Yok"))
                                  + QStringLiteral(">"));
        }
        return;
    }
    // Rows with a non-zero CTYPE reach item lists only, never fields or captions; the designed
    // items are stored once, before the pieces are set.
    if (row.ctype != 0) {
        if (!component || !isItemListKind(component))
            return;
        QStringList current;
        itemsOf(component, &current);
        if (!component->property(DesignItems).isValid())
            component->setProperty(DesignItems, current);
        setItems(component, row.translation.split(QLatin1Char(',')));
        return;
    }
    // Fields come before captions. A component that has no caption (a line edit, for example) is
    // ignored.
    if (field) {
        setFieldLabel(field, row.translation);
        return;
    }
    QString current;
    if (captionOf(component, &current)) {
        rememberCaption(component, current);
        setComponentText(component, row.translation);
    }
}

// --- harvesting one component

bool describe(QObject *o, TranslationStore::Component *c)
{
    // Reports whether the component has anything to register. Its texts are always the designed
    // ones, taken from the dynamic properties when they exist. A combo that has no items and no
    // caption gives false. A grid counts only through its string header labels, whatever its
    // caption.
    if (!isOwnComponent(o) || isTag7(o) || isRadioGroupItem(o))
        return false;
    c->name = o->objectName();
    QString caption;
    const bool hasCaption = captionOf(o, &caption);
    c->text = hasCaption ? designedCaption(o, caption) : QString();
    QStringList items;
    c->hasItems = itemsOf(o, &items) && !items.isEmpty();
    c->items = c->hasItems ? designedItems(o, items) : QStringList();
    if (qobject_cast<QAbstractItemView *>(o)) {
        // a grid's (empty) caption row carries the hint of an untranslated grid
        c->captionRow = c->hasItems;
        return c->hasItems;
    }
    c->captionRow = !c->text.isEmpty();
    return c->captionRow || c->hasItems;
}

} // namespace

bool isTranslating()
{
    return g_translating;
}

// Only the family changes, so each widget keeps its own size and weight. A null window or an empty
// family does nothing.
void applyFontFamily(QWidget *window, const QString &family)
{
    if (!window || family.isEmpty())
        return;
    QFont f = window->font();
    f.setFamily(family);
    window->setFont(f);
    const auto widgets = window->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        QFont wf = w->font();
        wf.setFamily(family);
        w->setFont(wf);
    }
}

// Nothing is done without services and a context, or outside a foreign-language session. For
// language "ka" (trimmed, any letter case) the configured font is applied before the name check,
// so even an unnamed window gets it; rows are looked up only for named windows.
void translateWindow(QWidget *window, bool standardForm)
{
    CoreServices *cs = CoreServices::current();
    if (!window || !cs || !cs->context || !cs->context->foreignLanguage)
        return;
    QScopedValueRollback<bool> marker(g_translating, true);
    const QString language = cs->context->sessionLanguage.trimmed();
    if (language.compare(QLatin1String("ka"), Qt::CaseInsensitive) == 0 && cs->settings) {
        applyFontFamily(
            window,
            cs->settings->ConfigRead(QStringLiteral("Font"),
                                     language.toLower() + QStringLiteral(" language Font Name"),
                                     QStringLiteral("AcadNusx")));
    }
    if (window->objectName().isEmpty())
        return;
    TranslationStore store(*cs);
    const QVector<TranslationStore::Row> rows
        = store.windowRows(window->objectName(), standardForm);
    for (const TranslationStore::Row &row : rows)
        applyRow(window, standardForm, row, *cs);
}

// When the store does not translate messages, the user is told so and nothing is registered. The
// window itself is registered first, with its designed title. Each data set that is named, not
// internal and not tagged 7 then registers every one of its fields as set name plus field name,
// with the designed label; its fields are not filtered one by one. All other descendants go
// through describe.
void harvestWindow(QWidget *window, bool standardForm)
{
    CoreServices *cs = CoreServices::current();
    if (!window || !cs)
        return;
    TranslationStore store(*cs);
    if (!store.translatesMessages()) {
        Messages::ShowMessage(QStringLiteral("Lütfen Önce Bir Dil Seçiniz."));
        return;
    }
    const QString form = window->objectName();
    if (form.isEmpty())
        return;
    if (cs->ui)
        cs->ui->status(form + QStringLiteral(" Cevriliyor..."), 0);
    BusyCursor busy(cs->ui);

    TranslationStore::Component self;
    self.name = form;
    self.text = designedCaption(window, window->windowTitle());
    store.registerComponent(form, standardForm, self);

    const auto all = window->findChildren<QObject *>();
    for (QObject *o : all) {
        if (auto *ds = qobject_cast<TDDSet *>(o)) {
            if (!isOwnComponent(ds) || isTag7(ds))
                continue;
            for (int i = 0; i < ds->fieldCount(); ++i) {
                const TField *f = ds->field(i);
                TranslationStore::Component c;
                c.name = ds->objectName() + f->fieldName;
                c.text = designedFieldText(f);
                store.registerComponent(form, standardForm, c);
            }
            continue;
        }
        TranslationStore::Component c;
        if (describe(o, &c))
            store.registerComponent(form, standardForm, c);
    }
}

// Two paths. With the session language exactly "TR" (case-sensitive and untrimmed, unlike the "ka"
// check) and the setting at "1", which is also its default, the online proposal (or the label's
// own text) is offered as a translation. A cancelled or unchanged answer stops there, and the
// label changes only when the translation is stored. Otherwise the label text itself is edited: it
// is set before saving, so it shows the new text even when the save reports TooLong.
void labelDoubleClicked(QWidget *window, QLabel *label)
{
    CoreServices *cs = CoreServices::current();
    if (!window || !label || !cs || !cs->context || !cs->ui || label->objectName().isEmpty()
        || window->objectName().isEmpty())
        return;
    TranslationStore store(*cs);
    const QString language = cs->context->sessionLanguage;
    if (language == QLatin1String("TR") && cs->settings
        && cs->settings->ConfigRead(QStringLiteral("Language"),
                                    QStringLiteral("Etikete DblClick Ile Translation Gir"),
                                    QStringLiteral("1"))
            == QLatin1String("1")) {
        const QString text = label->text();
        const QString offered = store.onlineProposal(text).value_or(text);
        if (TFCevir *translator = TFCevir::existing())
            translator->hide();
        const auto answer = cs->ui->input(language + QStringLiteral(" Translation"), text, offered);
        if (!answer || *answer == text)
            return;
        if (store.storeLabelTranslation(window->objectName(), label->objectName(), text, *answer))
            label->setText(*answer);
        return;
    }

    const QString title = cs->tr(QStringLiteral("Yeni Etiket"));
    const auto answer = cs->ui->input(title, title, label->text());
    if (!answer || answer->isEmpty())
        return;
    label->setText(*answer);
    if (store.saveLabelText(window->objectName(), label->objectName(), *answer)
        == TranslationStore::LabelSave::TooLong)
        Messages::Warning(QStringLiteral("Etiketler kaydedilemedi: formun etiket alanı dolu."));
}


// Covers the same kinds as captionOf; other kinds are ignored without notice.
void setComponentText(QObject *o, const QString &text)
{
    if (auto *w = qobject_cast<QLabel *>(o))
        w->setText(text);
    else if (auto *w = qobject_cast<QAbstractButton *>(o))
        w->setText(text);
    else if (auto *w = qobject_cast<QGroupBox *>(o))
        w->setTitle(text);
    else if (auto *w = qobject_cast<QMenu *>(o))
        w->setTitle(text);
    else if (auto *a = qobject_cast<QAction *>(o))
        a->setText(text);
}

} // namespace FormTranslation

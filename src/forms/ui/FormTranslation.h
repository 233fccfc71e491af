#pragma once

class QString;
class QObject;
class QWidget;
class QLabel;

// Applies the translation store to windows, and edits label texts by double-click.
//
// Components are found by objectName. What a component of each kind takes:
// - the window itself (the row named like the window): its title; on standard list forms
//   also the text of the action mnuFormCaption;
// - QLabel, QAbstractButton, QAction: text; QGroupBox, QMenu: title;
// - a data field: its display label. A field is named like its data set (a TDDSet among the
//   window's children) followed by the field name, e.g. "tUyeADI";
// - item lists (CTYPE 1, items joined with commas; piece i goes to item i, extra pieces are
//   ignored, missing ones leave the item as it is): QComboBox items (the current index stays),
//   QTabWidget and QTabBar tabs, the QRadioButtons of a QGroupBox (a radio group), and the
//   horizontal header labels of item views (the grid's band captions).
// - a grid whose row has an empty translation gets the dynamic properties "filterRowHint"
//   ("<" + the translated "Filtrelemek için burayi kullaniniz" + ">") and "placeholderText"
//   ("<" + the translated "Listelenecek Kayıt Yok" + ">"); the list form shows them in its
//   filter row and over an empty grid.
// The texts as designed are kept in the dynamic properties "designText" / "designItems" (and
// "designLabels" on data sets) the first time a component is translated, so that a harvest in
// a translated window registers the designed texts.
namespace FormTranslation {

// True while a window is being translated.
bool isTranslating();

// Translates a shown window into the session language (foreign-language sessions only).
// standardForm: also use the rows stored for the standard list form ("FSTDDEV").
void translateWindow(QWidget *window, bool standardForm);

// A label of a window was double-clicked: edit its translation (Turkish session with the
// setting on) or its text, saved into the window's FORMLAR row.
void labelDoubleClicked(QWidget *window, QLabel *label);

// Registers every translatable text of a window (and its item lists) in the store.
// Components with the dynamic property "Tag" = 7 are never registered.
void harvestWindow(QWidget *window, bool standardForm);

// Sets the font family on the window and every widget in it (Georgian sessions).
void applyFontFamily(QWidget *window, const QString &family);

// The text a component shows: label, button, group box title, menu title, action text.
void setComponentText(QObject *component, const QString &text);

} // namespace FormTranslation

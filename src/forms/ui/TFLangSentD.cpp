/*
 * Builds the translation editor windows and the call that opens one over another window.
 * TFLangSentD lists LANGSENTD rows of the setup connection. Sub-selects join each row to its
 * LANGSENT sentence for form, component and caption, and to the English translation of the same
 * sentence. Its menu commands register texts through FormTranslation or TranslationStore and then
 * call load() so the list shows the new rows. TFLangSentD2 only adds an Arial delegate to the
 * English column, while TFDilCeviri edits LANGCAPT and can copy one row's language columns to
 * every row with the same caption. openTranslationEditor picks the class by session language,
 * opens it modally through FormOpener with a filter for the window, and translates the window
 * again when it returns.
 */
#include "forms/ui/TFLangSentD.h"

#include "session/TFDM.h"
#include "session/TFSDM.h"
#include "core/CoreServices.h"
#include "core/DDSet.h"
#include "core/ProgramContext.h"
#include "core/SqlDialect.h"
#include "core/Messages.h"
#include "forms/TranslationStore.h"
#include "forms/ui/FormOpener.h"
#include "forms/ui/FormTranslation.h"
#include "forms/ui/TFormML.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Serves both as the ENGLISH column's header and, in TFLangSentD2::formShow, as the text that
// finds that column again, so both uses must keep this exact string.
const char EnglishCaption[] = "English Translation";

// Builds a new TranslationStore on the session's services for every call, so nothing is cached
// here and the current language is read each time.
QString sessionLanguage(TFSDM &sdm)
{
    return TranslationStore(sdm.services()).language();
}

// A sub-select of the LANGSENT row of the listed translation.
QString sentColumn(const QString &column, const QString &alias)
{
    // Correlated on LANGSENTID, so each listed LANGSENTD row gets the value of its own sentence;
    // for column FORMNAME and alias FORMNAME the text is "(SELECT S.FORMNAME FROM LANGSENT S WHERE
    // S.LANGSENTID=LANGSENTD.LANGSENTID) AS FORMNAME".
    return QStringLiteral("(SELECT S.") + column
           + QStringLiteral(" FROM LANGSENT S WHERE S.LANGSENTID=LANGSENTD.LANGSENTID) AS ") + alias;
}

// Draws a column in one fixed font family while keeping every other style option the base delegate
// computed for the cell.
class FontColumnDelegate : public QStyledItemDelegate
{
public:
    FontColumnDelegate(const QString &family, QObject *parent)
        : QStyledItemDelegate(parent), m_family(family) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The base initialisation runs first, so only the family is replaced; size, weight and
        // colours stay as the base set them.
        option->font.setFamily(m_family);
    }

private:
    QString m_family;
};

} // namespace

// ------------------------------------------------------------------ TFLangSentD

TFLangSentD::TFLangSentD(TFSDM &sdm, QWidget *target, QWidget *parent)
    : TFStdDev(sdm, parent), m_target(target)
{
    // TFLangSentD2's constructor overwrites this name right after this constructor returns.
    setObjectName(QStringLiteral("FLangSentD"));
    setWindowTitle(QStringLiteral("Translations"));
    // The translation rows live in the setup database, so the list's data set is pointed at the
    // session's DBSetup connection.
    tDBG->setConnection(&sdm.DBSetup);
    tDBG->eTableName = QStringLiteral("LANGSENTD");
    // The English value uses MAX over the sentence's LANGSENTD rows with LANGCODE 'EN', so the
    // sub-select yields one value even when several English rows exist, and NULL when there is
    // none.
    tDBG->eColumns = QStringLiteral("LANGSENTD.*, ") + sentColumn(QStringLiteral("FORMNAME"), QStringLiteral("FORMNAME"))
                     + QStringLiteral(", ") + sentColumn(QStringLiteral("COMPNAME"), QStringLiteral("COMPNAME"))
                     + QStringLiteral(", ") + sentColumn(QStringLiteral("LANGSENT"), QStringLiteral("CAPTION"))
                     + QStringLiteral(", (SELECT MAX(E.TRANSLATION) FROM LANGSENTD E WHERE "
                                      "E.LANGSENTID=LANGSENTD.LANGSENTID AND E.LANGCODE='EN') AS ENGLISH");
    tDBG->eOrder = QStringLiteral("LANGSENTDID");

    // The flag goes negated to the three sentence columns and unchanged to ENGLISH. In a "DE"
    // session (flag true) ENGLISH gets true and the other three get false; "EN" or "TR" gives the
    // reverse.
    const bool english = showsEnglishColumn(sessionLanguage(sdm));
    addColumn(QStringLiteral("FORMNAME"), QStringLiteral("Form Name"), 100, !english);
    addColumn(QStringLiteral("COMPNAME"), QStringLiteral("Comp Name"), 100, !english);
    addColumn(QStringLiteral("CAPTION"), QStringLiteral("Caption"), 200, !english);
    addColumn(QStringLiteral("LANGCODE"), QStringLiteral("Language"), 50);
    addColumn(QStringLiteral("TRANSLATION"), QStringLiteral("Translation"), 250);
    addColumn(QStringLiteral("CTYPE"), QStringLiteral("Capt/Items(0/1)"), 60);
    addColumn(QStringLiteral("ENGLISH"), QString::fromLatin1(EnglishCaption), 250, english);
    ListeGiris = true;

    // The strip is placed at the top of the list page, but only when TSG's layout is a box layout;
    // with any other layout insertWidget is not reached and the strip is not placed in a layout.
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("PGoogle"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    CBGoogle = new QCheckBox(QStringLiteral("Google Translation Aktif"), bar);
    CBGoogle->setObjectName(QStringLiteral("CBGoogle"));
    ImgGoogle = new QLabel(QStringLiteral("Google"), bar);
    ImgGoogle->setObjectName(QStringLiteral("ImgGoogle"));
    // A label has no click signal, so this form's eventFilter catches the mouse release on it and
    // toggles the check box.
    ImgGoogle->installEventFilter(this);
    row->addWidget(CBGoogle);
    row->addWidget(ImgGoogle);
    row->addStretch();
    if (auto *box = qobject_cast<QBoxLayout *>(TSG->layout()))
        box->insertWidget(0, bar);
    // Connected to clicked, which only user clicks emit: the programmatic setChecked in formShow
    // does not store anything, and the label path in eventFilter calls storeGoogleSwitch itself.
    connect(CBGoogle, &QCheckBox::clicked, this, &TFLangSentD::storeGoogleSwitch);

    ATercume = StdMenu->addAction(QStringLiteral("Tercüme et"));
    ATercume->setObjectName(QStringLiteral("ATercume"));
    connect(ATercume, &QAction::triggered, this, &TFLangSentD::translateTarget);
    ADataModule = StdMenu->addAction(QStringLiteral("Data Module Tercüme Et"));
    ADataModule->setObjectName(QStringLiteral("ADataModule"));
    connect(ADataModule, &QAction::triggered, this, &TFLangSentD::translateDataModules);

    // the copy command gives the translation to every caption of the same text
    ACogalt->setText(QStringLiteral("&Tüm Formlarda Çevir"));
    ACogalt->setIconText(QStringLiteral("&Tüm Formlarda Çevir"));
    ACogalt->setProperty("barCaption", ACogalt->iconText());
    // Removes every slot the base class connected to ACogalt's triggered signal, so the renamed
    // copy command runs translateEverywhere only.
    disconnect(ACogalt, &QAction::triggered, nullptr, nullptr);
    connect(ACogalt, &QAction::triggered, this, &TFLangSentD::translateEverywhere);
}

QString TFLangSentD::filterFor(TFSDM &sdm, QWidget *window)
{
    // The window's object name is compared upper-cased, so a window named "fMain" matches rows
    // stored under FMAIN. A null window gives an empty name. The result reads LANGSENTID IN
    // (SELECT LANGSENTID FROM LANGSENT WHERE (FORMNAME='FMAIN')) AND LANGCODE= followed by the
    // quoted session language.
    const QString name = window ? window->objectName().toUpper() : QString();
    return QStringLiteral("LANGSENTID IN (SELECT LANGSENTID FROM LANGSENT WHERE (FORMNAME=")
           + SqlDialect::quote(name) + QStringLiteral(")) AND LANGCODE=")
           + SqlDialect::quote(sessionLanguage(sdm));
}

bool TFLangSentD::showsEnglishColumn(const QString &language)
{
    // Trimmed and upper-cased first, so " en " and "tr" count as "EN" and "TR"; every other
    // language, for example "DE" or "KA", shows the English column.
    const QString lang = language.trimmed().toUpper();
    return lang != QLatin1String("EN") && lang != QLatin1String("TR");
}

std::function<QList<QObject *>(TFSDM &)> &TFLangSentD::dataModules()
{
    // A function-local static, so other code can replace the list through the returned reference.
    // The default returns the session data module first, then each TFDM found below it and below
    // the application object; the contains check keeps every module once.
    static std::function<QList<QObject *>(TFSDM &)> modules = [](TFSDM &sdm) {
        QList<QObject *> out;
        out << &sdm;
        QList<TFDM *> seconds = sdm.findChildren<TFDM *>();
        if (qApp)
            seconds += qApp->findChildren<TFDM *>();
        for (TFDM *dm : seconds) {
            if (!out.contains(dm))
                out << dm;
        }
        return out;
    };
    return modules;
}

void TFLangSentD::formShow()
{
    // Blocks the check box's signals while the stored value is loaded, so no toggled or other
    // signal fires for this programmatic change.
    const QSignalBlocker block(CBGoogle);
    // Only the exact stored string "1" checks the box; a missing key reads as the default "0".
    CBGoogle->setChecked(m_sdm.ConfigRead(QStringLiteral("Sistem"), QStringLiteral("Use Google Translation"),
                                          QStringLiteral("0"))
                         == QLatin1String("1"));
    TFStdDev::formShow();
}

void TFLangSentD::afterOpen(TDDSet &ds)
{
    // These five are filled by sub-selects or identify the row, so they are made read-only after
    // each open, leaving fields such as TRANSLATION and CTYPE editable; a name the data set lacks
    // is skipped.
    for (const char *name : {"FORMNAME", "COMPNAME", "CAPTION", "LANGCODE", "ENGLISH"}) {
        if (TField *f = ds.findField(QString::fromLatin1(name)))
            f->readOnly = true;
    }
}

bool TFLangSentD::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes the release so the label does nothing else with it; toggle() does
    // not emit clicked, hence the explicit store that follows.
    if (watched == ImgGoogle && event->type() == QEvent::MouseButtonRelease) {
        CBGoogle->toggle();
        storeGoogleSwitch();
        return true;
    }
    return TFStdDev::eventFilter(watched, event);
}

void TFLangSentD::storeGoogleSwitch()
{
    // Writes "1" or "0", the two values formShow reads back.
    m_sdm.ConfigWrite(QStringLiteral("Sistem"), QStringLiteral("Use Google Translation"),
                      CBGoogle->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TFLangSentD::refusedInTurkish()
{
    // Only the exact code "TR" refuses; the message is shown here, so callers just return when
    // this is true.
    if (sessionLanguage(m_sdm) != QLatin1String("TR"))
        return false;
    Messages::ShowMessage(QStringLiteral("Türkçe olduğu için çevrilmez."));
    return true;
}

void TFLangSentD::translateTarget()
{
    if (refusedInTurkish())
        return;
    TranslationStore store(m_sdm.services());
    // The standard list form's texts are harvested only while the store reports them untranslated.
    // A throwaway TFStdDev, named as the store's standard form, is built on the stack, harvested
    // and destroyed at the end of the block.
    if (!store.standardFormTranslated()) {
        m_sdm.ui().status(QStringLiteral("StdForm Cevriliyor..."), 0);
        TFStdDev bare(m_sdm);
        bare.setObjectName(TranslationStore::standardFormName());
        FormTranslation::harvestWindow(&bare, true);
    }
    // m_target is a QPointer, so a window closed while the editor was open is skipped; the second
    // argument is true only when the target is a TFStdDev.
    if (m_target)
        FormTranslation::harvestWindow(m_target, qobject_cast<TFStdDev *>(m_target.data()) != nullptr);
    // Reloads the list so rows registered by the harvest appear at once.
    load();
}

void TFLangSentD::translateDataModules()
{
    if (refusedInTurkish())
        return;
    TranslationStore store(m_sdm.services());
    // When the store does not translate messages, the user is asked to choose a language first and
    // nothing is registered.
    if (!store.translatesMessages()) {
        Messages::ShowMessage(QStringLiteral("Lütfen Önce Bir Dil Seçiniz."));
        return;
    }
    for (QObject *module : dataModules()(m_sdm)) {
        const QString form = module->objectName();
        // A module without an object name is skipped because that name becomes the form name of
        // every row registered for it.
        if (form.isEmpty())
            continue;
        m_sdm.ui().status(form + QStringLiteral(" Cevriliyor..."), 0);
        for (TDDSet *ds : module->findChildren<TDDSet *>()) {
            // Data sets with no name or with a "Tag" property of 7 are left out. Each field is
            // registered as data set name plus field name, so data set "QX" with field "KOD" gives
            // component "QXKOD".
            if (ds->objectName().isEmpty() || ds->property("Tag").toInt() == 7)
                continue;
            for (int i = 0; i < ds->fieldCount(); ++i) {
                const TField *f = ds->field(i);
                TranslationStore::Component c;
                c.name = ds->objectName() + f->fieldName;
                // The field's display label is the text to translate, falling back to the field
                // name when the label is empty.
                c.text = f->displayLabel.isEmpty() ? f->fieldName : f->displayLabel;
                store.registerComponent(form, false, c);
            }
        }
    }
    // One reload after all modules, so the list shows every newly registered label.
    load();
}

void TFLangSentD::translateEverywhere()
{
    // Nothing happens on an empty list or when there is no current row.
    if (tDBG->recordCount() == 0 || tDBG->recNo() < 0)
        return;
    // The row is remembered before load() and clamped afterwards: with row 12 remembered and 10
    // rows after the reload, the cursor moves to row 9.
    const int row = tDBG->recNo();
    const QString caption = tDBG->value(QStringLiteral("CAPTION")).toString();
    const QString translation = tDBG->value(QStringLiteral("TRANSLATION")).toString();
    // When the store reports that nothing was translated, the list is left as it is, without a
    // reload.
    if (!TranslationStore(m_sdm.services()).translateInAllForms(caption, translation))
        return;
    load();
    if (tDBG->recordCount() > 0)
        tDBG->moveTo(qMin(row, tDBG->recordCount() - 1));
}

// ------------------------------------------------------------------ TFLangSentD2

TFLangSentD2::TFLangSentD2(TFSDM &sdm, QWidget *target, QWidget *parent)
    : TFLangSentD(sdm, target, parent)
{
    setObjectName(QStringLiteral("FLangSentD2"));
}

void TFLangSentD2::formShow()
{
    TFLangSentD::formShow();
    // Added after the base formShow, once the grid has its model. A column that already has a
    // delegate is left alone, so showing the form again does not stack delegates; the delegate is
    // parented to DBG, which deletes it.
    if (QAbstractItemModel *model = DBG->model()) {
        for (int c = 0; c < model->columnCount(); ++c) {
            if (model->headerData(c, Qt::Horizontal).toString() == QLatin1String(EnglishCaption)
                && !DBG->itemDelegateForColumn(c))
                DBG->setItemDelegateForColumn(c, new FontColumnDelegate(QStringLiteral("Arial"), DBG));
        }
    }
}

// ------------------------------------------------------------------ TFDilCeviri

TFDilCeviri::TFDilCeviri(TFSDM &sdm, QWidget *parent)
    : TFStdDev(sdm, parent)
{
    setObjectName(QStringLiteral("FDilCeviri"));
    setWindowTitle(QStringLiteral("Dil Çeviri Tablosu"));
    // No connection is set here, so this data set keeps the connection TFStdDev gives it, unlike
    // TFLangSentD's DBSetup.
    tDBG->eTableName = QStringLiteral("LANGCAPT");
    tDBG->eOrder = QStringLiteral("COMPNAME");
    addColumn(QStringLiteral("COMPNAME"), QStringLiteral("COMPNAME"), 120);
    addColumn(QStringLiteral("CAPTION"), QStringLiteral("CAPTION"), 200);
    addColumn(QStringLiteral("LANG1"), QStringLiteral("English"), 150);
    addColumn(QStringLiteral("LANG2"), QStringLiteral("German"), 150);
    addColumn(QStringLiteral("LANG3"), QStringLiteral("Russian"), 150);
    addColumn(QStringLiteral("LANG4"), QStringLiteral("Ek Dil 1"), 150, false);
    addColumn(QStringLiteral("LANG5"), QStringLiteral("Ek Dil 2"), 150, false);
    addColumn(QStringLiteral("LANGID"), QStringLiteral("LANGID"), 50, false);
    addColumn(QStringLiteral("FORMNAME"), QStringLiteral("FORMNAME"), 100, false);
    ListeGiris = true;

    ADetay->setText(QStringLiteral("&Tüm Formlarda Çevir"));
    ADetay->setIconText(QStringLiteral("&Tüm Formlarda Çevir"));
    ADetay->setProperty("barCaption", ADetay->iconText());
    // Drops the base class's slots on ADetay's triggered signal, so the detail command now only
    // copies translations.
    disconnect(ADetay, &QAction::triggered, nullptr, nullptr);
    connect(ADetay, &QAction::triggered, this, &TFDilCeviri::translateEverywhere);
    // ADetay's enabled state is recomputed on every AOtoEdit toggle as well as after each show.
    connect(AOtoEdit, &QAction::toggled, this, &TFDilCeviri::enableDetailCommand);
}

void TFDilCeviri::formShow()
{
    TFStdDev::formShow();
    // Runs after the base formShow, so this rule is the last one applied to ADetay on show.
    enableDetailCommand();
}

void TFDilCeviri::enableDetailCommand()
{
    const bool checking = m_sdm.context().rightsChecking;
    // Enabled whenever rights checking is off; while it is on, only with the details right.
    ADetay->setEnabled(!checking || FormRights.details);
}

void TFDilCeviri::translateEverywhere()
{
    if (tDBG->recordCount() == 0 || tDBG->recNo() < 0)
        return;
    const QString caption = tDBG->value(QStringLiteral("CAPTION")).toString();
    // The caption is shown in the confirmation text; declining leaves the table unchanged.
    if (!Messages::ConfirmDestructive(QStringLiteral("Tüm Formlarda ") + caption
                                      + QStringLiteral("  Çevrilecektir. Onaylayınız")))
        return;
    // Copies LANG1 to LANG5 of the current row to every row with the same CAPTION. An empty column
    // is skipped, so it never blanks another row's value: a row with LANG1 "Save" and LANG2 empty
    // runs a single UPDATE for LANG1.
    for (int i = 1; i <= 5; ++i) {
        const QString column = QStringLiteral("LANG%1").arg(i);
        const QString value = tDBG->value(column).toString();
        if (value.isEmpty())
            continue;
        QSqlQuery q = m_sdm.DB.query();
        // Each language column is a separate UPDATE statement with the value and the caption
        // quoted by SqlDialect::quote.
        m_sdm.DB.exec(q, QStringLiteral("UPDATE LANGCAPT SET ") + column + QLatin1Char('=')
                            + SqlDialect::quote(value) + QStringLiteral(" WHERE CAPTION=")
                            + SqlDialect::quote(caption));
    }
    load();
    // After the reload the cursor is moved to a row with the same caption, because the reload
    // starts the list afresh.
    tDBG->locate(QStringLiteral("CAPTION"), caption);
}

// ------------------------------------------------------------------ opening

int openTranslationEditor(TFSDM &sdm, QWidget *window)
{
    // Without a window nothing opens and FormOpener::NotShown is returned.
    if (!window)
        return FormOpener::NotShown;
    // The QPointer is captured by value in the factories and becomes null if the window is
    // destroyed while the editor is open, which the check after opening relies on.
    QPointer<QWidget> target(window);
    // A Georgian session (language "KA") gets TFLangSentD2 with its font delegate; every other
    // language gets the plain editor.
    const bool georgian = sessionLanguage(sdm) == QLatin1String("KA");
    const QString filter = TFLangSentD::filterFor(sdm, window);
    int result;
    if (georgian)
        result = FormOpener::open(sdm, QStringLiteral("FLangSentD2"),
                                  [&sdm, target] { return new TFLangSentD2(sdm, target); },
                                  FormOpener::List, true, filter);
    else
        result = FormOpener::open(sdm, QStringLiteral("FLangSentD"),
                                  [&sdm, target] { return new TFLangSentD(sdm, target); },
                                  FormOpener::List, true, filter);
    // Runs after the modal editor returns, so edited translations show on the window at once; a
    // window destroyed meanwhile is skipped.
    if (target)
        FormTranslation::translateWindow(target, qobject_cast<TFStdDev *>(target.data()) != nullptr);
    return result;
}

void installTranslationEditor(TFSDM &sdm)
{
    // Captures sdm by reference, so the session must outlive the stored hook; the open result is
    // discarded.
    TFormML::translationEditor() = [&sdm](QWidget *window) { openTranslationEditor(sdm, window); };
}

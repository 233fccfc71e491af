/*
 * Provides grid-style editors for the CONFIG table and the commands that open them. TSettingsGrid
 * sends the add action to newRow, opens cells on a double click, Enter or typing, and writes each
 * finished cell through saveFinishedRow. Its beforePost drops an untouched new row and requires a
 * section and a key. TFConfig adds its columns and a database label, and TFKonfig limits the list
 * to this program's rows. The SettingsEditors functions build quoted filters, ask for the system
 * password, open an editor and clear the settings cache when it returns.
 */
#include "forms/ui/TFConfig.h"

#include "session/TFSDM.h"
#include "core/DDSet.h"
#include "core/EException.h"
#include "core/SqlDialect.h"
#include "core/Messages.h"
#include "forms/StdDevRules.h"
#include "forms/ui/FormOpener.h"
#include "security/PasswordPrompts.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

namespace {

QString programOf(TFSDM &sdm)
{
    return sdm.context().settingsProgramName;
}

// Clears the settings cache (also when the window is left by other means than the command).
void clearCacheOnClose(TFStdDev *form)
{
    // Tied to formClosed so the cache is cleared however the window closes; form as the context
    // ends the connection along with the form.
    QObject::connect(form, &TFStdDev::formClosed, form,
                     [form] { form->sdm().settings().ConfigCacheClear(); });
}

const QString SectionField = QStringLiteral("SECTIONSTR");
const QString KeyField = QStringLiteral("KEYNAME");
const QString ValueField = QStringLiteral("VALUESTR");

// A field missing from the set counts as blank, and so does one holding only spaces.
bool isBlank(const TDDSet &ds, const QString &field)
{
    const TField *f = ds.findField(field);
    return !f || f->asString().trimmed().isEmpty();
}

} // namespace

// ====================================================================== TSettingsGrid

TSettingsGrid::TSettingsGrid(TFSDM &sdm, QWidget *parent)
    : TFStdDev(sdm, parent)
{
    // The base's new-record handler is swapped for newRow, which reuses an untouched new row and
    // opens its section cell.
    disconnect(AEkle, &QAction::triggered, this, &TFStdDev::newRecord);
    connect(AEkle, &QAction::triggered, this, &TSettingsGrid::newRow);
    // after the base has set the grid's edit triggers from the rights
    connect(AOtoEdit, &QAction::toggled, this, &TSettingsGrid::applyGridEditing);
    // a finished cell is written at once (a cell left with Esc is not finished)
    connect(DBG->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                // Every end hint except RevertModelCache saves, so moving on to another cell
                // writes the row too.
                if (hint != QAbstractItemDelegate::RevertModelCache)
                    saveFinishedRow();
            });
    // The filter lets Enter open the current cell; see eventFilter.
    DBG->installEventFilter(this);
}

void TSettingsGrid::formShow()
{
    TFStdDev::formShow();
    // This runs after the base has set the triggers from the rights, so it only widens triggers
    // those rights allowed.
    applyGridEditing();
}

void TSettingsGrid::applyGridEditing()
{
    // the rights decide whether the grid edits at all; how it starts editing is a grid's
    if (DBG->editTriggers() == QAbstractItemView::NoEditTriggers)
        return;
    DBG->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                         | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
}

void TSettingsGrid::afterOpen(TDDSet &ds)
{
    // The key column is listed but cannot be edited.
    if (TField *f = ds.findField(QStringLiteral("CONFIGID")))
        f->readOnly = true;
}

void TSettingsGrid::onNewRecord(TDDSet &ds)
{
    // Each new row is stamped with the running program's settings name.
    ds.setValue(QStringLiteral("PROGNAME"), programOf(m_sdm));
}

bool TSettingsGrid::isUntouchedNewRow() const
{
    // Only section, key and value are checked, so the PROGNAME stamped by onNewRecord does not
    // count as a touch.
    return tDBG->state() == TDDSet::State::Insert && isBlank(*tDBG, SectionField)
           && isBlank(*tDBG, KeyField) && isBlank(*tDBG, ValueField);
}

void TSettingsGrid::dropUntouchedNewRow()
{
    if (isUntouchedNewRow())
        tDBG->cancel();
}

void TSettingsGrid::beforePost(TDDSet &ds)
{
    if (ds.state() != TDDSet::State::Insert)
        return;
    if (isUntouchedNewRow()) {
        // an untouched new row is dropped rather than written; when the grid is moving to
        // another row, it goes there once the row is gone
        const int row = ds.recNo();
        // target is the row the grid is moving to, and row is the new row itself.
        const int target = DBG->currentSourceRow();
        // The cancel is deferred so it runs after this post has unwound, and the checks are
        // repeated because the row may have been filled or left in the meantime. Example: with the
        // new row at 3 and the grid moving to 5, the new row vanishes, the old row 5 becomes 4,
        // and moveTo(4) follows; a target of 2 stays 2.
        QTimer::singleShot(0, this, [this, row, target] {
            if (!isUntouchedNewRow() || tDBG->recNo() != row)
                return;
            tDBG->cancel();
            if (target >= 0 && target != row)
                tDBG->moveTo(target > row ? target - 1 : target);
        });
        // EAbort stops the post without a message, and saveFinishedRow ignores it.
        throw EAbort();
    }
    // Section and key are required only on insert; posting an edit of an existing row skips this
    // check.
    const QString missing = StdDevRules::missingRequired(ds, SectionField + QLatin1Char(',') + KeyField);
    if (!missing.isEmpty())
        throw EException(missing);
}

void TSettingsGrid::saveFinishedRow()
{
    try {
        if (tDBG->state() == TDDSet::State::Edit) {
            // islem holds the change log; when it is empty, cancelling leaves the edit state
            // without writing anything.
            if (tDBG->buildPostLog().islem.isEmpty())
                tDBG->cancel(); // the cell was left as it was
            else
                tDBG->post();
        } else if (tDBG->state() == TDDSet::State::Insert && !isBlank(*tDBG, SectionField)
                   && !isBlank(*tDBG, KeyField)) {
            // A new row is posted only once both section and key hold text, and until then it
            // stays in insert while other cells are filled.
            tDBG->post();
        }
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        // Errors such as the missing-field message are shown, and the row stays unsaved for the
        // user to finish.
        Messages::Error(QString::fromUtf8(e.what()));
    }
}

void TSettingsGrid::commitOpenEditor()
{
    // the open cell's editor is the view's widget of the current index
    if (QWidget *editor = DBG->indexWidget(DBG->currentIndex())) {
        // The data is committed first and then the editor is closed with NoHint, so the
        // closeEditor handler in the constructor saves the row.
        emit DBG->itemDelegate()->commitData(editor);
        emit DBG->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TSettingsGrid::editCell(const QString &field)
{
    const int column = DBG->columnOfField(field);
    const QModelIndex current = DBG->currentIndex();
    // With no such column or no current cell, the grid is left as it is.
    if (column < 0 || !current.isValid())
        return;
    DBG->setFocus();
    // The cell in the same row, under the field's column.
    const QModelIndex cell = current.sibling(current.row(), column);
    DBG->setCurrentIndex(cell);
    DBG->edit(cell);
}

void TSettingsGrid::newRow()
{
    commitOpenEditor();
    // An untouched new row is reused instead of adding another one beneath it.
    if (!isUntouchedNewRow())
        newRecord();
    // The section cell is opened only when a row is actually in insert after newRecord.
    if (tDBG->state() == TDDSet::State::Insert)
        editCell(SectionField);
}

bool TSettingsGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Enter opens the current cell (in an open cell it finishes it, as the cell's editor does)
    if (watched == DBG && event->type() == QEvent::KeyPress
        && !DBG->indexWidget(DBG->currentIndex())) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only a plain Enter counts, and only when the grid may edit and has a current cell;
        // returning true keeps the base filter from seeing the key.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && key->modifiers() == Qt::NoModifier
            && DBG->editTriggers() != QAbstractItemView::NoEditTriggers
            && DBG->currentIndex().isValid()) {
            DBG->edit(DBG->currentIndex());
            return true;
        }
    }
    return TFStdDev::eventFilter(watched, event);
}

void TSettingsGrid::done(int result)
{
    if (tDBG->isActive()) {
        commitOpenEditor();
        // The open cell is committed first so it counts, and an untouched new row is dropped so it
        // is not counted as unsaved.
        dropUntouchedNewRow();
        if (hasUnsavedRecord()) {
            // Refusing returns here, so the window stays open with its edits.
            if (!Messages::ConfirmDestructive(QStringLiteral("Kaydetmeden kapatıyorsunuz. Emin misiniz?")))
                return;
            tDBG->cancel();
        }
    }
    TFStdDev::done(result);
}

// ====================================================================== TFConfig, TFKonfig

TFConfig::TFConfig(TFSDM &sdm, QWidget *parent)
    : TSettingsGrid(sdm, parent)
{
    setObjectName(QStringLiteral("FConfig"));
    setWindowTitle(QStringLiteral("Konfigürasyon Tablosu"));
    tDBG->eTableName = QStringLiteral("CONFIG");
    tDBG->eOrder = QStringLiteral("PROGNAME,SECTIONSTR,KEYNAME");
    addColumn(QStringLiteral("CONFIGID"), QStringLiteral("Config ID"), 60);
    addColumn(QStringLiteral("PROGNAME"), QStringLiteral("Program Adı"), 50);
    addColumn(QStringLiteral("SECTIONSTR"), QStringLiteral("Bölüm"), 200);
    addColumn(QStringLiteral("KEYNAME"), QStringLiteral("Parametre Adı"), 200);
    addColumn(QStringLiteral("VALUESTR"), QStringLiteral("Değeri"), 200);
    LDatabase = new QLabel(this);
    LDatabase->setObjectName(QStringLiteral("LDatabase"));
    SBar->addPermanentWidget(LDatabase);
    clearCacheOnClose(this);
}

void TFConfig::formShow()
{
    // The session's main connection is used when the list has no connection of its own.
    TMorvaniDB *db = tDBG->connection() ? tDBG->connection() : &m_sdm.DB;
    LDatabase->setText(m_sdm.DatabaseNameOf(*db));
    TSettingsGrid::formShow();
}

TFKonfig::TFKonfig(TFSDM &sdm, QWidget *parent)
    : TSettingsGrid(sdm, parent)
{
    setObjectName(QStringLiteral("FKonfig"));
    setWindowTitle(QStringLiteral("Konfigurasyon"));
    tDBG->eTableName = QStringLiteral("CONFIG");
    tDBG->eOrder = QStringLiteral("PROGNAME,SECTIONSTR,KEYNAME");
    clearCacheOnClose(this);
}

void TFKonfig::formShow()
{
    // The contains check keeps a second show from appending the same condition again.
    const QString own = QStringLiteral(" PROGNAME = ") + SqlDialect::quote(programOf(m_sdm));
    if (!tDBG->eFilter.contains(own))
        tDBG->eFilter = tDBG->eFilter.trimmed().isEmpty() ? own
                                                          : tDBG->eFilter + QStringLiteral(" AND ") + own;
    TSettingsGrid::formShow();
}

namespace SettingsEditors {

QString workingParametersFilter(const QString &program)
{
    return QStringLiteral("PROGNAME=") + SqlDialect::quote(program);
}

QString terminalParametersFilter(const QString &program, const QString &computer)
{
    // Matches every section whose name starts with the computer name, within this program's rows.
    return workingParametersFilter(program) + QStringLiteral(" AND SECTIONSTR LIKE ")
           + SqlDialect::quote(computer + QLatin1Char('%'));
}

QString formParametersFilter(const QString &program, const QString &formCaption)
{
    return workingParametersFilter(program) + QStringLiteral(" AND SECTIONSTR LIKE ")
           + SqlDialect::quote(formCaption + QLatin1Char('%'));
}

QString sectionFilter(const QString &program, const QString &section)
{
    return workingParametersFilter(program) + QStringLiteral(" AND SECTIONSTR=")
           + SqlDialect::quote(section);
}

namespace {

template <class T>
int openGuarded(TFSDM &sdm, const QString &filter)
{
    // Without the password nothing opens and the cache is left as it is.
    if (!PasswordPrompts(sdm).askSystemPassword())
        return FormOpener::NotShown;
    // The settings cache is cleared after the editor returns, so the values it changed are read
    // fresh.
    const int result = FormOpener::open<T>(sdm, FormOpener::List, true, filter);
    sdm.settings().ConfigCacheClear();
    return result;
}

} // namespace

int openWorkingParameters(TFSDM &sdm)
{
    return openGuarded<TFConfig>(sdm, workingParametersFilter(programOf(sdm)));
}

int openTerminalParameters(TFSDM &sdm)
{
    return openGuarded<TFConfig>(sdm, terminalParametersFilter(programOf(sdm), sdm.ComputerName()));
}

int openFormParameters(TFSDM &sdm, const QString &formCaption)
{
    return openGuarded<TFConfig>(sdm, formParametersFilter(programOf(sdm), formCaption));
}

int openSection(TFSDM &sdm, const QString &section)
{
    // Sections open in TFKonfig, which also adds its own PROGNAME condition when shown.
    return openGuarded<TFKonfig>(sdm, sectionFilter(programOf(sdm), section));
}

} // namespace SettingsEditors

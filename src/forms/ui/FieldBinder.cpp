/*
 * Keeps a list of bindings, each tying one edit control to a field name of one data set. Values
 * flow both ways. Data set notices (current record, reset, state, row change) call show to fill
 * the controls, and user-change signals call write to convert the control's value and set the
 * field. The m_updating flag is raised while show fills a control and while write sets a field, so
 * a change from either side does not echo back. Bindings hold QPointers, so a destroyed control or
 * data set leaves a null entry that the lookups skip and unbind purges.
 */
#include "FieldBinder.h"

#include "core/DDSet.h"
#include "core/EException.h"
#include "core/SqlDialect.h"
#include "core/TurkishText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

namespace {


// Turns typed text into the value a field of that kind takes. Blank text gives a null QVariant,
// and text that cannot be read is returned unchanged.
QVariant textToValue(const QString &text, FieldKind kind)
{
    const QString t = text.trimmed();
    if (FieldKinds::isDateTime(kind)) {
        if (t.isEmpty())
            return {};
        // Formats are tried from most to least detailed, and the first valid parse wins; a text
        // with hours and minutes but no seconds fails the first format and is read by the second.
        for (const char *f : {"dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy HH:mm", "dd.MM.yyyy", "d.M.yyyy"}) {
            const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
            if (dt.isValid())
                return dt;
        }
        // A bare time is accepted when no date format matches.
        for (const char *f : {"HH:mm:ss", "HH:mm", "H:mm"}) {
            const QTime tm = QTime::fromString(t, QString::fromLatin1(f));
            if (tm.isValid())
                return SqlDialect::timeOfDay(tm);
        }
        return text; // the data set keeps what it cannot read; posting reports it
    }
    // Boolean counts as numeric or integer here but is kept out, so its text falls through
    // unchanged.
    if ((FieldKinds::isNumeric(kind) || FieldKinds::isInteger(kind)) && kind != FieldKind::Boolean) {
        if (t.isEmpty())
            return {};
        double d = 0;
        if (TurkishText::parseNumber(t, &d))
            return FieldKinds::isInteger(kind) ? QVariant(qlonglong(qRound64(d))) : QVariant(d);
        return text;
    }
    return text;
}

// An edit at its minimum date stands for an empty value.
bool isEmptyDateEdit(const QDateTimeEdit *e)
{
    return e->dateTime() <= e->minimumDateTime();
}

} // namespace

FieldBinder::FieldBinder(QObject *parent)
    : QObject(parent)
{
}

// Returns a pointer into m_bindings, so it is only valid until the vector is next changed.
FieldBinder::Binding *FieldBinder::find(const QWidget *editor)
{
    for (Binding &b : m_bindings) {
        if (b.editor == editor)
            return &b;
    }
    return nullptr;
}

QWidget *FieldBinder::editorOf(const TDDSet *dataSet, const QString &fieldName) const
{
    for (const Binding &b : m_bindings) {
        // Bound names are stored upper-cased, but the lookup ignores case, so callers may pass any
        // case.
        if (b.dataSet == dataSet && b.field.compare(fieldName, Qt::CaseInsensitive) == 0)
            return b.editor;
    }
    return nullptr;
}

QVector<QWidget *> FieldBinder::editors() const
{
    QVector<QWidget *> out;
    for (const Binding &b : m_bindings) {
        if (b.editor)
            out << b.editor;
    }
    return out;
}

QString FieldBinder::fieldNameOf(const QWidget *editor) const
{
    for (const Binding &b : m_bindings) {
        if (b.editor == editor)
            return b.field;
    }
    return {};
}

// Connects each data set once per binder, whatever the number of bindings on it; each notice
// re-shows every binding of that data set.
void FieldBinder::watch(TDDSet *ds)
{
    for (const auto &w : m_watched) {
        if (w == ds)
            return;
    }
    m_watched << ds;
    auto showAll = [this, ds] {
        for (const Binding &b : m_bindings) {
            if (b.dataSet == ds)
                show(b);
        }
    };
    connect(ds, &TDDSet::currentChanged, this, showAll);
    connect(ds, &TDDSet::dataReset, this, showAll);
    connect(ds, &TDDSet::stateChanged, this, showAll);
    // A changed row repaints the controls only when it is the current record.
    connect(ds, &TDDSet::rowChanged, this, [ds, showAll](int row) {
        if (row == ds->recNo())
            showAll();
    });
}

void FieldBinder::bind(QWidget *editor, TDDSet *dataSet, const QString &fieldName)
{
    if (!editor || !dataSet)
        return;
    // Rebinding an editor first drops its old binding and connections, so one editor never writes
    // to two fields.
    unbind(editor);
    m_bindings.append({editor, dataSet, fieldName.toUpper()});
    watch(dataSet);
    auto changed = [this, editor] { write(editor); };
    // Each control type gets its own user-change signal. QLineEdit::textEdited fires only on
    // typing, but most others also fire when show sets them, which is why write checks m_updating.
    if (auto *e = qobject_cast<QLineEdit *>(editor)) {
        connect(e, &QLineEdit::textEdited, this, changed);
    } else if (auto *e = qobject_cast<QComboBox *>(editor)) {
        connect(e, &QComboBox::activated, this, changed);
        if (e->isEditable())
            connect(e, &QComboBox::editTextChanged, this, changed);
    } else if (auto *e = qobject_cast<QCheckBox *>(editor)) {
        connect(e, &QCheckBox::clicked, this, changed);
    } else if (auto *e = qobject_cast<QDateTimeEdit *>(editor)) {
        connect(e, &QDateTimeEdit::dateTimeChanged, this, changed);
    } else if (auto *e = qobject_cast<QSpinBox *>(editor)) {
        connect(e, &QSpinBox::valueChanged, this, changed);
    } else if (auto *e = qobject_cast<QDoubleSpinBox *>(editor)) {
        connect(e, &QDoubleSpinBox::valueChanged, this, changed);
    } else if (auto *e = qobject_cast<QPlainTextEdit *>(editor)) {
        connect(e, &QPlainTextEdit::textChanged, this, changed);
    } else if (auto *e = qobject_cast<QTextEdit *>(editor)) {
        connect(e, &QTextEdit::textChanged, this, changed);
    }
    // A destroyed editor removes its own binding, so lookups are not left holding a dead entry.
    connect(editor, &QObject::destroyed, this, [this, editor] { unbind(editor); });
    applyReadOnly(editor);
    // The new control is filled from the current record right away.
    show(m_bindings.last());
}

void FieldBinder::unbind(QWidget *editor)
{
    // Walks backwards so removeAt does not shift entries not yet visited. Bindings whose editor is
    // already gone are purged on every call as well.
    for (int i = m_bindings.size() - 1; i >= 0; --i) {
        if (m_bindings[i].editor == editor || !m_bindings[i].editor) {
            if (m_bindings[i].editor)
                disconnect(m_bindings[i].editor, nullptr, this, nullptr);
            m_bindings.removeAt(i);
        }
    }
}

void FieldBinder::refresh()
{
    for (const Binding &b : m_bindings)
        show(b);
}

void FieldBinder::show(const Binding &b)
{
    if (!b.editor || !b.dataSet)
        return;
    // The previous flag is restored rather than cleared, because show can run inside write or
    // inside another show.
    const bool saved = m_updating;
    m_updating = true;
    // An inactive data set, or one with no current record, shows as empty.
    TField *f = b.dataSet->isActive() && b.dataSet->recNo() >= 0 ? b.dataSet->findField(b.field) : nullptr;
    const QVariant v = f ? f->value() : QVariant();
    const FieldKind kind = f ? f->kind : FieldKind::String;
    const QString text = f ? TField::textOf(v, kind) : QString();
    QWidget *w = b.editor;
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        // a number being typed ("45," on the way to "45,5") is left as the person typed it
        double typed = 0;
        // The control keeps its text while focused when that text already parses to the field's
        // value within 1e-9, so reformatting does not move the cursor or drop a trailing comma.
        const bool stillTyping = e->hasFocus() && FieldKinds::isNumeric(kind) && !v.isNull()
                                 && TurkishText::parseNumber(e->text(), &typed) && qAbs(typed - v.toDouble()) < 1e-9;
        if (e->text() != text && !stillTyping)
            e->setText(text);
    } else if (auto *e = qobject_cast<QComboBox *>(w)) {
        int index = -1;
        for (int i = 0; i < e->count() && index < 0; ++i) {
            const QVariant data = e->itemData(i);
            // Items with data are matched by the data's text, and items without data by their
            // shown text.
            if (data.isValid() ? TField::textOf(data, kind) == text : e->itemText(i) == text)
                index = i;
        }
        // A non-editable combo is cleared to index -1 when nothing matches, while an editable one
        // keeps its index and shows the text instead.
        if (index >= 0 || !e->isEditable())
            e->setCurrentIndex(index);
        if (e->isEditable() && index < 0)
            e->setEditText(text);
    } else if (auto *e = qobject_cast<QCheckBox *>(w)) {
        e->setChecked(f && !f->isNull() && f->asBoolean());
    } else if (auto *e = qobject_cast<QDateTimeEdit *>(w)) {
        const QDateTime dt = f ? f->asDateTime() : QDateTime();
        if (!dt.isValid())
            e->setDateTime(e->minimumDateTime());
        else if (qobject_cast<QTimeEdit *>(e))
            e->setTime(dt.time());
        else
            e->setDateTime(dt);
    } else if (auto *e = qobject_cast<QSpinBox *>(w)) {
        e->setValue(f ? int(f->asInteger()) : 0);
    } else if (auto *e = qobject_cast<QDoubleSpinBox *>(w)) {
        e->setValue(f ? f->asFloat() : 0.0);
    } else if (auto *e = qobject_cast<QPlainTextEdit *>(w)) {
        if (e->toPlainText() != text)
            e->setPlainText(text);
    } else if (auto *e = qobject_cast<QTextEdit *>(w)) {
        if (e->toPlainText() != text)
            e->setPlainText(text);
    } else if (auto *e = qobject_cast<QLabel *>(w)) {
        e->setText(text);
    }
    m_updating = saved;
}

void FieldBinder::write(QWidget *editor)
{
    // This guard stops the loop where show sets a control, the control signals, and write would
    // store the value back.
    if (m_updating || m_readOnly)
        return;
    Binding *b = find(editor);
    if (!b || !b->dataSet || !b->dataSet->isActive())
        return;
    TDDSet &ds = *b->dataSet;
    TField *f = ds.findField(b->field);
    // Read-only and non-data fields are never written, whatever the control holds.
    if (!f || f->readOnly || !f->isData())
        return;
    QVariant value;
    QWidget *w = editor;
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        value = textToValue(e->text(), f->kind);
    } else if (auto *e = qobject_cast<QComboBox *>(w)) {
        const QVariant data = e->currentIndex() >= 0 ? e->itemData(e->currentIndex()) : QVariant();
        // A non-editable combo stores the chosen item's data. An editable one, or an item without
        // data, parses the current text instead.
        value = (data.isValid() && !e->isEditable()) ? data : textToValue(e->currentText(), f->kind);
    } else if (auto *e = qobject_cast<QCheckBox *>(w)) {
        // Checkboxes always store 1 or 0, never null.
        value = qlonglong(e->isChecked() ? 1 : 0);
    } else if (auto *e = qobject_cast<QDateTimeEdit *>(w)) {
        if (isEmptyDateEdit(e))
            value = QVariant();
        else if (qobject_cast<QTimeEdit *>(e))
            value = SqlDialect::timeOfDay(e->time());
        else if (qobject_cast<QDateEdit *>(e))
            value = e->date().startOfDay();
        else
            value = e->dateTime();
    } else if (auto *e = qobject_cast<QSpinBox *>(w)) {
        value = qlonglong(e->value());
    } else if (auto *e = qobject_cast<QDoubleSpinBox *>(w)) {
        value = e->value();
    } else if (auto *e = qobject_cast<QPlainTextEdit *>(w)) {
        value = e->toPlainText();
    } else if (auto *e = qobject_cast<QTextEdit *>(w)) {
        value = e->toPlainText();
    } else {
        return;
    }
    try {
        if (ds.state() == TDDSet::State::Browse) {
            // An empty data set, or a refusal from mayEdit, leaves the field untouched and refills
            // the control with the stored value.
            if (ds.isEmpty() || (mayEdit && !mayEdit(ds))) {
                show(*b); // the value typed is not taken
                return;
            }
            ds.edit();
        }
        const bool saved = m_updating;
        m_updating = true; // the field's own change notice must not overwrite the control
        // The field is looked up again after edit(), so the value goes to whatever field object
        // the data set holds by then.
        f = ds.findField(b->field);
        if (f)
            f->setValue(value);
        m_updating = saved;
        // The signal is sent only after a successful set.
        emit edited(&ds, b->field);
    } catch (const EAbort &) {
        m_updating = false;
        show(*b);
    } catch (const std::exception &e) {
        m_updating = false;
        show(*b);
        emit failed(QString::fromUtf8(e.what()));
    }
}

void FieldBinder::applyReadOnly(QWidget *w)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setReadOnly(m_readOnly);
    else if (auto *e = qobject_cast<QAbstractSpinBox *>(w))
        e->setReadOnly(m_readOnly);
    else if (auto *e = qobject_cast<QPlainTextEdit *>(w))
        e->setReadOnly(m_readOnly);
    else if (auto *e = qobject_cast<QTextEdit *>(w))
        e->setReadOnly(m_readOnly);
    else if (qobject_cast<QComboBox *>(w) || qobject_cast<QCheckBox *>(w))
        w->setEnabled(!m_readOnly);
}

void FieldBinder::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    for (const Binding &b : m_bindings) {
        if (b.editor)
            applyReadOnly(b.editor);
    }
}

void FieldBinder::markRequired()
{
    for (const Binding &b : m_bindings) {
        if (!b.editor || !b.dataSet)
            continue;
        const TField *f = b.dataSet->findField(b.field);
        const bool required = f && f->required;
        // An editor already marked the right way is skipped, so the design style sheet is saved
        // only once per switch to required and is never overwritten by the tinted one.
        if (b.editor->property("required").toBool() == required)
            continue;
        b.editor->setProperty("required", required);
        // a tint that every style shows; the designed style sheet is kept aside
        if (required) {
            const QString design = b.editor->styleSheet();
            b.editor->setProperty("designStyleSheet", design);
            b.editor->setStyleSheet((design.isEmpty() ? QString() : design + QLatin1Char(';'))
                                    + QStringLiteral("background-color: #fff6d5;"));
        } else {
            // Restores the style sheet saved when the editor was marked required.
            b.editor->setStyleSheet(b.editor->property("designStyleSheet").toString());
        }
    }
}

#pragma once

#include <QObject>
#include <QPointer>
#include "core/DDSet.h"
#include <QVector>
#include <functional>

class QWidget;
class TDDSet;
class TField;

// Binds edit controls to the fields of data sets: the current record's values are shown in
// the controls, and what the user types goes into the fields (the data set is put in edit
// first when it browses and editing is allowed). Fields are found by name every time, so the
// bindings survive reopening the data set.
//
// Controls: QLineEdit (text, numbers with decimal comma), QComboBox (items with data: the data
// is the value; else the text), QCheckBox (1/0), QDateEdit / QTimeEdit / QDateTimeEdit (an
// edit at its minimum date shows and gives an empty value), QSpinBox, QDoubleSpinBox,
// QPlainTextEdit, QTextEdit (plain text), QLabel (shown only).
//
// Required fields are marked on their controls: the dynamic property "required" and a tinted
// background.
class FieldBinder : public QObject
{
    Q_OBJECT
public:
    explicit FieldBinder(QObject *parent = nullptr);

    void bind(QWidget *editor, TDDSet *dataSet, const QString &fieldName);
    void unbind(QWidget *editor);
    QWidget *editorOf(const TDDSet *dataSet, const QString &fieldName) const;
    QVector<QWidget *> editors() const;
    QString fieldNameOf(const QWidget *editor) const;

    // Whether typing may put a browsing data set into edit (the window's edit right and mode).
    std::function<bool(TDDSet &)> mayEdit;
    // Controls are read-only (a record shown without editing).
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // Shows the current values of every bound control.
    void refresh();
    // Marks the controls of the required fields (TField::required).
    void markRequired();

signals:
    // A value typed by the user went into a field.
    void edited(TDDSet *dataSet, const QString &fieldName);
    // Putting the data set in edit or setting the value failed.
    void failed(const QString &message);

private:
    struct Binding
    {
        QPointer<QWidget> editor;
        QPointer<TDDSet> dataSet;
        QString field;
    };
    void watch(TDDSet *ds);
    void show(const Binding &b);
    void write(QWidget *editor);
    void applyReadOnly(QWidget *editor);
    Binding *find(const QWidget *editor);

    QVector<Binding> m_bindings;
    QVector<QPointer<TDDSet>> m_watched;
    bool m_updating = false;
    bool m_readOnly = false;
};

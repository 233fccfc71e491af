#pragma once

#include "DesignerModel.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class QToolButton;

// The properties of the selected object, else of the current band. With several objects
// selected the style (format, alignment, font, colours, frame) goes to all of them. Every edit
// is a model change at once (typing into the text is one undo step per object).
class DesignerProperties : public QWidget
{
    Q_OBJECT
public:
    explicit DesignerProperties(DesignerModel &model, QWidget *parent = nullptr);

    // The format choices offered (the list is editable for other date patterns).
    static QStringList formatChoices();
    // The expressions offered for texts: page numbers, date and time, the line number, the
    // count of each data band and the design's variables.
    static QStringList expressionChoices(const ReportDesign &design);
    // Into the text at its cursor (one object selected).
    void insertIntoText(const QString &expression);
    // The group conditions offered (the slots' fields as 'frDB."FIELD"').
    void setConditionChoices(const QStringList &choices);

    // object page
    QLineEdit *ObjName;
    QPlainTextEdit *ObjText; // a picture's: the field it shows ("Alan")
    QLabel *ObjTextLabel;
    QToolButton *ObjExpression;
    QComboBox *ObjFormat;
    QComboBox *ObjHAlign;
    QComboBox *ObjVAlign;
    QFontComboBox *ObjFont;
    QDoubleSpinBox *ObjSize;
    QCheckBox *ObjBold;
    QLineEdit *ObjColor;
    QLineEdit *ObjFill; // empty: no background
    QCheckBox *ObjFrame;
    QDoubleSpinBox *ObjX, *ObjY, *ObjW, *ObjH;
    // band page
    QLineEdit *BandName;
    QComboBox *BandSlot;
    QLineEdit *BandCondition;
    QToolButton *BandConditionFields; // a field of the slots as the condition
    QCheckBox *BandNewPage;
    QDoubleSpinBox *BandHeight;

public slots:
    void refresh();

private:
    void applyObject(const QString &what);
    // The edited property into o; false (and the editor reset) when its value is not valid.
    bool takeEditor(const QString &what, ReportObject &o);
    void applyBand();
    QWidget *buildObjectPage();
    QWidget *buildBandPage();

    DesignerModel &m_model;
    QStackedWidget *m_pages;
    QLabel *m_heading;
    bool m_loading = false;
    QStringList m_conditionChoices;
};

#pragma once

#include "reports/design/ReportDesign.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;

// "Sayfa Düzeni": paper size (a named size or free), orientation and margins in millimetres.
class DesignerPageDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DesignerPageDialog(const ReportDesign &design, QWidget *parent = nullptr);
    // The design's page fields as chosen (bands and variables untouched).
    ReportDesign page() const;

    QComboBox *Paper;
    QDoubleSpinBox *PaperWidth, *PaperHeight;
    QComboBox *Orientation;
    QDoubleSpinBox *MarginLeft, *MarginTop, *MarginRight, *MarginBottom;

private:
    ReportDesign m_design;
};

// "Değişkenler": the detail queries and their link fields of the design (SQLD, MFIELD, DFIELD,
// SQLD2); other variables of the design are kept as they are.
class DesignerVariablesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DesignerVariablesDialog(const ReportDesign &design, QWidget *parent = nullptr);
    QVector<std::pair<QString, QString>> variables() const;

    QPlainTextEdit *Sqld;
    QLineEdit *MField;
    QLineEdit *DField;
    QPlainTextEdit *Sqld2;

private:
    QVector<std::pair<QString, QString>> m_variables;
};

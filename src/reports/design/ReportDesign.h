#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QVector>

#include <utility>

// A designed report: the page, its bands and the objects on them, and the report variables.
// Lengths are in units of 1/96 inch, measured from the band's top-left corner (the page's
// printable area starts at the left margin).
struct ReportObject
{
    enum class Kind { Memo, Picture, Line, Frame, Barcode };
    enum class Symbology { Code128, Qr };

    Kind kind = Kind::Memo;
    QString name;
    QRectF rect;
    // Memo and barcode: literal text with expressions in square brackets ("[frDB.AD]",
    // "[SUM(<frDB.TUTAR>,MasterData1)]", "[Page#]").
    QString text;
    // "%2.0n", "%2.2n" (grouped), "%2.0f", "%2.2f" (plain) for numbers; a date pattern
    // ("dd.MM.yyyy", "HH:mm") for dates and times; empty: the value as the data set gives it.
    QString format;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    QColor fill; // invalid: no background
    QColor textColor = Qt::black;
    QString fontFamily = QStringLiteral("Arial");
    double fontSize = 10; // points
    bool bold = false;
    bool frame = false; // memo: a thin frame around it
    QImage picture; // picture objects
    Symbology symbology = Symbology::Code128; // barcodes
    // memos: wrap the text at the object's width and grow to it, the band growing with them
    bool stretch = false;
};

struct ReportBand
{
    enum class Kind {
        ReportTitle,
        PageHeader,
        GroupHeader,
        MasterData,
        DetailData, // rows of a detail slot ("frDB2") matching the master row
        SubDetailData, // the second detail slot ("frDB3"), matched the same way
        GroupFooter,
        Summary,
        PageFooter,
    };

    Kind kind = Kind::MasterData;
    QString name;
    double height = 20;
    QString dataSlot; // data bands: "frDB" … "frDB6"
    QString condition; // group header: the expression whose change starts a new group
    bool startNewPage = false;
    QVector<ReportObject> objects;
};

class ReportDesign
{
public:
    // The root element and format version written and accepted.
    static const QString RootElement; // "RovidudReport"
    static constexpr int FormatVersion = 1;

    // Page in millimetres (A4 portrait by default).
    double paperWidthMm = 210;
    double paperHeightMm = 297;
    bool landscape = false;
    double marginLeftMm = 10, marginTopMm = 10, marginRightMm = 10, marginBottomMm = 10;

    QVector<ReportBand> bands;
    QVector<std::pair<QString, QString>> variables;

    // Page size and printable width in 1/96 inch, orientation applied.
    double pageWidth() const;
    double pageHeight() const;
    double printableWidth() const;

    ReportBand *band(const QString &name);
    ReportBand *firstBand(ReportBand::Kind kind);
    const ReportBand *firstBand(ReportBand::Kind kind) const;
    ReportObject *findObject(const QString &name);
    const ReportObject *findObject(const QString &name) const;
    // Named objects filled by the caller; false (and nothing done) when the design has none of
    // that name, so that a design without the object still runs.
    bool setObjectText(const QString &name, const QString &text);
    bool setObjectPicture(const QString &name, const QImage &picture);

    bool hasVariable(const QString &name) const;
    QString variable(const QString &name) const;
    void setVariable(const QString &name, const QString &value);

    QString toXml() const;
    // false with a Turkish reason when the text is not a design of ours.
    bool fromXml(const QString &xml, QString *error);
    bool save(const QString &path, QString *error) const;
    bool load(const QString &path, QString *error);

    // Shown when a file is not one of our designs.
    static QString notOursMessage(const QString &path);

    // The starter design: a title band with "Report", "Unvan1" and "Kosullar", and a data band
    // on "frDB".
    static ReportDesign starter();
};

#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class ProgramContext;

// A stored text report: its first line is the SQL statement, its second the output type, the
// rest the text layout (title, headings, band line). Read from the session's report folder,
// or in server mode from "RprSS" beside the program when that folder has a file of the name.
class ReportFile
{
public:
    // A condition field named by the layout: "[TARIH:D]" is a date, "[TUTAR:N]" a number.
    struct Param
    {
        QString field;
        QChar type; // 'N', 'D' or null (text)
        bool isNumber() const { return type == QLatin1Char('N'); }
        bool isDate() const { return type == QLatin1Char('D'); }
    };

    // The output type of a designed report.
    static constexpr int DesignedType = 7;

    // Where the report of that name is read from: the name itself when it holds a folder,
    // else the session's report folder, unless server mode finds it in "RprSS".
    static QString locate(const ProgramContext &context, const QString &name);
    // Reads the report; throws EException "Rapor Dosyasi Bulunamadi" and the path when it is
    // missing. The type of a designed report without its design becomes 2 (spreadsheet).
    static ReportFile load(const ProgramContext &context, const QString &name);
    // The same from lines already read (the design page's text).
    static ReportFile fromLines(const ProgramContext &context, const QString &name,
                                const QString &path, const QStringList &lines);

    QString name;  // as the caller gave it
    QString path;  // the file read
    QStringList lines;
    QString sql; // the first line, "BUGUN" replaced by today's date

    int outputType = 0;
    QString title;
    QVector<Param> params;
    bool hasDesign = false; // a ".FR3" of the same name is in the design folder

    // The layout's file name in "Tsr" (what the text report engine is given).
    QString templateName() const;
    // The design of the same name ("F401.FR3").
    QString designName() const;
    const Param *param(const QString &field) const;
    // Does the statement use the branch column?
    bool mentionsBranch() const;

    // The copy in "Rprs" and the layout without the statement and type lines in "Tsr", both
    // beside the program. False when a file cannot be written.
    bool writeCopies(const ProgramContext &context) const;

    // Appends "title=file" to the user's menu file (created with its folder when missing).
    static bool addToUserMenu(const ProgramContext &context, const QString &title,
                              const QString &fileName);

    // The title a layout line gives, or "" when it is no title line.
    static QString titleOf(const QString &line);
    // The condition fields of a layout line ("{[ADI   ][TARIH:D ]}").
    static QVector<Param> paramsOf(const QString &line);
};

#pragma once

#include <QMap>
#include <QString>
#include <QVector>

class ReportDesign;
class TDDSet;
class TFSDM;

// Designed reports by file: loading a design, filling its named objects and slots, laying it
// out and sending the pages to the preview, a printer or the mail. The catalogue's runs by
// report name and the report chooser of the list forms stand on `produce`.
namespace DesignedReports {

// The named objects a run fills when the design has them ("Picture1", "PictureLogo",
// "PictureLogo2", "Logo": the logo picture; "Unvan1": cleared; "Unvan2": the standard second
// title; "Kosullar": the conditions; "Baslik": the title; "YetkiliAdi", "Yetkili", "Yetkili2":
// the user). Empty texts are left as the design holds them, except "Unvan1".
struct Objects
{
    QString logoPath; // an existing picture file, or empty
    QString unvan2;
    QString conditions;
    QString title;
    QString userName;
};
// The objects of the current session: LOGO/LOGO.JPG of the program folder when it exists,
// the connection-file "Unvan2", the user; conditions and title as given.
Objects sessionObjects(TFSDM &sdm, const QString &conditions = {}, const QString &title = {});
// Fills the objects the design has; the ones it lacks are ignored.
void fillObjects(ReportDesign &design, const Objects &objects);

struct Run
{
    enum class Output { Preview, Print, Mail };
    QString path; // the design file
    // "frDB" … "frDB6"; with no "frDB6" the branch table of the central data module is put
    // there when it is open.
    QMap<QString, const TDDSet *> dataSlots;
    Objects objects;
    Output output = Output::Preview;
    QString printer; // Print: the chosen printer; empty asks with the print dialog
    QString title; // the preview's caption and the report's name in mail subjects
};

// Loads the design (a file that is not ours is refused with the message that offers the
// starter design), fills it and delivers it. False when nothing was delivered; every refusal
// and failure has been shown.
bool produce(TFSDM &sdm, const Run &run);

// A design of the designed-report folder run by its name ("UYEKART.FR3") from up to six data
// sets ("frDB" … "frDB6"; null entries are not given).
struct Request
{
    QString name;
    QVector<const TDDSet *> sources;
    bool printWithoutAsking = false; // straight to the printer, no run-mode dialog
    bool mail = false; // through the mail export
    QString title; // "Baslik"
    QString conditions; // "Kosullar"
    QString version = QStringLiteral("1.0");
};
// The path of a design of the designed-report folder (of the working language).
QString designPath(TFSDM &sdm, const QString &name);
bool run(TFSDM &sdm, const Request &request);
// The same from one data set.
bool runOneSource(TFSDM &sdm, const QString &name, const TDDSet *data);

} // namespace DesignedReports

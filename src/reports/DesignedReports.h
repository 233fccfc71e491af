#pragma once

#include "DesignedReportSinks.h"
#include "design/MailExportInfo.h"

#include <QMap>
#include <QString>
#include <QVector>

#include <functional>

struct PageModel;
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
// The same with the design already in hand (`run.path` is not read).
bool deliver(TFSDM &sdm, ReportDesign &design, const Run &run);

// The mail of a prepared report: the recipient the design gave unless ".", else the "EMAIL"
// field of frDB's current (or first) row when it has one, else empty; the subject given
// unless ".", else "Morvani " + report name + " Çıktısı"; the text given unless ".".
ReportMail mailOf(const MailExportInfo &info, const TDDSet *frDB, const QString &reportName);
// Writes the pages as a PDF into the "Export" folder and hands it to the mail sink. A mail
// that could not go shows "Mail atmayı denerken hata oluştu." and gives false.
bool mail(TFSDM &sdm, const PageModel &pages, const MailExportInfo &info, const TDDSet *frDB,
          const QString &reportName);

// The report a run by name is on (the mail subject's name); set by `run`.
QString currentReportName();

// The run-mode dialog's answers.
enum RunMode { ShowOnScreen = 11, Cancel = 12, Design = 13, Print = 14, Mail = 15 };
// The run-mode dialog for a report name; filled by the report windows. Empty: shown on screen.
using RunModeDialog = std::function<int(TFSDM &, const QString &reportName)>;
RunModeDialog &runModeDialog();
// Is the query dialog open (then a run asks no run mode)? Filled by the report windows.
std::function<bool()> &queryDialogOpen();
// Does the session ask the run mode: level 6 and up, not from within the query dialog.
bool asksRunMode(TFSDM &sdm);

// A design of the designed-report folder run by its name ("UYEKART.FR3") from up to six data
// sets ("frDB" … "frDB6"; null entries are not given).
struct Request
{
    QString name;
    QVector<const TDDSet *> sources;
    bool printWithoutAsking = false; // straight to the printer, no run-mode dialog
    bool mail = false; // through the mail export
    QString printer; // the printer to print on without the print dialog; empty asks
    QString title; // "Baslik"
    QString conditions; // "Kosullar"
    QString version = QStringLiteral("1.0");
    // A missing design: ask before creating the starter design (runs from one data set) or
    // create it and open the designer straight away (runs from several).
    bool askBeforeCreating = false;
};
// The path of a design of the designed-report folder (of the working language).
QString designPath(TFSDM &sdm, const QString &name);
bool run(TFSDM &sdm, const Request &request);
// The same from one data set.
bool runOneSource(TFSDM &sdm, const QString &name, const TDDSet *data);

// Is a designer installed? Says so when not.
bool designerAvailable(TFSDM &sdm);
// The designer on the file, for callers that have checked the user's rights themselves; false
// when none is installed (said).
bool showDesigner(TFSDM &sdm, const QString &path, const QMap<QString, const TDDSet *> &dataSlots);
// "&Dizayn": the operation password "FR Rapor Tasarım", then the designer on the file.
// False when refused or when no designer is available (both shown).
bool openDesigner(TFSDM &sdm, const QString &path, const QMap<QString, const TDDSet *> &dataSlots);
// The starter design saved as the file; false when it cannot be written (shown).
bool createStarter(TFSDM &sdm, const QString &path);

// A text layout of the "Tsr" folder shown as a designed report over the rows: converted, saved
// into the designed-report folder under the name with ".RPR" turned into ".FR3" when that file
// is not there yet, and previewed.
bool showTextLayout(TFSDM &sdm, const QString &templateName, const TDDSet *data,
                    const QString &conditions = {});

} // namespace DesignedReports

#pragma once

#include "output/ExportFiles.h"

#include <QByteArray>
#include <QString>

class OutputTable;
class TFSDM;

// A table as self-describing XML (UTF-8):
//   <Tablo Satir="2">
//     <Alanlar><Alan Ad="UYEID" Baslik="Üye No" Tur="Integer" Boyut="0" Gorunur="1"/>...</Alanlar>
//     <Satirlar><Satir><D>1</D><D Bos="1"/>...</Satir>...</Satirlar>
//   </Tablo>
// One <D> per field in the order of <Alanlar>; values in a neutral form (numbers with ".",
// dates "yyyy-MM-ddTHH:mm:ss"), a NULL as Bos="1". Characters XML cannot carry are dropped.
namespace XmlDump {

QByteArray bytes(const OutputTable &table, const ExportFiles::Progress &progress = {});
// Writes the file (replacing it); throws EException when it cannot be written.
void write(const QString &path, const OutputTable &table, const ExportFiles::Progress &progress = {});
// The dump of the text reports' XML output: "XMLDosya.XML" in the program folder, replaced.
QString dumpToProgramFolder(TFSDM &sdm, const OutputTable &table);
// A grid's "XML" export: the "EXPORT" folder, named after the title, never over an earlier
// file, then opened.
QString exportList(TFSDM &sdm, const OutputTable &table, const QString &title);

} // namespace XmlDump

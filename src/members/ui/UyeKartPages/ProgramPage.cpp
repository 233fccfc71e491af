#include "ProgramPage.h"

#include "session/TFSDM.h"
#include "core/DDSet.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const int ProgramDays = 15; // a new exercise row runs for this many days

} // namespace

ProgramPage::ProgramPage(TFUyeKart &card)
    : UyeKartPage(card, "TSProgram", false)
{
    const StdLookup exercise {QStringLiteral("EGZERSIZID"), QStringLiteral("EGZERSIZ"),
                              QStringLiteral("EGZERSIZID"), QString()};
    StdLookup name = exercise, howTo = exercise;
    name.resultField = QStringLiteral("ADI");
    howTo.resultField = QStringLiteral("ACIKLAMA");
    TDDSet *program = attachTable(
        QStringLiteral("tEgzersiz"), QStringLiteral("UYEEGZERSIZ"), QStringLiteral("SIRA"),
        {{QStringLiteral("EGZADI"), name}, {QStringLiteral("YAPILIS"), howTo}});
    const struct
    {
        const char *name;
        FieldKind kind;
        int size;
    } fields[] = {{"UYEEGZID", FieldKind::AutoInc, 0},   {"UYEID", FieldKind::Integer, 0},
                  {"EGZERSIZID", FieldKind::Integer, 0}, {"ADET", FieldKind::Integer, 0},
                  {"SEFER", FieldKind::Integer, 0},      {"ACIKLAMA", FieldKind::String, 200},
                  {"BASLA", FieldKind::DateTime, 0},     {"BITIR", FieldKind::DateTime, 0},
                  {"SIRA", FieldKind::Integer, 0}};
    for (const auto &f : fields)
        program->addField(QString::fromLatin1(f.name), f.kind, f.size);
    program->addCalculatedField(QStringLiteral("EGZADI"), FieldKind::String, 100);
    program->addCalculatedField(QStringLiteral("YAPILIS"), FieldKind::String, 255);

    auto *layout = new QVBoxLayout(this);
    const QVector<StdGridColumn> columns = {
        {QStringLiteral("SIRA"), QStringLiteral("Sıra"), 40},
        {QStringLiteral("EGZERSIZID"), QStringLiteral("Egzersiz No"), 60},
        {QStringLiteral("EGZADI"), QStringLiteral("Egzersiz Adı"), 160},
        {QStringLiteral("ADET"), QStringLiteral("Adet"), 50},
        {QStringLiteral("SEFER"), QStringLiteral("Sefer"), 50},
        {QStringLiteral("ACIKLAMA"), QStringLiteral("Notlar"), 180},
        {QStringLiteral("BASLA"), QStringLiteral("Başla"), 90},
        {QStringLiteral("BITIR"), QStringLiteral("Bitir"), 90},
        {QStringLiteral("YAPILIS"), QStringLiteral("Yapılış Şekli"), 220},
    };
    layout->addWidget(gridPanel(&DBGProgram, QStringLiteral("DBGProgram"), columns), 1);
    BProgramYazdir = button("BProgramYazdir", QStringLiteral("Programı YAZDIR"), this);
    BProgramYazdir->setEnabled(false); // printed from a designed report
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(BProgramYazdir);
    layout->addLayout(row);
}

void ProgramPage::newRow(TDDSet &row)
{
    const QDate today = sdm().context().today();
    row.setValue(QStringLiteral("BASLA"), QDateTime(today, QTime(0, 0)));
    row.setValue(QStringLiteral("BITIR"), QDateTime(today.addDays(ProgramDays), QTime(0, 0)));
}

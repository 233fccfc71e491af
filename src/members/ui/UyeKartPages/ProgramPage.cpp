/*
 * Shows a member's exercise program from UYEEGZERSIZ, ordered by start date and then sequence. Two
 * calculated columns take an exercise's name and its description from the EGZERSIZ table through
 * the base page's lookups. The field list is set up explicitly here. When an exercise is chosen in
 * the row being edited, the row's repetition count is filled from the program service's standard
 * count.
 */
#include "ProgramPage.h"

#include "session/TFSDM.h"
#include "core/DDSet.h"
#include "members/ExercisePrograms.h"
#include "members/ui/TFUyeKart.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

ProgramPage::ProgramPage(TFUyeKart &card)
    : UyeKartPage(card, "TSProgram", false)
{
    const StdLookup exercise {QStringLiteral("EGZERSIZID"), QStringLiteral("EGZERSIZ"),
                              QStringLiteral("EGZERSIZID"), QString()};
    // Both lookups share the exercise key and table and differ only in the field they return.
    StdLookup name = exercise, howTo = exercise;
    name.resultField = QStringLiteral("ADI");
    howTo.resultField = QStringLiteral("ACIKLAMA");
    TDDSet *program = attachTable(
        QStringLiteral("tEgzersiz"), QStringLiteral("UYEEGZERSIZ"), QStringLiteral("BASLA,SIRA"),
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

    // an exercise chosen in a row brings its standard repetitions, once per choice
    connect(program, &TDDSet::rowChanged, this, [this, program](int row) {
        // Only the current row counts, and only while the table is being edited or inserted;
        // changes on other rows or outside editing are ignored.
        if (row != program->recNo()
            || (program->state() != TDDSet::State::Edit && program->state() != TDDSet::State::Insert))
            return;
        const TField *exercise = program->fieldByName(QStringLiteral("EGZERSIZID"));
        const QVariant chosen = exercise->value();
        // Setting ADET below emits rowChanged again, but the chosen exercise then equals
        // m_countedExercise, so that second call returns and each choice sets the count only once.
        // An exercise equal to the stored value keeps the row's own count.
        if (chosen.isNull() || chosen == m_countedExercise || chosen == exercise->oldValue())
            return;
        m_countedExercise = chosen;
        program->setValue(QStringLiteral("ADET"),
                          ExercisePrograms(sdm()).standardCount(chosen.toLongLong()));
    });
    // Any state change, such as posting or cancelling, clears the guard so that the next edit
    // counts again.
    connect(program, &TDDSet::stateChanged, this, [this] { m_countedExercise = QVariant(); });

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
    connect(BProgramYazdir, &QPushButton::clicked, &card,
            [&card] { card.printMemberReport(&MemberReports::printProgram); });
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(BProgramYazdir);
    layout->addLayout(row);
}

void ProgramPage::newRow(TDDSet &row)
{
    // AfterInsert in the base page sets UYEID before calling newRow, so the id read here is the
    // member's.
    ExercisePrograms(sdm()).newCardRow(row, row.value(QStringLiteral("UYEID")).toLongLong());
}

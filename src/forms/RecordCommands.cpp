/*
 * Carries out the record commands of the list windows on a TDDSet and reports them through the
 * services' dialog seam. Most commands run their data-set call inside guarded, which turns an
 * EAbort into a silent false and any other std::exception into an error message. postRecord and
 * deleteRows catch database errors themselves, to offer the counter repair or to name a
 * referencing table. Each message text passes tr except the error text an exception gives. Without
 * services or a seam nothing is shown and every question counts as answered no.
 */
#include "forms/RecordCommands.h"

#include "core/CoreServices.h"
#include "core/DDSet.h"
#include "core/EException.h"
#include "core/MorvaniDB.h"
#include "core/UiSeam.h"

#include <algorithm>

bool RecordCommands::editing(const TDDSet &ds)
{
    return ds.state() == TDDSet::State::Edit || ds.state() == TDDSet::State::Insert;
}

QVariant RecordCommands::firstValue(const TDDSet &ds)
{
    // An inactive or empty data set, or one without fields, gives an invalid QVariant without
    // touching field 0.
    if (!ds.isActive() || ds.isEmpty() || ds.fieldCount() == 0)
        return {};
    return ds.field(0)->value();
}

void RecordCommands::cancel(TDDSet *ds)
{
    // A null pointer is accepted and does nothing.
    if (ds && editing(*ds))
        ds->cancel();
}

bool RecordCommands::guarded(const QString &failurePrefix, const std::function<void()> &step) const
{
    try {
        step();
        return true;
    } catch (const EAbort &) {
        return false;
    } catch (const std::exception &e) {
        failure(failurePrefix, QString::fromUtf8(e.what()));
        return false;
    }
}

bool RecordCommands::post(TDDSet &ds, const QString &failurePrefix) const
{
    if (!editing(ds))
        return true;
    return guarded(failurePrefix, [&] { ds.post(); });
}

bool RecordCommands::postRecord(TDDSet &ds, bool keepFailed) const
{
    if (!editing(ds))
        return true;
    CoreServices *cs = m_services;
    // the record as typed is kept before anything changes it
    const auto keep = [&] {
        if (keepFailed && cs && cs->context)
            StdDevRules::saveFailedRecords(ds, *cs->context, true);
    };
    try {
        ds.post();
        return true;
    } catch (const EAbort &) {
        return false;
    } catch (const EDatabaseError &e) {
        keep();
        // The repair needs a counters service and a yes. Even after a repair the save has failed,
        // so the error is still shown and false returned, and the caller must post again with the
        // new key.
        if (StdDevRules::canRepairCounter(e.message(), e.errorClass(), ds) && cs && cs->counters
            && confirm(StdDevRules::repairQuestion())) {
            if (StdDevRules::repairCounter(ds, *cs->counters))
                information(StdDevRules::repairedText(e.message()));
        }
        failure({}, e.message());
        return false;
    } catch (const std::exception &e) {
        keep();
        failure({}, QString::fromUtf8(e.what()));
        return false;
    }
}

bool RecordCommands::postLinked(TDDSet &ds, const TDDSet &master, const QString &link) const
{
    if (!editing(ds))
        return true;
    // A malformed link gives an empty link field; the copy from the master is then skipped, while
    // the post still runs.
    const auto [linkField, masterField] = StdDevRules::splitLink(link);
    try {
        // Only a null link field takes the master's value, so a detail row that already names its
        // master keeps it. A failing setValue is reported here with the same prefix the post uses.
        if (!linkField.isEmpty() && master.findField(masterField) && ds.findField(linkField)
            && ds.value(linkField).isNull())
            ds.setValue(linkField, master.value(masterField));
    } catch (const std::exception &e) {
        failure(QStringLiteral("Kayıt yapılamadı : "), QString::fromUtf8(e.what()));
        return false;
    }
    return post(ds, QStringLiteral("Kayıt yapılamadı : "));
}

bool RecordCommands::newRow(TDDSet &ds, bool atEnd) const
{
    return guarded({}, [&] {
        if (atEnd)
            ds.append();
        else
            ds.insert();
    });
}

bool RecordCommands::editRow(TDDSet &ds) const
{
    return guarded({}, [&] { ds.edit(); });
}

bool RecordCommands::copyRow(TDDSet &ds, StdDevRules::CopyRule rule) const
{
    // The values are read before append changes the data set, from the row that is current when
    // the command starts.
    const auto values = StdDevRules::copyValues(ds, ds.recNo(), rule);
    return guarded({}, [&] {
        ds.append();
        for (const auto &v : values) {
            // A copied field the data set cannot find is passed over rather than failing the copy.
            if (TField *f = ds.findField(v.field))
                f->setValue(v.value);
        }
    });
}

bool RecordCommands::deleteRows(TDDSet &ds, QVector<int> rows) const
{
    // the count stays out of the translated text
    const QString question = QString::number(rows.size()) + QLatin1Char(' ')
        + tr(StdDevRules::deleteQuestionText());
    if (!m_services || !m_services->ui || !m_services->ui->confirm(question, UiSeam::Default::No))
        return false;
    // Sorting and dropping duplicates lets the loop below delete from the highest row down, so
    // each delete leaves the rows still to come at their indexes; e.g. {4, 2, 2} becomes {2, 4}
    // and row 4 goes first.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    try {
        if (ds.state() == TDDSet::State::Insert) {
            // the new row goes with its edit; the rows after it move up by one
            const int inserted = ds.recNo();
            ds.cancel();
            rows.removeAll(inserted);
            for (int &r : rows) {
                if (r > inserted)
                    --r;
            }
        } else if (editing(ds)) {
            ds.cancel();
        }
        // Any exception ends the loop, so the rows not yet deleted stay; an EAbort ends it without
        // a message.
        for (int i = rows.size() - 1; i >= 0; --i) {
            // A row the data set cannot move to is skipped.
            if (ds.moveTo(rows.at(i)))
                ds.deleteRecord();
        }
    } catch (const EAbort &) {
    } catch (const EDatabaseError &e) {
        const QString conflict = StdDevRules::deleteConflictText(e.message(), e.errorClass());
        if (conflict.isEmpty())
            failure({}, e.message());
        else
            error(conflict);
    } catch (const std::exception &e) {
        failure({}, QString::fromUtf8(e.what()));
    }
    // True whenever the question was answered yes, also after a failure, whose message has already
    // been shown.
    return true;
}

bool RecordCommands::requiredFilled(const TDDSet &ds, const QString &requiredText) const
{
    const QString missing = StdDevRules::missingRequired(ds, requiredText);
    if (missing.isEmpty())
        return true;
    warning(missing);
    return false;
}

bool RecordCommands::requiredFilled(const TDDSet &ds,
                                    const QList<QPair<QString, QString>> &fields) const
{
    for (const auto &[name, caption] : fields) {
        const TField *f = ds.findField(name);
        // A field the data set lacks is passed over, and one holding only blanks counts as empty;
        // the test stops at the first empty field.
        if (!f || !f->asString().trimmed().isEmpty())
            continue;
        if (m_services && m_services->ui)
            m_services->ui->message(UiSeam::Kind::Warning,
                                    (caption.isEmpty() ? name : caption)
                                        + tr(QStringLiteral(" Alanı Doldurulması Zorunludur"))
                                        + QLatin1Char('\n')
                                        + tr(QStringLiteral(
                                            "Lütfen Kaydetmeden Önce Bu Alanı Doldurunuz")));
        return false;
    }
    return true;
}

QString RecordCommands::tr(const QString &text) const
{
    // Without services the text is used untranslated.
    return m_services ? m_services->tr(text) : text;
}

bool RecordCommands::confirm(const QString &text) const
{
    return m_services && m_services->ui && m_services->ui->confirm(tr(text));
}

bool RecordCommands::confirmDestructive(const QString &text) const
{
    return m_services && m_services->ui
        && m_services->ui->confirm(tr(text), UiSeam::Default::No);
}

void RecordCommands::information(const QString &text) const
{
    if (m_services && m_services->ui)
        m_services->ui->message(UiSeam::Kind::Information, tr(text));
}

void RecordCommands::warning(const QString &text) const
{
    if (m_services && m_services->ui)
        m_services->ui->message(UiSeam::Kind::Warning, tr(text));
}

void RecordCommands::error(const QString &text) const
{
    if (m_services && m_services->ui)
        m_services->ui->message(UiSeam::Kind::Error, tr(text));
}

void RecordCommands::failure(const QString &fixedText, const QString &errorText) const
{
    // An empty fixed text is not passed to tr, so only the error text is shown.
    if (m_services && m_services->ui)
        m_services->ui->message(UiSeam::Kind::Error,
                                (fixedText.isEmpty() ? QString() : tr(fixedText)) + errorText);
}

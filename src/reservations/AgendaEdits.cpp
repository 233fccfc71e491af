/*
 * Writes agenda changes into AJANDA under optimistic conditions. Move, resize and remove each
 * build one statement whose WHERE clause (shownCondition) repeats the shown id, times and resource
 * and requires an unposted row, so it hits the row only while nothing has changed since the load.
 * writeLogged runs that statement together with its change-log row through TDDSet::writeTogether.
 * When nothing is written, notWritten rereads FOLYOCOUNTER to tell a posting apart from another
 * desk's change. assign places a treatment line under similar conditions and then rebuilds its
 * caption through ReservationSave; block appends a new row; dayReportSql builds the day report
 * query from the row as stored.
 */
#include "AgendaEdits.h"

#include "ReservationSave.h"
#include "core/DDSet.h"
#include "core/EException.h"
#include "core/MorvaniDB.h"
#include "core/SqlDialect.h"
#include "session/TFSDM.h"

#include <QSqlQuery>

const QString AgendaEdits::MovePosted = QStringLiteral("Odaya Aktarılmış Değiştirilemez !");
const QString AgendaEdits::ResizePosted = QStringLiteral("Folyoya İşlendiği İçin Değiştirilemez");
const QString AgendaEdits::DeleteRefused
    = QStringLiteral("Adisyon Silinemez Folyoya İşlemediyseniz İptal Yapabilirsiniz!");
const QString AgendaEdits::Changed = QStringLiteral(
    "Rezervasyon Başka Bir Kullanıcı Tarafından Değiştirilmiş, Ajanda Yenileniyor !");
const QString AgendaEdits::PastRefused = QStringLiteral("Eski tarihli İşlemler Değişitirilemez !");
const QString AgendaEdits::PastLineRefused
    = QStringLiteral("Geçmiş tarihli kayıtlar değiştirilemez !");
const QString AgendaEdits::NoEventChosen
    = QStringLiteral("Lütfen Önce Bir Rezervasyonu Kaydı Seçiniz");
const QString AgendaEdits::AssignQuestionTail
    = QStringLiteral(" İçin Tarih ve Kaynak Ataması Yapılacaktır ");
const QString AgendaEdits::BlockCaption = QStringLiteral("O F F   Z A M A N");
const QString AgendaEdits::CancelInsteadSection = QStringLiteral("Ajanda");
const QString AgendaEdits::CancelInsteadKey = QStringLiteral("Silme Yerine İptal Yapılsın");

namespace {

// Appended to every conditioned write, so a row with a non-zero FOLYOCOUNTER is never matched; a
// NULL counter counts as 0 and passes.
const QString Unposted = QStringLiteral(" AND COALESCE(FOLYOCOUNTER,0)=0");

// An invalid QDateTime stands for a NULL column, because '=' never matches NULL in SQL. For
// example, an event with no finish gives "FINISH IS NULL", and a valid one gives "FINISH=" plus
// the dialect's literal.
QString equalsOrNull(const SqlDialect &d, const QString &column, const QDateTime &value)
{
    if (!value.isValid())
        return column + QStringLiteral(" IS NULL");
    return column + QLatin1Char('=') + d.dateTimeLiteral(value);
}

// For example, column C with id 0 gives "COALESCE(C,0)=0", which matches both NULL and 0; id 42
// gives "C=42".
QString idEquals(const QString &column, qint64 id)
{
    // an empty column and 0 are the same "none"
    if (id == 0)
        return QStringLiteral("COALESCE(") + column + QStringLiteral(",0)=0");
    return column + QLatin1Char('=') + QString::number(id);
}

// Writes 0 as NULL, the same "none" that idEquals matches and that block stores for resource 0.
QString idValue(qint64 id)
{
    return id == 0 ? QStringLiteral("NULL") : QString::number(id);
}

} // namespace

AgendaEdits::AgendaEdits(TFSDM &sdm)
    : m_sdm(sdm)
{
}

// A null value, blank text or "0" means unposted; text such as "3" or " 12 " (after trimming)
// means posted. The test compares text, so only the exact string "0" counts as zero.
bool AgendaEdits::posted(const QVariant &folioCounter)
{
    if (folioCounter.isNull())
        return false;
    const QString text = folioCounter.toString().trimmed();
    return !text.isEmpty() && text != QLatin1String("0");
}

QString AgendaEdits::beforeMove(const Event &e)
{
    return posted(e.folioCounter) ? MovePosted : QString();
}

QString AgendaEdits::beforeResize(const Event &e)
{
    return posted(e.folioCounter) ? ResizePosted : QString();
}

// Refuses when the loaded counter is posted, or when the setting reads "1". An unset setting
// defaults to "1", so a delete gets past this only once the setting holds something else and the
// event is unposted.
QString AgendaEdits::beforeDelete(const Event &e) const
{
    if (posted(e.folioCounter)
        || m_sdm.ConfigRead(CancelInsteadSection, CancelInsteadKey, QStringLiteral("1"))
            == QLatin1String("1"))
        return DeleteRefused;
    return {};
}

// The row is read only in the staff mode with second staff members shown. If GOREVLIID is not the
// shown resource but GOREVLIID2 is, the event is the second staff member's copy. A failed query
// throws EDatabaseError; a missing row keeps the mode's column.
QString AgendaEdits::columnOf(const Event &e)
{
    const QString column = AgendaQuery::resourceColumn(e.mode);
    if (!e.twoStaffView || e.mode != AgendaQuery::Mode::Staff)
        return column;
    QSqlQuery q = m_sdm.DB.query();
    if (!m_sdm.DB.exec(q,
                       QStringLiteral("SELECT GOREVLIID,GOREVLIID2 FROM AJANDA WHERE ID=")
                           + QString::number(e.id)))
        throw EDatabaseError(m_sdm.DB.lastError().text(), m_sdm.DB.lastErrorClass());
    // the first staff member's copy wins when both columns name the same person
    if (q.next() && q.value(0).toLongLong() != e.resource && q.value(1).toLongLong() == e.resource)
        return QStringLiteral("GOREVLIID2");
    return column;
}

// For example, id 7 with a valid start, no finish and resource 0 gives " WHERE ID=7 AND
// START=<literal> AND FINISH IS NULL AND COALESCE(col,0)=0 AND COALESCE(FOLYOCOUNTER,0)=0".
QString AgendaEdits::shownCondition(const Event &e, const QString &column) const
{
    const SqlDialect &d = m_sdm.DB.dialect();
    return QStringLiteral(" WHERE ID=") + QString::number(e.id) + QStringLiteral(" AND ")
        + equalsOrNull(d, QStringLiteral("START"), e.start) + QStringLiteral(" AND ")
        + equalsOrNull(d, QStringLiteral("FINISH"), e.finish) + QStringLiteral(" AND ")
        + idEquals(column, e.resource) + Unposted;
}

// The change-log row of a moved or resized event: the shown values and the new ones.
TDDSet::LogRow AgendaEdits::changeLog(const Event &e, const QString &column, const QDateTime &start,
                                      const QDateTime &finish, qint64 resource)
{
    TDDSet::LogRow log;
    log.islem = QStringLiteral("YENILE");
    log.kayitno = QString::number(e.id);
    log.degisiklik = QStringLiteral("BP : ");
    auto change = [&log](const QString &name, const QString &was, const QString &now) {
        // Unchanged values leave no trace, so an event resized without a new resource logs only
        // its times.
        if (was == now)
            return;
        // degisiklik collects "name:was->now / " fragments for the short text; icerik1 collects
        // one line per change, with the name padded to 12 characters and a '\r' ending.
        log.degisiklik += name + QLatin1Char(':') + was + QStringLiteral("->") + now + QStringLiteral(" / ");
        log.icerik1 += name.leftJustified(12, QLatin1Char(' ')) + QStringLiteral(": ") + was
                       + QStringLiteral("\t--> ") + now + QLatin1Char('\r');
    };
    // the resource first: the change text keeps its first hundred characters
    change(column, e.resource ? QString::number(e.resource) : QString(),
           resource ? QString::number(resource) : QString());
    change(QStringLiteral("START"), TField::textOf(e.start, FieldKind::DateTime),
           TField::textOf(start, FieldKind::DateTime));
    change(QStringLiteral("FINISH"), TField::textOf(e.finish, FieldKind::DateTime),
           TField::textOf(finish, FieldKind::DateTime));
    // A resource change and two date-time changes together can run past 100 characters, so the
    // later fragments are the ones cut.
    log.degisiklik.truncate(100);
    return log;
}

// One conditioned statement with its change-log row, written together; the rows it wrote (the
// log row only when the statement found its row).
int AgendaEdits::writeLogged(const QString &sql, const std::function<TDDSet::LogRow()> &log)
{
    // The log callback reads rows, which the write callback sets, so it relies on being called
    // after the statement has run. When the count is not exactly 1 it returns an empty LogRow.
    int rows = 0;
    TDDSet::writeTogether(m_sdm.DB, QStringLiteral("AJANDA"), {},
                          [&] { rows = m_sdm.DB.execOrThrow(sql); },
                          [&] { return rows == 1 ? log() : TDDSet::LogRow(); });
    return rows;
}

// Rereads the counter after a failed write. If the row is posted now, the caller's kind-specific
// message is returned; otherwise (counter null or 0) the result is Changed.
AgendaEdits::Result AgendaEdits::notWritten(const Event &e, const QString &postedMessage)
{
    const QVariant counter = m_sdm.DB.scalar(
        QStringLiteral("SELECT FOLYOCOUNTER FROM AJANDA WHERE ID=") + QString::number(e.id));
    return {false, posted(counter) ? postedMessage : Changed};
}

AgendaEdits::Result AgendaEdits::move(const Event &e, const QDateTime &start,
                                      const QDateTime &finish, qint64 resource)
{
    // Checks only the loaded counter, without a database round trip; the conditioned UPDATE still
    // catches a posting made since the load.
    const QString refused = beforeMove(e);
    if (!refused.isEmpty())
        return {false, refused};
    return rewrite(e, start, finish, resource, MovePosted);
}

AgendaEdits::Result AgendaEdits::resize(const Event &e, const QDateTime &start,
                                        const QDateTime &finish)
{
    const QString refused = beforeResize(e);
    if (!refused.isEmpty())
        return {false, refused};
    // Passing e.resource makes rewrite leave the resource column out of SET.
    return rewrite(e, start, finish, e.resource, ResizePosted);
}

// New times (and resource) of the event, written only while the row is as shown and unposted.
AgendaEdits::Result AgendaEdits::rewrite(const Event &e, const QDateTime &start,
                                         const QDateTime &finish, qint64 resource,
                                         const QString &postedMessage)
{
    const SqlDialect &d = m_sdm.DB.dialect();
    // One column serves both the SET and the WHERE clause, so a second staff member's copy moves
    // in GOREVLIID2 and is matched there too.
    const QString column = columnOf(e);
    QString sql = QStringLiteral("UPDATE AJANDA SET START=") + d.dateTimeLiteral(start)
                  + QStringLiteral(",FINISH=") + d.dateTimeLiteral(finish);
    // The resource is set only when it changes. For example, moving to resource 0 adds
    // ",col=NULL".
    if (resource != e.resource)
        sql += QLatin1Char(',') + column + QLatin1Char('=') + idValue(resource);
    // SET carries the new values, while the WHERE clause still holds the shown ones; both go out
    // as one statement.
    const int rows = writeLogged(sql + shownCondition(e, column),
                                 [&] { return changeLog(e, column, start, finish, resource); });
    // Any count other than exactly 1 counts as not written: the row was changed, removed or
    // posted.
    return rows == 1 ? Result {true, {}} : notWritten(e, postedMessage);
}

AgendaEdits::Result AgendaEdits::remove(const Event &e)
{
    const QString refused = beforeDelete(e);
    if (!refused.isEmpty())
        return {false, refused};
    // the row as it is now goes into the change log, so that it can be restored from there
    TDDSet row(nullptr, QStringLiteral("tAjandaSil"));
    row.setConnection(&m_sdm.DB);
    row.eTableName = QStringLiteral("AJANDA");
    row.eFilter = QStringLiteral("ID=") + QString::number(e.id);
    row.open();
    const int rows = writeLogged(QStringLiteral("DELETE FROM AJANDA") + shownCondition(e, columnOf(e)),
                                 [&row] { return row.buildDeleteLog(); });
    // A row that was posted meanwhile gets DeleteRefused; any other miss gets Changed.
    return rows == 1 ? Result {true, {}} : notWritten(e, DeleteRefused);
}

qint64 AgendaEdits::block(AgendaQuery::Mode mode, qint64 resource, const QDateTime &start,
                          const QDateTime &finish)
{
    // The set is opened on ID=0 as the base for appending one new row, which post writes to
    // AJANDA.
    TDDSet row(nullptr, QStringLiteral("tAjandaBlok"));
    row.setConnection(&m_sdm.DB);
    row.eTableName = QStringLiteral("AJANDA");
    row.eFilter = QStringLiteral("ID=0");
    row.open();
    row.append();
    row.setValue(QStringLiteral("PARENTID"), QVariant());
    row.setValue(QStringLiteral("TYPE"), 0);
    row.setValue(QStringLiteral("DURUM"), BlockState);
    row.setValue(QStringLiteral("START"), start);
    row.setValue(QStringLiteral("FINISH"), finish);
    row.setValue(QStringLiteral("OPTIONS"), 0);
    row.setValue(QStringLiteral("CAPTION"), BlockCaption);
    row.setValue(QStringLiteral("MESSAGE"), BlockCaption);
    row.setValue(QStringLiteral("LABELCOLOR"), BlockColour);
    // A resource of 0 is stored as NULL, the same convention idValue and idEquals use.
    row.setValue(AgendaQuery::resourceColumn(mode),
                 resource == 0 ? QVariant() : QVariant(resource));
    row.post();
    // The new id is read from the set after post.
    return row.value(QStringLiteral("ID")).toLongLong();
}

QString AgendaEdits::assignQuestion(const QString &serviceName)
{
    return serviceName + AssignQuestionTail;
}

// For example, a 10:00 start with 45 minutes finishes at 10:45. A duration of 0 or less, such as a
// null SURE, gives one hour, so the finish is 11:00.
QDateTime AgendaEdits::finishOf(const QDateTime &start, int serviceMinutes)
{
    return serviceMinutes > 0 ? start.addSecs(60 * qint64(serviceMinutes)) : start.addSecs(3600);
}

AgendaEdits::Result AgendaEdits::assign(qint64 lineId, AgendaQuery::Mode mode, qint64 resource,
                                        const QDateTime &start, const QDate &today)
{
    // Only the date is compared, so a start earlier today is still accepted.
    if (start.date() < today)
        return {false, PastRefused};
    const SqlDialect &d = m_sdm.DB.dialect();
    const QString id = QString::number(lineId);
    // The duration comes from the line's service in KRHIZMET; a null SURE reads as 0 through toInt
    // and falls back to finishOf's one hour.
    const int minutes
        = m_sdm.DB
              .scalar(QStringLiteral("SELECT SURE FROM KRHIZMET WHERE HIZMETID=(SELECT HIZMETID "
                                     "FROM AJANDA WHERE ID=")
                      + id + QLatin1Char(')'))
              .toInt();
    // a line that started before today is history; a posted or cancelled one is not the desk's
    const QString open = QStringLiteral(" WHERE ID=") + id
        + QStringLiteral(" AND COALESCE(DURUM,0)<9")
        + QStringLiteral(" AND (START IS NULL OR START>=") + d.dateLiteral(today) + QLatin1Char(')')
        + Unposted;
    // COALESCE keeps the line's own label colour and sets LineColour only where LABELCOLOR is
    // NULL.
    const int rows = m_sdm.DB.execOrThrow(
        QStringLiteral("UPDATE AJANDA SET START=") + d.dateTimeLiteral(start)
        + QStringLiteral(",FINISH=") + d.dateTimeLiteral(finishOf(start, minutes))
        + QLatin1Char(',') + AgendaQuery::resourceColumn(mode) + QLatin1Char('=')
        + idValue(resource) + QStringLiteral(",LABELCOLOR=COALESCE(LABELCOLOR,")
        + QString::number(LineColour) + QLatin1Char(')') + open);
    // The caption is rebuilt only after the line was actually written.
    if (rows == 1) {
        applyLineCaption(lineId);
        return {true, {}};
    }
    // Works out why no row matched: a missing row gives Changed, a posted one MovePosted, a start
    // before today PastLineRefused. Anything else, such as DURUM 9 or more, gives Changed.
    QSqlQuery q = m_sdm.DB.query();
    if (!m_sdm.DB.exec(q, QStringLiteral("SELECT FOLYOCOUNTER,START FROM AJANDA WHERE ID=") + id))
        throw EDatabaseError(m_sdm.DB.lastError().text(), m_sdm.DB.lastErrorClass());
    if (!q.next())
        return {false, Changed};
    if (posted(q.value(0)))
        return {false, MovePosted};
    const QDateTime was = SqlDialect::parseDateTime(q.value(1));
    if (was.isValid() && was.date() < today)
        return {false, PastLineRefused};
    return {false, Changed};
}

// The row is put into edit so ReservationSave can compute the caption in its buffer. Only the
// caption, cut to LineCaptionLength, is taken; the edit is cancelled, so nothing else in the
// buffer is written, and the caption goes out through a plain UPDATE.
void AgendaEdits::applyLineCaption(qint64 lineId)
{
    TDDSet row(nullptr, QStringLiteral("tAjandaSatir"));
    row.setConnection(&m_sdm.DB);
    row.eTableName = QStringLiteral("AJANDA");
    row.eFilter = QStringLiteral("ID=") + QString::number(lineId);
    row.open();
    // A line that is gone gets no caption.
    if (row.isEmpty())
        return;
    const QString before = row.value(QStringLiteral("CAPTION")).toString();
    row.edit();
    ReservationSave(m_sdm).applyCaption(row);
    const QString caption = row.value(QStringLiteral("CAPTION")).toString().left(LineCaptionLength);
    row.cancel();
    // Comparing with the stored caption spares an UPDATE when the rebuilt caption is the same.
    if (caption != before)
        m_sdm.DB.execOrThrow(QStringLiteral("UPDATE AJANDA SET CAPTION=")
                             + SqlDialect::quote(caption) + QStringLiteral(" WHERE ID=")
                             + QString::number(lineId));
}

// For day D, columns GOREVLIID and GOREVLIID2 and resource 9, this gives "WHERE START>=D AND
// START<D+1 AND ID IN (SELECT ID FROM AJANDA WHERE GOREVLIID=9 OR GOREVLIID2=9) ORDER BY START".
// The START range is half-open. Resource 0 matches rows with no resource in any listed column.
QString AgendaEdits::dayReportCondition(const SqlDialect &d, const QDate &day,
                                        const QStringList &columns, qint64 resource,
                                        bool includeOptional)
{
    QStringList held;
    for (const QString &column : columns)
        held << idEquals(column, resource);
    // the view names its resources, not their ids: the rows are found by id in the table
    return QStringLiteral("WHERE ")
        + (includeOptional ? QString() : QStringLiteral("COALESCE(OPS,0)<>1 AND "))
        + QStringLiteral("START>=") + d.dateLiteral(day) + QStringLiteral(" AND START<")
        + d.dateLiteral(day.addDays(1)) + QStringLiteral(" AND ID IN (SELECT ID FROM AJANDA WHERE ")
        + held.join(QStringLiteral(" OR ")) + QStringLiteral(") ORDER BY START ");
}

// The start and resource are read from the row as stored, not from the shown event, so the report
// follows the row even if it moved. A failed query throws EDatabaseError.
QString AgendaEdits::dayReportSql(const Event &e, bool includeOptional)
{
    if (e.id == 0)
        throw EException(NoEventChosen);
    const QString column = columnOf(e);
    QSqlQuery q = m_sdm.DB.query();
    if (!m_sdm.DB.exec(q,
                       QStringLiteral("SELECT START,") + column
                           + QStringLiteral(" FROM AJANDA WHERE ID=") + QString::number(e.id)))
        throw EDatabaseError(m_sdm.DB.lastError().text(), m_sdm.DB.lastErrorClass());
    if (!q.next())
        throw EException(NoEventChosen);
    const QDateTime start = SqlDialect::parseDateTime(q.value(0));
    // where the agenda shows second staff members, a staff member's day holds both columns
    QStringList columns {AgendaQuery::resourceColumn(e.mode)};
    if (e.twoStaffView && e.mode == AgendaQuery::Mode::Staff)
        columns << QStringLiteral("GOREVLIID2");
    return QStringLiteral("SELECT * FROM VWAJANDA3 ")
        + dayReportCondition(m_sdm.DB.dialect(), start.date(), columns, q.value(1).toLongLong(),
                             includeOptional);
}

#pragma once

#include "AgendaQuery.h"
#include "core/DDSet.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class TFSDM;

// What the agenda writes into AJANDA when an event is moved, resized, deleted or blocked, and
// when a spa treatment is placed on it. Each change of a shown event is one statement that
// finds the row only while it still holds what the agenda showed (its times, its resource) and
// is not posted to a folio; when another desk got there first nothing is written and the
// caller puts the event back and loads the agenda again. No double-booking test is made here:
// the agenda moves what the desk drags.
//
//   AgendaEdits edits(sdm);
//   const AgendaEdits::Result r = edits.move(shown, newStart, newFinish, newStaff);
//   if (!r.done) { warn(r.message); reload(); }
class AgendaEdits
{
public:
    static const QString MovePosted; // "Odaya Aktarılmış Değiştirilemez !"
    static const QString ResizePosted; // "Folyoya İşlendiği İçin Değiştirilemez"
    static const QString
        DeleteRefused; // "Adisyon Silinemez Folyoya İşlemediyseniz İptal Yapabilirsiniz!"
    static const QString Changed; // another desk changed or removed the row since the load
    static const QString PastRefused; // "Eski tarihli İşlemler Değişitirilemez !"
    static const QString PastLineRefused; // "Geçmiş tarihli kayıtlar değiştirilemez !"
    static const QString NoEventChosen; // "Lütfen Önce Bir Rezervasyonu Kaydı Seçiniz"
    static const QString AssignQuestionTail; // " İçin Tarih ve Kaynak Ataması Yapılacaktır "
    static const QString BlockCaption; // "O F F   Z A M A N"
    static constexpr int BlockColour = 0x808080;
    static constexpr int BlockState = 2; // DURUM of a blocked time
    static constexpr int LineColour = 0x00ffff; // a treatment line's colour when it has none
    static constexpr int LineCaptionLength = 50; // a treatment line's caption is cut here
    // "Ajanda"/"Silme Yerine İptal Yapılsın", default "1": the calendar deletes nothing.
    static const QString CancelInsteadSection;
    static const QString CancelInsteadKey;

    // An event as the agenda shows it.
    struct Event
    {
        qint64 id = 0;
        QDateTime start;
        QDateTime finish;
        AgendaQuery::Mode mode = AgendaQuery::Mode::Staff;
        qint64 resource = 0; // the column it is shown in
        QVariant folioCounter; // FOLYOCOUNTER as loaded
        // Read from QAJANDA: in the staff mode the shown staff member may be GOREVLIID2.
        bool twoStaffView = false;
    };

    struct Result
    {
        bool done = false;
        QString message; // why nothing was written; empty when done
    };

    explicit AgendaEdits(TFSDM &sdm);

    // The tests made before the calendar lets a change start (the loaded FOLYOCOUNTER and,
    // for deleting, the setting): the refusal, or empty.
    static bool posted(const QVariant &folioCounter);
    static QString beforeMove(const Event &e);
    static QString beforeResize(const Event &e);
    QString beforeDelete(const Event &e) const;

    // The writes; each refuses with the message of its kind when the row is posted now.
    Result move(const Event &e, const QDateTime &start, const QDateTime &finish, qint64 resource);
    Result resize(const Event &e, const QDateTime &start, const QDateTime &finish);
    Result remove(const Event &e);

    // "İzinli Zamanı Bloke Et": a blocked time of the resource; returns the new row's id.
    qint64 block(AgendaQuery::Mode mode, qint64 resource, const QDateTime &start,
                 const QDateTime &finish);

    // "Seçili Tarih ve Kişiye Ata": the treatment line gets the start, the finish of its
    // service's duration and the mode's resource column, a colour when it has none, and then
    // its caption rebuilt as a saved reservation's (cut to 50 characters). Refused for a past
    // start, a line that has passed (started before today), is posted or cancelled.
    static QString assignQuestion(const QString &serviceName);
    static QDateTime finishOf(const QDateTime &start, int serviceMinutes);
    Result assign(qint64 lineId, AgendaQuery::Mode mode, qint64 resource, const QDateTime &start,
                  const QDate &today = QDate::currentDate());

    // "Yetkili Günlük Raporu": the day of the event's resource over VWAJANDA3, the rows that
    // hold it in any of the columns (the mode's; with second staff members shown, both staff
    // columns). Rows marked special (OPS 1) only when includeOptional.
    static QString dayReportCondition(const SqlDialect &d, const QDate &day,
                                      const QStringList &columns, qint64 resource,
                                      bool includeOptional);
    // The statement for a chosen event; throws EException with NoEventChosen when id is 0 or
    // the row is gone.
    QString dayReportSql(const Event &e, bool includeOptional);

private:
    static TDDSet::LogRow changeLog(const Event &e, const QString &column, const QDateTime &start,
                                    const QDateTime &finish, qint64 resource);
    int writeLogged(const QString &sql, const std::function<TDDSet::LogRow()> &log);
    Result rewrite(const Event &e, const QDateTime &start, const QDateTime &finish,
                   qint64 resource, const QString &postedMessage);
    // The column of the row the event stands for: the mode's, or GOREVLIID2 for the second
    // staff member's copy; empty when the row no longer holds the shown resource.
    QString columnOf(const Event &e);
    QString shownCondition(const Event &e, const QString &column) const;
    Result notWritten(const Event &e, const QString &postedMessage);
    void applyLineCaption(qint64 lineId);

    TFSDM &m_sdm;
};

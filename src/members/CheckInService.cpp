#include "CheckInService.h"

#include "FrontDeskSql.h"
#include "session/TFSDM.h"
#include "core/CoreServices.h"
#include "core/DDSet.h"
#include "core/EException.h"
#include "core/MorvaniDB.h"
#include "core/SqlDialect.h"

#include <QSqlQuery>
#include <QSqlRecord>

const QString CheckInService::KeyInUse = QStringLiteral("Bu Anahtar Kullanılmakta ");
const QString CheckInService::QuotaUsedUp = QStringLiteral("Üyelik Süresi İçerisinde Geliş Sayınız Tükenmiştir !");
const QString CheckInService::MembershipEnded = QStringLiteral("Üyeliğiniz Bitmiştir ; Lütfen Yeniletiniz.");
const QString CheckInService::CardNotFound = QStringLiteral(" Nolu  Kart Bulunamadı");

namespace {

const QDate NoDate(2000, 1, 1); // the period of a member without dates

// The member columns a visit copies at entry (recordEntry), with the id and the period.
const QStringList EntryColumns {QStringLiteral("UYEID"), QStringLiteral("ADI"), QStringLiteral("SOYADI"),
                                QStringLiteral("KARTNO"), QStringLiteral("TEL"), QStringLiteral("CEP"),
                                QStringLiteral("DTARIHI"), QStringLiteral("EVLILIKT"), QStringLiteral("VIP"),
                                QStringLiteral("UYEBAS"), QStringLiteral("UYEBITIS")};

QVariantMap currentRow(const TDDSet &ds)
{
    QVariantMap row;
    for (int i = 0; i < ds.fieldCount(); ++i)
        row.insert(ds.field(i)->fieldName.toUpper(), ds.field(i)->value());
    return row;
}

QDate dateOf(const QVariant &v)
{
    return v.isNull() ? QDate() : SqlDialect::parseDateTime(v).date();
}

// The visit table for writing, as yet without rows: its fields come from the connection's
// column cache, so that no statement is sent. Numbers left empty stay NULL: a member's visit has
// no hotel reservation number (KNO), a guest's no member.
void newVisitTable(TDDSet &visit, TMorvaniDB &db)
{
    visit.setConnection(&db);
    visit.eTableName = QStringLiteral("UYEGELIS");
    visit.eNotSetNumFZero = true;
    visit.openEmpty();
}

// The newest open visit that matches a condition (the whole row, for the change-log row of its
// check-out); false when there is none.
bool openVisitWhere(TDDSet &visit, TMorvaniDB &db, const QString &condition)
{
    visit.setConnection(&db);
    visit.eTableName = QStringLiteral("UYEGELIS");
    visit.eFilter = QStringLiteral("CIKISSAAT IS NULL AND ") + condition;
    visit.eOrder = QStringLiteral("TARIH DESC, SAAT DESC, UYEGELISID DESC");
    visit.eTop = QStringLiteral("1");
    visit.eNotSetNumFZero = true;
    visit.open();
    return !visit.isEmpty();
}


} // namespace

CheckInService::CheckInService(TFSDM &sdm, TMorvaniDB *hotel)
    : m_sdm(sdm)
    , m_hotel(hotel)
{
}

CheckInService::Settings CheckInService::readSettings() const
{
    SettingsStore &st = m_sdm.settings();
    const QString giris = QStringLiteral("Giris");
    Settings s;
    s.hotelActive = st.ConfigRead(giris, QStringLiteral("Otel Spa Girisi Aktif"), QStringLiteral("1")) == QLatin1String("1");
    s.askKey = st.ConfigRead(giris, QStringLiteral("Giriste Anahtar Nosu Sor"), QStringLiteral("0")) == QLatin1String("1");
    s.keyRequired = st.ConfigRead(giris, QStringLiteral("Giriste Anahtar Nosu Zorunlu"), QStringLiteral("1")) == QLatin1String("1");
    s.warnExpired = st.ConfigRead(giris, QStringLiteral("Üyeligi Bitmisse Uyar"), QStringLiteral("0")) == QLatin1String("1");
    s.askPayment = st.ConfigRead(giris, QStringLiteral("Borcu Varsa Odeme Sor"), QStringLiteral("0")) == QLatin1String("1");
    if (s.hotelActive)
        s.hotelDatabase = st.ConfigRead(QStringLiteral("HOTEL"), QStringLiteral("HOTEL Database Adı"), QString()).trimmed();
    return s;
}

// ------------------------------------------------------------------ card read at the desk

CheckInService::ReadResult CheckInService::readCard(const QString &card, const KeyPrompt &prompt)
{
    ReadResult result;
    if (card.isEmpty())
        return result;
    const Settings s = readSettings();

    // member branch: the card's member as it is now (the entry copies it)
    Member member = readCardMember(QStringLiteral("SELECT * FROM UYEKART WHERE KARTNO=") + SqlDialect::quote(card));
    if (member.found) {
        // an open visit of the card: this read is the check-out. When another desk closed the
        // visit a moment ago, the exit it wrote stands and the member has left all the same.
        ClosedVisit closed;
        if (checkOutCard(card, &closed)) {
            result.outcome = Outcome::CheckedOut;
            result.visitId = closed.id;
            result.name = closed.name;
            result.key = closed.key;
            return result;
        }
        if (!s.askKey) {
            result.visitId = recordEntry(member, QString());
            result.outcome = Outcome::CheckedIn;
            return result;
        }
        qint64 recorded = 0;
        const RecordEntry record = [&](const QString &key) {
            // the window shows the member as it read it; the entry copies the current row
            const Member now = readCardMember(QStringLiteral("SELECT * FROM UYEKART WHERE UYEID=") + QString::number(member.id()));
            recorded = recordEntry(now.found ? now : member, key);
        };
        if (prompt && prompt(card, record) && recorded) {
            result.visitId = recorded;
            result.outcome = Outcome::CheckedIn;
            return result;
        }
    }

    // hotel guests, when the spa serves a hotel
    if (s.hotelActive && !s.hotelDatabase.isEmpty() && readHotelGuest(card, result))
        return result;
    return result;
}

bool CheckInService::readHotelGuest(const QString &card, ReadResult &result)
{
    if (!m_hotel)
        return false;
    TDDSet guest(nullptr, QStringLiteral("qOtel"));
    guest.setConnection(m_hotel);
    guest.setCommandText(QStringLiteral("SELECT REZKISI.*,RES.ODANO AS ODANO FROM REZKISI,RES "
                                        "WHERE REZKISI.KNO=RES.KNO AND MKARTNO=")
                         + SqlDialect::quote(card));
    guest.open();
    if (guest.isEmpty())
        return false;
    const QVariantMap g = currentRow(guest);

    // every read opens a fresh visit; an open one of the card is closed first, in one step
    TMorvaniDB &db = m_sdm.DB;
    const bool own = !db.inTransaction() && db.transaction();
    try {
        checkOutCard(card);
        TDDSet visit(nullptr, QStringLiteral("tGelis"));
        newVisitTable(visit, db);
        const QDateTime now = m_sdm.context().now();
        visit.append();
        visit.setValue(QStringLiteral("MID"), g.value(QStringLiteral("MID")));
        visit.setValue(QStringLiteral("KNO"), g.value(QStringLiteral("KNO")));
        visit.setValue(QStringLiteral("ODANO"), g.value(QStringLiteral("ODANO")).toString().left(10));
        visit.setValue(QStringLiteral("TARIH"), QDateTime(now.date(), QTime(0, 0)));
        visit.setValue(QStringLiteral("SAAT"), SqlDialect::timeOfDay(now.time()));
        visit.setValue(QStringLiteral("BASLAMA"), g.value(QStringLiteral("CITARIHI")));
        visit.setValue(QStringLiteral("BITIS"), g.value(QStringLiteral("COUTTARIHI")));
        visit.setValue(QStringLiteral("KARTNO"), g.value(QStringLiteral("MKARTNO")).toString().left(50));
        visit.setValue(QStringLiteral("ADISOYADI"), (g.value(QStringLiteral("AD")).toString() + QLatin1Char(' ')
                                                     + g.value(QStringLiteral("SOYAD")).toString()).left(150));
        visit.setValue(QStringLiteral("TIP"), QStringLiteral("GELDI"));
        visit.post();
        if (own)
            db.commit();
        result.outcome = Outcome::GuestCheckedIn;
        result.visitId = visit.value(QStringLiteral("UYEGELISID")).toLongLong();
        return true;
    } catch (...) {
        if (own)
            db.rollback();
        throw;
    }
}

// ------------------------------------------------------------------ check-in window's checks

CheckInService::Member CheckInService::readMember(const QString &sql)
{
    TDDSet ds(nullptr, QStringLiteral("qUye"));
    ds.setConnection(&m_sdm.DB);
    ds.setCommandText(sql);
    ds.open();
    Member m;
    if (ds.isEmpty())
        return m;
    m.found = true;
    m.row = currentRow(ds);
    fillPeriod(m);
    return m;
}

// The member a card read copies into the entry: its EntryColumns as the driver gives them. The
// row is only read, so it needs no data set (the entry's own fields turn the values into their
// kinds).
CheckInService::Member CheckInService::readCardMember(const QString &sql)
{
    TMorvaniDB &db = m_sdm.DB;
    QSqlQuery q = db.query();
    if (!db.exec(q, sql))
        throw EDatabaseError(db.lastError().text(), db.lastErrorClass());
    Member m;
    if (!q.next())
        return m;
    const QSqlRecord record = q.record();
    for (int i = 0, n = record.count(); i < n; ++i) {
        const QString name = record.fieldName(i);
        for (const QString &c : EntryColumns) {
            if (name.compare(c, Qt::CaseInsensitive) == 0) {
                m.row.insert(c, q.value(i));
                break;
            }
        }
    }
    m.found = true;
    fillPeriod(m);
    return m;
}

void CheckInService::fillPeriod(Member &m)
{
    m.start = dateOf(m.row.value(QStringLiteral("UYEBAS")));
    m.end = dateOf(m.row.value(QStringLiteral("UYEBITIS")));
    if (!m.start.isValid()) {
        m.start = NoDate;
        m.end = NoDate;
    } else if (!m.end.isValid()) {
        m.end = NoDate;
    }
    // the end is a day: the membership runs through it
    m.expired = m_sdm.context().now() > QDateTime(m.end, QTime(0, 0));
}

int CheckInService::countVisitedDays(const Member &m)
{
    return m_sdm.DB.scalar(FrontDeskSql::visitedDays(m_sdm.DB.dialect(), m.id(), m.start, m.end)).toInt();
}

bool CheckInService::visitedToday(const Member &m)
{
    const QDate today = m_sdm.context().today();
    if (today < m.start || today > m.end)
        return false;
    const QVariant any = m_sdm.DB.scalar(QStringLiteral("SELECT UYEGELISID FROM UYEGELIS WHERE UYEID=")
                                         + QString::number(m.id()) + QStringLiteral(" AND TARIH=")
                                         + m_sdm.DB.dialect().dateLiteral(today) + QStringLiteral(" LIMIT 1"));
    return any.isValid() && !any.isNull();
}

CheckInService::Member CheckInService::lookupCard(const QString &card)
{
    if (card.isEmpty())
        return {};
    Member m = readMember(FrontDeskSql::memberLookup(QStringLiteral("UYEKART.KARTNO=") + SqlDialect::quote(card)));
    if (!m.found)
        return m;
    const Settings s = readSettings();
    // a refusal-like notice: a warning (with the beep), though the entry may still go on
    if (s.warnExpired && m.expired && m_sdm.services().ui)
        m_sdm.services().ui->message(UiSeam::Kind::Warning, m_sdm.services().tr(MembershipEnded));
    const int visited = countVisitedDays(m);
    m.row.insert(QStringLiteral("ONCEKIGELIS"), visited);

    TDDSet last(nullptr, QStringLiteral("qSonGelis"));
    last.setConnection(&m_sdm.DB);
    last.setCommandText(QStringLiteral("SELECT * FROM UYEGELIS WHERE UYEID=") + QString::number(m.id())
                        + QStringLiteral(" ORDER BY TARIH DESC, SAAT DESC LIMIT 1"));
    last.open();
    if (!last.isEmpty())
        m.lastVisit = currentRow(last);

    // the quota is a number of days: a day already counted is not a new entry
    const int quota = m.row.value(QStringLiteral("GIRISSAYISI")).toInt();
    if (quota != 0 && visited >= quota && !visitedToday(m))
        throw EQuotaUsedUp(m_sdm.services().tr(QuotaUsedUp), m);
    return m;
}

CheckInService::Member CheckInService::lookupMember(qint64 memberId)
{
    return readMember(FrontDeskSql::memberLookup(QStringLiteral("UYEKART.UYEID=") + QString::number(memberId)));
}

bool CheckInService::paymentQuestionDue(const Member &m) const
{
    return m.found && readSettings().askPayment && m.extraBalance() > 0.01;
}

QString CheckInService::paymentQuestion(double amount)
{
    return QStringLiteral("Uyenin ") + TField::textOf(amount, FieldKind::Float)
           + QStringLiteral(" Borcu Var Şimdi Ödeme Alınacak mı ?");
}

QString CheckInService::checkOutNotice(const QString &name, const QString &key) const
{
    const CoreServices &cs = m_sdm.services();
    QString text = name.trimmed() + cs.tr(QStringLiteral(" Çıkış Yaptı"));
    if (!key.isEmpty())
        text += cs.tr(QStringLiteral(" ; Geri Alınacak Anahtar No : ")) + key;
    return text;
}

QString CheckInService::keyOf(const QString &typed)
{
    return typed.left(KeyLength);
}

void CheckInService::checkKeyFree(const QString &key)
{
    if (key.isEmpty())
        return;
    const QVariant holder = m_sdm.DB.scalar(QStringLiteral("SELECT UYEGELISID FROM UYEGELIS WHERE CIKISSAAT IS NULL AND ANAHTARNO=")
                                            + SqlDialect::quote(key));
    if (holder.isValid() && !holder.isNull())
        throw EException(m_sdm.services().tr(KeyInUse));
}

// ------------------------------------------------------------------ writing visits

qint64 CheckInService::recordEntry(const Member &m, const QString &key)
{
    const QVariantMap &r = m.row;
    TDDSet visit(nullptr, QStringLiteral("tGelis"));
    newVisitTable(visit, m_sdm.DB);
    const QDateTime now = m_sdm.context().now();
    visit.append();
    visit.setValue(QStringLiteral("UYEID"), r.value(QStringLiteral("UYEID")));
    visit.setValue(QStringLiteral("TARIH"), QDateTime(now.date(), QTime(0, 0)));
    visit.setValue(QStringLiteral("SAAT"), SqlDialect::timeOfDay(now.time()));
    visit.setValue(QStringLiteral("ANAHTARNO"), keyOf(key));
    visit.setValue(QStringLiteral("BASLAMA"), r.value(QStringLiteral("UYEBAS")));
    visit.setValue(QStringLiteral("BITIS"), r.value(QStringLiteral("UYEBITIS")));
    visit.setValue(QStringLiteral("KARTNO"), r.value(QStringLiteral("KARTNO")));
    visit.setValue(QStringLiteral("ADISOYADI"), (r.value(QStringLiteral("ADI")).toString() + QLatin1Char(' ')
                                                 + r.value(QStringLiteral("SOYADI")).toString()).left(150));
    visit.setValue(QStringLiteral("TEL"), r.value(QStringLiteral("TEL")));
    visit.setValue(QStringLiteral("CEP"), r.value(QStringLiteral("CEP")));
    visit.setValue(QStringLiteral("DTARIHI"), r.value(QStringLiteral("DTARIHI")));
    visit.setValue(QStringLiteral("EVLILIKT"), r.value(QStringLiteral("EVLILIKT")));
    const int vip = r.value(QStringLiteral("VIP")).toInt();
    visit.setValue(QStringLiteral("VIPSTATU"), vip != 0 ? QStringLiteral("VIPUYE") : QString());
    visit.setValue(QStringLiteral("TIP"), QStringLiteral("GELDI"));
    try {
        visit.post();
    } catch (const EDatabaseError &e) {
        // another desk handed out the key a moment ago: the open visits' keys are unique
        if (e.errorClass() == SqlErrorClass::UniqueViolation)
            throw EException(m_sdm.services().tr(KeyInUse));
        throw;
    }
    return visit.value(QStringLiteral("UYEGELISID")).toLongLong();
}

bool CheckInService::checkOut(qint64 visitId, ClosedVisit *closed)
{
    TDDSet visit(nullptr, QStringLiteral("tGelis"));
    if (!openVisitWhere(visit, m_sdm.DB, QStringLiteral("UYEGELISID=") + QString::number(visitId)))
        return false;
    return closeVisit(visit, closed);
}

bool CheckInService::checkOutCard(const QString &card, ClosedVisit *closed)
{
    TDDSet visit(nullptr, QStringLiteral("tGelis"));
    if (!openVisitWhere(visit, m_sdm.DB, QStringLiteral("KARTNO=") + SqlDialect::quote(card)))
        return false;
    closeVisit(visit, closed); // false only when another desk closed it first: it is closed all the same
    return true;
}

bool CheckInService::closeVisit(TDDSet &visit, ClosedVisit *closed)
{
    const qint64 id = visit.value(QStringLiteral("UYEGELISID")).toLongLong();
    if (closed) {
        closed->id = id;
        closed->name = visit.value(QStringLiteral("ADISOYADI")).toString();
        closed->key = visit.value(QStringLiteral("ANAHTARNO")).toString();
    }
    // one UPDATE that holds only while the visit is still open ("CIKISSAAT IS NULL" from the
    // row as read): of two desks closing it at once, only the first writes its exit time
    visit.setKeyFields(QStringLiteral("UYEGELISID;CIKISSAAT"));
    visit.edit();
    visit.setValue(QStringLiteral("CIKISSAAT"), SqlDialect::timeOfDay(m_sdm.context().now().time()));
    visit.setValue(QStringLiteral("TIP"), QStringLiteral("CIKTI"));
    try {
        visit.post();
    } catch (const EDatabaseError &e) {
        // no row updated (nothing written, no change-log row): closed or deleted meanwhile by
        // another desk; any other failure goes on to the caller
        if (e.errorClass() != SqlErrorClass::RowGone)
            throw;
        visit.cancel();
        return false;
    }
    return true;
}


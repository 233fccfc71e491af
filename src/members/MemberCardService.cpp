/*
 * Holds the member card window's rules outside the window: a new member's defaults, the card
 * number check and save, posting the membership fee, visit frequency, age and birth date,
 * calculated fields, opening a relative's card and the balance text. Most methods read or set
 * columns on the current row of the card's TDDSet. postMembershipFee instead takes a Fee that
 * feeOf copied from that row and writes UYEISLEM rows directly. Messages go through the core
 * services' translation, and the user is reached only through the optional UiSeam: without one
 * askAge does nothing and postMembershipFee posts silently.
 */
#include "MemberCardService.h"

#include "sales/Balances.h"
#include "session/TFSDM.h"
#include "core/DDSet.h"
#include "core/EException.h"
#include "core/MorvaniDB.h"
#include "core/SqlDialect.h"
#include "core/TurkishText.h"

#include <QSqlError>

const QString MemberCardService::CardInUse = QStringLiteral("Bu Kartno Kullanılmaktadır");
const QString MemberCardService::StartUnknown = QStringLiteral("Uyelik Başlama Tarihi Belirsiz.");
const QString MemberCardService::TypeUnknown = QStringLiteral("Uyelik Tipi Belirsiz.");
const QString MemberCardService::FeeAlreadyPosted
    = QStringLiteral("Bu Tarihler Arasında Bir Üyelik Ücreti Eklenmiş Tekrar Ekleyemezsiniz.");
const QString MemberCardService::MemberNotSaved = QStringLiteral("Üye Kartını Kaydetmeden İşlem Yapamazsınız");
const QString MemberCardService::AmountInvalid = QStringLiteral("Tutar Geçersiz : ");
const QString MemberCardService::MainMember = QStringLiteral("Asil");
const QString MemberCardService::Spouse = QStringLiteral("Eş");
const QString MemberCardService::Child = QStringLiteral("Çocuk");

namespace {

const int MembershipDays = 30;
const int DescriptionLength = 100; // UYEISLEM.ACIKLAMA
const int NameLength = 25;         // UYEKART.ADI, SOYADI

// A missing or NULL value gives an invalid date, which callers treat as unknown.
QDate dateOf(const QVariant &v)
{
    return (!v.isValid() || v.isNull()) ? QDate() : SqlDialect::parseDateTime(v).date();
}

// A time setting as typed ("08:00", "8:00", "08:00:00"); invalid when it is none.
QTime timeOf(const QString &text)
{
    const QString t = text.trimmed();
    // e.g. "8:00" matches "H:mm" and "08:00:00" matches "H:mm:ss"; an empty or other text matches
    // none and gives an invalid time.
    for (const char *format : {"H:mm:ss", "H:mm", "HH:mm:ss", "HH:mm"}) {
        const QTime time = QTime::fromString(t, QLatin1String(format));
        if (time.isValid())
            return time;
    }
    return {};
}

void setIfPresent(TDDSet &ds, const QString &name, const QVariant &value)
{
    // Calculated columns may be absent from the data set; writing one that is absent does nothing,
    // and reading one gives an invalid value.
    if (TField *f = ds.findField(name))
        f->setValue(value);
}

QVariant valueIfPresent(const TDDSet &ds, const QString &name)
{
    const TField *f = ds.findField(name);
    return f ? f->value() : QVariant();
}

bool hasValue(const QVariant &v)
{
    // An empty string counts as no value, like NULL.
    return v.isValid() && !v.isNull() && !v.toString().isEmpty();
}

} // namespace

MemberCardService::MemberCardService(TFSDM &sdm)
    : m_sdm(sdm)
{
}

// ------------------------------------------------------------------ new member

MemberCardService::Defaults MemberCardService::newMemberDefaults() const
{
    SettingsStore &st = m_sdm.settings();
    const QString section = QStringLiteral("Uye Kart");
    Defaults d;
    d.active = QStringLiteral("A");
    d.start = m_sdm.context().today();
    // e.g. a member created on the 1st of a 31-day month ends on the 31st.
    d.end = d.start.addDays(MembershipDays);
    // The setting texts default to 08:00 and 22:00; a text timeOf cannot read becomes an invalid
    // time.
    d.dayStart = timeOf(st.ConfigRead(section, QStringLiteral("Standart Başlama Saati"), QStringLiteral("08:00")));
    d.dayEnd = timeOf(st.ConfigRead(section, QStringLiteral("Standart Bitiş Saati"), QStringLiteral("22:00")));
    d.personType = MainMember;
    return d;
}

void MemberCardService::applyNewMemberDefaults(TDDSet &member) const
{
    const Defaults d = newMemberDefaults();
    member.setValue(QStringLiteral("AKTIF"), d.active);
    member.setValue(QStringLiteral("UYEBAS"), QDateTime(d.start, QTime(0, 0)));
    member.setValue(QStringLiteral("UYEBITIS"), QDateTime(d.end, QTime(0, 0)));
    // An invalid time is written as NULL instead of a time of day.
    auto timeOfDay = [](const QTime &t) { return t.isValid() ? QVariant(SqlDialect::timeOfDay(t)) : QVariant(); };
    member.setValue(QStringLiteral("BASSAAT"), timeOfDay(d.dayStart));
    member.setValue(QStringLiteral("BITISSAAT"), timeOfDay(d.dayEnd));
    // a person type marks the row as a member (spa guests have none): see the card number rule
    if (member.value(QStringLiteral("UYEKISITIPI")).toString().isEmpty())
        member.setValue(QStringLiteral("UYEKISITIPI"), d.personType);
}

// ------------------------------------------------------------------ card number

QString MemberCardService::defaultCardNumber(qint64 memberId)
{
    // The id plus CardNumberBase, as decimal text.
    return QString::number(memberId + CardNumberBase);
}

bool MemberCardService::cardNumberInUse(qint64 memberId, const QString &card)
{
    // An empty card never clashes; beforeSave replaces an empty card before this check is reached.
    if (card.isEmpty())
        return false;
    // The member's own row is excluded, so saving a card again with its current number passes.
    const QVariant holder = m_sdm.DB.scalar(QStringLiteral("SELECT UYEID FROM UYEKART WHERE KARTNO=")
                                            + SqlDialect::quote(card) + QStringLiteral(" AND UYEID<>")
                                            + QString::number(memberId) + SqlDialect::limit(1));
    return holder.isValid() && !holder.isNull();
}

void MemberCardService::checkCardNumber(qint64 memberId, const QString &card)
{
    if (cardNumberInUse(memberId, card))
        throw EException(m_sdm.services().tr(CardInUse));
}

void MemberCardService::beforeSave(TDDSet &member)
{
    const qint64 id = member.value(QStringLiteral("UYEID")).toLongLong();
    QString card = member.value(QStringLiteral("KARTNO")).toString();
    if (card.isEmpty()) {
        // e.g. a member with id 42 and no card number gets defaultCardNumber(42).
        card = defaultCardNumber(id);
        member.setValue(QStringLiteral("KARTNO"), card);
    }
    checkCardNumber(id, card);
}

void MemberCardService::save(TDDSet &member)
{
    // The card number is filled in and checked first, so a clash already known before the post is
    // reported without writing.
    beforeSave(member);
    try {
        member.post();
    } catch (const EDatabaseError &e) {
        // another desk saved a member with this number between the check and the save
        const QString text = e.message();
        // The unique index or column name is matched in the spellings of the two engines, so only
        // a clash on KARTNO becomes CardInUse; every other error is rethrown unchanged.
        if (e.errorClass() == SqlErrorClass::UniqueViolation
            && (text.contains(QLatin1String("UX_UYEKART_KARTNO"), Qt::CaseInsensitive)
                || text.contains(QLatin1String("UYEKART.KARTNO"), Qt::CaseInsensitive)))
            throw EException(m_sdm.services().tr(CardInUse));
        throw;
    }
}

// ------------------------------------------------------------------ "Hesaba Aktar"

MemberCardService::Fee MemberCardService::feeOf(const TDDSet &member)
{
    // Values are copied raw; dates, type and amounts are checked only when the fee is posted.
    Fee f;
    f.memberId = member.value(QStringLiteral("UYEID")).toLongLong();
    f.start = member.value(QStringLiteral("UYEBAS"));
    f.end = member.value(QStringLiteral("UYEBITIS"));
    f.typeId = member.value(QStringLiteral("UTIPID"));
    f.personType = member.value(QStringLiteral("UYEKISITIPI")).toString();
    f.fee = member.value(QStringLiteral("UYETUTAR"));
    f.paid = member.value(QStringLiteral("ODENEN"));
    return f;
}

double MemberCardService::amountOf(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return 0;
    // Typed text is read by TurkishText's number rules; blank text counts as 0, and unreadable
    // text throws AmountInvalid followed by the text.
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text.trimmed().isEmpty())
            return 0;
        double d = 0;
        if (!TurkishText::parseNumber(text, &d))
            throw EException(m_sdm.services().tr(AmountInvalid) + text);
        return d;
    }
    bool ok = false;
    // Other types are converted directly; a value that cannot be converted throws in the same way.
    const double d = value.toDouble(&ok);
    if (!ok)
        throw EException(m_sdm.services().tr(AmountInvalid) + value.toString());
    return d;
}

QString MemberCardService::typeName(const QVariant &typeId)
{
    bool ok = false;
    const qint64 id = typeId.toLongLong(&ok);
    // A non-numeric or empty id gives an empty name, as does an id with no UYELIKTIP row; the
    // caller then refuses with TypeUnknown.
    if (!ok || !hasValue(typeId))
        return {};
    return m_sdm.DB.scalar(QStringLiteral("SELECT UYELIKTIPI FROM UYELIKTIP WHERE UTIPID=") + QString::number(id))
        .toString();
}

QString MemberCardService::feeDescription(const QString &typeName, const QDate &start, const QDate &end,
                                          const QString &personType, double fee)
{
    const QString day = QStringLiteral("dd.MM.yyyy");
    // Type name, then start and end as dd.MM.yyyy joined by a dash, then "Arası", the person type,
    // the fee as TField shows a float, and the currency suffix with no blank before it.
    return typeName + QLatin1Char(' ') + start.toString(day) + QLatin1Char('-') + end.toString(day)
           + QStringLiteral(" Arası ") + personType + QLatin1Char(' ') + TField::textOf(fee, FieldKind::Float)
           + QStringLiteral("YTL Üyelik Ücreti");
}

MemberCardService::Posted MemberCardService::postMembershipFee(const Fee &in)
{
    // Every check that needs no write comes first: dates, then type, then both amounts, so a
    // refusal here leaves the account unchanged.
    const QDate start = dateOf(in.start);
    const QDate end = dateOf(in.end);
    if (!start.isValid() || !end.isValid())
        throw EException(m_sdm.services().tr(StartUnknown));
    const QString type = typeName(in.typeId);
    if (type.isEmpty())
        throw EException(m_sdm.services().tr(TypeUnknown));
    const double fee = amountOf(in.fee);
    const double paid = amountOf(in.paid);

    TMorvaniDB &db = m_sdm.DB;
    const SqlDialect &d = db.dialect();
    const QString id = QString::number(in.memberId);
    // account rows of a member that was never saved would belong to nobody
    const QVariant saved = db.scalar(QStringLiteral("SELECT UYEID FROM UYEKART WHERE UYEID=") + id);
    if (!saved.isValid() || saved.isNull())
        throw EException(m_sdm.services().tr(MemberNotSaved));

    Posted posted;
    posted.description = feeDescription(type, start, end, in.personType, fee);
    // The full description is returned and shown; only the stored copy is cut to the column's 100
    // characters.
    const QString stored = posted.description.left(DescriptionLength);
    const QString columns = QStringLiteral("INSERT INTO UYEISLEM (UYEID,TARIH,ACIKLAMA,EVRAKNO,GELIR,TAHSILAT,ISLEM,GERCEK,OK,"
                                           "ISLEMTIPI) VALUES (");
    // Both rows share the member, the start day as TARIH and the stored description; only the
    // document number, income, collection and ISLEM differ.
    auto row = [&](const QString &document, double income, double collected, const QString &kind) {
        return columns + id + QLatin1Char(',') + d.dateLiteral(start) + QLatin1Char(',') + SqlDialect::quote(stored)
               + QLatin1Char(',') + SqlDialect::quote(document) + QLatin1Char(',') + SqlDialect::numberLiteral(income)
               + QLatin1Char(',') + SqlDialect::numberLiteral(collected) + QLatin1Char(',') + SqlDialect::quote(kind)
               + QStringLiteral(",0,0,1)");
    };

    // both rows or neither; the member's row is written first so that two desks posting for
    // the same member take turns, and the second one sees the first one's fee
    const bool own = !db.inTransaction();
    // Inside a caller's transaction no new one is started, and neither commit nor rollback is
    // issued here; the caller's outcome decides.
    if (own && !db.transaction())
        throw EDatabaseError(db.lastError().text(), db.lastErrorClass());
    try {
        // The no-op update makes the transaction write the member's row first, so a second desk
        // posting for the same member waits here until the first one finishes.
        db.execOrThrow(QStringLiteral("UPDATE UYEKART SET UYEID=UYEID WHERE UYEID=") + id);
        // Any earlier row of this member dated within the period whose ISLEM is the membership
        // type's name counts as the fee; payment rows carry "NAKIT" and do not count.
        const QVariant earlier = db.scalar(QStringLiteral("SELECT UYEISLEMID FROM UYEISLEM WHERE UYEID=") + id
                                           + QStringLiteral(" AND TARIH>=") + d.dateLiteral(start)
                                           + QStringLiteral(" AND TARIH<=") + d.dateLiteral(end)
                                           + QStringLiteral(" AND ISLEM=") + SqlDialect::quote(type) + SqlDialect::limit(1));
        if (earlier.isValid() && !earlier.isNull())
            throw EException(m_sdm.services().tr(FeeAlreadyPosted));

        // Each document number is drawn through the same connection, so it is part of this
        // transaction.
        posted.feeDocument = QString::number(m_sdm.NextNumber(QStringLiteral("UYEISLEMENO"), &db));
        db.execOrThrow(row(posted.feeDocument, fee, 0, type));
        // A zero payment writes no second row and leaves paymentDocument empty.
        if (paid != 0) {
            posted.paymentDocument = QString::number(m_sdm.NextNumber(QStringLiteral("UYEISLEMENO"), &db));
            db.execOrThrow(row(posted.paymentDocument, 0, paid, QStringLiteral("NAKIT")));
        }
        if (own && !db.commit())
            throw EDatabaseError(db.lastError().text(), db.lastErrorClass());
    } catch (...) {
        // Any error, FeeAlreadyPosted included, undoes both rows when this call owns the
        // transaction, then propagates unchanged.
        if (own)
            db.rollback();
        throw;
    }

    // Messages are shown only after the commit: one for the fee, and a second when a payment was
    // posted.
    if (UiSeam *ui = m_sdm.services().ui) {
        ui->message(UiSeam::Kind::Information, posted.description + m_sdm.services().tr(QStringLiteral(" Gelir Eklendi.")));
        if (!posted.paymentDocument.isEmpty())
            ui->message(UiSeam::Kind::Information,
                        posted.description + m_sdm.services().tr(QStringLiteral(" Ödemesi Eklendi.")));
    }
    return posted;
}

// ------------------------------------------------------------------ "Hesapla"

int MemberCardService::periodDays(const QDate &from, const QDate &to)
{
    // a period that ends before it starts counts as one day
    return qMax<qint64>(1, from.daysTo(to) + 1);
}

// Gives days per visit when there is at most one visit a day, else visits per day, with two
// decimals either way.
QString MemberCardService::intervalText(int days, int count)
{
    if (count == 0)
        return QStringLiteral("Geçersiz");
    // e.g. 30 days and 10 visits give ratio 3 and "3 Günde Bir"; 30 days and 60 visits give ratio
    // 0.5 and "Günde 2 Defa".
    const double ratio = double(days) / count;
    if (ratio >= 1)
        return TurkishText::formatNumber(ratio, 2) + QStringLiteral(" Günde Bir");
    return QStringLiteral("Günde ") + TurkishText::formatNumber(1 / ratio, 2) + QStringLiteral(" Defa");
}

MemberCardService::Frequency MemberCardService::visitFrequency(qint64 memberId, const QDate &from, const QDate &to)
{
    TMorvaniDB &db = m_sdm.DB;
    const SqlDialect &d = db.dialect();
    Frequency f;
    // Every GIRIS row counts, so two entries on one day count twice, unlike
    // FrontDeskSql::visitedDays.
    f.count = db.scalar(QStringLiteral("SELECT COUNT(*) FROM UYEGELIS WHERE UYEID=") + QString::number(memberId)
                        + QStringLiteral(" AND TIP=") + SqlDialect::quote(QStringLiteral("GIRIS"))
                        + QStringLiteral(" AND TARIH>=") + d.dateLiteral(from) + QStringLiteral(" AND TARIH<=")
                        + d.dateLiteral(to))
                  .toInt();
    f.days = periodDays(from, to);
    f.countText = TurkishText::formatNumber(f.count, 0);
    f.intervalText = intervalText(f.days, f.count);
    return f;
}

// ------------------------------------------------------------------ age

std::optional<int> MemberCardService::ageOn(const QDate &birth, const QDate &today)
{
    if (!birth.isValid() || !today.isValid())
        return std::nullopt;
    // e.g. for someone born on 29 February, on 28 February of a later year the day is still before
    // the birthday, so the age is one less than the year difference.
    int age = today.year() - birth.year();
    if (today.month() < birth.month() || (today.month() == birth.month() && today.day() < birth.day()))
        --age;
    return age;
}

QDate MemberCardService::birthDateForAge(const QString &typed, const QDate &today)
{
    bool ok = false;
    // "30" in year Y gives 1 January of Y−30; unreadable text counts as 0 years, giving 1 January
    // of this year.
    int years = typed.trimmed().toInt(&ok);
    if (!ok)
        years = 0;
    return QDate(today.year() - years, 1, 1);
}

bool MemberCardService::askAge(TDDSet &member)
{
    UiSeam *ui = m_sdm.services().ui;
    if (!ui)
        return false;
    // The card is put into edit before the question, so it stays in edit even when the answer is
    // cancelled.
    member.edit();
    const auto answer = ui->input(QStringLiteral("Morvani Rovidud"), m_sdm.services().tr(QStringLiteral("Üyenin Yaşını Giriniz")),
                                  QString());
    // A cancelled input leaves DTARIHI unchanged.
    if (!answer)
        return false;
    member.setValue(QStringLiteral("DTARIHI"), QDateTime(birthDateForAge(*answer, m_sdm.context().today()), QTime(0, 0)));
    return true;
}

void MemberCardService::calcFields(TDDSet &member) const
{
    const QDate birth = dateOf(valueIfPresent(member, QStringLiteral("DTARIHI")));
    const std::optional<int> age = ageOn(birth, m_sdm.context().today());
    // UYEYASI is NULL when the birth date is unknown.
    setIfPresent(member, QStringLiteral("UYEYASI"), age ? QVariant(*age) : QVariant());
    // Always joined with one blank, so a card without names gets a single blank.
    setIfPresent(member, QStringLiteral("ADISOYADI"),
                 valueIfPresent(member, QStringLiteral("ADI")).toString() + QLatin1Char(' ')
                     + valueIfPresent(member, QStringLiteral("SOYADI")).toString());
    // CDOGUMAY holds the birth month from 1 to 12, NULL when the birth date is unknown.
    setIfPresent(member, QStringLiteral("CDOGUMAY"), birth.isValid() ? QVariant(birth.month()) : QVariant());
}

// ------------------------------------------------------------------ "Yeni Kart Aç"

bool MemberCardService::startRelativeCard(TDDSet &member, Relative relative)
{
    QString field;
    QString personType;
    switch (relative) {
    case Relative::Spouse:
        field = QStringLiteral("ESININADI");
        personType = Spouse;
        break;
    case Relative::FirstChild:
        field = QStringLiteral("CCKADI1");
        personType = Child;
        break;
    case Relative::SecondChild:
        field = QStringLiteral("CCKADI2");
        personType = Child;
        break;
    }
    const QString name = member.value(field).toString().trimmed();
    // Without a name for that relative nothing is saved and no row is started; when save throws,
    // for instance with CardInUse, no row is started either.
    if (name.isEmpty())
        return false;
    // the current card is saved by the card's own rules before the new one starts
    if (member.state() == TDDSet::State::Edit || member.state() == TDDSet::State::Insert)
        save(member);
    // Read before append, which moves the data set to the new empty row.
    const QVariant mainId = member.value(QStringLiteral("UYEID"));
    const QString surname = member.value(QStringLiteral("SOYADI")).toString();

    member.append();
    applyNewMemberDefaults(member);
    member.setValue(QStringLiteral("ASILUYEID"), mainId);
    // Cut to the 25 characters of UYEKART.ADI and SOYADI.
    member.setValue(QStringLiteral("ADI"), name.left(NameLength));
    member.setValue(QStringLiteral("SOYADI"), surname.left(NameLength));
    // Overrides the main-member person type that applyNewMemberDefaults wrote.
    member.setValue(QStringLiteral("UYEKISITIPI"), personType);
    return true;
}

// ------------------------------------------------------------------ balance

QString MemberCardService::balanceText(qint64 memberId)
{
    // Only the total of the member's balances is shown, formatted by Balances.
    return Balances::balanceText(Balances::memberBalances(m_sdm.DB, memberId).total);
}

/*
 * Fills an empty club database with a repeatable demo club: members, their visits and account
 * rows, spa resources with a two-month agenda, and exercise programs with body measurements. A
 * separate routine creates a small SQLite hotel database once. Builder::run calls its steps in a
 * fixed order inside one transaction. Rows that depend on a member are built in C++ and sent in
 * batches through RowWriter. Bulk visits and sales are generated in SQL by joining a numbered CTE
 * with temporary helper tables. All random choices come from one Rng in a fixed sequence, so the
 * same seed and the same current date give the same club. standingOf links the C++ account rows
 * with the SQL condition for unpaid sales.
 */
#include "app/DemoClub.h"

#include "session/TFSDM.h"
#include "core/EException.h"
#include "core/MorvaniDB.h"
#include "core/SqlDialect.h"
#include "core/TurkishText.h"
#include "core/ConnectionString.h"
#include "members/FrontDeskStartup.h"
#include "members/HotelDatabase.h"
#include "members/MemberCardService.h"
#include "rates/ExchangeRates.h"
#include "rates/RateSeed.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace DemoClub {

// Passed through the services' translation and thrown by Builder::run when UYEKART, UYEGELIS or
// UYEISLEM already holds a row.
const QString NotEmpty = QStringLiteral(
    "Örnek kulüp yalnızca boş bir veritabanına kurulur: bu veritabanında üye, geliş veya hesap "
    "hareketi var.");

namespace {

// splitmix64: the same numbers on every machine and compiler, unlike the distributions of <random>
class Rng
{
public:
    // The seed is multiplied and offset in unsigned 64-bit arithmetic that wraps, so seed 0 also
    // starts from a nonzero state.
    explicit Rng(quint64 seed) : m_state(seed * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL) {}
    quint64 next()
    {
        // Each call moves the state forward by a fixed step and returns a mix of the new state.
        // The sequence therefore depends only on the seed and on how many numbers have been drawn
        // so far.
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Returns a number from 0 to n-1 as the remainder of the next draw. For n of 0 or 1 it returns
    // 0 without drawing, so such calls do not move the sequence.
    int below(int n) { return n <= 1 ? 0 : int(next() % quint64(n)); }
    // Both bounds are included: between(23, 34) is 23 + below(12), a value from 23 to 34.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // True in p of 100 cases: percent(0) is always false and percent(100) is always true.
    bool percent(int p) { return below(100) < p; }
    template <typename T>
    const T &pick(const QVector<T> &list) { return list.at(below(list.size())); }

private:
    quint64 m_state;
};

// Turns UTF-8 literals into QStrings, so the Turkish letters in the word lists survive.
QVector<QString> words(std::initializer_list<const char *> list)
{
    QVector<QString> out;
    out.reserve(int(list.size()));
    for (const char *w : list)
        out << QString::fromUtf8(w);
    return out;
}

// Each list is built once, on its first call, and is then shared by every later pick.
const QVector<QString> &maleNames()
{
    static const QVector<QString> l = words(
        {"Ahmet", "Mehmet", "Mustafa", "Ali", "Hüseyin", "Hasan", "İbrahim", "Murat", "Ömer",
         "Emre", "Burak", "Can", "Cem", "Deniz", "Serkan", "Oğuz", "Kerem", "Barış", "Tolga",
         "Volkan", "Onur", "Selim", "Uğur", "Yusuf", "Kaan", "Erkan", "Gökhan", "Halil", "Levent",
         "Tuncay", "Çağrı", "Furkan", "Berk", "Arda", "Eren", "Koray", "Orhan", "Sinan", "Şükrü",
         "Taner"});
    return l;
}

const QVector<QString> &femaleNames()
{
    static const QVector<QString> l = words(
        {"Ayşe", "Fatma", "Zeynep", "Elif", "Emine", "Hatice", "Merve", "Selin", "Ece", "Derya",
         "Esra", "Gül", "Özlem", "Pınar", "Seda", "Tuğba", "Burcu", "Canan", "Deniz", "Ebru",
         "Filiz", "Gizem", "Hande", "İpek", "Melike", "Nazlı", "Nur", "Sibel", "Şule", "Yasemin",
         "Aslı", "Buse", "Cansu", "Defne", "Damla", "Gamze", "İrem", "Leyla", "Müge", "Sevgi"});
    return l;
}

const QVector<QString> &surnames()
{
    static const QVector<QString> l = words(
        {"Yılmaz", "Kaya", "Demir", "Şahin", "Çelik", "Yıldız", "Yıldırım", "Öztürk", "Aydın",
         "Özdemir", "Arslan", "Doğan", "Kılıç", "Aslan", "Çetin", "Kara", "Koç", "Kurt", "Özkan",
         "Şimşek", "Polat", "Özcan", "Korkmaz", "Çakır", "Erdoğan", "Yavuz", "Can", "Acar",
         "Şen", "Aktaş", "Güler", "Yalçın", "Güneş", "Bozkurt", "Bulut", "Keskin", "Ünal",
         "Turan", "Gül", "Özer", "Işık", "Kaplan", "Avcı", "Sarı", "Tekin", "Taş", "Köse",
         "Ateş", "Aksoy", "Yücel", "Erdem", "Başaran", "Karaca", "Altun", "Uçar", "Tunç",
         "Ekinci", "Duman", "Sönmez", "Akın"});
    return l;
}

const QVector<QString> &cities()
{
    // İstanbul appears three times among twenty entries, so it is drawn as a birthplace in 3 of 20
    // picks.
    static const QVector<QString> l = words(
        {"İstanbul", "İstanbul", "İstanbul", "Ankara", "İzmir", "Bursa", "Trabzon", "Konya",
         "Adana", "Eskişehir", "Samsun", "Antalya", "Kayseri", "Edirne", "Sivas", "Malatya",
         "Rize", "Erzurum", "Giresun", "Balıkesir"});
    return l;
}

const QVector<QString> &districts()
{
    static const QVector<QString> l = words(
        {"Kadıköy", "Beşiktaş", "Ataşehir", "Üsküdar", "Şişli", "Sarıyer", "Bakırköy",
         "Maltepe", "Kartal", "Beykoz"});
    return l;
}

const QVector<QString> &streets()
{
    static const QVector<QString> l = words(
        {"Bağdat Cad.", "Moda Cad.", "Barbaros Bulvarı", "Halaskargazi Cad.", "Nispetiye Cad.",
         "Fenerbahçe Sok.", "Ihlamur Sok.", "Çamlık Sok.", "Kalamış Cad.", "Akasya Sok.",
         "Gül Sok.", "Menekşe Sok."});
    return l;
}

const QVector<QString> &professions()
{
    static const QVector<QString> l = words(
        {"Mühendis", "Öğretmen", "Doktor", "Avukat", "Mimar", "Muhasebeci", "Serbest Meslek",
         "Emekli", "Bankacı", "Eczacı", "Yazılımcı", "Hemşire", "Esnaf", "Akademisyen",
         "Yönetici", "Pazarlamacı", "Diş Hekimi", "Grafiker"});
    return l;
}

const QVector<QString> &bloodGroups()
{
    // The repeated groups weight the draw: "A Rh+" and "0 Rh+" each come up in 2 of 10 picks.
    static const QVector<QString> l
        = words({"A Rh+", "A Rh+", "A Rh-", "B Rh+", "B Rh-", "0 Rh+", "0 Rh+", "0 Rh-", "AB Rh+",
                 "AB Rh-"});
    return l;
}

const QVector<QString> &entryMessages()
{
    static const QVector<QString> l = words(
        {"Dolap anahtarını iade etmeyi unutmayınız", "Üyelik yenileme görüşmesi yapılacak",
         "Kişisel antrenman programı hazır, eğitmene uğrayınız", "Sağlık raporunu getirmesi gerekiyor",
         "Havlu hizmeti üyeliğe dahildir"});
    return l;
}

const QVector<QString> &vipNotes()
{
    static const QVector<QString> l = words(
        {"Havlu ve bornoz hazır bulundurulsun", "Masaj randevularında öncelik verilsin",
         "Kulüp yönetim kurulu üyesi", "Kurumsal anlaşma kapsamında"});
    return l;
}

// Pads with leading zeros to two digits: 7 gives "07" and 42 gives "42".
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Builds a number such as "(216) 345 07 92" from the given area code, a three-digit block from 200
// to 999, and two zero-padded pairs from 00 to 99.
QString phone(Rng &r, const QString &area)
{
    return QStringLiteral("(") + area + QStringLiteral(") ") + QString::number(r.between(200, 999))
           + QLatin1Char(' ') + twoDigits(r.below(100)) + QLatin1Char(' ') + twoDigits(r.below(100));
}

QString mobile(Rng &r)
{
    // The mobile area code is drawn first, then the number itself through phone().
    static const QVector<QString> areas = words({"532", "533", "535", "536", "537", "542", "543",
                                                 "505", "506", "530", "555", "554"});
    return phone(r, r.pick(areas));
}

// An identity number with valid check digits; the first nine digits follow from the member id,
// so no two members share one.
QString identityNumber(qint64 id)
{
    // base always has nine digits, from 100000000 to 999999999. Worked example for id 1: base is
    // 100007919. The odd-position digits 1,0,0,9,9 sum to 19 and the even-position digits 0,0,7,1
    // sum to 8. The tenth digit is (133-8)%10 = 5. The ten digits sum to 32, so the eleventh digit
    // is 2, giving "10000791952".
    const qint64 base = 100000000 + (id * 7919) % 900000000;
    int d[11];
    QString digits = QString::number(base);
    for (int i = 0; i < 9; ++i)
        d[i] = digits.at(i).digitValue();
    const int odd = d[0] + d[2] + d[4] + d[6] + d[8];
    const int even = d[1] + d[3] + d[5] + d[7];
    // C++ keeps the sign of %, so the added 10 and the second %10 keep the digit between 0 and 9
    // when 7*odd is smaller than even.
    d[9] = ((odd * 7 - even) % 10 + 10) % 10;
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += d[i];
    d[10] = sum % 10;
    return digits + QString::number(d[9]) + QString::number(d[10]);
}

// Where a member stands with the club's cashier; fixed by the id, so that the bulk statements
// (which see only the id) agree with the rows written one by one.
enum class Standing { OwesFee, OwesExtras, InCredit, Settled };
Standing standingOf(qint64 id)
{
    // Because 37 and 20 share no factor, every 20 consecutive ids take each value of c once. That
    // gives 3 OwesFee, 3 OwesExtras, 1 InCredit and 13 Settled. For example, id 6 gives 222%20 =
    // 2, which is OwesFee, and id 1 gives 17, which is Settled.
    const int c = int((id * 37) % 20);
    if (c <= 2)
        return Standing::OwesFee;
    if (c <= 5)
        return Standing::OwesExtras;
    if (c == 6)
        return Standing::InCredit;
    return Standing::Settled;
}
// The same rule in SQL, for the unpaid sales: members of "OwesExtras" leave every second one
// (by the member's own count `roundExpr`) open.
QString paidSaleCondition(const QString &memberExpr, const QString &roundExpr)
{
    // Excludes the sale rows of members whose (id*37)%20 lies between 3 and 5, the OwesExtras band
    // of standingOf, in their even rounds. Round 0, 2, 4 and so on stay unpaid. The bounds must
    // follow standingOf, or the C++ rows and the SQL rows would disagree about who owes.
    return QStringLiteral("NOT (((") + memberExpr + QStringLiteral(")*37)%20 BETWEEN 3 AND 5 AND (")
           + roundExpr + QStringLiteral(")%2=0)");
}

// One row of UYELIKTIP. days is the membership length added to the end date. from and to are
// written as the member's BASSAAT and BITISSAAT. entries is nonzero only for the ten-entry type.
struct MembershipType
{
    qint64 id;
    QString name, description;
    int days, price, entries;
    QTime from, to;
};

// One drawn member, kept in memory so that the visit, account and agenda steps can reuse the
// member's name, dates and fee. discount is a percentage. fee is the list price after the
// discount, and paid is the part of fee already collected.
struct Member
{
    qint64 id = 0;
    QString first, last, spouse, child1, child2, tel, cep, email, tc, job, birthPlace, district,
        address, blood, vipNote, message, maritalState;
    QChar sex;
    QDate birth, wedding, start, end, firstMembership;
    int type = 0; // index into the types
    bool vip = false;
    double discount = 0, fee = 0, paid = 0;
};

// Multi-row INSERT statements of a few hundred rows each.
class RowWriter
{
public:
    RowWriter(TMorvaniDB &db, QString head, int batch = 300)
        : m_db(db), m_head(std::move(head)), m_batch(batch) {}
    ~RowWriter() = default;
    void add(const QStringList &values)
    {
        // Values are joined as they are, so each must already be an SQL literal made by num, text,
        // textOrNull, money or the dialect's date and time functions.
        m_rows << QLatin1Char('(') + values.join(QLatin1Char(',')) + QLatin1Char(')');
        ++m_count;
        // Once the batch size is reached, the rows go out as one multi-row INSERT. With the
        // default of 300, the 300th added row triggers the first statement.
        if (m_rows.size() >= m_batch)
            flush();
    }
    void flush()
    {
        // With nothing pending, flush sends no statement, so a flush after an automatic one is
        // harmless.
        if (m_rows.isEmpty())
            return;
        // A failing statement throws before the rows are cleared. The exception travels up to
        // Builder::run, which rolls the whole fill back.
        m_db.execOrThrow(m_head + QStringLiteral(" VALUES ") + m_rows.join(QLatin1Char(',')));
        m_rows.clear();
    }
    // Counts every row ever added, flushed or not. accounts() uses this count to size the bulk
    // sales.
    qint64 count() const { return m_count; }

private:
    TMorvaniDB &m_db;
    QString m_head;
    int m_batch;
    QStringList m_rows;
    qint64 m_count = 0;
};

// "WITH RECURSIVE N(I) ..." giving the numbers 1..count (64-bit, so the mixing products below
// stay exact on PostgreSQL).
QString numbers(qint64 count)
{
    // Callers append a SELECT that reads from N. For example, numbers(3) followed by "SELECT I
    // FROM N" yields the rows 1, 2 and 3.
    return QStringLiteral("WITH RECURSIVE N(I) AS (SELECT CAST(1 AS BIGINT) UNION ALL SELECT I+1 FROM N WHERE I<")
           + QString::number(count) + QStringLiteral(") ");
}

QString num(qint64 v) { return QString::number(v); }

// A row number of a bulk statement spread over 0..modulo-1. Rows I and I+members belong to the
// same member; the term in I/members moves each member's next row to another day and thing.
QString spread(qint64 step, qint64 roundStep, int members, quint32 seed, int modulo)
{
    // The doubled percent sign leaves one literal SQL modulo operator in front of the fifth
    // argument. Worked example with step 7919, members 100, roundStep 131, seed 5 and modulo 30:
    // row I=1 gives 7924%30 = 4, and row I=101 gives (799819+131+5)%30 = 5. Both rows belong to
    // the same member, but they fall on different helper rows.
    return QStringLiteral("(N.I*%1+(N.I/%2)*%3+%4)%%5")
        .arg(step)
        .arg(members)
        .arg(roundStep)
        .arg(seed % 100000)
        .arg(modulo);
}
QString money(double v) { return SqlDialect::numberLiteral(v); }
QString text(const QString &t) { return SqlDialect::quote(t); }
// Empty strings become SQL NULL, so a missing spouse, child, VIP note or message is stored as NULL
// and not as ''.
QString textOrNull(const QString &t) { return t.isEmpty() ? QStringLiteral("NULL") : SqlDialect::quote(t); }

// Returns 0 for an empty table. New keys are then numbered from the table's current largest key
// plus one, so they stay clear of rows that were there before.
qint64 maxKey(TMorvaniDB &db, const QString &table, const QString &key)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT MAX(") + key + QStringLiteral(") FROM ") + table);
    return v.isNull() ? 0 : v.toLongLong();
}

bool hasRows(TMorvaniDB &db, const QString &table)
{
    // Returns the first column of at most one row. When there is no row, the value is invalid or
    // null, so the result is false.
    const QVariant v = db.scalar(QStringLiteral("SELECT 1 FROM ") + table + SqlDialect::limit(1));
    return v.isValid() && !v.isNull();
}

// Holds the state of one fill. The steps read and extend each other's fields, so they must run in
// the order set by run().
class Builder
{
public:
    Builder(TFSDM &sdm, const Options &o)
        : m_sdm(sdm), m_db(sdm.DB), m_d(sdm.DB.dialect()), m_o(o), m_rng(o.seed)
    {
        // Every date of the club is taken relative to the context's clock, not the machine clock.
        // The same seed on another day gives the same club, shifted in time.
        m_now = sdm.context().now();
        m_today = m_now.date();
        // At least one member and a week of history, so the divisions and modulos by these counts
        // in the SQL never meet zero.
        m_members = std::max(1, o.members);
        m_history = std::max(7, o.historyDays);
    }

    void run();

    // Filled by run() only after a successful commit, with counts read back from the tables.
    Summary summary;

private:
    void helperTables();
    void transactionTypes();
    void membershipTypes();
    void members();
    void openVisits();
    void closedVisits();
    void accounts();
    void rates();
    void agenda();
    void exercises();
    void counters();
    void dropHelpers();

    QString date(const QDate &d) const { return m_d.dateLiteral(d); }
    QString time(const QTime &t) const { return m_d.timeLiteral(t); }
    QString dateTime(const QDateTime &t) const { return m_d.dateTimeLiteral(t); }

    TFSDM &m_sdm;
    TMorvaniDB &m_db;
    const SqlDialect &m_d;
    Options m_o;
    Rng m_rng;
    QDateTime m_now;
    QDate m_today;
    QHash<QDate, double> m_euroRates; // the rate of reservation prices per day
    int m_members;
    int m_history;
    qint64 m_nextDocument = 1; // UYEISLEMENO
    QVector<MembershipType> m_types;
    QVector<Member> m_people;
    QVector<qint64> m_inside; // members with an open visit
    int m_sales = 0;          // rows of the helper table DEMOSATIS
};

void Builder::run()
{
    // Accepts only a database without members, visits and account rows. Any of the three is enough
    // to refuse.
    if (hasRows(m_db, QStringLiteral("UYEKART")) || hasRows(m_db, QStringLiteral("UYEGELIS"))
        || hasRows(m_db, QStringLiteral("UYEISLEM")))
        throw EException(m_sdm.services().tr(NotEmpty));

    // Commit and rollback are done only when this call opened the transaction, as reported by
    // transaction().
    const bool own = m_db.transaction();
    try {
        // the day and transaction type tables the main window would seed at its first start
        FrontDeskStartup startup(m_sdm);
        // The seed rows come first, because transactionTypes() updates the seeded transaction
        // types, and the first document number is read before any account row takes one.
        startup.seedDays();
        startup.seedTransactionTypes();
        m_nextDocument = m_sdm.NextNumber(QStringLiteral("UYEISLEMENO"));
        // The helper tables must exist before closedVisits() and accounts() join them. members()
        // must run before openVisits() and accounts(), which read m_people and m_inside. rates()
        // must run before agenda(), which prices euro services with m_euroRates. counters() runs
        // after every key has been written.
        helperTables();
        transactionTypes();
        membershipTypes();
        members();
        openVisits();
        closedVisits();
        accounts();
        rates();
        agenda();
        exercises(); // drawn last, so the rows above stay as they were
        counters();
        dropHelpers();
        // a newcomer cards a member in and meets the check-in window with its key question
        m_sdm.ConfigWrite(QStringLiteral("Giris"), QStringLiteral("Giriste Anahtar Nosu Sor"),
                          QStringLiteral("1"));
        // A failed commit is turned into an exception, so the catch block below rolls back as it
        // does for any other failure.
        if (own && !m_db.commit())
            throw EDatabaseError(m_db.lastError().text());
    } catch (...) {
        if (own)
            m_db.rollback();
        throw;
    }
    // Runs after the commit, outside the transaction, so that PostgreSQL and SQLite plan later
    // queries with statistics that include the new rows.
    if (m_db.kind() == DbKind::PostgreSQL || m_db.kind() == DbKind::SQLite)
        m_db.execOrThrow(QStringLiteral("ANALYZE"));

    summary.members = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM UYEKART")).toLongLong();
    summary.visits = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM UYEGELIS")).toLongLong();
    summary.openVisits
        = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM UYEGELIS WHERE CIKISSAAT IS NULL")).toLongLong();
    summary.accountRows = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM")).toLongLong();
    summary.reservations = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM AJANDA")).toLongLong();
}

// Days, times of visits and things sold, as small tables the bulk statements join.
void Builder::helperTables()
{
    // Dropping first lets a leftover helper table from an earlier failed attempt on the same
    // connection not block the CREATE.
    dropHelpers();
    m_db.execOrThrow(m_d.applyTokens(QStringLiteral("CREATE TEMP TABLE DEMOGUN (NO INTEGER, TARIH @DATETIME@)")));
    m_db.execOrThrow(m_d.applyTokens(
        QStringLiteral("CREATE TEMP TABLE DEMOSAAT (NO INTEGER, GIRIS @DATETIME@, CIKIS @DATETIME@)")));
    m_db.execOrThrow(m_d.applyTokens(QStringLiteral(
        "CREATE TEMP TABLE DEMOSATIS (NO INTEGER, ISLEM VARCHAR(50), ACIKLAMA VARCHAR(100), FIYAT @MONEY@, "
        "BONUS @MONEY@)")));

    RowWriter days(m_db, QStringLiteral("INSERT INTO DEMOGUN (NO,TARIH)"));
    // NO 0 is yesterday and NO m_history-1 is m_history days ago. Today is never in the table, so
    // the bulk visits and sales are always in the past, and only openVisits() writes today.
    for (int i = 0; i < m_history; ++i)
        days.add({num(i), date(m_today.addDays(-1 - i))});
    days.flush();

    // entries from 07:00 to 21:25 every five minutes, each with four lengths of stay
    RowWriter visitTimes(m_db, QStringLiteral("INSERT INTO DEMOSAAT (NO,GIRIS,CIKIS)"));
    int no = 0;
    // Entry times run from 07:00 to 21:25 in five-minute steps, which is 174 entry times. With
    // four lengths of stay each, DEMOSAAT gets 696 rows.
    for (int minute = 7 * 60; minute < 21 * 60 + 30; minute += 5) {
        for (int stay : {45, 70, 95, 130}) {
            // The exit adds 0 to 19 minutes to the stay and is capped at 23:30. Row 0 (07:00, stay
            // 45) leaves at 07:45. Row 1 (07:00, stay 70, plus 7) leaves at 08:17. A 21:25 entry
            // with a 130-minute stay is capped at 23:30.
            const int out = std::min(minute + stay + (no * 7) % 20, 23 * 60 + 30);
            visitTimes.add({num(no++), time(QTime(minute / 60, minute % 60)), time(QTime(out / 60, out % 60))});
        }
    }
    visitTimes.flush();

    // Each sale is written weight times. The weights sum to 32, so m_sales ends at 32, and the
    // spread over DEMOSATIS picks a massage of weight 4 four times as often as one of weight 1.
    // BONUS is one hundredth of the price, for example 9 for 900.
    struct Sale { const char *type, *text; double price; int weight; };
    static const Sale sales[] = {
        {"MASAJ", "Klasik Masaj 50 dk", 900, 4},         {"MASAJ", "Aromaterapi Masajı", 1100, 2},
        {"MASAJ", "Sıcak Taş Masajı", 1300, 1},          {"SAUNA", "Sauna Girişi", 250, 4},
        {"HAMAM", "Türk Hamamı Kese Köpük", 650, 3},     {"HAVUZ", "Havuz Günlük Giriş", 200, 3},
        {"EGITIM", "Kişisel Antrenman Dersi", 800, 3},   {"EGITIM", "Yüzme Dersi", 700, 1},
        {"AEROBIK", "Pilates Grup Dersi", 300, 3},       {"AEROBIK", "Zumba Grup Dersi", 250, 2},
        {"FITNESS", "Vücut Analizi", 350, 1},            {"FITNESS", "Protein İçeceği", 120, 4},
        {"FITNESS", "Sporcu Havlusu", 180, 1},
    };
    RowWriter sale(m_db, QStringLiteral("INSERT INTO DEMOSATIS (NO,ISLEM,ACIKLAMA,FIYAT,BONUS)"));
    for (const Sale &s : sales) {
        for (int w = 0; w < s.weight; ++w) // frequent sales get more rows
            sale.add({num(m_sales++), text(QString::fromUtf8(s.type)), text(QString::fromUtf8(s.text)),
                      money(s.price), money(s.price / 100.0)});
    }
    sale.flush();
}

void Builder::dropHelpers()
{
    // Called both before the helper tables are created and once the fill is done.
    for (const char *t : {"DEMOGUN", "DEMOSAAT", "DEMOSATIS"})
        m_db.execOrThrow(QStringLiteral("DROP TABLE IF EXISTS ") + QString::fromLatin1(t));
}

// The sale types get list prices (the seed rows have none); a price set by hand stays.
void Builder::transactionTypes()
{
    // Only types whose price is still NULL are updated, so a price entered by hand is kept.
    const QList<QPair<const char *, int>> prices = {{"EGITIM", 800}, {"HAVUZ", 200}, {"FITNESS", 300},
                                                   {"AEROBIK", 300}, {"MASAJ", 900}, {"SAUNA", 250},
                                                   {"HAMAM", 650}};
    for (const auto &p : prices)
        m_db.execOrThrow(QStringLiteral("UPDATE ISLEMTIP SET FIYAT=") + num(p.second)
                         + QStringLiteral(" WHERE ISLEMADI=") + text(QString::fromLatin1(p.first))
                         + QStringLiteral(" AND FIYAT IS NULL"));
}

void Builder::membershipTypes()
{
    // The six types get keys just above the largest existing UTIPID. Their order in m_types is
    // what Member::type indexes, from 0 (monthly) to 5 (student).
    const qint64 base = maxKey(m_db, QStringLiteral("UYELIKTIP"), QStringLiteral("UTIPID"));
    const QTime day(8, 0), night(22, 0);
    m_types = {
        {base + 1, QStringLiteral("Aylık"), QStringLiteral("Bir ay, her gün sınırsız giriş"), 30, 1500, 0, day, night},
        {base + 2, QStringLiteral("3 Aylık"), QStringLiteral("Üç ay, her gün sınırsız giriş"), 90, 4000, 0, day, night},
        {base + 3, QStringLiteral("6 Aylık"), QStringLiteral("Altı ay, her gün sınırsız giriş"), 180, 7200, 0, day, night},
        {base + 4, QStringLiteral("Yıllık"), QStringLiteral("Bir yıl, her gün sınırsız giriş"), 365, 12000, 0, day, night},
        {base + 5, QStringLiteral("10 Giriş"), QStringLiteral("Bir ay içinde on gün giriş"), 30, 900, 10, day, night},
        {base + 6, QStringLiteral("Öğrenci Aylık"), QStringLiteral("Öğrenci, hafta içi gündüz"), 30, 900, 0,
         QTime(9, 0), QTime(17, 0)},
    };
    RowWriter w(m_db, QStringLiteral("INSERT INTO UYELIKTIP (UTIPID,UYELIKTIPI,ACIKLAMA,SURESI,BEDELI,GIRISSAYISI)"));
    for (const MembershipType &t : m_types)
        w.add({num(t.id), text(t.name), text(t.description), num(t.days), num(t.price), num(t.entries)});
    w.flush();
}

void Builder::members()
{
    // Every draw below comes from the shared m_rng. Adding, removing or reordering a draw changes
    // every later member and every later step's rows.
    Rng &r = m_rng;
    m_people.resize(m_members);
    for (int i = 0; i < m_members; ++i) {
        Member &m = m_people[i];
        m.id = i + 1;
        const bool woman = r.percent(52);
        m.sex = woman ? QLatin1Char('K') : QLatin1Char('E');
        m.first = r.pick(woman ? femaleNames() : maleNames());
        m.last = r.pick(surnames());
        // Two draws from 0 to 27 give ages from 18 to 72, more often near the middle than at the
        // ends.
        const int age = 18 + r.below(28) + r.below(28);
        m.birth = m_today.addYears(-age).addDays(-r.below(365));
        m.maritalState = QStringLiteral("B");
        // Only members aged 25 or more can be married, with 55 % chance. Members over 55 who are
        // not married are divorced ("D") with 15 % chance, and everyone else is "B".
        if (age >= 25 && r.percent(55)) {
            m.maritalState = QStringLiteral("E");
            m.wedding = m.birth.addYears(r.between(23, 34)).addDays(r.below(365));
            // A wedding drawn into the future is moved to 30 to 700 days ago, so no member marries
            // after today.
            if (m.wedding >= m_today)
                m.wedding = m_today.addDays(-r.between(30, 700));
            m.spouse = r.pick(woman ? maleNames() : femaleNames()) + QLatin1Char(' ') + m.last;
            // Children are drawn only for marriages older than three years: 60 % have a first
            // child, and 35 % of those have a second.
            if (m.wedding.daysTo(m_today) > 3 * 365 && r.percent(60)) {
                m.child1 = r.pick(r.percent(50) ? maleNames() : femaleNames());
                if (r.percent(35))
                    m.child2 = r.pick(r.percent(50) ? maleNames() : femaleNames());
            }
        } else if (age > 55 && r.percent(15)) {
            m.maritalState = QStringLiteral("D");
        }
        m.tel = phone(r, r.percent(70) ? QStringLiteral("216") : QStringLiteral("212"));
        m.cep = mobile(r);
        // The member id inside the address keeps e-mail addresses distinct even when first and
        // last names repeat.
        m.email = TurkishText::fold(m.first).toLower() + QLatin1Char('.') + TurkishText::fold(m.last).toLower()
                  + QString::number(m.id) + QStringLiteral("@example.com");
        m.tc = identityNumber(m.id);
        // Members under 24 are always students, and no profession is drawn for them.
        m.job = age < 24 ? QStringLiteral("Öğrenci") : r.pick(professions());
        m.birthPlace = r.pick(cities());
        m.district = r.pick(districts());
        m.address = r.pick(streets()) + QStringLiteral(" No:") + QString::number(r.between(1, 180))
                    + QStringLiteral(" D:") + QString::number(r.between(1, 24));
        m.blood = r.pick(bloodGroups());

        // membership: most run now, some ended in the last months
        const int roll = r.below(100);
        // The roll 0 to 99 maps to types: below 30 monthly (30 %), below 55 three-monthly (25 %),
        // below 70 six-monthly (15 %), below 85 yearly (15 %), below 93 ten-entry (8 %), and
        // otherwise student (7 %).
        m.type = roll < 30 ? 0 : roll < 55 ? 1 : roll < 70 ? 2 : roll < 85 ? 3 : roll < 93 ? 4 : 5;
        // The student type is kept only up to age 30. Older members drawn for it get the monthly
        // type.
        if (m.type == 5 && age > 30)
            m.type = 0;
        const MembershipType &t = m_types.at(m.type);
        // In 85 % of cases the membership runs, with 0 to days-1 days left. Otherwise it ended 1
        // to 120 days ago. For example, a three-month type (90 days) with 40 days left ends at
        // today+40 and started at today-50.
        const int left = r.percent(85) ? r.below(t.days) : -r.between(1, 120);
        m.end = m_today.addDays(left);
        m.start = m.end.addDays(-t.days);
        // 60 % of members first joined 30 days to three years before the current membership. For
        // the rest, the first membership is the current one.
        m.firstMembership = r.percent(60) ? m.start.addDays(-r.between(30, 3 * 365)) : m.start;
        m.vip = r.percent(5);
        if (m.vip) {
            m.discount = r.percent(50) ? 10 : 15;
            m.vipNote = r.pick(vipNotes());
        }
        // For example, the yearly type at 12000 with a 15 % VIP discount gives a fee of
        // 12000*85/100 = 10200.
        m.fee = t.price * (100 - m.discount) / 100;
        // OwesFee members with an even id have paid nothing, and those with an odd id have paid
        // half. For example, id 6 has paid 0 and id 13 has paid fee/2. Every other standing has
        // paid in full here. OwesExtras debts come only from the unpaid sales.
        switch (standingOf(m.id)) {
        case Standing::OwesFee:
            m.paid = m.id % 2 == 0 ? 0 : m.fee / 2;
            break;
        default:
            m.paid = m.fee;
            break;
        }
        if (r.percent(3))
            m.message = r.pick(entryMessages());
    }

    // who is inside now: a debtor, a member in credit and members with a day to celebrate
    // among them, so that the visitor list shows its colours
    const int inside = std::min(m_members, m_o.openVisits >= 0 ? m_o.openVisits
                                                               : std::clamp(m_members / 20, 3, 60));
    // Shuffles the member indexes with m_rng, so the choice of who is inside also follows the
    // seed.
    QVector<int> order(m_members);
    for (int i = 0; i < m_members; ++i)
        order[i] = i;
    for (int i = m_members - 1; i > 0; --i)
        std::swap(order[i], order[r.below(i + 1)]);
    // Adds the first member in shuffled order whose membership still runs, who matches wanted, and
    // who is not inside yet. If nobody matches, or the count is already reached, nothing is added.
    auto take = [&](auto wanted) {
        for (int idx : order) {
            if (m_inside.size() >= inside)
                return;
            if (m_people.at(idx).end >= m_today && wanted(m_people.at(idx)) && !m_inside.contains(idx + 1)) {
                m_inside << idx + 1;
                return;
            }
        }
    };
    // The debtor is tried first and the member in credit second, so when they exist they hold
    // positions 0 and 1 of m_inside.
    take([](const Member &m) { return standingOf(m.id) == Standing::OwesFee; });
    take([](const Member &m) { return standingOf(m.id) == Standing::InCredit; });
    // The remaining places are filled in shuffled order, skipping only members already inside.
    for (int idx : order) {
        if (m_inside.size() >= inside)
            break;
        if (!m_inside.contains(idx + 1))
            m_inside << idx + 1;
    }
    // a birthday, a wedding anniversary and a membership ending today among those inside
    if (m_inside.size() > 2) {
        Member &b = m_people[m_inside.at(2) - 1];
        // The day is capped at 28 so the constructed date is valid in every month. On days 29 to
        // 31, the date is taken from addYears instead.
        b.birth = QDate(m_today.year() - 31, m_today.month(), std::min(m_today.day(), 28));
        if (m_today.day() > 28)
            b.birth = m_today.addYears(-31);
    }
    if (m_inside.size() > 3) {
        Member &w = m_people[m_inside.at(3) - 1];
        // A seven-year anniversary today. The member is made married and given a spouse if none
        // was drawn. That spouse draw also advances m_rng.
        w.wedding = m_today.addYears(-7);
        w.maritalState = QStringLiteral("E");
        if (w.spouse.isEmpty())
            w.spouse = r.pick(w.sex == QLatin1Char('K') ? maleNames() : femaleNames()) + QLatin1Char(' ') + w.last;
    }
    if (m_inside.size() > 4) {
        Member &e = m_people[m_inside.at(4) - 1];
        // The membership ends today, and its start is moved back by the type's length so the
        // period keeps its usual length.
        e.end = m_today;
        e.start = e.end.addDays(-m_types.at(e.type).days);
    }

    // Wide rows, so batches are of 200 rather than the default 300.
    RowWriter w(m_db, QStringLiteral(
        "INSERT INTO UYEKART (UYEID,ADI,SOYADI,TCKIMLIKNO,KARTNO,DYERI,DTARIHI,TEL,CEP,CINSIYETI,MHALI,MESLEK,"
        "KANGRUBU,BLACKLIST,VIP,VIPNOTU,EVADRES,EVILCE,EVIL,EVULKE,EMAIL,KIMLIKTURU,UYEKISITIPI,UYEBAS,UYEBITIS,"
        "UYETUTAR,UYEDOVIZ,ESININADI,CCKADI1,CCKADI2,EVLILIKT,ILKUYELIK,AKTIF,EMAILAT,SMSCEK,MEKTUPAT,GIRISMESAJ,"
        "ODENEN,UTIPID,BASSAAT,BITISSAAT,INDORAN)"), 200);
    for (const Member &m : m_people) {
        const MembershipType &t = m_types.at(m.type);
        // The values follow the column list above one for one. AKTIF is "A" while the membership
        // runs and "P" after it ended. The card number and the member-type code come from
        // MemberCardService, so the demo cards look like cards made by the front desk.
        w.add({num(m.id), text(m.first), text(m.last), text(m.tc),
               text(MemberCardService::defaultCardNumber(m.id)), text(m.birthPlace), date(m.birth), text(m.tel),
               text(m.cep), text(QString(m.sex)), text(m.maritalState), text(m.job), text(m.blood),
               QStringLiteral("0"), m.vip ? QStringLiteral("1") : QStringLiteral("0"), textOrNull(m.vipNote),
               text(m.address), text(m.district), text(QStringLiteral("İSTANBUL")), text(QStringLiteral("Türkiye")),
               text(m.email), text(QStringLiteral("N")), text(MemberCardService::MainMember), date(m.start),
               date(m.end), money(m.fee), text(QStringLiteral("TL")), textOrNull(m.spouse), textOrNull(m.child1),
               textOrNull(m.child2), date(m.wedding), date(m.firstMembership),
               text(m.end >= m_today ? QStringLiteral("A") : QStringLiteral("P")), text(QStringLiteral("E")),
               text(QStringLiteral("E")), text(QStringLiteral("H")), textOrNull(m.message), money(m.paid),
               num(t.id), time(t.from), time(t.to), money(m.discount)});
    }
    w.flush();

    // the current membership of each member in the history
    const qint64 historyBase = maxKey(m_db, QStringLiteral("KRUYEUYELIK"), QStringLiteral("UUYELIKID"));
    m_db.execOrThrow(QStringLiteral("INSERT INTO KRUYEUYELIK (UUYELIKID,UYEID,UTIPID,BTARIH,STARIH,IND,TAKSIT,TUTAR) "
                                    "SELECT UYEID+")
                     + num(historyBase)
                     + QStringLiteral(",UYEID,UTIPID,UYEBAS,UYEBITIS,INDORAN,1,UYETUTAR FROM UYEKART"));
}

void Builder::openVisits()
{
    Rng &r = m_rng;
    // keys 1..300 (more when more are inside), each held by one open visit at most
    QVector<int> keys(std::max(300, int(m_inside.size()) * 2));
    for (int i = 0; i < keys.size(); ++i)
        keys[i] = i + 1;
    for (int i = keys.size() - 1; i > 0; --i)
        std::swap(keys[i], keys[r.below(i + 1)]);
    const QTime now = m_now.time();
    const int nowMinute = now.hour() * 60 + now.minute();
    // arrivals of the last three hours, none before the club opens at 07:00 (unless the clock
    // says the club has not opened yet)
    const int earliest = std::max(nowMinute >= 7 * 60 + 30 ? 7 * 60 : 0, nowMinute - 180);
    RowWriter w(m_db, QStringLiteral("INSERT INTO UYEGELIS (UYEID,TARIH,SAAT,TIP,ANAHTARNO,BASLAMA,BITIS,KARTNO,"
                                     "ADISOYADI,TEL,CEP,DTARIHI,EVLILIKT,VIPSTATU)"));
    for (int i = 0; i < m_inside.size(); ++i) {
        const Member &m = m_people.at(m_inside.at(i) - 1);
        // The minute falls from earliest to one minute before now, with random seconds. The inner
        // max keeps the argument of below() at 1 or more when now equals earliest.
        const int minute = std::max(0, earliest + r.below(std::max(1, nowMinute - earliest)));
        // A "GELDI" row without CIKISSAAT is what run() counts as an open visit.
        w.add({num(m.id), date(m_today), time(QTime(minute / 60, minute % 60, r.below(60))), text(QStringLiteral("GELDI")),
               text(QString::number(keys.at(i))), date(m.start), date(m.end),
               text(MemberCardService::defaultCardNumber(m.id)), text(m.first + QLatin1Char(' ') + m.last),
               text(m.tel), text(m.cep), date(m.birth), date(m.wedding),
               text(m.vip ? QStringLiteral("VIPUYE") : QString())});
    }
    w.flush();
}

// The visits of the past days, copied from the members as the desk copies them at entry.
void Builder::closedVisits()
{
    // By default there are fifteen past visits per member. An explicit count from the options
    // wins, and zero skips the step.
    const qint64 count = m_o.visits >= 0 ? m_o.visits : qint64(m_members) * 15;
    if (count <= 0)
        return;
    const QString seed = num(m_o.seed % 100000);
    const QString member = QStringLiteral("1+((N.I*48271+") + seed + QStringLiteral(")%") + num(m_members) + QLatin1Char(')');
    const int slotCount = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM DEMOSAAT")).toInt();
    // Each numbered row becomes one closed "CIKTI" visit. It joins one member card (copying the
    // name, phones and dates as the desk does), one past day from DEMOGUN and one entry and exit
    // time from DEMOSAAT. The locker key is 1 to 300, taken from the row number.
    m_db.execOrThrow(
        QStringLiteral("INSERT INTO UYEGELIS (UYEID,TARIH,SAAT,CIKISSAAT,TIP,ANAHTARNO,BASLAMA,BITIS,KARTNO,ADISOYADI,"
                       "TEL,CEP,DTARIHI,EVLILIKT,VIPSTATU) ")
        + numbers(count)
        + QStringLiteral("SELECT K.UYEID,G.TARIH,S.GIRIS,S.CIKIS,'CIKTI',CAST(1+((N.I*7+") + seed
        + QStringLiteral(")%300) AS VARCHAR(15)),K.UYEBAS,K.UYEBITIS,K.KARTNO,K.ADI||' '||K.SOYADI,K.TEL,K.CEP,"
                         "K.DTARIHI,K.EVLILIKT,CASE WHEN K.VIP<>0 THEN 'VIPUYE' ELSE '' END FROM N "
                         "JOIN UYEKART K ON K.UYEID=")
        + member + QStringLiteral(" JOIN DEMOGUN G ON G.NO=") + spread(7919, 131, m_members, m_o.seed, m_history)
        + QStringLiteral(" JOIN DEMOSAAT S ON S.NO=") + spread(104729, 53, m_members, m_o.seed, slotCount));
}

void Builder::accounts()
{
    Rng &r = m_rng;
    // membership fees ("Hesaba Aktar") with their payments, and payments in advance
    RowWriter w(m_db, QStringLiteral("INSERT INTO UYEISLEM (UYEID,TARIH,ACIKLAMA,EVRAKNO,GELIR,TAHSILAT,ISLEM,GERCEK,"
                                     "OK,ISLEMTIPI,YETKILI,BONUS)"));
    for (const Member &m : m_people) {
        const MembershipType &t = m_types.at(m.type);
        // The fee text comes from MemberCardService, as for a fee posted at the desk, cut to the
        // 100 characters stored.
        const QString description
            = MemberCardService::feeDescription(t.name, m.start, m.end, MemberCardService::MainMember, m.fee).left(100);
        // The fee row carries the whole fee as GELIR. Every row takes the next document number
        // from m_nextDocument.
        w.add({num(m.id), date(m.start), text(description), text(num(m_nextDocument++)), money(m.fee),
               QStringLiteral("0"), text(t.name), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"),
               QStringLiteral("NULL"), QStringLiteral("0")});
        // A payment row follows only when something was paid, so even-id OwesFee members keep the
        // whole fee open. The payment is cash in 70 % of cases and card otherwise.
        if (m.paid > 0)
            w.add({num(m.id), date(m.start), text(description), text(num(m_nextDocument++)), QStringLiteral("0"),
                   money(m.paid), text(r.percent(70) ? QStringLiteral("NAKIT") : QStringLiteral("KK")),
                   QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("NULL"),
                   QStringLiteral("0")});
        // The one InCredit member in twenty pays 1000 or 2500 in advance, 1 to 60 days ago, with
        // no charge against it.
        if (standingOf(m.id) == Standing::InCredit) {
            const QDate day = m_today.addDays(-r.between(1, 60));
            w.add({num(m.id), date(day), text(QStringLiteral("Hizmet alımları için ön ödeme")),
                   text(num(m_nextDocument++)), QStringLiteral("0"), money(r.percent(50) ? 1000 : 2500),
                   text(QStringLiteral("NAKIT")), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"),
                   text(QStringLiteral("S")), QStringLiteral("0")});
        }
    }
    w.flush();

    // services and products sold at the desk, most paid at once under the same document number
    qint64 sales = 0;
    if (m_o.accountRows >= 0) {
        const qint64 rest = m_o.accountRows - w.count();
        // Each sale writes one charge row, and about 92.5 % also get a payment row: 3 members in
        // 20 owe extras and leave half their sales open. For example, a target of 10000 rows with
        // 2500 rows already written leaves 7500. That gives 3896 sales, or about 3896 + 3604 rows.
        sales = rest > 0 ? qint64(double(rest) / 1.925) : 0; // about 92.5 % of the sales are paid
    } else {
        sales = qint64(m_members) * 3;
    }
    if (sales <= 0)
        return;
    const QString seed = num(m_o.seed % 100000);
    const QString member = QStringLiteral("1+((N.I*48271+") + seed + QStringLiteral(")%") + num(m_members) + QLatin1Char(')');
    const QString document = QStringLiteral("CAST(") + num(m_nextDocument - 1) + QStringLiteral("+N.I AS VARCHAR(15))");
    // The day and the item both come from the same row number. Each member's next sale, in the
    // round I/m_members, moves to another day and another item.
    const QString from = QStringLiteral(" FROM N JOIN DEMOGUN G ON G.NO=")
                         + spread(7919, 131, m_members, m_o.seed, m_history)
                         + QStringLiteral(" JOIN DEMOSATIS H ON H.NO=") + spread(31, 7, m_members, m_o.seed, m_sales);
    // The charge rows, all of them: the price as GELIR and the item's BONUS.
    m_db.execOrThrow(QStringLiteral("INSERT INTO UYEISLEM (UYEID,TARIH,EVRAKNO,ACIKLAMA,ISLEM,GELIR,TAHSILAT,YETKILI,"
                                    "GERCEK,OK,ISLEMTIPI,BONUS) ")
                     + numbers(sales) + QStringLiteral("SELECT ") + member + QStringLiteral(",G.TARIH,") + document
                     + QStringLiteral(",H.ACIKLAMA,H.ISLEM,H.FIYAT,0,'S',1,0,0,H.BONUS") + from);
    m_db.execOrThrow(QStringLiteral("INSERT INTO UYEISLEM (UYEID,TARIH,EVRAKNO,ACIKLAMA,ISLEM,GELIR,TAHSILAT,YETKILI,"
                                    "GERCEK,OK,ISLEMTIPI,BONUS) ")
                     + numbers(sales) + QStringLiteral("SELECT ") + member + QStringLiteral(",G.TARIH,") + document
                     + QLatin1Char(',') + document
                     + QStringLiteral("||' NOLU '||H.ISLEM||' OTOMATIK ODEMESİ',"
                                      "CASE WHEN N.I%10<6 THEN 'NAKIT' WHEN N.I%10<9 THEN 'KK' ELSE 'CEK' END,"
                                      "0,H.FIYAT,'S',1,0,0,0")
                     + from + QStringLiteral(" WHERE ") + paidSaleCondition(member, QStringLiteral("N.I/") + num(m_members)));
    // Advanced past the bulk documents, so counters() sets the next number beyond every document
    // written.
    m_nextDocument += sales;
}

struct Resource
{
    qint64 id;
    QString name;
};

// places, staff and devices hold indexes into the vectors of the same names in agenda(). prim is
// the commission percentage. price is in the currency given, and in lira when that is empty.
struct Service
{
    qint64 id;
    QString code, name, group;
    double price;
    int minutes;
    QVector<int> places, staff, devices; // indexes into the lists below
    int prim;
    QString currency = {}; // list price currency; empty: the local one
};

// The resources of the spa, their links and off times, and the reservations on them.
// Currencies with a rate for each day the reservations span (sixty days around today); the
// reservation prices in euro are turned into lira at these rates.
void Builder::rates()
{
    // Rates are written for the sixty days from 30 days ago. RateSeed::write is given the last of
    // those days, today+29, and the count of 60.
    const QDate first = m_today.addDays(-30);
    RateSeed::write(m_sdm, first.addDays(59), 60);
    ExchangeRates rates(m_sdm);
    // Euro prices are converted at the rate type set for reservations, "KUR3" when none is set.
    const QString type = m_sdm.ConfigRead(QStringLiteral("SPA"), QStringLiteral("Dovizli Fiyatta Kur Tipi"),
                                          QStringLiteral("KUR3"));
    // agenda() reads this table by date and falls back to 1.0 for a day without a rate.
    for (int day = 0; day < 60; ++day)
        m_euroRates.insert(first.addDays(day), rates.rate(QStringLiteral("EURO"), type, first.addDays(day)));
}

void Builder::agenda()
{
    Rng &r = m_rng;
    auto base = [this](const char *table, const char *key) {
        return maxKey(m_db, QString::fromLatin1(table), QString::fromLatin1(key));
    };

    // sites
    const qint64 siteBase = base("KRGMEKAN", "GMEKANID");
    // The two sites get the keys siteBase+1 (spa) and siteBase+2 (sports club). The site fields
    // below are offsets from siteBase.
    m_db.execOrThrow(QStringLiteral("INSERT INTO KRGMEKAN (GMEKANID,GMEKAN,AKTIF) VALUES (") + num(siteBase + 1)
                     + QStringLiteral(",'Spa Merkezi',1),(") + num(siteBase + 2) + QStringLiteral(",'Spor Kulübü',1)"));

    // places: name, site (1 spa, 2 sports)
    struct Place { const char *name; int site; int restDay; };
    static const Place placeRows[] = {
        {"Masaj Odası 1", 1, 0}, {"Masaj Odası 2", 1, 0}, {"VIP Masaj Odası", 1, 2}, {"Türk Hamamı", 1, 0},
        {"Sauna", 1, 0},         {"Cilt Bakım Odası", 1, 0}, {"Kapalı Havuz", 2, 2}, {"Pilates Stüdyosu", 2, 0},
        {"Fitness Salonu", 2, 0},
    };
    const qint64 placeBase = base("KRMEKAN", "MEKANID");
    QVector<Resource> places;
    {
        RowWriter w(m_db, QStringLiteral("INSERT INTO KRMEKAN (MEKANID,GMEKANID,TGUNU,MEKANADI,AKTIF,ASAAT,KSAAT)"));
        for (const Place &p : placeRows) {
            // The places vector keeps the order of placeRows, so index 4 is the sauna and index 6
            // is the pool, as used by the services and the off times below.
            const Resource res{placeBase + places.size() + 1, QString::fromUtf8(p.name)};
            places << res;
            w.add({num(res.id), num(siteBase + p.site), num(p.restDay), text(res.name), QStringLiteral("1"),
                   time(QTime(8, 0)), time(QTime(22, 0))});
        }
        w.flush();
    }

    // staff: name, profession, day of rest (1 Sunday .. 7 Saturday), site
    struct Person { const char *name; const char *job; int restDay; int site; };
    static const Person staffRows[] = {
        {"Ayşe Demir", "Masöz", 2, 1},          {"Mehmet Kaya", "Masör", 4, 1},
        {"Zeynep Arslan", "Pilates Eğitmeni", 1, 2}, {"Emre Çelik", "Kişisel Antrenör", 3, 2},
        {"Fatma Yıldız", "Estetisyen", 5, 1},   {"Hakan Öztürk", "Tellak", 2, 1},
        {"Elif Şahin", "Yüzme Eğitmeni", 6, 2}, {"Can Aydın", "Fizyoterapist", 1, 1},
    };
    const qint64 staffBase = base("KRGOREVLI", "GOREVLIID");
    QVector<Resource> staff;
    QVector<int> restDays;
    {
        RowWriter w(m_db, QStringLiteral("INSERT INTO KRGOREVLI (GOREVLIID,GOREVLIADI,MESLEK,TEL,TGUNU,AKTIF,ONCELIK,"
                                         "ASAAT,KSAAT,GMEKANID)"));
        for (const Person &p : staffRows) {
            const Resource res{staffBase + staff.size() + 1, QString::fromUtf8(p.name)};
            staff << res;
            restDays << p.restDay;
            // ONCELIK is the position of the staff member in the list, from 1 to 8.
            w.add({num(res.id), text(res.name), text(QString::fromUtf8(p.job)), text(mobile(r)), num(p.restDay),
                   QStringLiteral("1"), num(staff.size()), time(QTime(7, 0)), time(QTime(23, 0)),
                   num(siteBase + p.site)});
        }
        w.flush();
    }

    // devices
    struct Device { const char *name; double price; int site; };
    static const Device deviceRows[] = {
        {"Lenf Drenaj Cihazı", 600, 1}, {"Solaryum", 300, 1}, {"Reformer 1", 0, 2}, {"Reformer 2", 0, 2},
        {"Koşu Bandı", 0, 2},
    };
    const qint64 deviceBase = base("KRALET", "ALETID");
    QVector<Resource> devices;
    {
        RowWriter w(m_db, QStringLiteral("INSERT INTO KRALET (ALETID,ALETADI,ASAAT,KSAAT,TGUNU,GMSURE,KMSURE,FIYAT,AKTIF,"
                                         "GMEKANID)"));
        for (const Device &dv : deviceRows) {
            // Device index 1 is the solarium, the one put in repair below. Indexes 2 and 3 are the
            // reformers of the private pilates lesson.
            const Resource res{deviceBase + devices.size() + 1, QString::fromUtf8(dv.name)};
            devices << res;
            w.add({num(res.id), text(res.name), time(QTime(8, 0)), time(QTime(22, 0)), QStringLiteral("0"),
                   time(QTime(0, 30)), time(QTime(0, 45)), money(dv.price), QStringLiteral("1"),
                   num(siteBase + dv.site)});
        }
        w.flush();
    }

    // services: where, by whom and with which device they are given
    const qint64 serviceBase = base("KRHIZMET", "HIZMETID");
    // The two euro services carry prices in euro. The others are in lira. The order matters:
    // book() in the agenda and the package contents refer to services by their index.
    QVector<Service> services = {
        {0, QStringLiteral("MSJ01"), QStringLiteral("Klasik Masaj"), QStringLiteral("MASAJ"), 900, 50, {0, 1, 2}, {0, 1}, {}, 10},
        {0, QStringLiteral("MSJ02"), QStringLiteral("Aromaterapi Masajı"), QStringLiteral("MASAJ"), 25, 60, {0, 1, 2}, {0, 1}, {}, 10,
         QStringLiteral("EURO")},
        {0, QStringLiteral("MSJ03"), QStringLiteral("Sıcak Taş Masajı"), QStringLiteral("MASAJ"), 30, 60, {2}, {0, 1}, {}, 12,
         QStringLiteral("EURO")},
        {0, QStringLiteral("HMM01"), QStringLiteral("Türk Hamamı Kese Köpük"), QStringLiteral("HAMAM"), 650, 45, {3}, {5}, {}, 10},
        {0, QStringLiteral("CLT01"), QStringLiteral("Cilt Bakımı"), QStringLiteral("GÜZELLİK"), 1200, 60, {5}, {4}, {}, 15},
        {0, QStringLiteral("LNF01"), QStringLiteral("Lenf Drenaj"), QStringLiteral("GÜZELLİK"), 800, 40, {5}, {4, 7}, {0}, 10},
        {0, QStringLiteral("PLT01"), QStringLiteral("Pilates Özel Ders"), QStringLiteral("SPOR"), 800, 50, {7}, {2}, {2, 3}, 20},
        {0, QStringLiteral("PT01"), QStringLiteral("Kişisel Antrenman"), QStringLiteral("SPOR"), 800, 60, {8}, {3}, {4}, 20},
        {0, QStringLiteral("YZM01"), QStringLiteral("Yüzme Dersi"), QStringLiteral("SPOR"), 700, 45, {6}, {6}, {}, 20},
        {0, QStringLiteral("FZT01"), QStringLiteral("Fizyoterapi Seansı"), QStringLiteral("SAĞLIK"), 1000, 45, {5}, {7}, {}, 10},
    };
    {
        RowWriter w(m_db, QStringLiteral("INSERT INTO KRHIZMET (HIZMETID,HKODU,HIZMETADI,FIYAT,DOVIZ,MALIYET,SURE,HGRUBU,"
                                         "ASAAT,KSAAT,TGUNU,PRIMORAN,PRIMMIKTAR,AKTIF,PAKETMI,PAKETICERIK,ADET,FAVORI)"));
        for (int i = 0; i < services.size(); ++i) {
            Service &s = services[i];
            s.id = serviceBase + i + 1;
            // The cost is 30 % of the list price. Only the first two services are marked as
            // favourites.
            w.add({num(s.id), text(s.code), text(s.name), money(s.price), textOrNull(s.currency), money(s.price * 0.3),
                   num(s.minutes), text(s.group), time(QTime(9, 0)), time(QTime(21, 0)), QStringLiteral("0"),
                   num(s.prim), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("NULL"),
                   QStringLiteral("1"), i < 2 ? QStringLiteral("1") : QStringLiteral("0")});
        }
        // two packages of the services above (content: ids each followed by a blank and a comma)
        const qint64 spa = serviceBase + services.size() + 1;
        w.add({num(spa), text(QStringLiteral("PKT01")), text(QStringLiteral("Spa Keyif Paketi")), money(1600),
               text(QString()), money(500), num(120), text(QStringLiteral("PAKET")), time(QTime(9, 0)),
               time(QTime(21, 0)), QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("1"),
               QStringLiteral("1"),
               text(num(services.at(0).id) + QStringLiteral(" ,") + num(services.at(3).id) + QStringLiteral(" ,")),
               QStringLiteral("1"), QStringLiteral("1")});
        w.add({num(spa + 1), text(QStringLiteral("PKT02")), text(QStringLiteral("10 Seans Masaj")), money(7500),
               text(QString()), money(2500), num(50), text(QStringLiteral("PAKET")), time(QTime(9, 0)),
               time(QTime(21, 0)), QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("1"),
               QStringLiteral("1"), text(num(services.at(0).id) + QStringLiteral(" ,")), QStringLiteral("10"),
               QStringLiteral("0")});
        w.flush();
    }

    // sellers
    const qint64 sellerBase = base("KRSATAN", "SATANID");
    m_db.execOrThrow(QStringLiteral("INSERT INTO KRSATAN (SATANID,SATANADI,MESLEK,TEL,TGUNU,AKTIF) VALUES (")
                     + num(sellerBase + 1) + QStringLiteral(",'Selin Aksoy','Satış Temsilcisi',") + text(mobile(r))
                     + QStringLiteral(",1,1),(") + num(sellerBase + 2)
                     + QStringLiteral(",'Burak Koç','Üyelik Danışmanı',") + text(mobile(r)) + QStringLiteral(",1,1)"));

    // links: which resources go together (each pair once)
    auto link = [this](const QString &table, const QString &a, const QString &b,
                       const QVector<QPair<qint64, qint64>> &pairs) {
        QVector<QPair<qint64, qint64>> unique;
        for (const auto &p : pairs)
            if (!unique.contains(p))
                unique << p;
        if (unique.isEmpty())
            return;
        RowWriter w(m_db, QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + a + QLatin1Char(',') + b
                              + QLatin1Char(')'));
        for (const auto &p : unique)
            w.add({num(p.first), num(p.second)});
        w.flush();
    };
    QVector<QPair<qint64, qint64>> placeService, placeDevice, placeStaff, serviceDevice, serviceStaff, deviceStaff;
    // Links follow from the services: each place of a service is linked to the service, its staff
    // and its devices, and each device to the service and its staff.
    for (const Service &s : services) {
        for (int p : s.places) {
            placeService << qMakePair(places.at(p).id, s.id);
            for (int g : s.staff)
                placeStaff << qMakePair(places.at(p).id, staff.at(g).id);
            for (int a : s.devices)
                placeDevice << qMakePair(places.at(p).id, devices.at(a).id);
        }
        for (int a : s.devices) {
            serviceDevice << qMakePair(s.id, devices.at(a).id);
            for (int g : s.staff)
                deviceStaff << qMakePair(devices.at(a).id, staff.at(g).id);
        }
        for (int g : s.staff)
            serviceStaff << qMakePair(s.id, staff.at(g).id);
    }
    link(QStringLiteral("KRMEKANHIZMET"), QStringLiteral("MEKANID"), QStringLiteral("HIZMETID"), placeService);
    link(QStringLiteral("KRMEKANALET"), QStringLiteral("MEKANID"), QStringLiteral("ALETID"), placeDevice);
    link(QStringLiteral("KRMEKANGOREVLI"), QStringLiteral("MEKANID"), QStringLiteral("GOREVLIID"), placeStaff);
    link(QStringLiteral("KRHIZMETALET"), QStringLiteral("HIZMETID"), QStringLiteral("ALETID"), serviceDevice);
    link(QStringLiteral("KRHIZMETGOREVLI"), QStringLiteral("HIZMETID"), QStringLiteral("GOREVLIID"), serviceStaff);
    link(QStringLiteral("KRALETGOREVLI"), QStringLiteral("ALETID"), QStringLiteral("GOREVLIID"), deviceStaff);

    // off times: a leave next week, a maintenance day of the sauna, a device in repair
    const QDate leaveFrom = m_today.addDays(8 - m_today.dayOfWeek()); // next Monday
    const QDate leaveTo = leaveFrom.addDays(4);
    const int onLeave = 1; // the second masseur
    const QDate maintenance = m_today.addDays(3);
    m_db.execOrThrow(QStringLiteral("INSERT INTO KRGRVLOFF (GOREVLIOFFID,GOREVLIID,BTARIH,BSAAT,STARIH,SSAAT,ACIKLAMA) VALUES (")
                     + num(base("KRGRVLOFF", "GOREVLIOFFID") + 1) + QLatin1Char(',') + num(staff.at(onLeave).id)
                     + QLatin1Char(',') + date(leaveFrom) + QLatin1Char(',') + time(QTime(0, 0)) + QLatin1Char(',')
                     + date(leaveTo) + QLatin1Char(',') + time(QTime(23, 59)) + QStringLiteral(",'Yıllık izin')"));
    m_db.execOrThrow(QStringLiteral("INSERT INTO KRMEKANOFF (MEKANOFFID,MEKANID,BTARIH,BSAAT,STARIH,SSAAT,ACIKLAMA) VALUES (")
                     + num(base("KRMEKANOFF", "MEKANOFFID") + 1) + QLatin1Char(',') + num(places.at(4).id)
                     + QLatin1Char(',') + date(maintenance) + QLatin1Char(',') + time(QTime(8, 0)) + QLatin1Char(',')
                     + date(maintenance) + QLatin1Char(',') + time(QTime(14, 0)) + QStringLiteral(",'Periyodik bakım')"));
    // The solarium (device index 1) is off from tomorrow 08:00 to the day after at 22:00.
    m_db.execOrThrow(QStringLiteral("INSERT INTO KRALETOFF (ALETOFFID,ALETID,BTARIH,BSAAT,STARIH,SSAAT,ACIKLAMA) VALUES (")
                     + num(base("KRALETOFF", "ALETOFFID") + 1) + QLatin1Char(',') + num(devices.at(1).id)
                     + QLatin1Char(',') + date(m_today.addDays(1)) + QLatin1Char(',') + time(QTime(8, 0))
                     + QLatin1Char(',') + date(m_today.addDays(2)) + QLatin1Char(',') + time(QTime(22, 0))
                     + QStringLiteral(",'Lamba değişimi')"));

    // reservations from a month ago to a month ahead; no place, staff member or device is
    // booked twice at one time, nobody works on the day of rest or on leave
    const int total = m_o.reservations >= 0 ? m_o.reservations : std::min(m_members, 400);
    if (total <= 0)
        return;
    const QDate first = m_today.addDays(-30);
    const int dayCount = 60;
    static const QVector<QString> notes = words({"Yağsız masaj tercih ediyor", "Sırt ağrısı var", "İlk seansı",
                                                 "Hediye çeki ile", "Randevudan önce aranacak"});
    static const QVector<QString> cancelReasons
        = words({"Üye gelemedi", "Görevli rahatsızlandı", "Üye randevuyu erteledi"});
    RowWriter w(m_db, QStringLiteral(
        "INSERT INTO AJANDA (TYPE,START,FINISH,CAPTION,RESID,MESSAGE,STATE,LABELCOLOR,MEKANID,GOREVLIID,HIZMETID,"
        "ALETID,UYEID,IRTTEL,ADSOYAD,UCRET,DURUM,ODEME,ODEMES,PRIM,ODENMEZ,OPS,DOVIZKODU,DOVIZTUTAR,SATANID,"
        "IPTALACIKLAMA,ISLEMTARIH,ISLEMSAAT,INDTUTAR,INDORAN)"), 200);
    // the week around today shows what the agenda meets: bookings side by side, blocked times,
    // two staff members on one booking and a booking posted to a hotel folio; written after the
    // day's own bookings, in the time each resource is free
    RowWriter week(m_db, QStringLiteral(
        "INSERT INTO AJANDA (TYPE,START,FINISH,CAPTION,MESSAGE,STATE,LABELCOLOR,MEKANID,GOREVLIID,GOREVLIID2,"
        "HIZMETID,UYEID,ADSOYAD,UCRET,DURUM,ODEME,ODEMES,OPS,DOVIZKODU,DOVIZTUTAR,KNO,FOLYOCOUNTER,OPTIONS)"));
    // Adds the showcase rows for the days within three days of today. It starts from the free
    // times left by that day's regular bookings, and it draws nothing from m_rng, so it does not
    // change later draws.
    auto weekRows = [&](const QDate &date, int weekday, QVector<int> &staffFree, QVector<int> &placeFree) {
        auto works = [&](int g) {
            // True when g is not on the day's rest day and not on the week of leave. These are the
            // same checks as in the regular booking loop.
            return restDays.at(g) != weekday && !(g == onLeave && date >= leaveFrom && date <= leaveTo);
        };
        auto at = [&](int minute) { return dateTime(QDateTime(date, QTime(minute / 60, minute % 60))); };
        const int offset = int(std::abs(m_today.daysTo(date)));
        // a booking of service si by staff g (and g2), in place p; false when the day is full
        auto book = [&](int si, int g, int g2, int p, bool posted) {
            const Service &s = services.at(si);
            int start = std::max(staffFree.at(g), placeFree.at(p));
            if (g2 >= 0)
                start = std::max(start, staffFree.at(g2));
            start = (start + 14) / 15 * 15;
            const int finish = start + s.minutes;
            if (finish > 21 * 60)
                return false;
            // Ten minutes of preparation follow every booking, as in the regular loop.
            staffFree[g] = placeFree[p] = finish + 10;
            if (g2 >= 0)
                staffFree[g2] = finish + 10;
            const Member &m = m_people.at((offset * 7 + si) % m_people.size());
            const QString name = m.first + QLatin1Char(' ') + m.last;
            QStringList caption{name, s.name, places.at(p).name, staff.at(g).name};
            if (g2 >= 0)
                caption << staff.at(g2).name;
            week.add({QStringLiteral("0"), at(start), at(finish), text(caption.join(QStringLiteral(" / "))),
                      QStringLiteral("NULL"), QStringLiteral("0"), QStringLiteral("65535"), num(places.at(p).id),
                      num(staff.at(g).id), g2 >= 0 ? num(staff.at(g2).id) : QStringLiteral("NULL"), num(s.id),
                      num(m.id), text(name), money(s.price), QStringLiteral("0"), money(posted ? s.price : 0),
                      text(posted ? QStringLiteral("ODA KREDI") : QStringLiteral("CASH")), QStringLiteral("0"),
                      text(QStringLiteral("TL")), money(s.price), posted ? num(5101 + offset) : QStringLiteral("NULL"),
                      posted ? num(700 + offset) : QStringLiteral("0"), QStringLiteral("0")});
            return true;
        };
        // side by side: the Turkish bath and a skin care at one time, by different staff
        if (works(5) && works(4)) {
            const int start = std::max({staffFree.at(5), placeFree.at(3), staffFree.at(4), placeFree.at(5)});
            staffFree[5] = placeFree[3] = staffFree[4] = placeFree[5] = start;
            book(3, 5, -1, 3, date == m_today);
            book(4, 4, -1, 5, false);
        }
        // a massage by two staff members
        if (works(0) && works(1))
            book(0, 0, 1, offset % 3, false);
        // a blocked hour of a staff member who works that day
        for (int i = 0; i < staff.size(); ++i) {
            const int g = (offset + i) % staff.size();
            if (!works(g))
                continue;
            const int start = (staffFree.at(g) + 14) / 15 * 15;
            if (start + 60 > 21 * 60)
                continue;
            staffFree[g] = start + 70;
            const QString off = text(QStringLiteral("O F F   Z A M A N"));
            // DURUM 2 and a grey label mark the blocked time. It has a staff member but no place,
            // service or member.
            week.add({QStringLiteral("0"), at(start), at(start + 60), off, off, QStringLiteral("0"),
                      num(0x808080), QStringLiteral("NULL"), num(staff.at(g).id), QStringLiteral("NULL"),
                      QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("NULL"),
                      QStringLiteral("2"), QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("0"),
                      QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("0"),
                      QStringLiteral("0")});
            break;
        }
    };
    int written = 0;
    for (int day = 0; day < dayCount; ++day) {
        const QDate date = first.addDays(day);
        // Turns Qt's Monday 1 to Sunday 7 into the Sunday 1 to Saturday 7 of the rest days: Sunday
        // 7 becomes 1, and Saturday 6 becomes 7.
        const int weekday = date.dayOfWeek() % 7 + 1; // 1 Sunday .. 7 Saturday
        // Rounds up the reservations still to write divided by the days left. With 400 in total
        // and 60 days, the first day wants 7. A day that falls short raises what later days want.
        const int wanted = (total - written) / (dayCount - day) + ((total - written) % (dayCount - day) > 0 ? 1 : 0);
        // Every place, staff member and device is free from 09:00 each day.
        QVector<int> staffFree(staff.size(), 9 * 60), placeFree(places.size(), 9 * 60),
            deviceFree(devices.size(), 9 * 60);
        int madeToday = 0;
        // At most four tries per wanted booking. Tries on a rest day, on leave, in the sauna on
        // its maintenance day, or past 21:00 are skipped.
        for (int attempt = 0; attempt < wanted * 4 && madeToday < wanted; ++attempt) {
            const Service &s = services.at(r.below(services.size()));
            const int g = s.staff.at(r.below(s.staff.size()));
            if (restDays.at(g) == weekday || (g == onLeave && date >= leaveFrom && date <= leaveTo))
                continue;
            const int p = s.places.at(r.below(s.places.size()));
            if (p == 4 && date == maintenance)
                continue;
            const int dev = s.devices.isEmpty() ? -1 : s.devices.at(r.below(s.devices.size()));
            int start = std::max(staffFree.at(g), placeFree.at(p));
            if (dev >= 0)
                start = std::max(start, deviceFree.at(dev));
            // After rounding up to a quarter hour, a gap of 0, 15 or 30 minutes is added.
            start = (start + 14) / 15 * 15 + 15 * r.below(3);
            const int finish = start + s.minutes;
            if (finish > 21 * 60)
                continue;
            staffFree[g] = finish + 10; // "Hazirlanma Süreci": ten minutes to get ready
            placeFree[p] = finish + 10;
            if (dev >= 0)
                deviceFree[dev] = finish + 10;
            const Member &m = m_people.at(r.below(m_people.size()));
            const QString name = m.first + QLatin1Char(' ') + m.last;
            const QString note = r.percent(15) ? r.pick(notes) : QString();
            QStringList caption{name};
            if (!note.isEmpty())
                caption << note;
            caption << s.name << places.at(p).name << staff.at(g).name;
            const bool past = date < m_today;
            // Past bookings are cancelled (9) in 6 % of cases and otherwise done (0). Future ones
            // are optional (1) in 15 % of cases, cancelled in 4 % of the rest, and otherwise firm.
            // The second draw happens only when the first fails.
            const int kind = past ? (r.percent(6) ? 9 : 0) : (r.percent(15) ? 1 : r.percent(4) ? 9 : 0);
            const bool card = r.percent(40);
            // Booked up to seven days ahead, never later than today.
            const QDate booked = std::min(m_today, date.addDays(-r.below(8)));
            // a price in euro is turned into lira at the day's rate of reservation prices
            const double rate = s.currency.isEmpty() ? 1.0 : m_euroRates.value(date, 1.0);
            // For example, 25 euro at a rate of 35.5 gives 887.50 lira. Rounding is to the cent.
            const double lira = std::round(s.price * rate * 100) / 100;
            // now and then a firm booking to come is marked special ("Özel"), seen only with
            // "Opsiyonlular Dahil"; chosen by count, so that the drawn club stays the same
            const bool special = !past && kind == 0 && written % 20 == 7;
            // Only past, completed bookings are paid. The commission is prim percent of the lira
            // price. DOVIZTUTAR keeps the list price in its own currency. One booking in five
            // names one of the two sellers.
            w.add({QStringLiteral("0"), dateTime(QDateTime(date, QTime(start / 60, start % 60))),
                   dateTime(QDateTime(date, QTime(finish / 60, finish % 60))),
                   text(caption.join(QStringLiteral(" / ")).left(250)), num(staff.at(g).id), textOrNull(note),
                   QStringLiteral("0"), QStringLiteral("65535"), num(places.at(p).id), num(staff.at(g).id), num(s.id),
                   dev >= 0 ? num(devices.at(dev).id) : QStringLiteral("NULL"), num(m.id), text(m.cep), text(name),
                   money(lira), num(kind), money(past && kind == 0 ? lira : 0),
                   text(card ? QStringLiteral("KK") : QStringLiteral("CASH")), money(lira * s.prim / 100),
                   QStringLiteral("0"), special ? QStringLiteral("1") : QStringLiteral("0"),
                   text(s.currency.isEmpty() ? QStringLiteral("TL") : s.currency), money(s.price),
                   r.percent(20) ? num(sellerBase + 1 + r.below(2)) : QStringLiteral("NULL"),
                   kind == 9 ? text(r.pick(cancelReasons)) : QStringLiteral("NULL"), this->date(booked),
                   time(QTime(r.between(9, 20), r.below(60))), QStringLiteral("0"), QStringLiteral("0")});
            ++madeToday;
            ++written;
        }
        // Runs after the day's regular bookings, on the same free-time vectors, so the showcase
        // rows never overlap them.
        if (std::abs(m_today.daysTo(date)) <= 3)
            weekRows(date, weekday, staffFree, placeFree);
    }
    w.flush();
    // Both writers keep rows pending until here.
    week.flush();
}

// Numbers handed out from here on must not meet the rows written above.
// ---------------------------------------------------------------- exercises

// A pose of the figure in an exercise picture: angles in degrees from straight down (arms,
// legs) or straight up (torso); the prop under or in the figure's hands.
struct Pose
{
    // Arms and legs are measured from straight down, and the torso from straight up. forearm and
    // shin are added to arm and thigh. A lying pose turns the whole figure about the hip by torso
    // degrees.
    double torso, arm, forearm, thigh, shin;
    enum Prop { None, Bar, Bench, Mat, Pulley } prop;
    bool lying;
};

struct Exercise
{
    const char *group, *name, *howTo;
    int count;
    Pose pose;
};

const Exercise &exerciseAt(int i)
{
    static const Exercise list[] = {
        {"Bacak", "Squat", "Ayaklar omuz genişliğinde, kalça geriye; dizler ayak uçlarını geçmesin.", 15,
         {15, 80, 0, 80, -80, Pose::Bar, false}},
        {"Bacak", "Lunge", "Bir adım öne; arka diz yere yaklaşana dek inin, gövde dik.", 12,
         {0, 0, 0, 60, -30, Pose::None, false}},
        {"Bacak", "Leg Press", "Sırt pedde; ağırlığı topuklarla itin, dizleri kilitlemeyin.", 12,
         {60, 20, 0, 100, -90, Pose::Bench, false}},
        {"Göğüs", "Bench Press", "Sehpada sırtüstü; bar göğse kontrollü iner, dirsekler 45 derece.", 10,
         {90, 180, 0, 30, -60, Pose::Bench, true}},
        {"Göğüs", "Şınav", "Eller omuz altında, vücut düz bir çizgi; göğüs yere yaklaşana dek inin.", 15,
         {80, 90, 0, 0, 0, Pose::Mat, true}},
        {"Göğüs", "Dumbbell Fly", "Sırtüstü; dambıllar hafif bükük kollarla yay çizerek açılır.", 12,
         {90, 120, 30, 30, -60, Pose::Bench, true}},
        {"Sırt", "Barfiks", "Bara asılın; göğüs bara yaklaşana dek çekin, yavaş inin.", 8,
         {0, 170, 10, 10, -20, Pose::Bar, false}},
        {"Sırt", "Lat Pulldown", "Oturarak; bar köprücük kemiğine iner, kürek kemikleri sıkışır.", 12,
         {5, 150, 40, 90, -90, Pose::Pulley, false}},
        {"Sırt", "Kürek Çekme", "Öne eğilin, sırt düz; ağırlık göbeğe çekilir.", 12,
         {50, 10, 40, 20, -20, Pose::Bar, false}},
        {"Karın", "Mekik", "Sırtüstü, dizler bükük; omuzlar yerden kalkar, bel yerde kalır.", 20,
         {70, 40, 0, 50, -100, Pose::Mat, true}},
        {"Karın", "Plank", "Dirsekler omuz altında; vücut düz, karın sıkı, 30 saniye tutun.", 1,
         {80, 0, 90, 0, 0, Pose::Mat, true}},
        {"Karın", "Bisiklet Mekik", "Sırtüstü; karşı dirsek ve diz birbirine yaklaşır, sırayla.", 20,
         {60, 120, 60, 70, -60, Pose::Mat, true}},
    };
    return list[i];
}
// Must equal the number of entries in exerciseAt's list. exerciseAt indexes it without a check.
const int ExerciseCount = 12;

// With y growing downward on the image, 0 degrees points straight down, 90 to the right and 180
// straight up. For example, along(p, 180, 55) is 55 pixels above p.
QPointF along(const QPointF &from, double degrees, double length)
{
    const double r = degrees * M_PI / 180.0;
    return from + QPointF(std::sin(r) * length, std::cos(r) * length);
}

// A small picture of the exercise: a figure in its pose over its prop, as PNG bytes.
QByteArray exercisePicture(const Pose &pose, const QColor &colour)
{
    QImage image(240, 200, QImage::Format_ARGB32);
    image.fill(QColor(250, 250, 245));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(180, 180, 170), 3));
    p.drawLine(10, 185, 230, 185); // the floor
    // The hip sits lower in a lying pose so that the turned figure stays over the floor line at y
    // 185.
    QPointF hip(120, pose.lying ? 150 : 110);
    p.save();
    // A lying figure is drawn upright (torso at 180) and then turned about the hip by -torso. A
    // standing figure leans by torso instead: squat's 15 gives 165 degrees, slightly to the right.
    if (pose.lying) {
        p.translate(hip);
        p.rotate(-pose.torso);
        p.translate(-hip);
    }
    const double torsoAngle = pose.lying ? 180 : 180 - pose.torso;
    const QPointF shoulder = along(hip, torsoAngle, 55);
    const QPointF head = along(shoulder, torsoAngle, 17);
    const QPointF elbow = along(shoulder, pose.arm, 30);
    const QPointF hand = along(elbow, pose.arm + pose.forearm, 28);
    const QPointF knee = along(hip, pose.thigh, 38);
    const QPointF foot = along(knee, pose.thigh + pose.shin, 38);
    QPen body(colour, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(body);
    // moveTo starts each limb afresh from the hip or the shoulder, so the torso, the arm and the
    // leg are separate strokes.
    QPainterPath figure;
    figure.moveTo(hip);
    figure.lineTo(shoulder);
    figure.moveTo(shoulder);
    figure.lineTo(elbow);
    figure.lineTo(hand);
    figure.moveTo(hip);
    figure.lineTo(knee);
    figure.lineTo(foot);
    p.drawPath(figure);
    p.setBrush(colour);
    p.drawEllipse(head, 12, 12);
    // The props are drawn after the restore, so they stay level even under a lying figure.
    p.restore();
    p.setPen(QPen(QColor(70, 70, 80), 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(QColor(120, 120, 130));
    switch (pose.prop) {
    case Pose::Bar:
        // The bar is at y 90 for lying poses, above the chest, and at y 40 overhead for standing
        // ones.
        p.drawLine(40, pose.lying ? 90 : 40, 200, pose.lying ? 90 : 40);
        p.drawEllipse(QPointF(40, pose.lying ? 90 : 40), 9, 14);
        p.drawEllipse(QPointF(200, pose.lying ? 90 : 40), 9, 14);
        break;
    case Pose::Bench:
        p.drawRect(60, 158, 130, 10);
        p.drawLine(75, 168, 75, 185);
        p.drawLine(175, 168, 175, 185);
        break;
    case Pose::Mat:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 160, 200));
        p.drawRoundedRect(25, 176, 190, 8, 3, 3);
        break;
    case Pose::Pulley:
        p.drawLine(200, 10, 200, 185);
        p.drawLine(200, 12, 120, 12);
        p.drawLine(120, 12, 120, 30);
        p.drawLine(95, 30, 145, 30);
        break;
    case Pose::None:
        break;
    }
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The PNG is written into the byte array through a QBuffer, without any file.
    image.save(&buffer, "PNG");
    return png;
}

// The exercise catalogue with pictures, programs for about one member in six (today's among
// them) and three monthly measurements for each of those members.
void Builder::exercises()
{
    Rng &r = m_rng;
    static const QColor colours[] = {QColor(200, 70, 60), QColor(60, 120, 190), QColor(60, 150, 90),
                                     QColor(190, 130, 40)};
    for (int i = 0; i < ExerciseCount; ++i) {
        const Exercise &e = exerciseAt(i);
        // one statement per picture: the blobs are large
        m_db.execOrThrow(QStringLiteral("INSERT INTO EGZERSIZ (EGZERSIZID,GRUBU,ADI,ACIKLAMA,STDADET,FOTO) VALUES (")
                         + num(i + 1) + QLatin1Char(',') + text(QString::fromUtf8(e.group)) + QLatin1Char(',')
                         + text(QString::fromUtf8(e.name)) + QLatin1Char(',') + text(QString::fromUtf8(e.howTo))
                         + QLatin1Char(',') + num(e.count) + QLatin1Char(',')
                         + m_d.blobLiteral(exercisePicture(e.pose, colours[i / 3])) + QLatin1Char(')'));
    }
    // Two of the seven notes are empty and become NULL through textOrNull.
    static const QVector<QString> notes = words({"", "", "Dizlere dikkat", "Nefes vermeyi unutmayın",
                                                 "Ağırlığı yavaş artırın", "Isınmadan başlamayın",
                                                 "Son sette tempo düşük"});
    // One member in six gets a program, at least one and at most 400. For example, 100 members
    // give 16 programs.
    const int withProgram = std::min(400, std::max(1, m_members / 6));
    RowWriter program(m_db, QStringLiteral("INSERT INTO UYEEGZERSIZ (UYEID,EGZERSIZID,ADET,SEFER,ACIKLAMA,BASLA,BITIR,SIRA)"));
    RowWriter measures(m_db, QStringLiteral("INSERT INTO UYEOLCUM (UYEID,TARIH,AGIRLIK,OMUZ,GOGUS,BEL,KALCA,UYLUK,BICEPS,"
                                            "BODYFATY,SIVIORANIY,ICORGYAGY,KASKUTLESI,KEMIKKUTLESI,KALORIIHT,"
                                            "FIZAKTIDERECESI)"));
    for (int k = 0; k < withProgram; ++k) {
        // Every sixth member gets a program, starting with id 1. With 100 members, these are the
        // indexes 0, 6, …, 90.
        const Member &m = m_people[(k * 6) % m_members];
        // most programs run today; a few ended or start later
        const int startsAgo = r.percent(80) ? r.between(0, 25) : r.between(-5, 60);
        const QDate start = m_today.addDays(-startsAgo);
        const QDate end = start.addDays(30);
        const int count = r.between(4, 7);
        QVector<int> picked;
        // Draws until count distinct exercises are found. count is at most 7 of 12, so the loop
        // ends.
        while (picked.size() < count) {
            const int e = r.below(ExerciseCount);
            if (!picked.contains(e))
                picked << e;
        }
        for (int s = 0; s < picked.size(); ++s) {
            const Exercise &e = exerciseAt(picked[s]);
            // For example, squat's 15 repetitions become 13, 15, 17 or 19. There are 3 or 4 sets.
            // SIRA follows the order of drawing.
            program.add({num(m.id), num(picked[s] + 1), num(e.count + 2 * r.between(-1, 2)), num(r.between(3, 4)),
                         textOrNull(r.pick(notes)), date(start), date(end), num(s + 1)});
        }
        const bool woman = m.sex == QLatin1Char('K');
        double weight = woman ? r.between(55, 85) : r.between(70, 105);
        // Month 2 is written first, about sixty days ago, and month 0 last, within the last five
        // days.
        for (int month = 2; month >= 0; --month) {
            const double waist = weight * (woman ? 0.95 : 0.9) + r.between(-3, 3);
            // The term 2-month lowers body fat by 1 and 2 in the two later measurements.
            const double fat = (woman ? 27 : 19) + r.between(-4, 6) - (2 - month);
            measures.add({num(m.id), date(m_today.addDays(-30 * month - r.below(5))), money(weight),
                          money(woman ? 100 + r.below(10) : 115 + r.below(12)), money(weight + 20 + r.below(8)),
                          money(waist), money(waist + (woman ? 18 : 10)), money(woman ? 55 + r.below(6) : 57 + r.below(7)),
                          money(woman ? 28 + r.below(4) : 34 + r.below(6)), money(fat), money(50 + r.below(10)),
                          money(r.between(3, 12)), money(weight * (woman ? 0.7 : 0.78)), money(woman ? 2.4 : 3.2),
                          money(woman ? 1900 + r.below(300) : 2400 + r.below(400)), money(r.between(1, 5))});
            weight -= r.between(0, 2); // the members slowly lose weight
        }
    }
    program.flush();
    measures.flush();
}

void Builder::counters()
{
    // The document counter is only ever raised, so it is never set back below a number already
    // handed out.
    m_db.execOrThrow(QStringLiteral("UPDATE SAYACLAR SET SIRANO=") + num(m_nextDocument)
                     + QStringLiteral(" WHERE TABLENAME='UYEISLEMENO' AND SIRANO<") + num(m_nextDocument));
    // table keys: the next number of each table is taken again from its largest key
    for (const char *table : {"UYEKART", "UYELIKTIP", "EGZERSIZ", "KRUYEUYELIK", "KRGMEKAN", "KRMEKAN", "KRGOREVLI", "KRALET",
                              "KRHIZMET", "KRSATAN", "KRGRVLOFF", "KRMEKANOFF", "KRALETOFF"})
        m_sdm.counters().dropCounter(QString::fromLatin1(table));
}

} // namespace

// Shows a busy cursor for the whole fill. Exceptions from run(), including the refusal of a
// database that is not empty, reach the caller after the rollback.
Summary fill(TFSDM &sdm, const Options &options)
{
    BusyCursor busy(&sdm.ui());
    Builder b(sdm, options);
    b.run();
    return b.summary;
}

int fillHotel(TFSDM &sdm)
{
    SettingsStore &settings = sdm.settings();
    const QString hotelSection = QStringLiteral("HOTEL"), nameKey = QStringLiteral("HOTEL Database Adı");
    // A hotel database name already in the settings means the hotel is set up, and nothing is
    // done.
    if (!settings.ConfigRead(hotelSection, nameKey, QString()).trimmed().isEmpty())
        return 0;
    const QString file = QStringLiteral("DemoOtel.db");
    TMorvaniDB hotel(QStringLiteral("DemoOtel"));
    hotel.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=")
                              + ConnectionString::quoteValue(sdm.context().resolvePath(file)));
    hotel.open();
    HotelDatabase::create(hotel);
    // A hotel file that already holds guests is left as it is and returns 0. The setting is then
    // not written.
    if (hotel.scalar(QStringLiteral("SELECT COUNT(*) FROM REZKISI")).toInt() > 0)
        return 0;
    const QDate today = sdm.context().today();
    const SqlDialect &d = hotel.dialect();
    struct Stay {
        int room;
        const char *guests[2][2];
        int nights;
    };
    const Stay stays[] = {
        {101, {{"Anna", "Schmidt"}, {"Jonas", "Schmidt"}}, 5}, {102, {{"Elif", "Aydın"}, {nullptr, nullptr}}, 3},
        {103, {{"John", "O'Brien"}, {"Mary", "O'Brien"}}, 7},  {104, {{"Olga", "Ivanova"}, {nullptr, nullptr}}, 4},
        {105, {{"Murat", "Koç"}, {"Seda", "Koç"}}, 2},         {106, {{"Pierre", "Durand"}, {nullptr, nullptr}}, 6},
        {107, {{"Zeynep", "Şen"}, {"Can", "Şen"}}, 3},         {108, {{"Hans", "Müller"}, {nullptr, nullptr}}, 5},
    };
    int guests = 0;
    hotel.transaction();
    try {
        for (const Stay &stay : stays) {
            // The folio numbers are 5000 plus the room: 5101 to 5108. The agenda's posted booking
            // on today refers to 5101.
            const qint64 kno = 5000 + stay.room;
            // Check-in is 1 to 3 days ago, by room number. For room 101 (101%3 = 2), check-in is
            // today-3 and check-out is today+2 after 5 nights. For room 102, check-in is today-1
            // and check-out today+2.
            const QDate in = today.addDays(-1 - stay.room % 3), out = in.addDays(stay.nights);
            const QString room = QString::number(stay.room);
            // The first arg fills %1. The four strings fill %2 to %5. The last arg fills %6 with 2
            // persons when a second guest exists and 1 otherwise.
            hotel.execOrThrow(QStringLiteral("INSERT INTO CIN (KNO,ODANO,MADI1,CITARIHI,COUTTARIHI,ODATIPI,KISI,COCUK,COCUK2,"
                                             "SORUNLU) VALUES (%1,%2,%3,%4,%5,'DBL',%6,0,0,0)")
                                  .arg(kno)
                                  .arg(SqlDialect::quote(room),
                                       SqlDialect::quote(QString::fromUtf8(stay.guests[0][1]).toUpper()),
                                       d.dateLiteral(in), d.dateLiteral(out))
                                  .arg(stay.guests[1][0] ? 2 : 1));
            // A null first name marks a single room, so only the first guest is added.
            for (int g = 0; g < 2 && stay.guests[g][0]; ++g) {
                HotelDatabase::Guest guest;
                guest.kno = kno;
                guest.room = room;
                // The first guest's card is "H" plus the room, for example "H101", and the second
                // guest's card adds "B".
                guest.card = QStringLiteral("H") + room + (g ? QStringLiteral("B") : QString());
                guest.name = QString::fromUtf8(stay.guests[g][0]);
                guest.surname = QString::fromUtf8(stay.guests[g][1]);
                guest.checkIn = in;
                guest.checkOut = out;
                HotelDatabase::addGuest(hotel, guest);
                ++guests;
            }
        }
        hotel.execOrThrow(QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES (") + d.dateLiteral(today) + QLatin1Char(')'));
        hotel.execOrThrow(QStringLiteral("INSERT INTO DEPART (KODU) VALUES ('SPA')"));
        hotel.commit();
    } catch (...) {
        hotel.rollback();
        throw;
    }
    // Written only after the commit, so later calls return 0 from the settings check.
    settings.ConfigWrite(hotelSection, nameKey, file);
    // With four double and four single rooms, the first run returns 12.
    return guests;
}

} // namespace DemoClub

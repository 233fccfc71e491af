/*
 * Reads the day's exchange rates from the bank's rate page and writes them into the rate table. A
 * caller turns a chosen day into an address with pageUrl, which relies on announcementDay and
 * usesCurrentPage. It then gets the text with the static fetch and cuts it into seven lines with
 * parse, using positions from the "Kur Oku" settings. Finally it hands the lines to transfer,
 * which turns each chosen text into a number with readNumber, applies the "Kur" settings and
 * writes the rows through ExchangeRates in one transaction. The only state is the TFSDM reference
 * through which settings and the database are reached.
 */
#include "rates/CentralBankReader.h"

#include "rates/ExchangeRates.h"
#include "session/TFSDM.h"
#include "core/HttpClient.h"

#include <cmath>

namespace {

const QString kRead = QStringLiteral("Kur Oku");
const QString kRate = QStringLiteral("Kur");
const QString kDefaultHost = QStringLiteral("https://www.tcmb.gov.tr");

// Reads a whole-number setting from trimmed text. When the text does not parse ("", "2.5",
// letters), the caller's fallback is returned; byDefault is only the value offered to ConfigRead.
int settingNumber(TFSDM &sdm, const QString &section, const QString &key, const QString &byDefault,
                  int fallback)
{
    bool ok = false;
    const int n = sdm.ConfigRead(section, key, byDefault).trimmed().toInt(&ok);
    return ok ? n : fallback;
}

} // namespace

CentralBankReader::CentralBankReader(TFSDM &sdm)
    : m_sdm(sdm)
{
}

const QStringList &CentralBankReader::pageCodes()
{
    static const QStringList codes = {QStringLiteral("USD"), QStringLiteral("GBP"), QStringLiteral("EUR"),
                                      QStringLiteral("CHF"), QStringLiteral("DKK"), QStringLiteral("SEK"),
                                      QStringLiteral("NOK")};
    return codes;
}

const QStringList &CentralBankReader::lineTitles()
{
    static const QStringList titles = {QStringLiteral("USD 1 Amerikan Doları"), QStringLiteral("GBP 1 İngiliz Sterlini"),
                                       QStringLiteral("EUR 1 Euro"), QStringLiteral("CHF İsviçre Frangı"),
                                       QStringLiteral("DKK Danimarka Kronu"), QStringLiteral("SEK İsveç Kronu"),
                                       QStringLiteral("NOK Norveç Kronu")};
    return titles;
}

const QStringList &CentralBankReader::columnTitles()
{
    static const QStringList titles = {QStringLiteral("Döviz Alış"), QStringLiteral("Döviz Satış"),
                                       QStringLiteral("Efektif Alış"), QStringLiteral("Efektif Satış")};
    return titles;
}

// A past day, or today once the publish time has passed, steps back one day; a future day stays as
// it is. A Saturday result then moves back one day and a Sunday two, so both land on Friday.
// Example: chosen Monday, now Wednesday: Monday minus one is Sunday, so Friday's announcement is
// used. At exactly 15:30 today counts as not yet published, because the test is strictly later.
QDate CentralBankReader::announcementDay(const QDate &chosen, const QDateTime &now)
{
    const QDate today = now.date();
    const bool published = now.time() > QTime(PublishHour, PublishMinute);
    QDate day = chosen;
    if (chosen < today || (chosen == today && published))
        day = day.addDays(-1);
    if (day.dayOfWeek() == Qt::Saturday)
        day = day.addDays(-1);
    else if (day.dayOfWeek() == Qt::Sunday)
        day = day.addDays(-2);
    return day;
}

bool CentralBankReader::usesCurrentPage(const QDate &chosen, const QDateTime &now)
{
    // True only when the chosen day maps to today itself, which happens for a weekday today up to
    // 15:30; every earlier announcement is read from the archive.
    return announcementDay(chosen, now) == now.date() && now.time() <= QTime(PublishHour, PublishMinute);
}

QString CentralBankReader::archivePath(const QDate &announcement)
{
    // The month folder comes first, then the day file, both with zero-padded fields.
    return QStringLiteral("/kurlar/") + announcement.toString(QStringLiteral("yyyyMM")) + QLatin1Char('/')
           + announcement.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".html");
}

QString CentralBankReader::host()
{
    // Trailing slashes are chopped because archivePath and the default current page path both
    // begin with "/"; a host ending in "//" loses both.
    QString h = m_sdm.ConfigRead(kRead, QStringLiteral("TCMB Web Sunucusu"), kDefaultHost).trimmed();
    while (h.endsWith(QLatin1Char('/')))
        h.chop(1);
    return h;
}

QString CentralBankReader::currentPageUrl()
{
    // The default is built from host(), so changing only the host setting moves both the archive
    // and the current page; a stored page setting overrides it.
    return m_sdm.ConfigRead(kRead, QStringLiteral("TCMB Gunluk Kur Web Sayfasi"),
                            host() + QStringLiteral("/kurlar/today.html"))
        .trimmed();
}

QString CentralBankReader::pageUrl(const QDate &chosen)
{
    // The clock is read once so that usesCurrentPage and announcementDay judge the same moment;
    // two reads could fall on either side of 15:30.
    const QDateTime now = m_sdm.context().now();
    if (usesCurrentPage(chosen, now))
        return currentPageUrl();
    return host() + archivePath(announcementDay(chosen, now));
}

CentralBankReader::Positions CentralBankReader::positions()
{
    Positions p;
    // The defaults go to ConfigRead as text, and the struct's own starts serve as the fallback
    // when a stored value is not a number; both hold the same numbers.
    static const char *const defaults[] = {"39", "52", "68", "81"};
    for (int i = 0; i < 4; ++i) {
        p.start[i] = settingNumber(m_sdm, kRead, QStringLiteral("Kur %1 Baslangic").arg(i + 1),
                                   QString::fromLatin1(defaults[i]), p.start[i]);
    }
    p.length = settingNumber(m_sdm, kRead, QStringLiteral("Kur Karakter Sayisi"), QStringLiteral("11"), p.length);
    return p;
}

CentralBankReader::Page CentralBankReader::fetch(const QString &url)
{
    Page page;
    page.url = url;
    HttpClient client;
    const HttpClient::Response r = client.get(url);
    // When a reply came but did not succeed, error gets its status, e.g. "HTTP 404"; when r.ok is
    // false, it gets the client's own error. In both cases page.ok stays false and text stays
    // empty.
    if (!r.succeeded()) {
        page.error = r.ok ? QStringLiteral("HTTP %1").arg(r.status) : r.error;
        return page;
    }
    page.ok = true;
    page.text = QString::fromUtf8(r.body);
    return page;
}

QVector<CentralBankReader::Line> CentralBankReader::parse(const QString &page, const Positions &positions)
{
    QVector<Line> lines;
    for (int i = 0; i < pageCodes().size(); ++i) {
        Line line;
        line.pageCode = pageCodes().at(i);
        line.title = lineTitles().at(i);
        // A currency's line is found by the first "CODE/TRY" on the page. A code that is missing
        // leaves all four rates empty, but the Line is still appended, so the result always has
        // seven entries in pageCodes order.
        const int at = page.indexOf(line.pageCode + QStringLiteral("/TRY"));
        if (at >= 0) {
            // At most 200 characters from the match are taken, trimmed and cut at the first
            // newline; with no newline, only the first 100 are kept.
            QString text = page.mid(at, 200).trimmed();
            const int end = text.indexOf(QLatin1Char('\n'));
            text = end >= 0 ? text.left(end) : text.left(100);
            for (int k = 0; k < 4; ++k) {
                // Positions are 1-based, hence the -1: start 39 with length 11 reads indexes
                // 38..48. A start below 1 or a length of 0 leaves that rate empty, and a line that
                // is too short gives a short or empty text.
                if (positions.start[k] >= 1 && positions.length > 0)
                    line.rates[k] = text.mid(positions.start[k] - 1, positions.length).trimmed();
            }
        }
        lines.append(line);
    }
    return lines;
}

std::optional<double> CentralBankReader::readNumber(const QString &text)
{
    QString s = text;
    s.remove(QLatin1Char(' '));
    bool ok = false;
    double value = s.toDouble(&ok);
    if (!ok)
        value = s.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

QString CentralBankReader::euroCode()
{
    // The lowest code that begins with "EUR" wins: with both "EUR" and "EURO" present, "EUR" sorts
    // first. When none exists, "EURO" is inserted with conflicts ignored and the query runs again;
    // if it still finds nothing, the result is empty.
    const SqlDialect &d = m_sdm.DB.dialect();
    const QString find = QStringLiteral("SELECT KODU FROM DOVIZ WHERE KODU LIKE ") + m_sdm.SQLQuote(QStringLiteral("EUR%"))
                         + QStringLiteral(" ORDER BY KODU") + SqlDialect::limit(1);
    QString code = m_sdm.DB.scalar(find).toString();
    if (code.isEmpty()) {
        m_sdm.DB.execOrThrow(d.insertIgnoringConflicts(
            QStringLiteral("INSERT INTO DOVIZ (KODU,ADI,TCMBKODU) VALUES ('EURO','EURO','EUR')")));
        code = m_sdm.DB.scalar(find).toString();
    }
    return code;
}

void CentralBankReader::ensureCurrencies()
{
    struct Row { const char *code, *name; };
    static const Row rows[] = {{"USD", "AMERIKAN DOLARI"}, {"GBP", "INGILIZ STERLINI"}, {"CHF", "ISVICRE FRANGI"},
                               {"DKK", "DANIMARKA KRONU"}, {"SEK", "ISVEC KRONU"},     {"NOK", "NORVEC KRONU"}};
    const SqlDialect &d = m_sdm.DB.dialect();
    // %1 appears twice, so each currency's own code is also stored as its bank code. A row that is
    // already present is left alone by the dialect's conflict-ignoring insert.
    const QString insert = QStringLiteral("INSERT INTO DOVIZ (KODU,ADI,TCMBKODU) VALUES (%1,%2,%1)");
    for (const Row &r : rows) {
        m_sdm.DB.execOrThrow(d.insertIgnoringConflicts(insert.arg(m_sdm.SQLQuote(QString::fromLatin1(r.code)),
                                                                  m_sdm.SQLQuote(QString::fromLatin1(r.name)))));
    }
}

double CentralBankReader::commissionFactor()
{
    // Only whole percentages are read: "3" gives 1.03, and "2.5" is not an integer, so it falls
    // back to 3.
    const int percent = settingNumber(m_sdm, kRate, QStringLiteral("Doviz Kurları Alıs ve Satis Komisyon Oranı Yuzdesi"),
                                      QStringLiteral("3"), 3);
    return 1.0 + percent / 100.0;
}

int CentralBankReader::roundingDecimals()
{
    const int n = settingNumber(m_sdm, kRate, QStringLiteral("Yuvarlama Virgulden Sonraki Basamak Sayisi"),
                                QStringLiteral("4"), 4);
    // A stored 15 gives 10 and -1 gives 0; the result is the exponent of the rounding scale in
    // transfer.
    return qBound(0, n, 10);
}

int CentralBankReader::storedKind()
{
    const int k = settingNumber(m_sdm, kRate,
                                QStringLiteral("TCMB den Alinacak Kur Turu (1:Doviz Alis 2:Doviz Satis 3:Ef.Alis 4:Ef.Satis)"),
                                QStringLiteral("1"), 1);
    // Any value out of range or not a number gives 1 ("Döviz Alış"); transfer uses the result as
    // the index kind - 1 into Line::rates.
    return k >= 1 && k <= 4 ? k : 1;
}

CentralBankReader::Transfer CentralBankReader::transfer(const QDate &day, const QVector<Line> &lines)
{
    Transfer result;
    // Both run before the DbStep below is made, so the euro's code is known and the other
    // currencies are in DOVIZ before any rate row is written.
    const QString euro = euroCode();
    ensureCurrencies();
    const double f = commissionFactor();
    const double scale = std::pow(10.0, roundingDecimals());
    const int kind = storedKind();
    // the program's codes in the order they are written, by their page codes
    const QList<QPair<QString, QString>> order = {
        {QStringLiteral("USD"), QStringLiteral("USD")}, {QStringLiteral("EUR"), euro},
        {QStringLiteral("GBP"), QStringLiteral("GBP")}, {QStringLiteral("CHF"), QStringLiteral("CHF")},
        {QStringLiteral("DKK"), QStringLiteral("DKK")}, {QStringLiteral("NOK"), QStringLiteral("NOK")},
        {QStringLiteral("SEK"), QStringLiteral("SEK")}};
    ExchangeRates rates(m_sdm);
    DbStep step(m_sdm.DB);
    // Each pair maps a page code to the program's code. The inner loop scans every line, and the
    // last one with that page code is used. A currency whose chosen text is empty or not a
    // positive number is listed as unreadable and gets no row.
    for (const auto &[pageCode, code] : order) {
        std::optional<double> r;
        for (const Line &line : lines) {
            if (line.pageCode == pageCode)
                r = readNumber(line.rates[kind - 1]);
        }
        if (!r) {
            result.unreadable << code;
            continue;
        }
        // Worked numbers: R = 34.2, F = 1.03, four decimals. 34.2 / 1.03 = 33.20388… gives KUR1 =
        // 33.2039, while KUR2 = 35.226 is written unrounded and KUR3 = KUR4 = 34.2. An existing
        // day and code keep their row, so written can be lower than the number of readable
        // currencies.
        const double buying = std::round(*r / f * scale) / scale;
        result.written += m_sdm.DB.execOrThrow(rates.insertRateSql(day, code, buying, *r * f, *r, *r));
    }
    // The message is built only after the commit; an exception from any write leaves commit()
    // unreached.
    step.commit();
    const QString dayText = day.toString(QStringLiteral("dd.MM.yyyy"));
    // Only the fixed parts are translated; the date and the codes are appended as they are.
    auto tr = [this](const QString &text) { return m_sdm.services().tr(text); };
    if (result.unreadable.isEmpty())
        result.message = dayText + tr(QStringLiteral(" Tarihli Kurlar Aktarıldı."));
    else
        result.message = dayText + tr(QStringLiteral(" Tarihli Kurlardan Okunamayanlar Aktarılmadı: "))
                         + result.unreadable.join(QStringLiteral(", "));
    return result;
}

// The central bank reader on a local rate page, for the documentation
// (docs/central-bank-reader.png).
#include "ShotSave.h"
#include "LocalHttpServer.h"
#include "RatePage.h"
#include "rates/ui/TFTCMBKur.h"
#include "session/TFSDM.h"

#include <QApplication>
#include <QDateEdit>
#include <QPixmap>
#include <cstdio>

// Writes central-bank-reader.png into `docsDir`: the reader after reading today's rates from a
// page served on loopback (the settings "Kur Oku" of the database of `sdm` point at it).
bool shootRates(const QString &docsDir, TFSDM &sdm)
{
    // Each rate has a currency code, a name and four quote strings, which are passed to
    // RatePage::line in this order.
    struct Rate { const char *code, *name; const char *r[4]; };
    static const Rate rates[] = {
        {"USD", "ABD DOLARI", {"34.2015", "34.2632", "34.1776", "34.3146"}},
        {"EUR", "EURO", {"36.9120", "36.9785", "36.8862", "37.0340"}},
        {"GBP", "INGILIZ STERLINI", {"43.6013", "43.8286", "43.5708", "43.8943"}},
        {"CHF", "ISVICRE FRANGI", {"38.6310", "38.8797", "38.5731", "38.9380"}},
        {"DKK", "DANIMARKA KRONU", {"4.9462", "4.9705", "4.9427", "4.9830"}},
        {"NOK", "NORVEC KRONU", {"3.0952", "3.1160", "3.0930", "3.1286"}},
        {"SEK", "ISVEC KRONU", {"3.2155", "3.2502", "3.2132", "3.2630"}},
    };
    // The page is preformatted text inside `pre` tags: a heading line, a blank line, and then one
    // line per currency.
    QString page = QStringLiteral("<html><body><pre>\nT.C. MERKEZ BANKASI GÖSTERGE NİTELİĞİNDEKİ KURLAR\n\n");
    for (const Rate &r : rates) {
        page += RatePage::line(QString::fromLatin1(r.code),
                               {QString::fromLatin1(r.r[0]), QString::fromLatin1(r.r[1]), QString::fromLatin1(r.r[2]),
                                QString::fromLatin1(r.r[3])},
                               QString::fromLatin1(r.name))
                + QLatin1Char('\n');
    }
    page += QStringLiteral("</pre></body></html>\n");
    LocalHttpServer server;
    LocalHttpServer::Reply reply;
    // The page is sent as UTF-8 bytes, matching the charset in the Content-Type header.
    reply.body = page.toUtf8();
    reply.headers = {{"Content-Type", "text/html; charset=utf-8"}};
    server.setDefaultReply(reply);
    // Both settings under "Kur Oku" are written before the reader is constructed. They point it at
    // the server's base URL and at a page path on the same server.
    sdm.ConfigWrite(QStringLiteral("Kur Oku"), QStringLiteral("TCMB Web Sunucusu"), server.baseUrl());
    sdm.ConfigWrite(QStringLiteral("Kur Oku"), QStringLiteral("TCMB Gunluk Kur Web Sayfasi"),
                    server.url(QStringLiteral("/kurlar/today.html")));

    TFTCMBKur reader(sdm);
    reader.resize(960, 560);
    // openingSteps runs before readDay, and both run before the window is shown. The server is a
    // local object, so it stays up until the function returns, which is after the read and the
    // shot.
    reader.openingSteps();
    reader.readDay();
    reader.show();
    // Lets pending events be handled before the window is grabbed.
    QApplication::processEvents();
    const QString path = docsDir + QStringLiteral("/central-bank-reader.png");
    const bool ok = saveShot(reader, path);
    reader.hide();
    return ok;
}

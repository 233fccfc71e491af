#include "LocalHttpServer.h"
#include "core/HttpClient.h"
#include "forms/OnlineTranslator.h"

#include <QElapsedTimer>
#include <QTest>

using Reply = LocalHttpServer::Reply;

namespace {

// An answer body in the service's format.
QByteArray serviceBody(const QByteArray &translatedText)
{
    return "{\"responseData\": {\"translatedText\":\"" + translatedText
        + "\"}, \"responseDetails\": null, \"responseStatus\": 200}";
}

Reply reply(int status, const QByteArray &body, const LocalHttpServer::Headers &headers = {})
{
    Reply r;
    r.status = status;
    r.body = body;
    r.headers = headers;
    return r;
}

} // namespace

class tst_OnlineTranslator : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A proxy taken from the environment could catch local requests and break the request
        // counts and timings below.
        for (const char *name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(name);
    }

    void prepareQueryText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("prepared");
        // Turkish letters are percent-encoded as UTF-8, and each capital gets the same escape as
        // its small letter. İ alone becomes the plain ASCII letter i.
        QTest::newRow("dotless i") << QStringLiteral("ı") << QStringLiteral("%C4%B1");
        QTest::newRow("dotted capital I") << QStringLiteral("İ") << QStringLiteral("i");
        QTest::newRow("blank") << QStringLiteral(" ") << QStringLiteral("%20");
        QTest::newRow("s cedilla") << QStringLiteral("ş") << QStringLiteral("%C5%9F");
        QTest::newRow("S cedilla") << QStringLiteral("Ş") << QStringLiteral("%C5%9F");
        QTest::newRow("c cedilla") << QStringLiteral("ç") << QStringLiteral("%C3%A7");
        QTest::newRow("C cedilla") << QStringLiteral("Ç") << QStringLiteral("%C3%A7");
        QTest::newRow("u umlaut") << QStringLiteral("ü") << QStringLiteral("%C3%9C");
        QTest::newRow("U umlaut") << QStringLiteral("Ü") << QStringLiteral("%C3%9C");
        QTest::newRow("o umlaut") << QStringLiteral("ö") << QStringLiteral("%C3%B6");
        QTest::newRow("O umlaut") << QStringLiteral("Ö") << QStringLiteral("%C3%B6");
        QTest::newRow("g breve") << QStringLiteral("ğ") << QStringLiteral("%C4%9F");
        QTest::newRow("G breve") << QStringLiteral("Ğ") << QStringLiteral("%C4%9F");
        QTest::newRow("ampersand") << QStringLiteral("&") << QStringLiteral("%26");
        // Unreserved ASCII characters such as letters, digits, '-', '_', '.' and '~' pass through
        // unchanged.
        QTest::newRow("plain ascii")
            << QStringLiteral("Kasa-1_v2.0~") << QStringLiteral("Kasa-1_v2.0~");
        // İ becomes a plain i, never the encoded dotless one.
        QTest::newRow("dotted then dotless") << QStringLiteral("İı") << QStringLiteral("i%C4%B1");
        // Plain ASCII capitals keep their case; only the Turkish capitals are changed.
        QTest::newRow("sentence") << QStringLiteral("Günaydın İstanbul")
                                  << QStringLiteral("G%C3%9Cnayd%C4%B1n%20istanbul");
        // The percent sign is escaped itself, so text cannot smuggle in its own escape sequence.
        QTest::newRow("percent") << QStringLiteral("%10") << QStringLiteral("%2510");
        // '=', '+', '#' and '?' are escaped so the text cannot end the q parameter early or start
        // a new one.
        QTest::newRow("parameter breakers")
            << QStringLiteral("a=b+c#d?") << QStringLiteral("a%3Db%2Bc%23d%3F");
        QTest::newRow("other letters") << QStringLiteral("café") << QStringLiteral("caf%C3%A9");
        // Empty input gives empty output.
        QTest::newRow("empty") << QString() << QString();
    }
    void prepareQueryText()
    {
        QFETCH(QString, text);
        QFETCH(QString, prepared);
        QCOMPARE(OnlineTranslator::prepareQueryText(text), prepared);
    }

    void buildUrl_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("url");
        // The URL is the host, the fixed path, then v=1.0, q with the prepared text, and langpair
        // as from|to. The pipe is left unescaped.
        QTest::newRow("phrase") << QStringLiteral("http://127.0.0.1:8080")
                                << QStringLiteral("Hoş geldiniz") << QStringLiteral("tr")
                                << QStringLiteral("en")
                                << QStringLiteral(
                                       "http://127.0.0.1:8080/ajax/services/language/translate"
                                       "?v=1.0&q=Ho%C5%9F%20geldiniz&langpair=tr|en");
        // A trailing slash on the host is not doubled.
        QTest::newRow("host with slash")
            << QStringLiteral("http://translate.example/") << QStringLiteral("Kaydet")
            << QStringLiteral("tr") << QStringLiteral("de")
            << QStringLiteral("http://translate.example/ajax/services/language/translate"
                              "?v=1.0&q=Kaydet&langpair=tr|de");
        // The ampersand in the text becomes %26, and Ç gets the same escape as ç.
        QTest::newRow("ampersand in text")
            << QStringLiteral("http://h") << QStringLiteral("Giriş & Çıkış") << QStringLiteral("tr")
            << QStringLiteral("fr")
            << QStringLiteral("http://h/ajax/services/language/translate"
                              "?v=1.0&q=Giri%C5%9F%20%26%20%C3%A7%C4%B1k%C4%B1%C5%9F"
                              "&langpair=tr|fr");
    }
    void buildUrl()
    {
        QFETCH(QString, host);
        QFETCH(QString, text);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, url);
        QCOMPARE(OnlineTranslator::buildUrl(host, text, from, to), url);
    }

    void parseResponse_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("translation");
        // parseResponse returns the translatedText value, decoding JSON escapes and then HTML
        // entities.
        QTest::newRow("service answer")
            << serviceBody("Good morning") << QStringLiteral("Good morning");
        QTest::newRow("escaped ampersand")
            << serviceBody("Salt \\u0026 pepper") << QStringLiteral("Salt & pepper");
        QTest::newRow("escaped entity") << serviceBody("it\\u0026#39;s") << QStringLiteral("it's");
        QTest::newRow("entities") << serviceBody(
            "&amp; &quot;x&quot; &lt;b&gt; it&#39;s &#34;y&#34;")
                                  << QStringLiteral("& \"x\" <b> it's \"y\"");
        QTest::newRow("utf-8") << serviceBody("Gr\xC3\xBC\xC3\x9F Gott")
                               << QStringLiteral("Grüß Gott");
        // A quote inside the text does not end the value. The value ends only at a quote followed
        // by the closing brace and a comma, with blanks allowed between them. For that reason the
        // bare object two rows below yields nothing.
        QTest::newRow("quote not closing the value")
            << serviceBody("He said \"hi\" twice") << QStringLiteral("He said \"hi\" twice");
        QTest::newRow("json escapes")
            << serviceBody("say \\\"hi\\\"\\nnow \\u00e7") << QStringLiteral("say \"hi\"\nnow ç");
        QTest::newRow("blanks around colon")
            << QByteArray("{\"responseData\": {\"translatedText\" : \"Hello\" }, "
                          "\"responseStatus\": 200}")
            << QStringLiteral("Hello");
        // A missing key, an empty value or an empty body all give an empty string. translate
        // treats any of these as no translation.
        QTest::newRow("no key") << QByteArray(
            "{\"responseData\": null, \"responseDetails\": \"invalid translation "
            "language pair\", \"responseStatus\": 400}")
                                << QString();
        QTest::newRow("value never closed by brace and comma")
            << QByteArray("{\"translatedText\":\"Good morning\"}") << QString();
        QTest::newRow("empty value") << serviceBody("") << QString();
        QTest::newRow("empty body") << QByteArray() << QString();
    }
    void parseResponse()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, translation);
        QCOMPARE(OnlineTranslator::parseResponse(body), translation);
    }

    // A successful answer is returned as is. The request must be a GET with exactly the query
    // buildUrl makes and an Accept-Charset header of ISO-8859-1.
    void roundTrip()
    {
        LocalHttpServer server;
        server.enqueue(reply(200, serviceBody("Welcome")));
        HttpClient client;

        const QString result
            = OnlineTranslator::translate(server.baseUrl(), QStringLiteral("Hoş geldiniz"),
                                          QStringLiteral("tr"), QStringLiteral("en"), client);

        QCOMPARE(result, QStringLiteral("Welcome"));
        const QList<LocalHttpServer::Request> requests = server.requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.at(0).method, QByteArray("GET"));
        QCOMPARE(requests.at(0).path, QByteArray("/ajax/services/language/translate"));
        QCOMPARE(requests.at(0).query, QByteArray("v=1.0&q=Ho%C5%9F%20geldiniz&langpair=tr|en"));
        QCOMPARE(requests.at(0).header("Accept-Charset"), QByteArray("ISO-8859-1"));
    }

    // The cookie from the first reply goes back on the second request made through the same
    // HttpClient, as the bare name=value without the Path attribute.
    void serviceCookiesAccepted()
    {
        LocalHttpServer server;
        server.enqueue(reply(200, serviceBody("Save"), {{"Set-Cookie", "PREF=ID=7; Path=/"}}));
        server.enqueue(reply(200, serviceBody("Close")));
        HttpClient client;

        QCOMPARE(OnlineTranslator::translate(server.baseUrl(), QStringLiteral("Kaydet"),
                                             QStringLiteral("tr"), QStringLiteral("en"), client),
                 QStringLiteral("Save"));
        QCOMPARE(OnlineTranslator::translate(server.baseUrl(), QStringLiteral("Kapat"),
                                             QStringLiteral("tr"), QStringLiteral("en"), client),
                 QStringLiteral("Close"));

        const QList<LocalHttpServer::Request> requests = server.requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.at(1).header("Cookie"), QByteArray("PREF=ID=7"));
    }

    void fallsBackToSourceText_data()
    {
        QTest::addColumn<QString>("serverState"); // "up", "down" (refused), "slow"
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("requestCount");
        QTest::newRow("answer without translation")
            << QStringLiteral("up") << 200
            << QByteArray("{\"responseData\": null, \"responseDetails\": \"invalid\", "
                          "\"responseStatus\": 400}")
            << 1;
        QTest::newRow("empty translation") << QStringLiteral("up") << 200 << serviceBody("") << 1;
        // A 500 status leads to fallback even though its body holds a valid translation.
        QTest::newRow("error status") << QStringLiteral("up") << 500 << serviceBody("Wrong") << 1;
        // "down" uses a port nothing listens on, so the connection is refused and the server
        // records no request.
        QTest::newRow("server down") << QStringLiteral("down") << 0 << QByteArray() << 0;
        QTest::newRow("server too slow")
            << QStringLiteral("slow") << 200 << serviceBody("Too late") << 1;
    }
    void fallsBackToSourceText()
    {
        QFETCH(QString, serverState);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, requestCount);
        LocalHttpServer server;
        Reply answer = reply(status, body);
        // The reply is delayed by 10 s against a total timeout of 500 ms, so the client has to
        // give up long before the answer arrives.
        if (serverState == QLatin1String("slow"))
            answer.delayMs = 10000;
        server.enqueue(answer);
        const QString host = serverState == QLatin1String("down")
            ? QStringLiteral("http://127.0.0.1:%1").arg(LocalHttpServer::unusedPort())
            : server.baseUrl();
        HttpClient client;
        client.setTotalTimeout(500);
        const QString source = QStringLiteral("Günaydın");
        QElapsedTimer clock;
        clock.start();

        const QString result = OnlineTranslator::translate(host, source, QStringLiteral("tr"),
                                                           QStringLiteral("en"), client);

        QCOMPARE(result, source);
        // The 4 s limit shows that the timeout or the refusal ends the call rather than the
        // delayed reply.
        QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(server.requests().size(), requestCount);
    }

    void nothingToAsk_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("empty text") << QString() << QStringLiteral("tr") << QStringLiteral("en");
        QTest::newRow("no source language")
            << QStringLiteral("Kaydet") << QString() << QStringLiteral("en");
        QTest::newRow("no target language")
            << QStringLiteral("Kaydet") << QStringLiteral("tr") << QString();
    }
    void nothingToAsk()
    {
        QFETCH(QString, text);
        QFETCH(QString, from);
        QFETCH(QString, to);
        LocalHttpServer server;
        // A default reply means any request that slipped through would succeed and be recorded, so
        // the empty request list proves none was sent.
        server.setDefaultReply(reply(200, serviceBody("Save")));
        HttpClient client;

        QCOMPARE(OnlineTranslator::translate(server.baseUrl(), text, from, to, client), text);
        QVERIFY(server.requests().isEmpty());
    }

    // Every '&' and '%' is removed, repeated ones included, while all other characters are kept.
    void removeQueryBreakers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("ampersand") << QStringLiteral("&Kaydet") << QStringLiteral("Kaydet");
        QTest::newRow("percent") << QStringLiteral("%10 İndirim") << QStringLiteral("10 İndirim");
        QTest::newRow("both, repeated") << QStringLiteral("a&&b%%c&") << QStringLiteral("abc");
        QTest::newRow("nothing to remove") << QStringLiteral("Çıkış") << QStringLiteral("Çıkış");
    }
    void removeQueryBreakers()
    {
        QFETCH(QString, text);
        QFETCH(QString, cleaned);
        QCOMPARE(OnlineTranslator::removeQueryBreakers(text), cleaned);
    }

    void proposeTranslation_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<QString>("result");
        // "&Fiyat %10 İndirim" is cleaned to "Fiyat 10 İndirim" and then prepared as
        // Fiyat%2010%20indirim. The source language is always tr, and the target "IT" is sent in
        // lower case.
        QTest::newRow("proposal") << QStringLiteral("&Fiyat %10 İndirim") << QStringLiteral("IT")
                                  << serviceBody("Prezzo 10 sconto")
                                  << QByteArray("v=1.0&q=Fiyat%2010%20indirim&langpair=tr|it")
                                  << QStringLiteral("Prezzo 10 sconto");
        // With no translation in the answer, the result is the cleaned text, not the original with
        // its '&'.
        QTest::newRow("no proposal gives the cleaned text")
            << QStringLiteral("&Kaydet") << QStringLiteral("EN") << serviceBody("")
            << QByteArray("v=1.0&q=Kaydet&langpair=tr|en") << QStringLiteral("Kaydet");
    }
    void proposeTranslation()
    {
        QFETCH(QString, text);
        QFETCH(QString, language);
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, query);
        QFETCH(QString, result);
        LocalHttpServer server;
        server.enqueue(reply(200, answer));
        HttpClient client;

        QCOMPARE(OnlineTranslator::proposeTranslation(server.baseUrl(), text, language, client),
                 result);
        const QList<LocalHttpServer::Request> requests = server.requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.at(0).query, query);
    }
};

// These tests use no widgets, so no GUI application object is created.
QTEST_GUILESS_MAIN(tst_OnlineTranslator)
#include "tst_onlinetranslator.moc"

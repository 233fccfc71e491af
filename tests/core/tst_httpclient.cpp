/*
 * Exercises HttpClient against an in-process LocalHttpServer. Each test queues canned replies with
 * enqueue, makes one or more blocking get or post calls, then checks two things: the returned
 * Response and the requests the server recorded. A Response keeps the transport outcome apart from
 * the HTTP outcome: ok means an answer arrived, while succeeded also depends on the status, as the
 * 404 and 500 rows show. Time-outs are driven by delayed replies and by StuckListener, whose
 * connections never complete, and elapsed-time bounds catch a client that waits far past its
 * limits.
 */
#include "LocalHttpServer.h"
#include "core/HttpClient.h"

#include <QElapsedTimer>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fcntl.h>
#include <vector>

using Reply = LocalHttpServer::Reply;

namespace {

// Builds a Reply with only status, body and headers filled in. The delay fields are left as
// constructed, so tests that need a slow answer set delayMs or bodyDelayMs on the result
// afterwards.
Reply reply(int status, const QByteArray &body, const LocalHttpServer::Headers &headers = {})
{
    Reply r;
    r.status = status;
    r.body = body;
    r.headers = headers;
    return r;
}

// A loopback port whose listen queue is full and never served: new connections hang in the
// handshake, as with a host that does not answer.
class StuckListener
{
public:
    // Binding to port 0 on loopback lets the system choose a free port, which getsockname then
    // reads back. The backlog of 0 asks for the smallest queue, and four non-blocking connects,
    // which return at once instead of waiting, take up that room. Because accept is never called,
    // a later connect from the client under test stays in the handshake. If any setup call fails,
    // the constructor returns early with m_port still 0, which the test checks.
    StuckListener()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0
            || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0
            || ::listen(m_listener, 0) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        for (int i = 0; i < 4; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            ::fcntl(fd, F_SETFL, O_NONBLOCK);
            ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
            m_fillers.push_back(fd);
        }
        QTest::qWait(100); // let the handshakes of the fillers settle
    }
    // Releases the fillers and then the listener; the listener is skipped when socket creation
    // failed and it is still -1.
    ~StuckListener()
    {
        for (int fd : m_fillers)
            ::close(fd);
        if (m_listener >= 0)
            ::close(m_listener);
    }
    quint16 port() const { return m_port; }

private:
    // Stays -1 when socket creation fails; the destructor relies on that to decide whether to
    // close it.
    int m_listener = -1;
    quint16 m_port = 0;
    // Descriptors of the queue-filling connections, kept open for the object's whole lifetime so
    // the queue stays full.
    std::vector<int> m_fillers;
};

} // namespace

class tst_HttpClient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Loopback requests must not be sent to a proxy of the machine running the tests.
        for (const char *name :
             {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(name);
    }

    // The path and the query must reach the server separately and unaltered: the already-encoded
    // %20 has to arrive as written, neither decoded nor encoded again. The header lookup uses the
    // lower-case name x-answer against the server's X-Answer, so Response::header must match
    // regardless of case.
    void getRecordsRequestAndReturnsAnswer()
    {
        LocalHttpServer server;
        QVERIFY(server.isListening());
        server.enqueue(reply(200, "hello", {{"X-Answer", "42"}}));
        HttpClient client;

        const HttpClient::Response r = client.get(server.url(QStringLiteral("/a/b?x=1&y=%20")));

        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(r.succeeded());
        QCOMPARE(r.status, 200);
        QCOMPARE(r.body, QByteArray("hello"));
        QCOMPARE(r.header("x-answer"), QByteArray("42"));
        QVERIFY(r.error.isEmpty());
        const QList<LocalHttpServer::Request> requests = server.requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.at(0).method, QByteArray("GET"));
        QCOMPARE(requests.at(0).path, QByteArray("/a/b"));
        QCOMPARE(requests.at(0).query, QByteArray("x=1&y=%20"));
    }

    // Each row pairs a status with whether succeeded should hold: the 2xx rows yes, the 4xx and
    // 5xx rows no. The 204 row also checks that an empty body comes back empty.
    void statusCodes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("succeeded");
        QTest::newRow("created") << 201 << QByteArray("made") << true;
        QTest::newRow("no content") << 204 << QByteArray() << true;
        QTest::newRow("not found") << 404 << QByteArray("missing") << false;
        QTest::newRow("server error") << 500 << QByteArray("broken") << false;
        QTest::newRow("unavailable") << 503 << QByteArray("later") << false;
    }
    void statusCodes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, succeeded);
        LocalHttpServer server;
        server.enqueue(reply(status, body));
        HttpClient client;

        const HttpClient::Response r = client.get(server.url(QStringLiteral("/status")));

        QVERIFY2(r.ok, qPrintable(r.error)); // an answer came, whatever it says
        QCOMPARE(r.status, status);
        QCOMPARE(r.body, body);
        QCOMPARE(r.succeeded(), succeeded);
    }

    // sentType is the Content-Type the server should see. In the form row an empty contentType
    // expects the client to fall back to application/x-www-form-urlencoded; the other rows must be
    // passed through unchanged. The large binary row, 2 MiB plus 3 bytes of zeros, checks that a
    // body bigger than usual buffers and full of NUL bytes arrives whole.
    void post_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("sentType");
        QTest::newRow("form") << QByteArray("a=1&b=%C3%A7") << QByteArray()
                              << QByteArray("application/x-www-form-urlencoded");
        QTest::newRow("xml") << QByteArray("<?xml version=\"1.0\"?><sms><to>5321234567</to></sms>")
                             << QByteArray("text/xml; charset=utf-8")
                             << QByteArray("text/xml; charset=utf-8");
        QTest::newRow("empty") << QByteArray() << QByteArray("text/plain")
                               << QByteArray("text/plain");
        QTest::newRow("large binary")
            << QByteArray(2 * 1024 * 1024 + 3, '\0') << QByteArray("application/octet-stream")
            << QByteArray("application/octet-stream");
    }
    void post()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, sentType);
        LocalHttpServer server;
        server.enqueue(reply(200, "<ok/>"));
        HttpClient client;

        const HttpClient::Response r
            = client.post(server.url(QStringLiteral("/send")), body, contentType);

        QVERIFY2(r.succeeded(), qPrintable(r.error));
        QCOMPARE(r.body, QByteArray("<ok/>"));
        const QList<LocalHttpServer::Request> requests = server.requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.at(0).method, QByteArray("POST"));
        QCOMPARE(requests.at(0).path, QByteArray("/send"));
        QCOMPARE(requests.at(0).body, body);
        QCOMPARE(requests.at(0).header("Content-Type"), sentType);
        // The client must not add an Expect header, not even for the 2 MiB body, so the request
        // goes out in one piece without waiting for an interim answer.
        QVERIFY(!requests.at(0).hasHeader("Expect"));
    }

    // No reply is queued here, yet succeeded is required, so the server's answer when its queue is
    // empty has to count as success. Both the client's default headers and the per-call headers
    // must arrive. The second setDefaultHeader call, with differently cased letters, must replace
    // the first value instead of adding a second header.
    void requestHeaders()
    {
        LocalHttpServer server;
        HttpClient client;
        client.setDefaultHeader("X-Desk", "DESK1");
        client.setDefaultHeader("x-desk", "DESK2"); // replaces, names are case-insensitive

        const HttpClient::Response r
            = client.get(server.url(QStringLiteral("/h")), {{"Accept-Charset", "ISO-8859-1"}});

        QVERIFY2(r.succeeded(), qPrintable(r.error));
        const LocalHttpServer::Request request = server.requests().value(0);
        QCOMPARE(request.header("Accept-Charset"), QByteArray("ISO-8859-1"));
        QCOMPARE(request.header("X-Desk"), QByteArray("DESK2"));
    }

    // No follow setting is made, so redirects are followed. The 302 leads to a second request at
    // /final. The Response carries only the last answer's headers: X-Step reads second, and the
    // 302's Location is gone.
    void headersOfFinalAnswerOnly()
    {
        LocalHttpServer server;
        server.enqueue(reply(302, "", {{"Location", "/final"}, {"X-Step", "first"}}));
        server.enqueue(reply(200, "landed", {{"X-Step", "second"}}));
        HttpClient client;

        const HttpClient::Response r = client.get(server.url(QStringLiteral("/start")));

        QVERIFY2(r.succeeded(), qPrintable(r.error));
        QCOMPARE(r.body, QByteArray("landed"));
        QCOMPARE(r.header("X-Step"), QByteArray("second"));
        QVERIFY(r.header("Location").isEmpty());
        const QList<LocalHttpServer::Request> requests = server.requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.at(1).path, QByteArray("/final"));
    }

    // With following off, the 302 itself is the result. ok is true because an answer arrived, and
    // only one request reaches the server.
    void redirectNotFollowedWhenOff()
    {
        LocalHttpServer server;
        server.enqueue(reply(302, "", {{"Location", "/final"}}));
        HttpClient client;
        client.setFollowRedirects(false);

        const HttpClient::Response r = client.get(server.url(QStringLiteral("/start")));

        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.status, 302);
        QCOMPARE(r.header("Location"), QByteArray("/final"));
        QCOMPARE(server.requests().size(), 1);
    }

    // Each row gives three things: whether cookies are enabled before the first request, what
    // happens between the two requests, and the Cookie header the second request should carry. An
    // empty expected value means no cookie was sent.
    void cookies_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("between"); // what happens between the two requests
        QTest::addColumn<QByteArray>("cookie");
        QTest::newRow("engine on") << true << QString() << QByteArray("session=abc");
        QTest::newRow("engine off") << false << QString() << QByteArray();
        QTest::newRow("cleared") << true << QStringLiteral("clear") << QByteArray();
        QTest::newRow("turned off") << true << QStringLiteral("off") << QByteArray();
    }
    void cookies()
    {
        QFETCH(bool, enabled);
        QFETCH(QString, between);
        QFETCH(QByteArray, cookie);
        LocalHttpServer server;
        server.enqueue(reply(200, "first", {{"Set-Cookie", "session=abc; Path=/"}}));
        server.enqueue(reply(200, "second"));
        HttpClient client;
        client.setCookiesEnabled(enabled);

        // The first answer sets session=abc with Path=/, which covers /next, so only the state of
        // the client's cookie handling decides whether it is sent back.
        QVERIFY(client.get(server.url(QStringLiteral("/login"))).succeeded());
        if (between == QLatin1String("clear"))
            client.clearCookies();
        else if (between == QLatin1String("off"))
            client.setCookiesEnabled(false);
        QVERIFY(client.get(server.url(QStringLiteral("/next"))).succeeded());

        const QList<LocalHttpServer::Request> requests = server.requests();
        QCOMPARE(requests.size(), 2);
        // The first request never carries a cookie, since nothing has been stored yet.
        QVERIFY(!requests.at(0).hasHeader("Cookie"));
        QCOMPARE(requests.at(1).header("Cookie"), cookie);
    }

    // unusedPort gives a port with no listener, so the connection is refused straight away. This
    // must be reported as a plain failure, not a time-out: status 0, a non-empty error, and well
    // within five seconds.
    void refusedConnection()
    {
        const quint16 port = LocalHttpServer::unusedPort();
        QVERIFY(port != 0);
        HttpClient client;
        QElapsedTimer clock;
        clock.start();

        const HttpClient::Response r
            = client.get(QStringLiteral("http://127.0.0.1:%1/x").arg(port));

        QVERIFY(!r.ok);
        QVERIFY(!r.succeeded());
        QVERIFY(!r.timedOut);
        QCOMPARE(r.status, 0);
        QVERIFY(!r.error.isEmpty());
        QVERIFY(clock.elapsed() < 5000);
    }

    // The total and read limits are set to 0 so that the 500 ms connect limit is the one under
    // test. The 4 second bound shows it fired, rather than the system's own much longer connect
    // wait.
    void connectTimeout()
    {
        StuckListener stuck;
        QVERIFY(stuck.port() != 0);
        HttpClient client;
        client.setConnectTimeout(500);
        client.setTotalTimeout(0);
        client.setReadTimeout(0);
        QElapsedTimer clock;
        clock.start();

        const HttpClient::Response r
            = client.get(QStringLiteral("http://127.0.0.1:%1/x").arg(stuck.port()));

        QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(r.timedOut);
        QVERIFY(!r.ok);
        QCOMPARE(r.status, 0);
        QVERIFY(!r.error.isEmpty());
    }

    // delayMs holds back the whole answer, while bodyDelayMs holds back only the body. A total
    // limit therefore has to cover time spent waiting for the body as well as for the headers. The
    // read row has no total limit, so only readTimeout can stop its 10 s wait for the body; its
    // bound of 5 s is looser than the others.
    void timeouts_data()
    {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<int>("bodyDelayMs");
        QTest::addColumn<int>("totalTimeoutMs");
        QTest::addColumn<int>("readTimeoutMs");
        QTest::addColumn<bool>("timedOut");
        QTest::addColumn<int>("boundMs"); // the call must return within this
        QTest::newRow("answer in time") << 100 << 0 << 5000 << 5000 << false << 4000;
        QTest::newRow("total time-out") << 10000 << 0 << 500 << 0 << true << 4000;
        QTest::newRow("total time-out during body") << 0 << 10000 << 500 << 0 << true << 4000;
        QTest::newRow("read time-out") << 0 << 10000 << 0 << 1000 << true << 5000;
    }
    void timeouts()
    {
        QFETCH(int, delayMs);
        QFETCH(int, bodyDelayMs);
        QFETCH(int, totalTimeoutMs);
        QFETCH(int, readTimeoutMs);
        QFETCH(bool, timedOut);
        QFETCH(int, boundMs);
        LocalHttpServer server;
        Reply slow = reply(200, "late");
        slow.delayMs = delayMs;
        slow.bodyDelayMs = bodyDelayMs;
        server.enqueue(slow);
        HttpClient client;
        client.setTotalTimeout(totalTimeoutMs);
        client.setReadTimeout(readTimeoutMs);
        QElapsedTimer clock;
        clock.start();

        const HttpClient::Response r = client.get(server.url(QStringLiteral("/slow")));

        // The elapsed time is checked first and printed on failure, so a hang shows how long it
        // lasted.
        QVERIFY2(clock.elapsed() < boundMs, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(r.timedOut, timedOut);
        // Ties the three fields together: a timed-out call needs ok false and a non-empty error,
        // and an answered call needs ok true and an empty error.
        QCOMPARE(r.ok, !timedOut);
        QCOMPARE(r.error.isEmpty(), !timedOut);
        if (!timedOut)
            QCOMPARE(r.body, QByteArray("late"));
    }

    // A 5000-byte body against a 1000-byte limit must fail with ok false and an error message, and
    // must not be reported as a time-out.
    void answerLargerThanLimit()
    {
        LocalHttpServer server;
        server.enqueue(reply(200, QByteArray(5000, 'x')));
        HttpClient client;
        client.setMaxBodySize(1000);

        const HttpClient::Response r = client.get(server.url(QStringLiteral("/big")));

        QVERIFY(!r.ok);
        QVERIFY(!r.timedOut);
        QVERIFY(!r.error.isEmpty());
    }

    // Each row must be refused with status 0, an empty body and a message: an empty string, a
    // file: URL, and an IPv6 host missing its closing bracket.
    void unusableUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("empty") << QString();
        QTest::newRow("protocol not allowed") << QStringLiteral("file:///etc/passwd");
        QTest::newRow("malformed") << QStringLiteral("http://[::1");
    }
    void unusableUrl()
    {
        QFETCH(QString, url);
        HttpClient client;

        const HttpClient::Response r = client.get(url);

        QVERIFY(!r.ok);
        QCOMPARE(r.status, 0);
        QVERIFY(r.body.isEmpty());
        QVERIFY(!r.error.isEmpty());
    }

    // The first call times out while the server still holds its 5 s reply. After that, the same
    // client with a raised limit must complete a new request, and it must receive the second
    // queued reply, fine.
    void clientReusableAfterFailure()
    {
        LocalHttpServer server;
        Reply slow = reply(200, "late");
        slow.delayMs = 5000;
        server.enqueue(slow);
        server.enqueue(reply(200, "fine"));
        HttpClient client;
        client.setTotalTimeout(300);

        QVERIFY(client.get(server.url(QStringLiteral("/slow"))).timedOut);
        client.setTotalTimeout(5000);
        const HttpClient::Response r = client.get(server.url(QStringLiteral("/next")));

        QVERIFY2(r.succeeded(), qPrintable(r.error));
        QCOMPARE(r.body, QByteArray("fine"));
    }
};

// Builds a QCoreApplication without any GUI and runs each private slot as a test.
QTEST_GUILESS_MAIN(tst_HttpClient)
#include "tst_httpclient.moc"

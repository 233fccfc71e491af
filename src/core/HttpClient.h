#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// A small synchronous transfer client over libcurl, shared by everything in the program that
// talks to an outside service (translation, exchange rates, SMS gateway, update server).
//
// Every call blocks the calling thread until the transfer ends, fails or runs out of time, and
// never throws: failures come back in the response. One client keeps one libcurl handle, so
// consecutive requests reuse connections and, when the cookie engine is on, cookies. A client
// is used by one thread at a time; different clients may run in different threads.
class HttpClient
{
public:
    using Header = QPair<QByteArray, QByteArray>;
    using Headers = QList<Header>;

    struct Response
    {
        // The transfer completed (whatever the status code says). False: no usable answer,
        // error tells why.
        bool ok = false;
        // The request ran out of one of its time-outs.
        bool timedOut = false;
        // The server's status code (HTTP, or FTP reply code); 0 when no answer came.
        int status = 0;
        QByteArray body;
        // Headers of the final answer, in the order received.
        Headers headers;
        QString error;

        // ok with a 2xx status.
        bool succeeded() const { return ok && status >= 200 && status < 300; }
        // The first header of that name (case-insensitive), empty when missing.
        QByteArray header(const QByteArray &name) const;
    };

    static constexpr int DefaultConnectTimeoutMs = 10000;
    static constexpr int DefaultTotalTimeoutMs = 30000;
    static constexpr int DefaultReadTimeoutMs = 30000;
    static constexpr qint64 DefaultMaxBodySize = 64LL * 1024 * 1024;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    // Time to establish the connection.
    void setConnectTimeout(int ms) { m_connectTimeoutMs = ms; }
    int connectTimeout() const { return m_connectTimeoutMs; }
    // Whole request, connection included; 0 means no limit (long downloads rely on the read
    // time-out then).
    void setTotalTimeout(int ms) { m_totalTimeoutMs = ms; }
    int totalTimeout() const { return m_totalTimeoutMs; }
    // Longest time without any data moving once connected; counted in whole seconds (rounded
    // up); 0 means no limit.
    void setReadTimeout(int ms) { m_readTimeoutMs = ms; }
    int readTimeout() const { return m_readTimeoutMs; }

    // Keeps cookies the servers set and sends them back on later requests of this client.
    // Turning it off forgets the cookies received so far.
    void setCookiesEnabled(bool on);
    bool cookiesEnabled() const { return m_cookies; }
    // Forgets every cookie received so far.
    void clearCookies();

    // Follows redirections (at most five); on by default.
    void setFollowRedirects(bool on) { m_followRedirects = on; }
    // Larger answers are cut off and reported as a failure.
    void setMaxBodySize(qint64 bytes) { m_maxBodySize = bytes; }

    // Headers sent with every request (besides the ones given to a single call).
    void setDefaultHeader(const QByteArray &name, const QByteArray &value);
    void clearDefaultHeaders() { m_defaultHeaders.clear(); }

    Response get(const QString &url, const Headers &headers = {});
    Response post(const QString &url, const QByteArray &body, const QByteArray &contentType,
                  const Headers &headers = {});

private:
    Response perform(const QString &url, const QByteArray *postBody, const QByteArray &contentType,
                     const Headers &headers);
    Response performUnguarded(const QString &url, const QByteArray *postBody,
                              const QByteArray &contentType, const Headers &headers);

    void *m_curl = nullptr; // CURL *
    int m_connectTimeoutMs = DefaultConnectTimeoutMs;
    int m_totalTimeoutMs = DefaultTotalTimeoutMs;
    int m_readTimeoutMs = DefaultReadTimeoutMs;
    bool m_cookies = false;
    bool m_followRedirects = true;
    qint64 m_maxBodySize = DefaultMaxBodySize;
    Headers m_defaultHeaders;
};

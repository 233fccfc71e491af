/*
 * Runs GET and POST requests through one libcurl easy handle, which is made on the first request
 * and then reused. Callbacks gather the body and headers into a Response. perform turns exceptions
 * into an error text. performUnguarded resets the handle, sets options, timeouts, cookies and
 * headers, runs the transfer, and then detaches and frees the buffers of that call. The handle is
 * freed by the destructor, and also when cookies are switched off after being on.
 */
#include "HttpClient.h"

#include "CurlSupport.h"

#include <curl/curl.h>

#include <exception>

namespace {

// What the callbacks fill while one transfer runs.
struct Transfer
{
    HttpClient::Response *response = nullptr;
    qint64 maxBodySize = 0;
    bool tooLarge = false;
    bool inHttpHeaders = false;
};

// Any return other than `bytes` makes libcurl stop with a write error. tooLarge records that the
// limit was the cause, and a maxBodySize of 0 or less means no limit.
size_t onBody(char *data, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    const size_t bytes = size * count;
    try {
        // With a limit of 1000 and 900 bytes kept, a chunk of 200 would make 1100, so the transfer
        // stops and none of that chunk is appended.
        if (t->maxBodySize > 0 && t->response->body.size() + qint64(bytes) > t->maxBodySize) {
            t->tooLarge = true;
            return 0; // aborts the transfer
        }
        t->response->body.append(data, qsizetype(bytes));
    } catch (...) {
        return 0;
    }
    return bytes;
}

// Called once per header line, including each status line and the blank line that ends a block;
// trimmed() removes the CR LF. Lines before the first status line are ignored.
size_t onHeader(char *data, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    const size_t bytes = size * count;
    try {
        const QByteArray line = QByteArray(data, qsizetype(bytes)).trimmed();
        if (line.startsWith("HTTP/")) {
            // A new answer starts (after a redirection or an interim answer): keep only the
            // headers of the last one.
            t->response->headers.clear();
            t->inHttpHeaders = true;
        } else if (t->inHttpHeaders) {
            const int colon = line.indexOf(':');
            // Lines with no name before the colon are skipped, and so is the blank line that ends
            // the headers.
            if (colon > 0)
                t->response->headers.append(
                    {line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
    } catch (...) {
        return 0;
    }
    return bytes;
}

} // namespace

// Returns the value of the first header whose name matches without regard to case, or an empty
// array when none does.
QByteArray HttpClient::Response::header(const QByteArray &name) const
{
    for (const Header &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient()
{
    if (m_curl)
        curl_easy_cleanup(static_cast<CURL *>(m_curl));
}

// Switching cookies on only sets the flag; the cookie engine is turned on by the next request.
void HttpClient::setCookiesEnabled(bool on)
{
    if (m_cookies && !on && m_curl) {
        // A handle that once had the cookie engine keeps it: start over with a fresh one.
        curl_easy_cleanup(static_cast<CURL *>(m_curl));
        m_curl = nullptr;
    }
    m_cookies = on;
}

// Does nothing before the first request, while there is no handle.
void HttpClient::clearCookies()
{
    if (m_curl)
        curl_easy_setopt(static_cast<CURL *>(m_curl), CURLOPT_COOKIELIST, "ALL");
}

// A name that is already present, compared without regard to case, has its value replaced and
// keeps its place.
void HttpClient::setDefaultHeader(const QByteArray &name, const QByteArray &value)
{
    for (Header &h : m_defaultHeaders) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
            h.second = value;
            return;
        }
    }
    m_defaultHeaders.append({name, value});
}

HttpClient::Response HttpClient::get(const QString &url, const Headers &headers)
{
    return perform(url, nullptr, QByteArray(), headers);
}

HttpClient::Response HttpClient::post(const QString &url, const QByteArray &body,
                                      const QByteArray &contentType, const Headers &headers)
{
    return perform(url, &body, contentType, headers);
}

HttpClient::Response HttpClient::perform(const QString &url, const QByteArray *postBody,
                                         const QByteArray &contentType, const Headers &headers)
{
    try {
        return performUnguarded(url, postBody, contentType, headers);
    } catch (const std::exception &e) {
        Response r;
        r.error = QString::fromLocal8Bit(e.what());
        return r;
    } catch (...) {
        Response r;
        r.error = QStringLiteral("Unexpected failure during the transfer");
        return r;
    }
}

HttpClient::Response HttpClient::performUnguarded(const QString &url, const QByteArray *postBody,
                                                  const QByteArray &contentType,
                                                  const Headers &headers)
{
    Response response;
    if (!CurlSupport::initialise()) {
        response.error = QStringLiteral("The transfer library could not be initialised");
        return response;
    }
    // A failed init leaves m_curl null, so the next request tries again.
    if (!m_curl)
        m_curl = curl_easy_init();
    CURL *curl = static_cast<CURL *>(m_curl);
    if (!curl) {
        response.error = QStringLiteral("The transfer library could not start a transfer");
        return response;
    }
    // Back to defaults; connections and cookies of earlier requests stay with the handle.
    curl_easy_reset(curl);

    Transfer transfer;
    transfer.response = &response;
    transfer.maxBodySize = m_maxBodySize;
    // Zeroed so that it holds an empty text when libcurl writes nothing into it.
    char errorText[CURL_ERROR_SIZE] = {0};

    const QByteArray urlBytes = url.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Rovidud");
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,ftp,ftps");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#endif
    CurlSupport::applyTimeouts(curl, m_connectTimeoutMs, m_totalTimeoutMs, m_readTimeoutMs);
    if (m_followRedirects) {
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    }
    if (m_cookies)
        curl_easy_setopt(curl, CURLOPT_COOKIEFILE, ""); // in-memory cookie engine
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);

    curl_slist *headerList = nullptr;
    // If an append fails, the list built so far is kept and that header is dropped.
    auto addHeader = [&headerList](const QByteArray &line) {
        if (curl_slist *next = curl_slist_append(headerList, line.constData()))
            headerList = next;
    };
    if (postBody) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // The size is given explicitly, so bodies holding zero bytes are sent whole. libcurl does
        // not copy POSTFIELDS, so the caller's body must outlive curl_easy_perform, which it does
        // here.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(postBody->size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody->constData());
        if (!contentType.isEmpty())
            addHeader("Content-Type: " + contentType);
        // An empty "Expect:" removes the header that libcurl would otherwise add.
        addHeader("Expect:"); // no interim answer round trip for larger bodies
    }
    // Default headers go before the headers of this call. A name set in both is sent twice.
    for (const Header &h : m_defaultHeaders)
        addHeader(h.first + ": " + h.second);
    for (const Header &h : headers)
        addHeader(h.first + ": " + h.second);
    if (headerList)
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList);

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    // Status stays 0 when no answer arrived.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    response.status = int(status);
    // The handle must not keep pointers to this call's buffers.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_slist_free_all(headerList);

    // Success refers to the transfer only: an answer of 404 still gives ok with status 404.
    if (code == CURLE_OK) {
        response.ok = true;
    } else if (transfer.tooLarge) {
        response.error = QStringLiteral("The answer is larger than %1 bytes").arg(m_maxBodySize);
    } else {
        response.timedOut = code == CURLE_OPERATION_TIMEDOUT;
        response.error = CurlSupport::errorText(code, errorText);
    }
    return response;
}

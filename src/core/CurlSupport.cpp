/*
 * Wraps the libcurl calls that transfers share: the global set-up run once through std::call_once,
 * the time-out options of a handle, and the text of a failed transfer.
 */
#include "CurlSupport.h"

#include <curl/curl.h>

#include <mutex>

namespace CurlSupport {

bool initialise()
{
    static std::once_flag once;
    static CURLcode result = CURLE_FAILED_INIT;
    // Later calls return the first result and never retry the set-up.
    std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
    return result == CURLE_OK;
}

static long clampLong(qint64 v)
{
    // A negative time-out becomes 0.
    return v < 0 ? 0L : long(v);
}

long seconds(int ms)
{
    // Rounds up to whole seconds: 1 ms gives 1, 1000 gives 1, 1001 gives 2.
    return ms > 0 ? long((ms + 999) / 1000) : 0L;
}

void applyTimeouts(void *handle, int connectMs, int totalMs, int readMs)
{
    CURL *curl = static_cast<CURL *>(handle);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, clampLong(connectMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, clampLong(totalMs));
    if (readMs > 0) {
        // A transfer that stays below 1 byte per second for the whole read time-out is aborted,
        // which is how a stalled connection ends.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, seconds(readMs));
    }
}

QString errorText(int code, const char *errorBuffer)
{
    return errorBuffer && errorBuffer[0] ? QString::fromUtf8(errorBuffer)
                                         : QString::fromUtf8(curl_easy_strerror(CURLcode(code)));
}

} // namespace CurlSupport

#pragma once

#include <QString>

typedef struct _http_s http_t;

// One connection to the print system the environment names (CUPS_SERVER: a host[:port] or a
// local socket path; else the local scheduler), opened for one operation. http() is null when
// it cannot be reached; errorText() then says why.
class CupsConnection
{
public:
    CupsConnection();
    ~CupsConnection();
    CupsConnection(const CupsConnection &) = delete;
    CupsConnection &operator=(const CupsConnection &) = delete;

    http_t *http() const { return m_http; }
    QString server() const { return m_server; }
    QString errorText() const { return m_error; }

private:
    http_t *m_http = nullptr;
    QString m_server;
    QString m_error;
};

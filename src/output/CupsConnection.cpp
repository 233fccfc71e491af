#include "output/CupsConnection.h"

#include <cups/cups.h>

namespace {
const int ConnectMilliseconds = 5000;
}

CupsConnection::CupsConnection()
{
    // the server is read anew from the environment on every connection, so a changed
    // CUPS_SERVER (or client.conf) applies without restarting the program
    cupsSetServer(nullptr);
    const char *server = cupsServer();
    m_server = QString::fromUtf8(server);
    int cancel = 0;
    m_http = httpConnect2(server, ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, ConnectMilliseconds,
                          &cancel);
    if (!m_http)
        m_error = QString::fromUtf8(cupsLastErrorString());
}

CupsConnection::~CupsConnection()
{
    if (m_http)
        httpClose(m_http);
}

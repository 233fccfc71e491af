#pragma once

#include <QString>

// What every libcurl transfer of the program shares: the one-time library set-up and the
// time-outs. HttpClient (HTTP, FTP) and the mail client build on it; each keeps its own
// handle and protocol options.
namespace CurlSupport {

// libcurl's global set-up; runs once per process, before any handle exists (it is not
// thread-safe on its own). False when the library could not be set up.
bool initialise();

// Connect time-out, whole-transfer time-out (0: none) and read time-out: the longest time
// without any data moving once connected, counted in whole seconds (rounded up; 0: none).
// `curl` is a CURL handle.
void applyTimeouts(void *curl, int connectMs, int totalMs, int readMs);

// Whole seconds of a time-out in milliseconds, rounded up (0 stays 0).
long seconds(int ms);

// The library's text for a failed transfer: the handle's error buffer when filled, else the
// code's general text.
QString errorText(int code, const char *errorBuffer);

} // namespace CurlSupport

// Opening web pages and local documents through the desktop's default handler.
#pragma once

#include <functional>
#include <string>

namespace platform {

// True for an absolute http or https address with a host (UTF-8 text, no
// blanks or control characters). Nothing else is handed to the desktop as a
// web page: no local files, no other schemes.
bool IsWebAddress(const std::string& url);
// True for an absolute https address with a host.
bool IsSecureWebAddress(const std::string& url);

// Opens the web page after the scheme check; false when refused or when the
// desktop could not open it. Failures are not shown.
bool OpenWebPage(const std::string& url);
// Opens an existing local file (a help file) with its default application.
bool OpenLocalDocument(const std::string& path);

// What actually opens a checked address (by default the desktop's handler);
// tests install a recorder. Returns the previous one.
using TUrlHandler = std::function<bool(const std::string& url)>;
TUrlHandler SetUrlHandler(TUrlHandler handler);

} // namespace platform

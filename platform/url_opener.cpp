/*
 * Checks addresses and files before handing them to a replaceable handler, or to the desktop when
 * none is set. Web pages must pass the scheme and host check; local documents must exist and
 * travel as file URLs. Both end in Handle, whose result is the caller's answer.
 */
#include "platform/url_opener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include <mutex>

namespace platform {
namespace {

std::mutex g_mutex;
TUrlHandler g_handler;

bool DesktopOpen(const std::string& url)
{
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
}

bool HasPlainCharacters(const std::string& url)
{
    // Unsigned, so that UTF-8 bytes from 0x80 up pass; where char is signed they would be negative
    // and refused.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return !url.empty();
}

bool CheckAddress(const std::string& url, bool secureOnly)
{
    if (!HasPlainCharacters(url)) return false;
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    if (!parsed.isValid() || parsed.isRelative() || parsed.host().isEmpty()) return false;
    const QString scheme = parsed.scheme().toLower();
    return scheme == QLatin1String("https") || (!secureOnly && scheme == QLatin1String("http"));
}

bool Handle(const std::string& url)
{
    // Called from a copy after the lock is released, so a handler may itself call SetUrlHandler.
    TUrlHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        handler = g_handler;
    }
    return handler ? handler(url) : DesktopOpen(url);
}

} // namespace

bool IsWebAddress(const std::string& url) { return CheckAddress(url, false); }
bool IsSecureWebAddress(const std::string& url) { return CheckAddress(url, true); }

bool OpenWebPage(const std::string& url) { return IsWebAddress(url) && Handle(url); }

bool OpenLocalDocument(const std::string& path)
{
    const QFileInfo info(QString::fromStdString(path));
    if (!info.isFile()) return false;
    return Handle(QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded).toStdString());
}

TUrlHandler SetUrlHandler(TUrlHandler handler)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // After the swap the parameter holds the previous handler; passing an empty one brings back
    // the desktop.
    std::swap(g_handler, handler);
    return handler;
}

} // namespace platform

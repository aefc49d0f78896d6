/*
 * Fetches a web address into memory, then saves it as one file. The calling thread waits in a
 * local event loop while Qt's signals run the lambdas, which share body and tooLarge with the
 * function. TAtomicFile is reached only after the transfer passes every check, so a failed or
 * cancelled download leaves an existing target untouched.
 */
#include "platform/http_download.h"

#include "platform/file.h"
#include "platform/url_opener.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>

namespace platform {
namespace {

constexpr int kTransferTimeoutMs = 30000;
constexpr int kCancelPollMs = 100;

} // namespace

bool DownloadToFile(const std::string& url, const std::string& path, std::int64_t maxBytes,
                    const std::atomic<bool>* cancel)
{
    if (!IsSecureWebAddress(url) || !QCoreApplication::instance()) return false;
    // The wait below would hold up the application's main thread, so calls from it are refused.
    if (QThread::currentThread() == QCoreApplication::instance()->thread()) return false;

    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(QString::fromStdString(url), QUrl::StrictMode));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(kTransferTimeoutMs);

    QEventLoop loop;
    QNetworkReply* reply = manager.get(request);
    QByteArray body;
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        body += reply->readAll();
        // Checked per chunk, so an oversized reply stops early; abort also emits finished, which
        // ends the loop.
        if (body.size() > maxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // Aborting sets an error on the reply, so a cancelled download fails the check below.
        if (cancel && cancel->load()) reply->abort();
    });
    poll.start(kCancelPollMs);
    // Once finished has been emitted, nothing would be left to quit the loop.
    if (!reply->isFinished()) loop.exec();
    poll.stop();
    body += reply->readAll();
    // Redirects may have changed the address, so the final one is tested too.
    const bool ok = reply->error() == QNetworkReply::NoError && !tooLarge && body.size() <= maxBytes &&
                    IsSecureWebAddress(reply->url().toString(QUrl::FullyEncoded).toStdString());
    delete reply;
    if (!ok) return false;

    TAtomicFile file(path);
    if (file.Handle() == -1) return false;
    if (FileWrite(file.Handle(), body.constData(), static_cast<int>(body.size())) != static_cast<int>(body.size()))
        return false;
    // FileWrite only fills a buffer at first; disk errors show up here.
    return file.Commit();
}

} // namespace platform

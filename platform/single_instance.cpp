/*
 * Uses a local socket both as the sign that the program is running and as the way to call it to
 * the front. AnotherRunning tries to connect as a client; when nobody answers, Listen makes this
 * process the server. That order matters, because Listen takes an address in use for a leftover
 * and removes it.
 */
#include "platform/single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace platform {

std::string ProgramInstanceName() { return "pertplan-" + std::to_string(::getuid()); }

struct TSingleInstance::Impl {
    QString name;
    std::unique_ptr<QLocalServer> server;
};

TSingleInstance::TSingleInstance(std::string name) : impl_(std::make_unique<Impl>())
{
    impl_->name = QString::fromStdString(name);
}

TSingleInstance::~TSingleInstance() = default;

bool TSingleInstance::AnotherRunning()
{
    QLocalSocket socket;
    socket.connectToServer(impl_->name);
    if (!socket.waitForConnected(1000)) return false;
    // The listening side does not read this text; the connection itself is the request.
    socket.write("raise\n");
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return true;
}

bool TSingleInstance::Listen(std::function<void()> onRequest)
{
    auto server = std::make_unique<QLocalServer>();
    // Only this user may knock.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(impl_->name)) {
        // A socket file left behind by an instance that ended abnormally.
        if (server->serverError() != QAbstractSocket::AddressInUseError) return false;
        QLocalServer::removeServer(impl_->name);
        if (!server->listen(impl_->name)) return false;
    }
    QLocalServer* raw = server.get();
    // The server is also the context object, so the handler is dropped together with it and raw
    // cannot dangle. The loop empties the queue, since one signal may find several connections
    // waiting.
    QObject::connect(raw, &QLocalServer::newConnection, raw, [raw, onRequest] {
        while (QLocalSocket* peer = raw->nextPendingConnection()) {
            QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            if (onRequest) onRequest();
        }
    });
    // Stored only once listening has succeeded; a failed attempt leaves the previous state alone.
    impl_->server = std::move(server);
    return true;
}

} // namespace platform

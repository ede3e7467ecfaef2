#include "app/SingleInstance.h"

#include "core/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

namespace app {

namespace {
const QByteArray ActivateWord = QByteArrayLiteral("activate\n");
constexpr int AnswerTimeoutMs = 1000;
}  // namespace

SingleInstance::SingleInstance(const QString& folder) : folder_(folder) {}

SingleInstance::~SingleInstance() {
    if (server_) server_->close();
}

QString SingleInstance::socketPath() const { return JoinPath(folder_, QStringLiteral("veltrano.instance")); }

QString SingleInstance::lockPath() const { return JoinPath(folder_, QStringLiteral("veltrano.lock")); }

bool SingleInstance::activatePreviousInstance() {
    if (!QFileInfo::exists(socketPath())) return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(AnswerTimeoutMs)) return false;
    socket.write(ActivateWord);
    const bool sent = socket.waitForBytesWritten(AnswerTimeoutMs);
    socket.disconnectFromServer();
    return sent;
}

bool SingleInstance::becomeRunningInstance() {
    QDir().mkpath(folder_);
    lock_ = std::make_unique<QLockFile>(lockPath());
    lock_->setStaleLockTime(0);  // a lock whose process is gone is taken over
    if (!lock_->tryLock(0)) {
        // Another instance is starting or its socket is not listening yet.
        lock_.reset();
        activatePreviousInstance();
        return false;
    }
    // With the lock held, a socket file left by an instance that died is ours to remove.
    QLocalServer::removeServer(socketPath());
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    server_->listen(socketPath());
    return true;
}

void SingleInstance::acceptConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        auto readWord = [this, socket] {
            if (!socket->canReadLine() && socket->bytesAvailable() < ActivateWord.size()) return;
            const QByteArray word = socket->readLine(ActivateWord.size() + 1);
            // Anything but the one word is dropped unanswered.
            if (word == ActivateWord) emit activateRequested();
            socket->abort();
        };
        connect(socket, &QLocalSocket::readyRead, this, readWord);
        connect(socket, &QLocalSocket::disconnected, this, [socket, readWord] {
            readWord();
            socket->deleteLater();
        });
    }
}

}  // namespace app

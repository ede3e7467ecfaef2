#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

namespace app {

// Keeps the program to one running instance per user. The first instance holds
// a lock file in the user's data folder and listens on a local socket there
// that only its user can reach and that understands one word, "activate". A
// later instance finds the socket answering, sends "activate" and ends without
// creating or changing any file.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // folder: the per-user data folder (it may not exist yet).
    explicit SingleInstance(const QString& folder);
    ~SingleInstance() override;

    // True when an earlier instance answered "activate" was sent to it; this
    // instance then ends. Touches no file.
    bool activatePreviousInstance();
    // Becomes the running instance: takes the lock and listens. False when
    // another instance holds the lock (it was asked to come to the front).
    bool becomeRunningInstance();

    QString socketPath() const;
    QString lockPath() const;

signals:
    // A later instance asked this one to come to the front.
    void activateRequested();

private:
    void acceptConnection();

    QString folder_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

}  // namespace app

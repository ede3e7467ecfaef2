/*
 * Keeps one password for the process and loads it from a file, generating the file when it is
 * missing or empty. A generated value is read back from the disk before it is used, so the
 * configured value is what the file holds.
 */
#include "database/DatabasePassword.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace db {

namespace {
QString& configured() {
    static QString value;
    return value;
}

QString generated() {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString value;
    // The size of the array counts its closing null, so the index runs from 0 to 61.
    for (int i = 0; i < 13; ++i)
        value += QLatin1Char(kAlphabet[QRandomGenerator::system()->bounded(static_cast<int>(sizeof(kAlphabet) - 1))]);
    return value;
}

// Writes a new file only: never over a value another process wrote meanwhile.
bool writeNew(const QString& filePath, const QString& value) {
    const QByteArray name = QFile::encodeName(filePath);
    QFile::remove(filePath);  // only reached for a missing or empty file
    // O_EXCL makes the open fail if another process has created the file since the removal.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0640);
    if (fd < 0) return false;
    const QByteArray bytes = value.toLatin1();
    const bool ok = ::write(fd, bytes.constData(), bytes.size()) == bytes.size();
    ::close(fd);
    // A partly written value must not stay, or the next load would take it as the password.
    if (!ok) QFile::remove(filePath);
    return ok;
}

QString readValue(const QString& filePath, bool* readable) {
    QFile file(filePath);
    *readable = file.open(QIODevice::ReadOnly);
    return *readable ? QString::fromLatin1(file.read(256)).trimmed() : QString();
}
}  // namespace

const QString& DatabasePassword() { return configured(); }
void SetDatabasePassword(const QString& password) { configured() = password; }

bool LoadDatabasePassword(const QString& filePath) {
    bool readable = false;
    QString value = readValue(filePath, &readable);
    // A file that exists but cannot be opened is left alone.
    if (value.isEmpty() && (!QFile::exists(filePath) || readable)) {
        if (writeNew(filePath, generated())) value = readValue(filePath, &readable);
    }
    configured() = value;
    return !value.isEmpty();
}

}  // namespace db

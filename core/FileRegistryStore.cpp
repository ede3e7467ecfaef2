/*
 * Keeps registry roots in JSON files. attach() ties a root to its file and replaces the root's
 * keys in memory with what the file holds; from then on changed() writes the whole root back
 * through save(). Value data travels as base64 text, so arbitrary bytes survive JSON.
 */
#include "core/FileRegistryStore.h"

#include "core/Paths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace app {

void FileRegistryStore::attach(RegistryRoot root, const QString& filePath) {
    files_.insert(root, filePath);
    QList<Key> keys;
    QFile file(filePath);
    if (file.open(QIODevice::ReadOnly)) {
        // Parsing failures need no branch: a damaged file gives a null document, whose object and
        // array are empty, so the root ends up empty.
        const QJsonArray stored = QJsonDocument::fromJson(file.readAll()).object().value("keys").toArray();
        for (const QJsonValue& k : stored) {
            Key key;
            key.path = k.toObject().value("path").toString();
            for (const QJsonValue& v : k.toObject().value("values").toArray()) {
                const QJsonObject o = v.toObject();
                // valueNames and values are parallel lists, which save() reads by the same index,
                // so both get an entry for each value.
                key.valueNames.append(o.value("name").toString());
                key.values.append(RegistryValue{
                    o.value("kind").toInt(RegistryKind::String),
                    QByteArray::fromBase64(o.value("data").toString().toLatin1())});
            }
            keys.append(key);
        }
    }
    replaceKeys(root, keys);
}

FileRegistryStore FileRegistryStore::forDataFolders(const QString& sharedFolder,
                                                    const QString& userFolder) {
    FileRegistryStore store;
    if (!sharedFolder.isEmpty())
        store.attach(RegistryRoot::LocalMachine, JoinPath(sharedFolder, FileName));
    if (!userFolder.isEmpty())
        store.attach(RegistryRoot::CurrentUser, JoinPath(userFolder, FileName));
    return store;
}

void FileRegistryStore::changed(RegistryRoot root) {
    if (files_.contains(root)) save(root);
}

void FileRegistryStore::save(RegistryRoot root) const {
    QJsonArray keys;
    for (const Key& key : keysOf(root)) {
        QJsonArray values;
        for (qsizetype i = 0; i < key.values.size(); ++i)
            values.append(QJsonObject{{"name", key.valueNames[i]},
                                      {"kind", key.values[i].kind},
                                      {"data", QString::fromLatin1(key.values[i].data.toBase64())}});
        keys.append(QJsonObject{{"path", key.path}, {"values", values}});
    }
    // QSaveFile writes to a temporary file and replaces the old one at commit(), so a write cut
    // short leaves the earlier keys intact. If it cannot be opened, the change stays in memory
    // only.
    QSaveFile file(files_.value(root));
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(QJsonDocument(QJsonObject{{"keys", keys}}).toJson());
    file.commit();
}

}  // namespace app

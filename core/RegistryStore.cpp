/*
 * Keeps the keys of all roots in one sorted map, filed under the root's hexadecimal number and the
 * lower-case path. Lookups therefore ignore case, and everything below a key lies in one unbroken
 * range that starts at its id plus a backslash. Creating, setting and deleting call changed after
 * a real change, so a derived store can react; replaceKeys does not call it.
 */
#include "core/RegistryStore.h"

namespace app {

QString MemoryRegistryStore::clean(const QString& path) {
    QString p = path;
    while (p.startsWith('\\')) p.remove(0, 1);
    while (p.endsWith('\\')) p.chop(1);
    return p;
}

// For CurrentUser, "\Software\App\" becomes "80000001\software\app"; an empty path gives just
// "80000001".
QString MemoryRegistryStore::id(RegistryRoot root, const QString& path) {
    const QString p = clean(path).toLower();
    const QString r = QString::number(static_cast<std::uint32_t>(root), 16);
    return p.isEmpty() ? r : r + '\\' + p;
}

// The pointer leads into the map, so it must not be used after the map changes.
const MemoryRegistryStore::Key* MemoryRegistryStore::find(RegistryRoot root,
                                                          const QString& path) const {
    const auto it = keys_.constFind(id(root, path));
    return it == keys_.constEnd() ? nullptr : &it.value();
}

bool MemoryRegistryStore::keyExists(RegistryRoot root, const QString& path) const {
    // A root exists without an entry in the map.
    return clean(path).isEmpty() || find(root, path) != nullptr;
}

bool MemoryRegistryStore::createKey(RegistryRoot root, const QString& path) {
    const QStringList levels = clean(path).split('\\', Qt::SkipEmptyParts);
    QString built;
    bool created = false;
    for (const QString& level : levels) {
        // Each level gets its own entry: "A\B\C" adds "A", "A\B" and "A\B\C" where missing.
        // Existing keys keep their spelling and values.
        built = built.isEmpty() ? level : built + '\\' + level;
        const QString key = id(root, built);
        if (!keys_.contains(key)) {
            keys_.insert(key, Key{built, {}, {}});
            created = true;
        }
    }
    // One call covers all the levels added, and none is made when the key was already there.
    if (created) changed(root);
    return true;
}

bool MemoryRegistryStore::deleteKey(RegistryRoot root, const QString& path) {
    if (clean(path).isEmpty() || !find(root, path) || !subkeyNames(root, path).isEmpty())
        return false;
    keys_.remove(id(root, path));
    changed(root);
    return true;
}

QStringList MemoryRegistryStore::subkeyNames(RegistryRoot root, const QString& path) const {
    QStringList names;
    if (!keyExists(root, path)) return names;
    // The closing backslash keeps a sibling such as "ab" out of the listing of "a".
    const QString prefix = id(root, path) + '\\';
    // The map is ordered by lower-case path, so children come out alphabetically.
    for (auto it = keys_.lowerBound(prefix); it != keys_.constEnd() && it.key().startsWith(prefix);
         ++it) {
        const QString rest = it.key().mid(prefix.size());
        // A backslash in the rest means a deeper level: below "a", the key "a\b\c" leaves "b\c"
        // and is passed over. The name comes from the stored path, which keeps its capitals.
        if (!rest.contains('\\')) names.append(it.value().path.section('\\', -1));
    }
    return names;
}

QStringList MemoryRegistryStore::valueNames(RegistryRoot root, const QString& path) const {
    const Key* key = find(root, path);
    return key ? QStringList(key->valueNames) : QStringList();
}

std::optional<RegistryValue> MemoryRegistryStore::value(RegistryRoot root, const QString& path,
                                                        const QString& name) const {
    const Key* key = find(root, path);
    if (!key) return std::nullopt;
    for (qsizetype i = 0; i < key->valueNames.size(); ++i)
        if (key->valueNames[i].compare(name, Qt::CaseInsensitive) == 0) return key->values[i];
    return std::nullopt;
}

bool MemoryRegistryStore::setValue(RegistryRoot root, const QString& path, const QString& name,
                                   const RegistryValue& value) {
    if (!keyExists(root, path)) return false;
    if (clean(path).isEmpty()) return false;  // values live in keys, not on the root itself
    // The operator would insert an empty key if there were none, so the checks above must come
    // first.
    Key& key = keys_[id(root, path)];
    bool replaced = false;
    for (qsizetype i = 0; i < key.valueNames.size() && !replaced; ++i) {
        if (key.valueNames[i].compare(name, Qt::CaseInsensitive) != 0) continue;
        // The name keeps its place and its first spelling; only the value changes.
        key.values[i] = value;
        replaced = true;
    }
    if (!replaced) {
        key.valueNames.append(name);
        key.values.append(value);
    }
    changed(root);
    return true;
}

bool MemoryRegistryStore::deleteValue(RegistryRoot root, const QString& path, const QString& name) {
    if (clean(path).isEmpty() || !find(root, path)) return false;
    Key& key = keys_[id(root, path)];
    for (qsizetype i = 0; i < key.valueNames.size(); ++i) {
        if (key.valueNames[i].compare(name, Qt::CaseInsensitive) != 0) continue;
        key.valueNames.removeAt(i);
        // Names and values are paired by index, so both lists must lose the same position.
        key.values.removeAt(i);
        changed(root);
        return true;
    }
    return false;
}

QList<MemoryRegistryStore::Key> MemoryRegistryStore::keysOf(RegistryRoot root) const {
    QList<Key> keys;
    const QString prefix = id(root, QString()) + '\\';
    for (auto it = keys_.lowerBound(prefix); it != keys_.constEnd() && it.key().startsWith(prefix); ++it)
        keys.append(it.value());
    return keys;
}

void MemoryRegistryStore::replaceKeys(RegistryRoot root, const QList<Key>& keys) {
    const QString prefix = id(root, QString()) + '\\';
    for (auto it = keys_.lowerBound(prefix); it != keys_.end() && it.key().startsWith(prefix);)
        it = keys_.erase(it);
    for (const Key& key : keys) {
        // Entries for the root itself are skipped, and so are those whose names and values differ
        // in number, because lookups use a name's index to reach its value.
        if (clean(key.path).isEmpty() || key.valueNames.size() != key.values.size()) continue;
        keys_.insert(id(root, key.path), Key{clean(key.path), key.valueNames, key.values});
    }
}

}  // namespace app

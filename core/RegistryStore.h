#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace app {

// The predefined root keys, numbered as on the platform the program was
// designed on.
enum class RegistryRoot : std::uint32_t {
    ClassesRoot = 0x80000000u,
    CurrentUser,
    LocalMachine,
    Users,
    PerformanceData,
    CurrentConfig,
    DynData,
};

// The kinds of stored values, with the platform's numbers.
namespace RegistryKind {
inline constexpr int String = 1;        // text
inline constexpr int ExpandString = 2;  // text with unexpanded references
inline constexpr int Binary = 3;        // raw bytes
inline constexpr int DWord = 4;         // a 32-bit number, 4 bytes little-endian
}  // namespace RegistryKind

struct RegistryValue {
    int kind = RegistryKind::String;
    QByteArray data;
};

// A tree of keys holding named, typed values under each root. Key paths are
// relative to the root, with "\" between the levels; names of keys and values
// match without regard to case; "" names a key's unnamed value. Subkeys are
// listed in alphabetical order, values in the order they were first set.
class RegistryStore {
public:
    virtual ~RegistryStore() = default;

    virtual bool keyExists(RegistryRoot root, const QString& path) const = 0;
    virtual bool createKey(RegistryRoot root, const QString& path) = 0;  // with missing parents
    virtual bool deleteKey(RegistryRoot root, const QString& path) = 0;  // a key without subkeys
    virtual QStringList subkeyNames(RegistryRoot root, const QString& path) const = 0;
    virtual QStringList valueNames(RegistryRoot root, const QString& path) const = 0;
    virtual std::optional<RegistryValue> value(RegistryRoot root, const QString& path,
                                               const QString& name) const = 0;
    virtual bool setValue(RegistryRoot root, const QString& path, const QString& name,
                          const RegistryValue& value) = 0;
    virtual bool deleteValue(RegistryRoot root, const QString& path, const QString& name) = 0;
    virtual bool flush(RegistryRoot) { return true; }
};

// The store held in memory: what tests fill, and the base of the file store.
class MemoryRegistryStore : public RegistryStore {
public:
    bool keyExists(RegistryRoot root, const QString& path) const override;
    bool createKey(RegistryRoot root, const QString& path) override;
    bool deleteKey(RegistryRoot root, const QString& path) override;
    QStringList subkeyNames(RegistryRoot root, const QString& path) const override;
    QStringList valueNames(RegistryRoot root, const QString& path) const override;
    std::optional<RegistryValue> value(RegistryRoot root, const QString& path,
                                       const QString& name) const override;
    bool setValue(RegistryRoot root, const QString& path, const QString& name,
                  const RegistryValue& value) override;
    bool deleteValue(RegistryRoot root, const QString& path, const QString& name) override;

protected:
    struct Key {
        QString path;  // as first created, without the root
        QList<QString> valueNames;
        QList<RegistryValue> values;
    };
    // Called after every change under a root.
    virtual void changed(RegistryRoot) {}
    QList<Key> keysOf(RegistryRoot root) const;
    void replaceKeys(RegistryRoot root, const QList<Key>& keys);

private:
    static QString id(RegistryRoot root, const QString& path);
    static QString clean(const QString& path);
    const Key* find(RegistryRoot root, const QString& path) const;

    QMap<QString, Key> keys_;  // by lower-case "root\path"
};

}  // namespace app

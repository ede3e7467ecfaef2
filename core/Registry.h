#pragma once

#include "core/RegistryStore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>

namespace app {

struct AppContext;

// The errors that typed reads raise when the caller gives no default.
class RegistryError : public std::runtime_error {
public:
    RegistryError(int number, const char* message) : std::runtime_error(message), number_(number) {}
    int number() const { return number_; }

private:
    int number_;
};

namespace RegistryErrorNumber {
inline constexpr int KeyNotExists = -254;     // "Key not exists."
inline constexpr int InvalidDataType = -255;  // "Invalid data type."
inline constexpr int Overflow = 6;            // a number too large for its type
}  // namespace RegistryErrorNumber

// Access to registry keys and values, one root and one open key at a time:
//
//   Registry reg(ctx);
//   reg.setRootKey(RegistryRoot::LocalMachine);
//   if (reg.OpenKeyReadOnly("Software\\Dravex\\VTN") && reg.ValueExists("COMPort"))
//       port = reg.ReadInteger("COMPort");
//   reg.CloseKey();
//
// Typed reads raise RegistryError (-254 for a missing value, -255 for a value
// of another kind) unless the caller gives a default. A value operation with
// no key open behaves like a missing value.
class Registry {
public:
    // Over the program's registry: the installed store, else the files kept in
    // the data folders of ctx.
    explicit Registry(const AppContext& ctx);
    explicit Registry(RegistryStore& store);
    ~Registry();

    void setRootKey(RegistryRoot root) { root_ = root; }
    // "", or the root's name, "\" and the path of the last open.
    QString CurrentKey() const;

    bool OpenKey(const QString& path, bool create);
    bool OpenKeyReadOnly(const QString& path);
    bool FlushKey();
    void CloseKey();
    // Opens the key for reading; when it opens it becomes the open key.
    bool KeyExists(const QString& path);
    bool ValueExists(const QString& name) const;
    // Creates the key (and its parents); the open key does not change.
    bool CreateKey(const QString& path);
    // Deletes the key with everything below it.
    bool DeleteKey(const QString& path);
    bool DeleteValue(const QString& name);

    // 0 missing or unknown, 1 text, 2 expandable text, 3 32-bit number,
    // 4 byte string of 4 bytes, 5 byte string of another length.
    std::int32_t GetDataType(const QString& name) const;

    QString ReadString(const QString& name, std::optional<QString> fallback = std::nullopt) const;
    void WriteString(const QString& name, const QString& text);
    void WriteExpandString(const QString& name, const QString& text);
    // A 32-bit number narrowed to 16 bits; a number outside the range raises Overflow.
    std::int16_t ReadInteger(const QString& name, std::optional<std::int16_t> fallback = std::nullopt) const;
    void WriteInteger(const QString& name, std::int16_t number);
    std::int32_t ReadLong(const QString& name, std::optional<std::int32_t> fallback = std::nullopt) const;
    void WriteLong(const QString& name, std::int32_t number);
    float ReadSingle(const QString& name, std::optional<float> fallback = std::nullopt) const;
    void WriteSingle(const QString& name, float number);
    double ReadDouble(const QString& name, std::optional<double> fallback = std::nullopt) const;
    void WriteDouble(const QString& name, double number);
    // True only for a stored 1.
    bool ReadBool(const QString& name, std::optional<bool> fallback = std::nullopt) const;
    void WriteBool(const QString& name, bool on);

    std::int32_t GetDataSize(const QString& name) const;
    // Copies a byte string of exactly `size` bytes into `bytes`.
    void ReadBinaryData(const QString& name, QByteArray& bytes, std::int32_t size) const;
    void WriteBinaryData(const QString& name, const QByteArray& bytes);

    // The open key's subkey (or value) names in listing order; with none the
    // list is left as it was and the count is 0.
    void GetKeyNames(QStringList& names, std::int32_t& count) const;
    void GetValueNames(QStringList& names, std::int32_t& count) const;

private:
    struct OpenedKey {
        RegistryRoot root;
        QString path;
        bool writable;
    };
    std::optional<RegistryValue> query(const QString& name) const;
    RegistryValue require(const QString& name, int kind, int size, bool fallbackGiven) const;
    std::optional<std::int32_t> readNumber(const QString& name, bool fallbackGiven) const;
    void write(const QString& name, int kind, const QByteArray& data);
    bool open(const QString& path, bool writable, bool create);

    std::unique_ptr<RegistryStore> owned_;
    RegistryStore* store_;
    RegistryRoot root_ = RegistryRoot::CurrentUser;
    QString currentKeyName_;
    std::optional<OpenedKey> open_;
};

// The program's registry store; nullptr goes back to the files in the data folders.
void setRegistryStore(RegistryStore* store);

}  // namespace app

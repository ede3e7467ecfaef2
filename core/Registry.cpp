/*
 * Reads and writes typed values over a RegistryStore, which holds them as a kind and raw bytes.
 * Opening a key records its root, path and write permission in open_, and value calls work on that
 * record, so changing the root later does not move the open key. Typed reads check kind and length
 * in require, numbers passing through readNumber first, and then decode the bytes. A missing or
 * unsuitable value gives the caller's fallback, or raises RegistryError without one.
 */
#include "core/Registry.h"

#include "core/AppContext.h"
#include "core/FileRegistryStore.h"

#include <QtEndian>

#include <cstring>
#include <limits>

namespace app {

namespace {

// The static lives inside a function, so it is ready at the first call, even during the start-up
// of other static objects.
RegistryStore*& installedStore() {
    static RegistryStore* store = nullptr;
    return store;
}

const char* rootName(RegistryRoot root) {
    static const char* const names[] = {"HKEY_CLASSES_ROOT",     "HKEY_CURRENT_USER",
                                        "HKEY_LOCAL_MACHINE",    "HKEY_USERS",
                                        "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG",
                                        "HKEY_DYN_DATA"};
    // Roots are numbered upwards from 0x80000000: LocalMachine is 0x80000002 and gives index 2. A
    // smaller number wraps round to a large unsigned one and so gets the empty name too.
    const auto n = static_cast<std::uint32_t>(root) - 0x80000000u;
    return n < 7 ? names[n] : "";
}

[[noreturn]] void raise(int number) {
    if (number == RegistryErrorNumber::KeyNotExists) throw RegistryError(number, "Key not exists.");
    if (number == RegistryErrorNumber::Overflow) throw RegistryError(number, "Overflow");
    throw RegistryError(number, "Invalid data type.");
}

// Values written here carry no terminating NUL; values from elsewhere may.
QString textOf(const QByteArray& data) {
    const qsizetype nul = data.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? data : data.left(nul));
}

// Stored numbers have the same byte order on every machine: the 32-bit number 258 becomes the
// bytes 02 01 00 00.
template <typename T>
QByteArray bytesOf(T number) {
    QByteArray data(sizeof(T), '\0');
    qToLittleEndian(number, data.data());
    return data;
}

}  // namespace

// Ownership stays with the caller. A Registry takes the pointer when it is constructed, so objects
// that already exist keep their store, which must outlive them.
void setRegistryStore(RegistryStore* store) {
    installedStore() = store;
}

Registry::Registry(const AppContext& ctx) : store_(installedStore()) {
    if (!store_) {
        owned_ = std::make_unique<FileRegistryStore>(
            FileRegistryStore::forDataFolders(ctx.SharedDataFolder, ctx.UserDataFolder));
        store_ = owned_.get();
    }
}

Registry::Registry(RegistryStore& store) : store_(&store) {}

Registry::~Registry() = default;

QString Registry::CurrentKey() const {
    if (currentKeyName_.isEmpty()) return {};
    return QString::fromLatin1(rootName(root_)) + '\\' + currentKeyName_;
}

bool Registry::open(const QString& path, bool writable, bool create) {
    // The result of createKey is not used; the existence check that follows decides whether the
    // key opens.
    if (create) store_->createKey(root_, path);
    if (store_->keyExists(root_, path)) open_ = OpenedKey{root_, path, writable};
    else open_.reset();
    return open_.has_value();
}

bool Registry::OpenKey(const QString& path, bool create) {
    // Set before the attempt, so CurrentKey names this path even when the open fails.
    currentKeyName_ = path;
    return open(path, true, create);
}

bool Registry::OpenKeyReadOnly(const QString& path) {
    currentKeyName_ = path;
    return open(path, false, false);
}

bool Registry::FlushKey() {
    return open_ && store_->flush(open_->root);
}

void Registry::CloseKey() {
    // After a failed open nothing is open, so this returns early and CurrentKey keeps the failed
    // path.
    if (!open_) return;
    currentKeyName_.clear();
    open_.reset();
}

// currentKeyName_ stays as it was, but the open key changes: a hit replaces it with a read-only
// one, a miss closes it.
bool Registry::KeyExists(const QString& path) {
    return open(path, false, false);
}

bool Registry::ValueExists(const QString& name) const {
    return query(name).has_value();
}

bool Registry::CreateKey(const QString& path) {
    return store_->createKey(root_, path);
}

bool Registry::DeleteKey(const QString& path) {
    if (!store_->keyExists(root_, path)) return false;
    const QStringList children = store_->subkeyNames(root_, path);
    // Subkeys go first because the store refuses to delete a key that still has some. The names
    // are a copy, so the removals do not disturb the loop. If a subkey cannot be deleted, the
    // store refuses its parents too, while what was already deleted stays deleted.
    for (qsizetype i = children.size() - 1; i >= 0; --i) DeleteKey(path + '\\' + children[i]);
    return store_->deleteKey(root_, path);
}

bool Registry::DeleteValue(const QString& name) {
    return open_ && open_->writable && store_->deleteValue(open_->root, open_->path, name);
}

std::optional<RegistryValue> Registry::query(const QString& name) const {
    if (!open_) return std::nullopt;
    return store_->value(open_->root, open_->path, name);
}

// These numbers differ from RegistryKind: a DWord is kind 4 there and 3 here, and Binary is 3
// there and 4 or 5 here. A value from WriteSingle gives 4, one from WriteDouble gives 5.
std::int32_t Registry::GetDataType(const QString& name) const {
    const std::optional<RegistryValue> v = query(name);
    if (!v) return 0;
    switch (v->kind) {
    case RegistryKind::String: return 1;
    case RegistryKind::ExpandString: return 2;
    case RegistryKind::DWord: return 3;
    case RegistryKind::Binary: return v->data.size() == 4 ? 4 : 5;
    default: return 0;
    }
}

// The value when it has the kind (and, for size >= 0, the length) the read
// expects; otherwise raises, unless a fallback will be used (empty value back).
RegistryValue Registry::require(const QString& name, int kind, int size, bool fallbackGiven) const {
    const std::optional<RegistryValue> v = query(name);
    const bool textRead = kind == RegistryKind::String;
    // A text read also takes expandable text and leaves its references unexpanded.
    const bool kindOk = v && (v->kind == kind || (textRead && v->kind == RegistryKind::ExpandString));
    const bool ok = kindOk && (size < 0 || v->data.size() == size);
    if (ok) return *v;
    // With a fallback the result has kind 0, which no RegistryKind uses, so callers can tell it
    // from a stored value that is merely empty.
    if (!fallbackGiven) raise(v ? RegistryErrorNumber::InvalidDataType : RegistryErrorNumber::KeyNotExists);
    return RegistryValue{0, {}};
}

// Numbers are read through a 4-byte area: anything longer counts as missing.
std::optional<std::int32_t> Registry::readNumber(const QString& name, bool fallbackGiven) const {
    const std::optional<RegistryValue> v = query(name);
    // The length is checked before the kind. Without a fallback, an 8-byte double therefore raises
    // KeyNotExists here, while a 4-byte float passes on to require and raises InvalidDataType.
    if (!v || v->data.size() > 4) {
        if (!fallbackGiven) raise(RegistryErrorNumber::KeyNotExists);
        return std::nullopt;
    }
    const RegistryValue value = require(name, RegistryKind::DWord, 4, fallbackGiven);
    if (value.kind == 0) return std::nullopt;
    return qFromLittleEndian<std::int32_t>(value.data.constData());
}

QString Registry::ReadString(const QString& name, std::optional<QString> fallback) const {
    const RegistryValue v = require(name, RegistryKind::String, -1, fallback.has_value());
    // Kind 0 comes back only when a fallback was given, so the dereference always has a value.
    return v.kind == 0 ? *fallback : textOf(v.data);
}

std::int16_t Registry::ReadInteger(const QString& name, std::optional<std::int16_t> fallback) const {
    const std::optional<std::int32_t> n = readNumber(name, fallback.has_value());
    if (!n) return *fallback;
    // A fallback does not cover this case: a stored 40000 raises Overflow even when one was given.
    if (*n < std::numeric_limits<std::int16_t>::min() || *n > std::numeric_limits<std::int16_t>::max())
        raise(RegistryErrorNumber::Overflow);
    return static_cast<std::int16_t>(*n);
}

std::int32_t Registry::ReadLong(const QString& name, std::optional<std::int32_t> fallback) const {
    const std::optional<std::int32_t> n = readNumber(name, fallback.has_value());
    return n ? *n : *fallback;
}

bool Registry::ReadBool(const QString& name, std::optional<bool> fallback) const {
    const std::optional<std::int32_t> n = readNumber(name, fallback.has_value());
    return n ? *n == 1 : *fallback;
}

float Registry::ReadSingle(const QString& name, std::optional<float> fallback) const {
    const RegistryValue v = require(name, RegistryKind::Binary, 4, fallback.has_value());
    return v.kind == 0 ? *fallback : qFromLittleEndian<float>(v.data.constData());
}

double Registry::ReadDouble(const QString& name, std::optional<double> fallback) const {
    const RegistryValue v = require(name, RegistryKind::Binary, 8, fallback.has_value());
    return v.kind == 0 ? *fallback : qFromLittleEndian<double>(v.data.constData());
}

// Only byte strings have a size here; text or a 32-bit number raises InvalidDataType.
std::int32_t Registry::GetDataSize(const QString& name) const {
    return static_cast<std::int32_t>(require(name, RegistryKind::Binary, -1, false).data.size());
}

void Registry::ReadBinaryData(const QString& name, QByteArray& bytes, std::int32_t size) const {
    // When require raises, the assignment is not reached and the caller's bytes stay as they were.
    bytes = require(name, RegistryKind::Binary, size, false).data;
}

void Registry::write(const QString& name, int kind, const QByteArray& data) {
    // Without a key opened for writing, nothing is stored and nothing is reported.
    if (open_ && open_->writable) store_->setValue(open_->root, open_->path, name, {kind, data});
}

void Registry::WriteString(const QString& name, const QString& text) {
    write(name, RegistryKind::String, text.toUtf8());
}

void Registry::WriteExpandString(const QString& name, const QString& text) {
    write(name, RegistryKind::ExpandString, text.toUtf8());
}

void Registry::WriteInteger(const QString& name, std::int16_t number) {
    // Widened to 32 bits with its sign, since readNumber accepts only 4-byte numbers: -1 is stored
    // as FF FF FF FF.
    write(name, RegistryKind::DWord, bytesOf<std::int32_t>(number));
}

void Registry::WriteLong(const QString& name, std::int32_t number) {
    write(name, RegistryKind::DWord, bytesOf<std::int32_t>(number));
}

void Registry::WriteSingle(const QString& name, float number) {
    write(name, RegistryKind::Binary, bytesOf<float>(number));
}

void Registry::WriteDouble(const QString& name, double number) {
    write(name, RegistryKind::Binary, bytesOf<double>(number));
}

void Registry::WriteBool(const QString& name, bool on) {
    write(name, RegistryKind::DWord, bytesOf<std::int32_t>(on ? 1 : 0));
}

void Registry::WriteBinaryData(const QString& name, const QByteArray& bytes) {
    write(name, RegistryKind::Binary, bytes);
}

void Registry::GetKeyNames(QStringList& names, std::int32_t& count) const {
    const QStringList found = open_ ? store_->subkeyNames(open_->root, open_->path) : QStringList();
    count = static_cast<std::int32_t>(found.size());
    if (count > 0) names = found;
}

void Registry::GetValueNames(QStringList& names, std::int32_t& count) const {
    const QStringList found = open_ ? store_->valueNames(open_->root, open_->path) : QStringList();
    count = static_cast<std::int32_t>(found.size());
    if (count > 0) names = found;
}

}  // namespace app

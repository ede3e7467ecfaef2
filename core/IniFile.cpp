#include "core/IniFile.h"

#include "core/IniDocument.h"
#include "core/WholeFile.h"

#include <QFile>
#include <QLockFile>

namespace app {

namespace {

// A name or value on one line: the file format has no way to carry a break.
QString oneLine(QString text) {
    text.remove(QChar(0));
    text.replace('\r', ' ');
    text.replace('\n', ' ');
    return text;
}

// At most `limit` characters, never ending in half a surrogate pair.
QString cut(const QString& text, qsizetype limit) {
    if (text.size() <= limit) return text;
    qsizetype n = limit;
    if (n > 0 && text.at(n - 1).isHighSurrogate()) --n;
    return text.left(n);
}

// The names that fit whole into the platform's list buffer: each name followed
// by a NUL, and one more NUL closing the list.
QStringList fitNameList(const QStringList& names) {
    QStringList fitted;
    qsizetype used = 0;
    for (const QString& name : names) {
        used += name.size() + 1;
        if (used > IniFile::NameListBufferLength - 1) break;
        fitted.append(name);
    }
    return fitted;
}

}  // namespace

IniDocument IniFile::load() const {
    QFile file(path_);
    if (path_.isEmpty() || !file.open(QIODevice::ReadOnly)) return IniDocument();
    return IniDocument::parse(file.readAll());
}

bool IniFile::save(const IniDocument& doc) {
    // A crash, a full disk or a read-only file leaves the old file or the new
    // one, never part of one: the shared settings hold the backup list.
    return WriteFileWhole(path_, doc.serialize(), &lastError_);
}

// Reads the file, applies the edit and writes it back when the edit changed it.
// Several users share the settings file, so the read and write are held
// together under a lock file; when no lock can be had the write goes ahead.
template <typename Edit>
void IniFile::update(Edit edit) {
    lastError_.clear();
    if (path_.isEmpty()) {
        lastReturnCode_ = 0;
        return;
    }
    QLockFile lock(path_ + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    lock.tryLock(2000);
    IniDocument doc = load();
    const bool changed = edit(doc);
    lastReturnCode_ = (!changed || save(doc)) ? 1 : 0;
}

QString IniFile::Value() {
    std::optional<QString> stored;
    if (!section_.isEmpty() && !key_.isEmpty()) stored = load().value(section_, key_, blanks_);
    // A key that is present hands back its own text, even an empty one; only a
    // missing key hands back Default.
    const QString returned = cut(stored ? *stored : default_, MaxValueLength);
    lastReturnCode_ = static_cast<std::int32_t>(returned.size());
    return returned.isEmpty() ? default_ : returned;
}

void IniFile::setValue(const QString& text) {
    if (section_.isEmpty() || key_.isEmpty()) {
        lastReturnCode_ = 0;
        return;
    }
    const QString section = oneLine(section_), key = oneLine(key_), value = oneLine(text);
    update([&](IniDocument& doc) {
        doc.setValue(section, key, value);
        return true;
    });
}

void IniFile::Apply(const std::vector<IniChange>& changes) {
    update([&](IniDocument& doc) {
        bool changed = false;
        for (const IniChange& c : changes) {
            if (c.section.isEmpty() || c.key.isEmpty()) continue;
            if (c.value) {
                doc.setValue(oneLine(c.section), oneLine(c.key), oneLine(*c.value));
                changed = true;
            } else {
                changed = doc.removeKey(c.section, c.key) || changed;
            }
        }
        return changed;
    });
}

void IniFile::Flush() {
    // Every write reaches the file before it returns; there is nothing to flush.
    lastReturnCode_ = 1;
}

void IniFile::DeleteKey() {
    if (section_.isEmpty() || key_.isEmpty()) {
        lastReturnCode_ = 0;
        return;
    }
    update([&](IniDocument& doc) { return doc.removeKey(section_, key_); });
}

void IniFile::DeleteSection() {
    if (section_.isEmpty()) {
        lastReturnCode_ = 0;
        return;
    }
    update([&](IniDocument& doc) { return doc.removeSection(section_); });
}

void IniFile::EnumerateKey(QStringList& names, std::int32_t& count) const {
    names = section_.isEmpty() ? QStringList() : fitNameList(load().keyNames(section_));
    count = static_cast<std::int32_t>(names.size());
}

void IniFile::EnumerateSection(QStringList& names, std::int32_t& count) const {
    names = fitNameList(load().sectionNames());
    count = static_cast<std::int32_t>(names.size());
}

bool IniFile::SectionExists() const {
    return !section_.isEmpty() && !load().keyNames(section_).isEmpty();
}

namespace {
IniFile iniAt(const QString& path, const QString& section, const QString& key) {
    IniFile ini;
    ini.setPath(path);
    ini.setSection(section);
    ini.setKey(key);
    return ini;
}
}  // namespace

QString ReadIniValue(const QString& path, const QString& section, const QString& key,
                     const QString& fallback, BlankValue blanks) {
    IniFile ini = iniAt(path, section, key);
    ini.setDefault(fallback);  // after setKey, which empties it
    ini.setBlankValue(blanks);
    return ini.Value();
}

bool WriteIniValue(const QString& path, const QString& section, const QString& key,
                   const QString& value) {
    IniFile ini = iniAt(path, section, key);
    ini.setValue(value);
    return ini.Success();
}

}  // namespace app

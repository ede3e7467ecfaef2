#pragma once

#include "core/IniDocument.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace app {

// One change of a batch that IniFile::Apply writes at once: a value to write,
// or, without one, a key to delete.
struct IniChange {
    QString section;
    QString key;
    std::optional<QString> value;
};

// Reads and writes one section and key of a settings file at a time. Nothing is
// cached: every read and every write goes to the file at once, so a value
// written through one object is seen by the next read of any other.
//
//   IniFile ini;
//   ini.setPath(JoinPath(ctx.SharedDataFolder, "Settings.ini"));
//   ini.setSection("Main");
//   ini.setKey("MaxMeasures");
//   ini.setDefault("4");          // after setKey, which empties Default
//   const QString text = ini.Value();
//
// A read returns Default when the key is missing or its value is empty, a value
// of blanks alone counting as empty unless BlankValue is Kept; Success() after a
// read with an empty Default tells whether the key holds a non-empty value.
// Values are at most 2047 characters long.
// One value read (Default when missing or empty) or written in one step, for
// callers that need no more of the class.
QString ReadIniValue(const QString& path, const QString& section, const QString& key,
                     const QString& fallback = {}, BlankValue blanks = BlankValue::Empty);
bool WriteIniValue(const QString& path, const QString& section, const QString& key,
                   const QString& value);

class IniFile {
public:
    static constexpr int MaxValueLength = 2047;
    static constexpr int NameListBufferLength = 16384;

    // The result of the last Value read or write, Flush, DeleteKey or
    // DeleteSection: the number of characters read, or non-zero for a write or
    // delete that was done.
    std::int32_t LastReturnCode() const { return lastReturnCode_; }
    bool Success() const { return lastReturnCode_ != 0; }

    void setDefault(const QString& text) { default_ = text; }
    QString Default() const { return default_; }
    void setPath(const QString& path) { path_ = path; }
    QString Path() const { return path_; }
    // Also empties Default, so every key starts without a fallback.
    void setKey(const QString& key) {
        key_ = key;
        default_.clear();
    }
    QString Key() const { return key_; }
    void setSection(const QString& section) { section_ = section; }
    QString Section() const { return section_; }
    // How the next reads take a value of blanks alone; Empty unless set.
    void setBlankValue(BlankValue blanks) { blanks_ = blanks; }

    QString Value();
    // NUL characters are dropped; line breaks become blanks, because they would
    // split the value into lines of their own.
    void setValue(const QString& text);

    // Every change in one write of the file: afterwards it holds all of them or,
    // when the write failed (Success false), none. Section and Key are not used.
    void Apply(const std::vector<IniChange>& changes);
    // Why the last write or delete failed, in the system's words; empty after success.
    QString LastErrorText() const { return lastError_; }

    void Flush();
    void DeleteKey();
    void DeleteSection();

    // The key names of Section (or the section names of the file) in file order;
    // count is the number of names. Names that do not fit whole into the list
    // length of the original platform are left out. LastReturnCode is unchanged.
    void EnumerateKey(QStringList& names, std::int32_t& count) const;
    void EnumerateSection(QStringList& names, std::int32_t& count) const;
    // Section holds at least one key.
    bool SectionExists() const;

private:
    IniDocument load() const;
    bool save(const IniDocument& doc);
    template <typename Edit>
    void update(Edit edit);

    std::int32_t lastReturnCode_ = 0;
    QString lastError_;
    QString default_;
    QString path_;
    QString key_;
    QString section_;
    BlankValue blanks_ = BlankValue::Empty;
};

}  // namespace app

#pragma once

#include <QString>

#include <cerrno>
#include <stdexcept>

namespace db {

// The engine's error numbers that callers compare. The program has always told
// these numbers apart, so the SQLite layer maps its failures onto them.
namespace err {
inline constexpr int NotEditing = 3020;         // a field set or Update without Edit or AddNew
inline constexpr int NoCurrentRecord = 3021;     // no row under the cursor
inline constexpr int DuplicateKey = 3022;        // a key or unique value again
inline constexpr int FileNotFound = 3024;        // the database file is missing
inline constexpr int WrongPassword = 3031;       // the file carries another password
inline constexpr int Interrupted = 3059;         // the work was stopped: the program is ending
inline constexpr int ObjectExists = 3012;        // a relation or table of that name exists
inline constexpr int DiskError = 3043;           // the file system failed
inline constexpr int NoPermission = 3051;        // another holder, or no permission on the file
inline constexpr int UnknownColumn = 3061;       // a name in the statement is no field
inline constexpr int SyntaxError = 3075;         // the statement cannot be prepared
inline constexpr int UnknownTable = 3078;        // no table of that name
inline constexpr int FieldTooSmall = 3163;       // text longer than the field's size
inline constexpr int DuplicateField = 3191;      // the table has a field of that name
inline constexpr int RelatedRecordRequired = 3201;  // the relation refuses the row
inline constexpr int DatabaseExists = 3204;      // creating over an existing file
inline constexpr int Locked = 3260;              // the file is locked by another holder
inline constexpr int ItemNotFound = 3265;        // no field or table of that name in a collection
inline constexpr int NullNotAllowed = 3314;      // a field that cannot be empty got null
inline constexpr int ZeroLength = 3315;          // an empty text where the field refuses it
inline constexpr int ValidationRule = 3317;      // another rule of the field refuses the value
inline constexpr int NotADatabase = 3343;        // the file is not a database we can read
inline constexpr int ObjectClosed = 3420;        // the database or recordset is closed
inline constexpr int EngineFailure = 3000;       // anything else the engine reports
}  // namespace err

// The number for a file the system would not make (its errno): the disk is
// full, or the folder takes no new file.
inline int FileCreationError(int systemError) {
    return systemError == ENOSPC || systemError == EDQUOT ? err::DiskError : err::NoPermission;
}

// The sentence that tells a user the disk is full: a number alone does not
// tell that room must be made first.
inline QString DiskFullSentence() { return QStringLiteral("The disk is full or cannot be written."); }

// A message's sentence followed, when the failure was the disk's, by the
// sentence that says so. Any other failure leaves the sentence as it is.
inline QString WithDiskErrorReason(const QString& sentence, int error) {
    return error == err::DiskError ? sentence + QLatin1Char(' ') + DiskFullSentence() : sentence;
}

// A failure of the engine with its number, raised where the old engine raised.
class Error : public std::runtime_error {
public:
    Error(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number) {}
    int number() const { return number_; }

private:
    int number_;
};

}  // namespace db

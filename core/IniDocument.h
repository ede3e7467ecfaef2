#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace app {

// How a value of blanks alone reads.
enum class BlankValue {
    Empty,  // as no value at all: "key =   " is a hand-edited line that gives none
    Kept,   // as the blanks themselves: a value stored exactly as it was typed
};

// The text of one settings file in the Windows private-profile form: section
// header lines "[Name]" followed by key lines "Name=Value". Section and key names
// match without regard to case; blanks around names and values do not count,
// and a value of blanks alone reads as the caller asks. A carriage return
// before a line end belongs to the line end, however many stand there.
// Every other line (comments, blank lines, junk) and the order of all lines are
// kept as they were, so a file edited by hand survives the program's writes.
class IniDocument {
public:
    // Reads UTF-8 text, or Latin-1 when the bytes are not valid UTF-8; CR LF and
    // LF line ends are both understood, and the file's own style is written back.
    static IniDocument parse(const QByteArray& bytes);
    QByteArray serialize() const;

    // The value of the first key of that name in the first section of that name.
    std::optional<QString> value(const QString& section, const QString& key,
                                 BlankValue blanks = BlankValue::Empty) const;
    // Replaces the key's value in place, or adds the key after the last key of
    // the section, adding the section at the end when it is missing.
    void setValue(const QString& section, const QString& key, const QString& value);
    // Both return whether anything was removed.
    bool removeKey(const QString& section, const QString& key);
    bool removeSection(const QString& section);

    QStringList keyNames(const QString& section) const;  // file order
    QStringList sectionNames() const;                     // file order, each once

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        QString text;   // the line as it stands in the file
        Kind kind = Kind::Other;
        QString name;   // section or key name, trimmed
        QString value;  // key value, trimmed
    };
    static Line classify(const QString& text);
    qsizetype findSection(const QString& section, qsizetype from = 0) const;
    qsizetype sectionEnd(qsizetype header) const;
    qsizetype findKey(qsizetype header, const QString& key) const;

    QList<Line> lines_;
    QString lineEnd_ = QStringLiteral("\n");
};

}  // namespace app

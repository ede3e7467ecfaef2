/*
 * Holds a settings file as a list of classified lines, each keeping its full text beside the
 * parsed name and value. Lookups give line indexes through findSection, sectionEnd and findKey;
 * edits replace, insert or remove whole lines, and serialize joins the texts again. An insert or
 * removal shifts the indexes after it, so those must be searched anew. Reads and setValue use the
 * first section of a name, while the removals go through every section of that name.
 */
#include "core/IniDocument.h"

#include <QStringDecoder>

#include <algorithm>

namespace app {

namespace {

// Names as they stand in the file are trimmed already; a caller's name may not be.
bool sameName(const QString& stored, const QString& asked) {
    return stored.compare(asked.trimmed(), Qt::CaseInsensitive) == 0;
}

QString decode(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Latin-1 gives every byte a character, so decoding cannot fail here; serialize still writes
    // UTF-8.
    if (utf8.hasError()) return QString::fromLatin1(bytes);
    return text;
}

}  // namespace

IniDocument::Line IniDocument::classify(const QString& text) {
    Line line;
    line.text = text;
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith('[')) {
        // The last bracket closes the name, so "[a]b] x" is section "a]b" and the rest is ignored.
        // Without a closing bracket the whole remainder is the name.
        const qsizetype close = trimmed.lastIndexOf(']');
        line.kind = Kind::Section;
        line.name = (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
        return line;
    }
    // Only the first equals sign splits: "Path=a=b" has the value "a=b". A comment line containing
    // one stays Other.
    const qsizetype equals = trimmed.indexOf('=');
    if (equals < 0 || trimmed.startsWith(';') || trimmed.startsWith('#')) return line;
    line.kind = Kind::Key;
    line.name = trimmed.left(equals).trimmed();
    line.value = trimmed.mid(equals + 1).trimmed();
    return line;
}

IniDocument IniDocument::parse(const QByteArray& bytes) {
    IniDocument doc;
    const QString text = decode(bytes);
    const qsizetype firstBreak = text.indexOf('\n');
    // The first line break decides the style for the whole file, so mixed line ends become uniform
    // at the next write.
    if (firstBreak > 0 && text.at(firstBreak - 1) == '\r') doc.lineEnd_ = QStringLiteral("\r\n");
    QStringList rows = text.split('\n');
    // "a\nb\n" splits into "a", "b" and an empty row; kept, that row would add a blank line at
    // every write. Only one is dropped, so real blank lines at the end survive.
    if (!rows.isEmpty() && rows.last().isEmpty()) rows.removeLast();  // the final line end
    doc.lines_.reserve(rows.size());
    for (QString& row : rows) {
        // A value that kept a carriage return of its own would lose it at the
        // next write, whose line end supplies one or none.
        while (row.endsWith('\r')) row.chop(1);
        doc.lines_.append(classify(row));
    }
    return doc;
}

QByteArray IniDocument::serialize() const {
    QString text;
    for (const Line& line : lines_) {
        text += line.text;
        text += lineEnd_;
    }
    return text.toUtf8();
}

qsizetype IniDocument::findSection(const QString& section, qsizetype from) const {
    for (qsizetype i = from; i < lines_.size(); ++i)
        if (lines_[i].kind == Kind::Section && sameName(lines_[i].name, section)) return i;
    return -1;
}

// The result is one past the section's last line, or the line count for the last section.
qsizetype IniDocument::sectionEnd(qsizetype header) const {
    for (qsizetype i = header + 1; i < lines_.size(); ++i)
        if (lines_[i].kind == Kind::Section) return i;
    return lines_.size();
}

qsizetype IniDocument::findKey(qsizetype header, const QString& key) const {
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i)
        if (lines_[i].kind == Kind::Key && sameName(lines_[i].name, key)) return i;
    return -1;
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key, BlankValue blanks) const {
    const qsizetype header = findSection(section);
    if (header < 0) return std::nullopt;
    const qsizetype at = findKey(header, key);
    if (at < 0) return std::nullopt;
    const Line& line = lines_[at];
    // The trimmed value has lost its blanks, so they are taken from the full text: "key=  " gives
    // two blanks. A value with other characters is still returned trimmed.
    if (blanks == BlankValue::Kept && line.value.isEmpty()) return line.text.mid(line.text.indexOf('=') + 1);
    return line.value;
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value) {
    qsizetype header = findSection(section);
    if (header < 0) {
        lines_.append(classify('[' + section + ']'));
        header = lines_.size() - 1;
    }
    const qsizetype at = findKey(header, key);
    if (at >= 0) {
        // The name keeps its spelling from the file: setting "maxmeasures" to 6 turns
        // "MaxMeasures=4" into "MaxMeasures=6".
        lines_[at] = classify(lines_[at].name + '=' + value);
        return;
    }
    // A new key goes below the last key, not at the section's end, so blank lines before the next
    // header stay there. With keys at 1 and 2 and a blank line at 3, it is inserted at 3. A
    // section without keys gets it right under its header.
    qsizetype insertAt = header + 1;
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i)
        if (lines_[i].kind == Kind::Key) insertAt = i + 1;
    lines_.insert(insertAt, classify(key + '=' + value));
}

bool IniDocument::removeKey(const QString& section, const QString& key) {
    bool removed = false;
    for (qsizetype header = findSection(section); header >= 0;
         header = findSection(section, header + 1)) {
        // Duplicates go too, since a remaining one would become the value that reads find.
        // Removals happen below the header, so its index stays valid.
        for (qsizetype at = findKey(header, key); at >= 0; at = findKey(header, key)) {
            lines_.removeAt(at);
            removed = true;
        }
    }
    return removed;
}

bool IniDocument::removeSection(const QString& section) {
    bool removed = false;
    for (qsizetype header = findSection(section); header >= 0; header = findSection(section)) {
        // Takes the header and everything up to the next one, comments and blank lines included.
        // The search then restarts from the top.
        lines_.remove(header, sectionEnd(header) - header);
        removed = true;
    }
    return removed;
}

QStringList IniDocument::keyNames(const QString& section) const {
    QStringList names;
    const qsizetype header = findSection(section);
    if (header < 0) return names;
    const qsizetype end = sectionEnd(header);
    // A key that stands twice in the section is listed twice.
    for (qsizetype i = header + 1; i < end; ++i)
        if (lines_[i].kind == Kind::Key) names.append(lines_[i].name);
    return names;
}

QStringList IniDocument::sectionNames() const {
    QStringList names;
    for (const Line& line : lines_) {
        // A header without a name is not listed, though it still ends the section before it.
        if (line.kind != Kind::Section || line.name.isEmpty()) continue;
        const bool seen = std::any_of(names.cbegin(), names.cend(),
                                      [&](const QString& n) { return sameName(n, line.name); });
        if (!seen) names.append(line.name);
    }
    return names;
}

}  // namespace app

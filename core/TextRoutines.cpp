/*
 * Small text helpers that keep no state and leave the caller's text unchanged, returning a new
 * one.
 */
#include "core/TextRoutines.h"

#include <QTextBoundaryFinder>

namespace app {

QString TrimBlanks(const QString& text) {
    qsizetype start = 0, end = text.size();
    while (start < end && text.at(start) == ' ') ++start;
    while (end > start && text.at(end - 1) == ' ') --end;
    return text.mid(start, end - start);
}

QStringList SplitTrim(const QString& text, const QString& delimiter) {
    // An empty delimiter would match without moving start on, and the loop would never end.
    if (delimiter.isEmpty()) return {text};
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype at = text.indexOf(delimiter); at >= 0; at = text.indexOf(delimiter, start)) {
        parts.append(TrimBlanks(text.mid(start, at - start)));
        start = at + delimiter.size();
    }
    // The rest goes in untrimmed: "a , b ,c " split at "," gives "a", "b" and "c ".
    parts.append(text.mid(start));
    return parts;
}

QString ReplaceText(const QString& text, const QString& replacement, const QString& search) {
    if (search.isEmpty()) return text;
    QString result = text;
    return result.replace(search, replacement, Qt::CaseInsensitive);
}

QString FirstCharacters(const QString& text, qsizetype count) {
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    // The size check stops before toNextBoundary runs past the end and returns -1; a count of 0 or
    // less gives an empty text.
    for (qsizetype taken = 0; taken < count && end < text.size(); ++taken) end = characters.toNextBoundary();
    return text.left(end);
}

}  // namespace app

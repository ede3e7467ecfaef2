#pragma once

// GoogleTest prints a type it does not know as its bytes, and a QString, to it
// a container of QChar, as a row of "2-byte object <41-00>": these print Qt's
// texts and bytes as quoted text instead, so a failing check on them shows what
// differs. Every test program includes this first (tests/CMakeLists.txt), as a
// printer must be declared in each file whose checks it serves; a QStringList
// then prints as a list of quoted texts.

#include <QByteArray>
#include <QString>
#include <iosfwd>

void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QByteArray& bytes, std::ostream* out);

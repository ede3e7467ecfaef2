#pragma once

#include <QDateTime>
#include <QString>

namespace app {

// Formats a date and time with a pattern of these tokens, read without regard
// to case: "d"/"dd" day, "ddd"/"dddd" day name, "m"/"mm" month (minutes right
// after an hour token), "mmm"/"mmmm" month name, "yy"/"yyyy" year, "h"/"hh"
// hour, "n"/"nn" minutes, "s"/"ss" seconds, "ampm" (or "am/pm") the locale's
// morning or afternoon text, with which hours run on a 12-hour clock. "/" and
// ":" stand for the locale's date and time separators; text in quotes and
// every other character are printed as they are. An empty pattern gives the
// short date followed by the time when the time is not midnight.
QString FormatDate(const QDateTime& when, const QString& pattern);

// The month-first text of a date, "MM/dd/yyyy HH:mm:ss" with the locale's
// separators, where a "." or "-" date separator is turned into "/". For
// messages and display only: stored dates never travel inside SQL text.
QString FormatDateUS(const QDateTime& when);

}  // namespace app

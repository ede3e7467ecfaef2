#pragma once

#include <QList>
#include <QPageSize>
#include <QString>

namespace reports {

// A paper size a printer takes: the number its settings keep for it ("Paper
// Size"), the name the printer gives it and its size.
struct PaperName {
    int code = 0;
    QString name;
    QPageSize size;
};

// The sizes the settings have numbers of their own for (Letter 1, Legal 5, A4
// 9...), Letter first: what a target without a driver of its own offers.
QList<PaperName> KnownPapers();

// A printer's own sizes, in its order. A size the settings have a number for
// keeps it; the others are numbered from 256 by their place in the list, as
// drivers number their own forms.
QList<PaperName> PapersOfSizes(const QList<QPageSize>& sizes);

// The number of a size among a printer's papers; a size it does not list has
// the settings' own number, or 256 ("a size of the printer's own").
int PaperCodeOf(const QPageSize& size, const QList<PaperName>& papers);

bool HasPaper(const QList<PaperName>& papers, int code);

}  // namespace reports

#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class frmViewSignal;
namespace session { class MeasuringSession; }

// The signal windows of a measuring session, beside its panel: the ones still
// open, in the order they were loaded, tiled two by two in the window area
// right of the panel, one eye's at a time.
class SessionSignalWindows {
public:
    void add(frmViewSignal* window);
    void forget(frmViewSignal* window);
    // The windows still open; one already deleted drops out by itself.
    QList<frmViewSignal*> open() const;
    // The open window of the reading with this tag, or none.
    frmViewSignal* withTag(int tag) const;

    // Every window restored and sized to a quarter of the area right of the
    // panel (half its width, half the panel's height); the first four tiled.
    void fit(int areaWidth, int panelWidth, int panelHeight) const;
    // The eye's windows shown, the first four of them tiled; the other eye's hidden.
    void showEye(const QString& eye, int panelWidth) const;
    // Every window unloaded, its reading taken out of the session first.
    void unloadAll(session::MeasuringSession& session);

private:
    // Places a window at its number (1 to 4) of the two-by-two tiling.
    static void place(frmViewSignal* window, int number, int panelWidth);

    QList<QPointer<frmViewSignal>> windows_;
};

/*
 * Tracks the session's signal windows through guarded pointers, which turn null when a window is
 * deleted. The methods that act on windows take them from open(), which leaves the null ones out.
 */
#include "instrument/session/windows/SessionSignalWindows.h"

#include "instrument/session/MeasuringSession.h"
#include "instrument/session/windows/frmViewSignal.h"

void SessionSignalWindows::add(frmViewSignal* window) { windows_.append(window); }

void SessionSignalWindows::forget(frmViewSignal* window) { windows_.removeAll(QPointer<frmViewSignal>(window)); }

QList<frmViewSignal*> SessionSignalWindows::open() const {
    QList<frmViewSignal*> out;
    for (const QPointer<frmViewSignal>& w : windows_)
        if (w) out.append(w);
    return out;
}

frmViewSignal* SessionSignalWindows::withTag(int tag) const {
    for (frmViewSignal* w : open())
        if (w->tag().toInt() == tag) return w;
    return nullptr;
}

void SessionSignalWindows::fit(int areaWidth, int panelWidth, int panelHeight) const {
    const QList<frmViewSignal*> windows = open();
    for (int i = 0; i < windows.size(); ++i) {
        frmViewSignal* w = windows[i];
        // The normal state comes back before the resize, and the resize before place, which steps
        // by the window's own size. An area of 1920, a panel of 320 and a height of 900 give 800
        // by 450.
        w->setWindowState(w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        w->resize((areaWidth - panelWidth) / 2, panelHeight / 2);
        if (i < 4) place(w, i + 1, panelWidth);
    }
}

void SessionSignalWindows::showEye(const QString& eye, int panelWidth) const {
    // Counts only this eye's windows, so hidden ones leave no gaps in the tiling. From the fifth
    // on, a window is shown without being placed.
    int count = 0;
    for (frmViewSignal* w : open()) {
        if (w->Eye() == eye) {
            w->showNormal();
            ++count;
            if (count <= 4) place(w, count, panelWidth);
            w->show();
        } else {
            w->hide();
        }
    }
}

void SessionSignalWindows::unloadAll(session::MeasuringSession& session) {
    // The loop runs over the list open() returned, so windows_ itself may change while a window
    // unloads.
    for (frmViewSignal* w : open()) {
        session.remove(w->tag().toInt());
        w->unload();
    }
    windows_.clear();
}

void SessionSignalWindows::place(frmViewSignal* window, int number, int panelWidth) {
    // Numbers 1 and 2 fill the top row, 3 and 4 the one below: 3 gives column 0, row 1.
    const int col = (number - 1) % 2, row = (number - 1) / 2;
    window->move(panelWidth + col * window->width(), row * window->height());
}

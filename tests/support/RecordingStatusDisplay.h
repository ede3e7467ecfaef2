#pragma once

#include "widgets/StatusDisplay.h"

#include <QCoreApplication>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace testing_support {

// A status display double: keeps the status-bar panels' texts and what the
// floating message and the busy window show now, and records each change in
// order ("message: Ready to Measure...", "message hidden", "busy: ...",
// "busy hidden"). Hiding what is not shown records nothing.
class RecordingStatusDisplay : public widgets::StatusDisplay {
public:
    void SetStatusText(const QString& text, int panel) override { panels[panel] = text; }
    void ShowStatusMessage(const QString& text) override {
        const bool appearing = statusMessage.isNull();
        statusMessage = text;
        log << QStringLiteral("message: ") + text;
        if (appearing) beingDrawn();
    }
    void HideStatusMessage() override { hide(statusMessage, QStringLiteral("message hidden")); }
    void ShowProgressMessage(const QString& text) override {
        progressMessage = text;
        log << QStringLiteral("busy: ") + text;
    }
    void HideProgressMessage() override { hide(progressMessage, QStringLiteral("busy hidden")); }

    // How long the floating message takes to come on the screen. The
    // program's own lets every event but a person's input run until the
    // window system has drawn it, which takes a while on a busy desktop.
    int drawingMs = 0;

    QMap<int, QString> panels;  // by panel number
    QString statusMessage;      // "" while hidden
    QString progressMessage;    // "" while hidden
    QStringList log;

private:
    void beingDrawn() const {
        if (drawingMs <= 0) return;
        bool drawn = false;
        QObject scope;  // takes the timer along
        QTimer::singleShot(drawingMs, Qt::PreciseTimer, &scope, [&drawn] { drawn = true; });
        while (!drawn)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }
    void hide(QString& shown, const QString& entry) {
        if (shown.isNull()) return;
        shown = QString();
        log << entry;
    }
};

}  // namespace testing_support

#pragma once

#include "widgets/StatusDisplay.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace testing_support {

// A status display double: keeps the status-bar panels' texts and what the
// floating message and the busy window show now, and records each change in
// order ("message: Ready to Measure...", "message hidden", "busy: ...",
// "busy hidden"). Hiding what is not shown records nothing.
class RecordingStatusDisplay : public widgets::StatusDisplay {
public:
    void SetStatusText(const QString& text, int panel) override { panels[panel] = text; }
    void ShowStatusMessage(const QString& text) override {
        statusMessage = text;
        log << QStringLiteral("message: ") + text;
    }
    void HideStatusMessage() override { hide(statusMessage, QStringLiteral("message hidden")); }
    void ShowProgressMessage(const QString& text) override {
        progressMessage = text;
        log << QStringLiteral("busy: ") + text;
    }
    void HideProgressMessage() override { hide(progressMessage, QStringLiteral("busy hidden")); }

    QMap<int, QString> panels;  // by panel number
    QString statusMessage;      // "" while hidden
    QString progressMessage;    // "" while hidden
    QStringList log;

private:
    void hide(QString& shown, const QString& entry) {
        if (shown.isNull()) return;
        shown = QString();
        log << entry;
    }
};

}  // namespace testing_support

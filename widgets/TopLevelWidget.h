#pragma once

class QWidget;
class QWindow;

namespace app {

// The top-level widget a window-system window shows, or nothing. The program's
// rules of the whole application see a person's keys and clicks first at that
// window, before the toolkit hands them to a control in it.
QWidget* TopLevelWidgetOf(const QWindow& window);

}  // namespace app

#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>

struct xcb_connection_t;

namespace testing_support {

// A program's top-level window as the window manager shows it.
struct ShownWindow {
    std::uint32_t id = 0;    // the program's own window; 0: none found
    QRect frame;             // the window manager's frame around it, borders included
    QRect inner;             // the program's own area, on the screen
    bool maximised = false;  // across and down
    bool found() const { return id != 0; }
};

// A client of an X server that looks at the windows as a person sees them and
// works the pointer and the keyboard through the server's test extension, so
// that the window manager and the programs get the presses a person makes.
class XClient {
public:
    explicit XClient(const QString& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool connected() const { return connection_ != nullptr; }
    QRect screen() const;
    // Whether a window manager has said it runs (the name it gives, else empty).
    QString windowManagerName() const;

    // The ordinary top-level windows the window manager manages with this
    // title: no dialogs, splash windows or windows that belong to another.
    QList<ShownWindow> mainWindows(const QString& title) const;

    // Each of these returns once the window manager has handled the presses
    // (the program they reach may still be at work on them).
    void click(QPoint at);
    void doubleClick(QPoint at);
    // Presses the left button at `from`, moves in steps to `to` and lets go.
    void drag(QPoint from, QPoint to);
    // Presses the keys of a chord ("Alt+F4", "Return") and lets them go in
    // the opposite order. False when a key is unknown or not on the keyboard.
    bool pressKeys(const QString& chord);

private:
    std::uint32_t atom(const char* name) const;
    QByteArray property(std::uint32_t window, std::uint32_t name, std::uint32_t type) const;
    QList<std::uint32_t> cardinals(std::uint32_t window, const char* name, std::uint32_t type) const;
    QRect frameOf(std::uint32_t window) const;
    ShownWindow shown(std::uint32_t window) const;
    std::uint8_t keycodeOf(std::uint32_t keysym) const;
    void moveTo(QPoint at);
    void button(bool press);
    void key(std::uint8_t code, bool press);
    void sync();
    void waitForWindowManager();

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint32_t barrier_ = 0;  // a window of ours the window manager answers about
    QRect screen_;
};

}  // namespace testing_support

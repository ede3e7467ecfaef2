/*
 * Connects to an X server through xcb, reads windows and their properties, and sends synthetic
 * input. Most queries are blocking round trips whose failed replies turn into empty or zero
 * results, so a window that vanishes halfway reads as not found. Input requests are buffered
 * first; sync() pushes them out and waits for the server, and waitForWindowManager() goes further
 * and waits for the window manager. Events selected on the root are collected by readEvents(),
 * which fills the maps and lists that firstFramedPlace(), pinged() and activationsAsked() look in.
 * connection_ is null after a failed connect, and only part of the methods check for that, so
 * callers should ask connected() first.
 */
#include "tests/support/XClient.h"

#include "core/FrameExtents.h"
#include "tests/support/EventWaits.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace testing_support {

namespace {

// Replies of xcb are freed with free().
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// A null reply gives an empty pointer, for which free() is not called, so callers can test the
// result directly.
template <typename T>
Reply<T> reply(T* r) {
    // The deleter is a plain function pointer, so it has to be handed over with each reply.
    return Reply<T>(r, &std::free);
}

// The keys a chord names, as X key symbols.
std::uint32_t keysymOf(const QString& name) {
    // The names are in lower case because the lookup lowers the asked name first; an entry with a
    // capital would not be found.
    static const QHash<QString, std::uint32_t> named = {
        {"alt", 0xffe9},   {"shift", 0xffe1}, {"ctrl", 0xffe3},  {"return", 0xff0d}, {"enter", 0xff0d},
        {"escape", 0xff1b}, {"esc", 0xff1b},  {"tab", 0xff09},   {"space", 0x20},    {"delete", 0xffff},
        {"left", 0xff51},  {"up", 0xff52},    {"right", 0xff53}, {"down", 0xff54},   {"insert", 0xff63}, {"end", 0xff57},
        // The dead keys of accents, on a keyboard layout that has them.
        {"dead_grave", 0xfe50}, {"dead_acute", 0xfe51}, {"dead_circumflex", 0xfe52}};
    const QString key = name.toLower();
    if (named.contains(key)) return named.value(key);
    bool number = false;
    // "F4" leaves "4" after the first letter and gives 0xffbe + 3 = 0xffc1. A bare "f" leaves
    // nothing to parse, so number stays false and it goes on as an ordinary letter.
    const int function = key.startsWith('f') ? key.mid(1).toInt(&number) : 0;
    if (number && function >= 1 && function <= 12) return 0xffbe + std::uint32_t(function - 1);
    // For ASCII letters and digits the key symbol equals the character code. The name was lowered,
    // so "W" and "w" both give 0x77; a capital needs Shift named in the chord.
    if (key.size() == 1 && key[0].unicode() < 0x80 && key[0].isLetterOrNumber()) return key[0].unicode();
    return 0;
}

}  // namespace

// Leaves the object either fully set up, with root, screen size and barrier window, or with a null
// connection_ and an empty screen.
XClient::XClient(const QString& display) : display_(display) {
    int screenNumber = 0;
    connection_ = xcb_connect(display.toLocal8Bit().constData(), &screenNumber);
    // xcb_connect hands back an object even when it fails, and that object must still be
    // disconnected to free it.
    if (xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // The iterator starts at screen 0, so a display ending in ".1" takes one step to reach its own
    // screen.
    for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
    root_ = it.data->root;
    screen_ = QRect(0, 0, it.data->width_in_pixels, it.data->height_in_pixels);
    // The barrier is a 1 by 1 window placed off the screen and left unmapped, so it covers nothing
    // while waitForWindowManager() asks about it.
    barrier_ = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, barrier_, root_, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
}

// Closing the connection also makes the server destroy the windows made on it: the barrier and
// those of openAnotherWindow().
XClient::~XClient() {
    if (connection_) xcb_disconnect(connection_);
}

QRect XClient::screen() const { return screen_; }

std::uint32_t InternAtom(xcb_connection_t* connection, const char* name) {
    // The 0 means the atom is created when the server lacks it, so XCB_ATOM_NONE comes back only
    // when the request itself fails. Each call is a round trip.
    auto r = reply(xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::uint16_t(qstrlen(name)), name),
                                         nullptr));
    return r ? r->atom : std::uint32_t(XCB_ATOM_NONE);
}

std::uint8_t KeycodeOf(xcb_connection_t* connection, std::uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    // Both ends count: keycodes 8 to 255 make 248, the most the protocol allows, which still fits
    // the byte the request takes.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto map = reply(xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, std::uint8_t(count)), nullptr));
    if (!map) return 0;
    // The symbols lie in one flat array, one row per key. With 7 symbols per key, column 1 of the
    // third key is at 2 * 7 + 1 = 15.
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    // The key that gives it pressed alone first (the Ä key of a German
    // keyboard gives the dead circumflex only with AltGr).
    for (int column = 0; column < map->keysyms_per_keycode; ++column)
        for (int code = 0; code < count; ++code)
            if (syms[code * map->keysyms_per_keycode + column] == keysym)
                return std::uint8_t(setup->min_keycode + code);
    return 0;
}

QList<PacedPress> PressedAtOnce(const QStringList& chords) {
    QList<PacedPress> presses;
    // With both times zero, pressAtPace() puts no wait between the requests, and the server takes
    // them one straight after another.
    for (const QString& chord : chords) presses.append({chord, std::chrono::milliseconds(0), std::chrono::milliseconds(0)});
    return presses;
}

std::uint32_t XClient::atom(const char* name) const { return InternAtom(connection_, name); }

QByteArray XClient::property(std::uint32_t window, std::uint32_t name, std::uint32_t type) const {
    // The length counts 32-bit units, so up to 262144 bytes are read and a longer value is cut
    // there. When the property has another type than the one asked for, the server sends no bytes,
    // and the result is empty as for a missing one.
    auto r = reply(
        xcb_get_property_reply(connection_, xcb_get_property(connection_, 0, window, name, type, 0, 1 << 16), nullptr));
    if (!r || r->type == XCB_ATOM_NONE) return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(r.get())), xcb_get_property_value_length(r.get()));
}

QList<std::uint32_t> XClient::cardinals(std::uint32_t window, const char* name, std::uint32_t type) const {
    const QByteArray bytes = property(window, atom(name), type);
    QList<std::uint32_t> values;
    // A remainder shorter than four bytes is dropped: 10 bytes give two values.
    for (qsizetype i = 0; i + 4 <= bytes.size(); i += 4)
        values.append(*reinterpret_cast<const std::uint32_t*>(bytes.constData() + i));
    return values;
}

QString XClient::windowManagerName() const {
    if (!connection_) return {};
    // The root's property names a small window of the window manager's, and that window's title is
    // the name returned. If the window is gone, the title reads as empty.
    const QList<std::uint32_t> check = cardinals(root_, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW);
    if (check.isEmpty()) return {};
    return titleOf(check.first());
}

// The window's outermost ancestor below the root: the frame a reparenting
// window manager puts around it, or the window itself.
std::uint32_t XClient::frameIdOf(std::uint32_t window) const {
    // Climbs one parent per round trip. A window inside a container inside a frame below the root
    // takes three queries and gives the frame. If a window on the way is destroyed meanwhile, the
    // answer is XCB_WINDOW_NONE.
    for (;;) {
        auto tree = reply(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
        if (!tree) return XCB_WINDOW_NONE;
        if (tree->parent == root_ || tree->parent == XCB_WINDOW_NONE) return window;
        window = tree->parent;
    }
}

QRect XClient::frameOf(std::uint32_t window) const {
    // The frame is a child of the root, so its geometry is already in screen coordinates. Width
    // and height leave the border out: 300 wide with a border of 1 covers 302.
    auto g = reply(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, frameIdOf(window)), nullptr));
    if (!g) return {};
    return QRect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
}

ShownWindow XClient::shown(std::uint32_t window) const {
    ShownWindow w;
    auto g = reply(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    // A framed window's geometry is relative to its parent, so the screen position comes from
    // translating its corner (0, 0) to the root.
    auto at = reply(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
    // Returned with id still 0, which found() reports as no window.
    if (!g || !at) return w;
    w.id = window;
    w.inner = QRect(at->dst_x, at->dst_y, g->width, g->height);
    w.frame = frameOf(window);
    const QList<std::uint32_t> state = cardinals(window, "_NET_WM_STATE", XCB_ATOM_ATOM);
    // Both states are needed; a window stretched in one direction alone does not count.
    w.maximised = state.contains(atom("_NET_WM_STATE_MAXIMIZED_VERT")) &&
                  state.contains(atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
    return w;
}

QList<ShownWindow> XClient::mainWindows(const QString& title) const {
    QList<ShownWindow> found;
    if (!connection_) return found;
    const std::uint32_t normal = atom("_NET_WM_WINDOW_TYPE_NORMAL");
    for (std::uint32_t window : cardinals(root_, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW)) {
        if (titleOf(window) != title) continue;
        // A window that names another as its owner is a dialog or the like, even when its type
        // says normal.
        if (!property(window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW).isEmpty()) continue;
        const QList<std::uint32_t> types = cardinals(window, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM);
        // A window without a type passes as an ordinary one. Of several types only the first, the
        // one its program prefers, is looked at.
        if (!types.isEmpty() && types.first() != normal) continue;
        auto attributes = reply(xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, window), nullptr));
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
        const ShownWindow w = shown(window);
        // The window may have gone since the list was read; shown() then finds nothing and it is
        // left out.
        if (w.found()) found.append(w);
    }
    return found;
}

QList<ShownWindow> XClient::toolWindows() const {
    QList<ShownWindow> found;
    if (!connection_) return found;
    const std::uint32_t utility = atom("_NET_WM_WINDOW_TYPE_UTILITY");
    // A window without a type reads as 0 here, which matches no real atom, so it is passed over.
    for (std::uint32_t window : cardinals(root_, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW))
        if (cardinals(window, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM).value(0) == utility && isShown(window))
            found.append(shown(window));
    return found;
}

// A floating message (a tool window) belongs to another too, but is no dialog.
bool XClient::belongsToAnother(std::uint32_t window) const {
    const std::uint32_t type = cardinals(window, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM).value(0);
    if (type == atom("_NET_WM_WINDOW_TYPE_UTILITY")) return false;
    // Either mark is enough: an owner named by the window, or the dialog type. The tool window has
    // to be ruled out before, as it may name an owner as well.
    return !property(window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW).isEmpty() ||
           type == atom("_NET_WM_WINDOW_TYPE_DIALOG");
}

std::optional<ShownWindow> XClient::dialog(const QString& title) const {
    if (!connection_) return std::nullopt;
    for (std::uint32_t window : cardinals(root_, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW)) {
        if (titleOf(window) != title) continue;
        // The first match in the client list wins. isShown() is asked too, since a minimised
        // dialog stays in that list.
        if (belongsToAnother(window) && isShown(window)) return shown(window);
    }
    return std::nullopt;
}

// A window the window manager has not taken yet is still a child of the root.
QList<std::uint32_t> XClient::rootChildren() const {
    if (!connection_) return {};
    auto tree = reply(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    if (!tree) return {};
    // The children point into the reply's own memory, so they are copied into the list before the
    // reply is freed.
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return QList<std::uint32_t>(children, children + xcb_query_tree_children_length(tree.get()));
}

QString XClient::titleOf(std::uint32_t window) const {
    // Reads only the UTF-8 name; a window that sets WM_NAME alone has an empty title here.
    return QString::fromUtf8(property(window, atom("_NET_WM_NAME"), atom("UTF8_STRING")));
}

bool XClient::dialogMade(const QString& title) const {
    if (!connection_) return false;
    // The client list gives the dialogs already managed, whose windows may sit inside frames, and
    // the root's children give those not framed yet. A window in both does no harm, as one match
    // is enough.
    QList<std::uint32_t> candidates = cardinals(root_, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW);
    candidates.append(rootChildren());
    return std::any_of(candidates.cbegin(), candidates.cend(),
                       [&](std::uint32_t window) { return titleOf(window) == title && belongsToAnother(window); });
}

// The root's children come bottom first: the first shown one from the top
// that holds the point is in front there.
bool XClient::seenAt(const ShownWindow& window, QPoint at) const {
    if (!connection_ || !window.found()) return false;
    const QList<std::uint32_t> children = rootChildren();
    for (auto child = children.crbegin(); child != children.crend(); ++child) {
        auto attributes =
            reply(xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, *child), nullptr));
        // Unmapped windows and input-only ones draw nothing, so they cannot hide what lies below
        // them.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE ||
            attributes->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT)
            continue;
        // The search ends at the first window that covers the point. Frames are compared, because
        // the program's own window may lie deeper than the root's children.
        if (frameOf(*child).contains(at)) return *child == frameIdOf(window.id);
    }
    return false;
}

bool XClient::isShown(std::uint32_t window) const {
    auto attributes =
        reply(xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr));
    // ICCCM's NormalState. The window manager sets WM_STATE on the windows it manages, so a mapped
    // window without that property does not count as shown.
    const std::uint32_t normalState = 1;
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
           cardinals(window, "WM_STATE", atom("WM_STATE")).value(0) == normalState;
}

std::uint32_t XClient::unframedWindow(const QString& title) const {
    // Looks only right below the root, so a window already moved into a frame is not found under
    // its own id.
    for (std::uint32_t child : rootChildren())
        if (titleOf(child) == title) return child;
    return XCB_WINDOW_NONE;
}

std::uint32_t XClient::activeWindow() const {
    // Gives 0 both when the property is missing and when it names no window.
    return cardinals(root_, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW).value(0);
}

void SendClientMessage(xcb_connection_t* connection, std::uint32_t destination, std::uint32_t eventMask,
                       std::uint32_t window, std::uint32_t type, std::initializer_list<std::uint32_t> values) {
    // Zeroed first, so values not given go out as 0: {2} is sent as 2, 0, 0, 0, 0.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    // A client message holds five 32-bit values; more than that are left off.
    std::copy_n(values.begin(), std::min<std::size_t>(values.size(), 5), message.data.data32);
    // Only queued: the caller has to sync or make a round trip before waiting for an effect.
    xcb_send_event(connection, 0, destination, eventMask, reinterpret_cast<const char*>(&message));
}

void XClient::askTheWindowManager(std::uint32_t window, const char* type, std::initializer_list<std::uint32_t> values) {
    // Requests to the window manager go to the root with these masks, since it is the client that
    // selects substructure redirection there.
    SendClientMessage(connection_, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                      window, atom(type), values);
    waitForWindowManager();
}

// From a pager or taskbar: a person's own choice.
void XClient::activate(std::uint32_t window) { askTheWindowManager(window, "_NET_ACTIVE_WINDOW", {2}); }

void XClient::minimise(std::uint32_t window) {
    // ICCCM's IconicState, the counterpart of the 1 that isShown() looks for.
    const std::uint32_t iconic = 3;
    askTheWindowManager(window, "WM_CHANGE_STATE", {iconic});
}

std::uint32_t XClient::keyboardFocus() const {
    // The server's own view, which can differ from activeWindow() while focus is moving. The value
    // may also be 1, X's PointerRoot, which is no window.
    auto focus = reply(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    return focus ? focus->focus : std::uint32_t(XCB_WINDOW_NONE);
}

QStringList XClient::atomNames(const QList<std::uint32_t>& atoms, const QString& prefix) const {
    QStringList names;
    for (std::uint32_t a : atoms) {
        auto r = reply(xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, a), nullptr));
        if (!r) continue;
        const QString name = QString::fromLatin1(xcb_get_atom_name_name(r.get()), xcb_get_atom_name_name_length(r.get()));
        // "_NET_WM_ACTION_CLOSE" becomes "CLOSE"; a name without the prefix is kept whole.
        names.append(name.startsWith(prefix) ? name.mid(prefix.size()) : name);
    }
    return names;
}

WindowActions XClient::actionsOf(std::uint32_t window) const {
    WindowActions actions;
    actions.allowed =
        atomNames(cardinals(window, "_NET_WM_ALLOWED_ACTIONS", XCB_ATOM_ATOM), QStringLiteral("_NET_WM_ACTION_"));
    // Flags, then the functions they ask for when the first flag is set.
    const QList<std::uint32_t> motif = cardinals(window, "_MOTIF_WM_HINTS", atom("_MOTIF_WM_HINTS"));
    // Without the functions flag the second value means nothing, so the program is taken to ask
    // for everything.
    if (motif.size() < 2 || !(motif[0] & 1)) {
        actions.asked = QStringList{QStringLiteral("ALL")};
        return actions;
    }
    // The order follows the bits of the hint, so it must not be changed: 0x24 has bits 2 and 5 set
    // and gives MOVE and CLOSE.
    const char* functions[] = {"ALL", "RESIZE", "MOVE", "MINIMIZE", "MAXIMIZE", "CLOSE"};
    for (int bit = 0; bit < 6; ++bit)
        if (motif[1] & (1u << bit)) actions.asked.append(QString::fromLatin1(functions[bit]));
    return actions;
}

QList<QRect> XClient::titleBarButtons(std::uint32_t window) const {
    const std::uint32_t frame = frameIdOf(window);
    const QRect inner = shown(window).inner;
    QList<QRect> buttons;
    auto viewable = [this](std::uint32_t w) {
        auto a = reply(xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, w), nullptr));
        return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    };
    auto placeOf = [this](std::uint32_t w) {
        auto g = reply(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, w), nullptr));
        auto at = reply(xcb_translate_coordinates_reply(connection_,
                                                        xcb_translate_coordinates(connection_, w, root_, 0, 0), nullptr));
        // A window that went away gives an empty place, whose width of 0 fails the title bar test
        // below.
        return g && at ? QRect(at->dst_x, at->dst_y, g->width, g->height) : QRect();
    };
    auto childrenOf = [this](std::uint32_t w) {
        QList<std::uint32_t> list;
        auto tree = reply(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, w), nullptr));
        if (!tree) return list;
        const xcb_window_t* c = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) list.append(c[i]);
        return list;
    };
    // The title bar: the frame's part above the window, as wide as it.
    for (std::uint32_t part : childrenOf(frame)) {
        const QRect place = placeOf(part);
        // bottom() is the last row inside: a part at y 100 of height 20 ends at 119 and passes for
        // a window that starts at 120. Parts of another width, and strips a single pixel high, are
        // borders or the like and no title bar.
        if (!viewable(part) || place.bottom() >= inner.top() || place.width() != inner.width() || place.height() < 2)
            continue;
        for (std::uint32_t button : childrenOf(part))
            if (viewable(button)) buttons.append(placeOf(button));
    }
    // The server lists children in stacking order, which says nothing about left and right.
    std::sort(buttons.begin(), buttons.end(), [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
    return buttons;
}

QImage XClient::grab(const QRect& area) const {
    auto image = reply(xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, std::int16_t(area.x()), std::int16_t(area.y()),
                      std::uint16_t(area.width()), std::uint16_t(area.height()), ~0u),
        nullptr));
    // The view below reads four bytes a pixel, so 100 by 50 needs 20000 bytes; a shorter reply
    // would be read past its end. An area that reaches off the screen is refused by the server and
    // gives an empty image too.
    if (!image || xcb_get_image_data_length(image.get()) < area.width() * area.height() * 4) return {};
    // Xvfb's screens of 24 bits keep a pixel in 32.
    const QImage view(xcb_get_image_data(image.get()), area.width(), area.height(), area.width() * 4,
                      QImage::Format_RGB32);
    // The view only borrows the reply's bytes, which are freed on return, so the pixels must be
    // copied.
    return view.copy();
}

void XClient::watchFrames() {
    // Frames come and go below the root; a program's answers to a ping are
    // sent to the root itself.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // Sets this client's own event mask on the root; calling it again sets the same mask and
    // changes nothing. It also brings in the requests that are sent to the window manager by way
    // of the root.
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    // Once the server has answered, the selection is in force, and a frame shown after the return
    // is not missed.
    sync();
}

void XClient::readEvents() {
    // Takes what has arrived and does not wait for more. The atom lookups inside may bring in
    // further events, which the same loop then handles.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        // The top bit marks events sent by a client, as ping answers and activation requests are;
        // unless it is stripped they would match no case.
        switch (event->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            const auto* e = reinterpret_cast<xcb_create_notify_event_t*>(event);
            // Creation gives the first place, later configure events replace it, and the map event
            // takes whatever stands there at that moment.
            if (e->parent == root_)
                framePlaces_[e->window] = QRect(e->x, e->y, e->width + 2 * e->border_width,
                                                e->height + 2 * e->border_width);
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(event);
            if (e->event == root_)
                framePlaces_[e->window] = QRect(e->x, e->y, e->width + 2 * e->border_width,
                                                e->height + 2 * e->border_width);
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            const auto* e = reinterpret_cast<xcb_client_message_event_t*>(event);
            // The second value is the number pinged() sent, which comes back unchanged and tells
            // which ping was answered.
            if (e->format == 32 && e->type == atom("WM_PROTOCOLS") && e->data.data32[0] == atom("_NET_WM_PING"))
                pingsAnswered_.append(e->data.data32[1]);
            // Requests made by activate() on this connection are noted as well while the root is
            // watched.
            if (e->type == atom("_NET_ACTIVE_WINDOW")) activationsAsked_.append(e->window);
            break;
        }
        case XCB_MAP_NOTIFY: {
            const auto* e = reinterpret_cast<xcb_map_notify_event_t*>(event);
            // Only the first showing counts: a frame hidden, moved and shown again keeps its first
            // place. A frame made before the watching began and not moved since has an empty
            // place.
            if (e->event == root_ && !firstShown_.contains(e->window))
                firstShown_[e->window] = framePlaces_.value(e->window);
            break;
        }
        default: break;
        }
        // Each event is allocated by xcb and owned by the loop; the breaks above leave only the
        // switch, so every case ends here.
        std::free(event);
    }
}

QList<std::uint32_t> XClient::activationsAsked() {
    // The first call may be what starts the watching, so requests made before it can be missing.
    // The sync inside also brings in the events sent up to now. The list is not cleared between
    // calls.
    watchFrames();
    readEvents();
    return activationsAsked_;
}

bool XClient::pinged(std::uint32_t window) {
    // The program answers to the root, so the root's events must be selected before the ping goes
    // out.
    watchFrames();
    // A fresh number for each ping keeps a late answer to an earlier one from passing for this
    // one.
    const std::uint32_t ping = ++lastPing_;
    // With no event mask the message goes to the client that created the window, whatever events
    // it has selected.
    SendClientMessage(connection_, window, XCB_EVENT_MASK_NO_EVENT, window, atom("WM_PROTOCOLS"),
                      {atom("_NET_WM_PING"), ping, window});
    sync();
    return waitUntil([&] {
        readEvents();
        return pingsAnswered_.contains(ping);
    });
}

std::optional<QRect> XClient::firstFramedPlace(const ShownWindow& window) {
    // watchFrames() must have run before the window was shown; a frame whose showing was not seen
    // gives nullopt.
    readEvents();
    const std::uint32_t frame = frameIdOf(window.id);
    if (!firstShown_.contains(frame)) return std::nullopt;
    return firstShown_.value(frame);
}

void XClient::sync() {
    // The focus itself is of no interest. The server works through a client's requests in order,
    // so a reply to this one means those before it are done, the waits of delayed key and button
    // requests included.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

// Every press sent before the window manager's answer has been handled by it
// then. A drag needs it: moves that reach the window manager all at once are
// taken together, and the window would not follow them.
void XClient::waitForWindowManager() {
    // A stopped window manager could not answer, so reaching the server is all that can be waited
    // for.
    if (windowManagerHeld_) {
        sync();
        return;
    }
    app::RequestFrameExtents(connection_, barrier_, kHangGuard);
}

void XClient::moveTo(QPoint at) {
    sendMotion(at);
    sync();
}

void XClient::sendMotion(QPoint at) {
    // The 0 for detail makes the coordinates absolute on the root rather than a step from the
    // present place.
    xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, std::int16_t(at.x()),
                        std::int16_t(at.y()), 0);
}

void XClient::sendButton(bool press, std::chrono::milliseconds delay, std::uint8_t which) {
    xcb_test_fake_input(connection_, press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, which,
                        std::uint32_t(delay.count()), XCB_NONE, 0, 0, 0);
}

void XClient::button(bool press, std::uint8_t which) {
    sendButton(press, {}, which);
    sync();
}

void XClient::sendKey(std::uint8_t code, bool press, std::chrono::milliseconds delay) {
    xcb_test_fake_input(connection_, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, std::uint32_t(delay.count()),
                        XCB_NONE, 0, 0, 0);
}

void XClient::key(std::uint8_t code, bool press) {
    sendKey(code, press);
    sync();
}

void XClient::click(QPoint at) {
    if (!connection_) return;
    // The pointer has to be there before the press, since a press goes to whatever lies under it.
    moveTo(at);
    button(true);
    button(false);
    waitForWindowManager();
}

void XClient::rightClick(QPoint at) {
    if (!connection_) return;
    moveTo(at);
    button(true, 3);
    button(false, 3);
    waitForWindowManager();
}

void XClient::pointAt(QPoint at) {
    if (!connection_) return;
    moveTo(at);
    waitForWindowManager();
}

// Both clicks, and the move between them, go to the server in one write: the
// window manager and the program tell a double click by the time the server
// stamps between them, which a stall of this process between the presses
// would stretch.
void XClient::doubleClick(QPoint at, std::chrono::milliseconds apart, QPoint drift) {
    if (!connection_) return;
    moveTo(at);
    // Uses the buffered calls, because button() would sync after each one and break up the single
    // write.
    sendButton(true);
    sendButton(false);
    if (!drift.isNull()) sendMotion(at + drift);
    // The wait sits on the second press alone. With apart 200 and a drift of (2, 0) from (100,
    // 100), the pointer goes to (102, 100) right after the first release, and the press follows
    // 200 ms later.
    sendButton(true, apart);
    sendButton(false);
    sync();
    waitForWindowManager();
}

void XClient::drag(QPoint from, QPoint to) {
    if (!connection_) return;
    moveTo(from);
    button(true);
    // The window manager must have taken the press, and started its move if it makes one, before
    // the pointer leaves the spot.
    waitForWindowManager();
    constexpr int steps = 10;
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing makes the last step land exactly on the target: from x 100
        // to 300 the stops are 120, 140 and so on to 300.
        moveTo(from + (to - from) * i / steps);
        waitForWindowManager();
    }
    button(false);
    waitForWindowManager();
}

std::optional<QList<std::uint8_t>> XClient::keycodesOf(const QString& chord) const {
    if (!connection_) return std::nullopt;
    QList<std::uint8_t> codes;
    // The codes keep the order of the names, modifiers first as written: "Alt+F4" gives the code
    // of Alt, then that of F4. The keyboard mapping is read anew for each name.
    for (const QString& name : chord.split('+')) {
        const std::uint8_t code = KeycodeOf(connection_, keysymOf(name));
        // One key not found fails the whole chord, before anything is pressed.
        if (code == 0) return std::nullopt;
        codes.append(code);
    }
    return codes;
}

bool XClient::pressAtPace(const QList<PacedPress>& presses) {
    // All chords are looked up before the first key is sent. A failure then leaves no key down,
    // and the lookups, which are round trips, cannot split the write.
    QList<QList<std::uint8_t>> chords;
    for (const PacedPress& press : presses) {
        const auto codes = keycodesOf(press.chord);
        if (!codes) return false;
        chords.append(*codes);
    }
    for (qsizetype i = 0; i < presses.size(); ++i) {
        const QList<std::uint8_t>& codes = chords[i];
        // Only the first key down carries `after`, and only the first key up carries `held`.
        // "Shift+w" with 120 and 80: Shift goes down 120 ms after the request before it, w at
        // once, w comes up 80 ms later and Shift right after.
        for (qsizetype k = 0; k < codes.size(); ++k)
            sendKey(codes[k], true, k == 0 ? presses[i].after : std::chrono::milliseconds{});
        for (qsizetype k = codes.size() - 1; k >= 0; --k)
            sendKey(codes[k], false, k == codes.size() - 1 ? presses[i].held : std::chrono::milliseconds{});
    }
    sync();
    waitForWindowManager();
    return true;
}

// When the chord cannot be resolved nothing was pressed, so letGo() is rightly skipped.
bool XClient::pressKeys(const QString& chord) { return holdKeys(chord) && letGo(chord); }

bool XClient::pressForAGoneWindow(const QString& key, std::uint32_t gone, std::uint32_t shown) {
    const auto codes = keycodesOf(key);
    // Only a single key will do: the event is made by hand with no modifiers in its state, so a
    // chord could not be told by it.
    if (!codes || codes->size() != 1) return false;
    for (const std::uint8_t type : {XCB_KEY_PRESS, XCB_KEY_RELEASE}) {
        xcb_key_press_event_t event{};
        event.response_type = type;
        event.detail = codes->front();
        event.time = XCB_CURRENT_TIME;
        event.root = root_;
        // The event names the gone window, while the send below goes to the shown one; the server
        // passes the field on as it stands.
        event.event = gone;
        event.same_screen = 1;
        xcb_send_event(connection_, 0, shown, type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                       reinterpret_cast<const char*>(&event));
    }
    sync();
    return true;
}

bool XClient::holdKeys(const QString& chord) {
    const auto codes = keycodesOf(chord);
    if (!codes) return false;
    // The keys stay down on the server until letGo() is called with the same chord.
    for (std::uint8_t code : *codes) key(code, true);
    waitForWindowManager();
    return true;
}

bool XClient::letGo(const QString& chord) {
    const auto codes = keycodesOf(chord);
    if (!codes) return false;
    for (auto it = codes->rbegin(); it != codes->rend(); ++it) key(*it, false);
    waitForWindowManager();
    return true;
}

void XClient::giveTheKeysToNoWindow() {
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_NONE, XCB_WINDOW_NONE, XCB_CURRENT_TIME);
    sync();
}

void XClient::grabTheKeyboardAWhile() {
    // Each call syncs, so the server has carried out the grab before the release is sent.
    holdTheKeyboard(true);
    holdTheKeyboard(false);
}

void XClient::holdTheKeyboard(bool held) {
    // The 0 for owner_events sends the keys to this client on the root instead of to the focused
    // program. The asynchronous modes keep pointer and keyboard events flowing meanwhile.
    if (held)
        std::free(xcb_grab_keyboard_reply(
            connection_,
            xcb_grab_keyboard(connection_, 0, root_, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr));
    else
        xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
    sync();
}

void XClient::nameActive(std::uint32_t window) {
    // Writes the property the window manager keeps, and that activeWindow() reads, without moving
    // the focus. It holds until the window manager next writes it.
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 32, 1,
                        &window);
    sync();
}

std::uint32_t XClient::openAnotherWindow(const QString& title) {
    const std::uint32_t window = xcb_generate_id(connection_);
    const std::uint32_t white = 0xffffff;
    // A third of the screen each way: 640 by 360 on one of 1920 by 1080.
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, 0, 0, std::uint16_t(screen_.width() / 3),
                      std::uint16_t(screen_.height() / 3), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXEL, &white);
    const QByteArray name = title.toUtf8();
    // titleOf() reads only _NET_WM_NAME; WM_NAME is set for those that read the older property.
    for (std::uint32_t property : {std::uint32_t(XCB_ATOM_WM_NAME), atom("_NET_WM_NAME")})
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, property,
                            property == XCB_ATOM_WM_NAME ? std::uint32_t(XCB_ATOM_STRING) : atom("UTF8_STRING"), 8,
                            std::uint32_t(name.size()), name.constData());
    // Takes the keys as a program's window does when the window manager hands them over.
    const std::uint32_t hints[9] = {1u /* input */, 1u /* takes them */};
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9,
                        hints);
    // Mapped last, so that the title and the hints are there when the window manager takes the
    // window in.
    xcb_map_window(connection_, window);
    waitForWindowManager();
    // The window stays until this client disconnects, as nothing here destroys it earlier.
    return window;
}

}  // namespace testing_support

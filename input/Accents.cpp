#include "input/Accents.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QPointer>
#include <QStringList>
#include <QWindow>

#include <algorithm>
#include <clocale>
#include <memory>
#include <optional>
#include <xkbcommon/xkbcommon-compose.h>

namespace app::Accents {

namespace {

bool& programComposes() {
    static bool composes = false;
    return composes;
}

// The input methods the person named, as the toolkit reads them: the list of
// QT_IM_MODULES (read from Qt 6.8 on) before QT_IM_MODULE.
QStringList inputMethodsNamed() {
    const QString list = qEnvironmentVariable("QT_IM_MODULES");
    if (!list.isEmpty()) return list.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QString one = qEnvironmentVariable("QT_IM_MODULE");
    return one.isEmpty() ? QStringList() : QStringList{one};
}

// The toolkit's own compose table answers to these names; any other is an
// input method of the person's choice.
bool isTheComposeTable(const QString& name) {
    return name.compare(QLatin1String("compose"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("xim"), Qt::CaseInsensitive) == 0;
}

// What the table did with a key.
struct Fed {
    bool kept = false;              // the key belongs to a sequence still being typed
    std::optional<QString> letter;  // the key ended a sequence: what it composed
};

// The desktop's compose table for the program's locale, and where the
// sequence typed so far stands in it.
class ComposeTable {
public:
    ComposeTable() : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
        if (!context_) return;
        // The locale the application set up, as the toolkit's own table reads it.
        table_ = xkb_compose_table_new_from_locale(context_, std::setlocale(LC_CTYPE, nullptr),
                                                   XKB_COMPOSE_COMPILE_NO_FLAGS);
        if (table_) state_ = xkb_compose_state_new(table_, XKB_COMPOSE_STATE_NO_FLAGS);
    }
    ~ComposeTable() {
        xkb_compose_state_unref(state_);
        xkb_compose_table_unref(table_);
        xkb_context_unref(context_);
    }
    ComposeTable(const ComposeTable&) = delete;
    ComposeTable& operator=(const ComposeTable&) = delete;

    bool usable() const { return state_ != nullptr; }

    Fed feed(xkb_keysym_t keysym) {
        xkb_compose_state_feed(state_, keysym);  // a modifier leaves the sequence as it was
        switch (xkb_compose_state_get_status(state_)) {
        case XKB_COMPOSE_COMPOSING: return {true, std::nullopt};
        case XKB_COMPOSE_COMPOSED: {
            char text[64] = {};
            xkb_compose_state_get_utf8(state_, text, sizeof text);
            reset();
            return {true, QString::fromUtf8(text)};
        }
        case XKB_COMPOSE_CANCELLED: reset(); break;
        case XKB_COMPOSE_NOTHING: break;
        }
        return {};
    }

    void reset() {
        xkb_compose_state_reset(state_);
        waitingIn = nullptr;
    }

    // The control the sequence typed so far was typed in.
    QPointer<QObject> waitingIn;

private:
    xkb_context* context_ = nullptr;
    xkb_compose_table* table_ = nullptr;
    xkb_compose_state* state_ = nullptr;
};

std::unique_ptr<ComposeTable>& composeTable() {
    static std::unique_ptr<ComposeTable> table;
    return table;
}

// A control that takes typed text, as the toolkit asks before it lets an
// input method compose for it: a read-only box, a button, a list take none.
bool takesTyping(QObject* control) {
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(control, &query);
    return query.value(Qt::ImEnabled).toBool();
}

}  // namespace

bool chooseBeforeTheApplication() {
    const QStringList named = inputMethodsNamed();
    programComposes() = std::all_of(named.cbegin(), named.cend(), isTheComposeTable);
    if (programComposes()) {
        qputenv("QT_IM_MODULE", "none");
        qunsetenv("QT_IM_MODULES");
    }
    return programComposes();
}

void install() {
    if (!programComposes() || composeTable()) return;
    auto table = std::make_unique<ComposeTable>();
    if (!table->usable()) return;
    composeTable() = std::move(table);
    QObject::connect(qGuiApp, &QGuiApplication::focusObjectChanged, qGuiApp, [](QObject* control) {
        if (control != composeTable()->waitingIn) composeTable()->reset();
    });
}

bool keptByTheComposeTable(WindowSystemEvent& key) {
    ComposeTable* table = composeTable().get();
    if (!table) return false;
    const std::unique_ptr<QKeyEvent> typed = key.key();
    // A key the program sends itself comes from no key of the keyboard.
    if (typed->type() != QEvent::KeyPress || typed->nativeVirtualKey() == 0) return false;
    QObject* control = QGuiApplication::focusObject();
    // A key for a window the toolkit has not given the keys (a list open
    // over a box) is no typing in a box.
    if (!control || key.window() != QGuiApplication::focusWindow() || !takesTyping(control)) {
        table->reset();
        return false;
    }
    const Fed fed = table->feed(typed->nativeVirtualKey());
    table->waitingIn = fed.kept && !fed.letter ? control : nullptr;
    if (!fed.kept) return false;
    if (!fed.letter) return true;
    key.setKeyText(*fed.letter);
    return false;
}

}  // namespace app::Accents

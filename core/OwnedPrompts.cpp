#include "core/OwnedPrompts.h"

namespace app {

// The window may be gone once the box returns (it closed while the box was
// open): nothing of it is touched after the service has answered.
MsgResult OwnedPrompts::show(const MessageRequest& request) {
    MessageRequest owned = request;
    owned.owner = &owner_;
    return service_.show(owned);
}

std::optional<QString> OwnedPrompts::input(const InputRequest& request) {
    InputRequest owned = request;
    owned.owner = &owner_;
    return service_.input(owned);
}

}  // namespace app

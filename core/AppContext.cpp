/*
 * Holds the one program-wide context, made at its first use.
 */
#include "core/AppContext.h"

namespace app {

AppContext& appContext() {
    static AppContext context;
    return context;
}

}  // namespace app

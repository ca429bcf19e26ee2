/*
 * Holds the one program state, made on first call and kept until exit.
 */
#include "app/ApplicationState.h"

namespace vellumar {

ApplicationState& App() {
    static ApplicationState state;
    return state;
}

}  // namespace vellumar

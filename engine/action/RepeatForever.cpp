/*
 * Switches Repeat into its endless mode.
 */
#include "engine/action/RepeatForever.h"

namespace engine {

RepeatForever* RepeatForever::create(Action* action) {
    return createAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(Action* action) {
    return initForever(action);
}

// Repeat's own clone would pass on the count of 0 and give a copy that ends at once.
RepeatForever* RepeatForever::clone() const {
    return create(getInnerAction()->clone());
}

}  // namespace engine

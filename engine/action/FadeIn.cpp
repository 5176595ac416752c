/*
 * A FadeTo whose goal is fixed at 255, so a clone needs only the duration.
 */
#include "engine/action/FadeIn.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    return createAutoreleased<FadeIn>(duration);
}

bool FadeIn::init(float duration) {
    return FadeTo::init(duration, 255);
}

FadeIn* FadeIn::clone() const {
    return create(getDuration());
}

}  // namespace engine

#pragma once

#include <cassert>

namespace engine {

// Intrusive reference count. A new object starts with one reference owned by its creator;
// autorelease() hands that reference to the pool, which drops it at the end of the frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    // Inline: held pointers are copied in every step of the frame loop.
    void retain() { ++referenceCount_; }
    void release() {
        assert(referenceCount_ > 0);
        if (--referenceCount_ == 0) {
            delete this;
        }
    }
    Ref* autorelease();
    unsigned getReferenceCount() const { return referenceCount_; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    unsigned referenceCount_ = 1;
};

// Creates an object with `new`, hands its first reference to the pool and returns it, or
// returns null when init() reports failure.
template <typename T, typename... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (!object->init(static_cast<Args&&>(args)...)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine

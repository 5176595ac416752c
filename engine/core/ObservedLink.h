#pragma once

namespace engine {

// A link to an object that something else holds (usually the node tree). The object clears the
// link as it leaves, and only while the link still points at it, so that a newer object linked
// in the meantime stays linked.
template <typename T>
class ObservedLink {
public:
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    void set(T* object) { object_ = object; }
    void clearIf(const T* leaving) {
        if (object_ == leaving) {
            object_ = nullptr;
        }
    }

private:
    T* object_ = nullptr;
};

}  // namespace engine

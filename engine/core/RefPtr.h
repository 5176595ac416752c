/*
 * Keeps an object alive while a holder points at it, with one reference per non-null holder.
 * Copies and raw pointers add a reference, moves carry the existing one over, and assignment and
 * destruction give the old one up. Since release() may delete the object and run code that comes
 * back to this holder, the holder is changed before the old object is released.
 */
#pragma once

#include <cstddef>
#include <utility>

namespace engine {

// A holding pointer to a Ref-counted object: retains on acquire, releases on drop.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // Adds to the creator's reference: a fresh object goes from 1 to 2, so the creator must still
    // release or autorelease its own.
    RefPtr(T* object) : object_(object) { retainObject(); }
    RefPtr(const RefPtr& other) : object_(other.object_) { retainObject(); }
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <typename U>
    RefPtr(const RefPtr<U>& other) : object_(other.get()) {
        retainObject();
    }
    template <typename U>
    RefPtr(RefPtr<U>&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~RefPtr() { releaseObject(); }

    RefPtr& operator=(const RefPtr& other) {
        reset(other.object_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            // Released only once this holder points at the new object: the old one's destructor
            // may look back at whatever holds it.
            T* old = std::exchange(object_, std::exchange(other.object_, nullptr));
            if (old) {
                old->release();
            }
        }
        return *this;
    }
    RefPtr& operator=(T* object) {
        reset(object);
        return *this;
    }
    RefPtr& operator=(std::nullptr_t) {
        reset(nullptr);
        return *this;
    }

    void reset(T* object = nullptr) {
        if (object == object_) {
            return;
        }
        T* old = object_;
        object_ = object;
        // Retained before the old object goes, as that may hold the last other reference to the
        // new one, like a list node replaced by its successor.
        retainObject();
        if (old) {
            old->release();
        }
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const RefPtr& other) const { return object_ == other.object_; }
    bool operator==(const T* other) const { return object_ == other; }

private:
    // The converting move empties a RefPtr of another type, whose object_ is private.
    template <typename U>
    friend class RefPtr;

    void retainObject() {
        if (object_) {
            object_->retain();
        }
    }
    void releaseObject() {
        if (object_) {
            // Emptied first, so a destructor that looks back here sees null.
            std::exchange(object_, nullptr)->release();
        }
    }

    T* object_ = nullptr;
};

}  // namespace engine

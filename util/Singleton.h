#pragma once

#include <memory>

// The game's process-wide singletons: made on first use and kept until the process ends (or
// destoryInstance, which the game never calls). A class may keep its constructor private and
// befriend Singleton<T>.
template <typename T>
class Singleton {
public:
    static T* getInstance() {
        std::unique_ptr<T>& slot = instance();
        if (!slot) {
            slot.reset(new T());
        }
        return slot.get();
    }
    static void destoryInstance() { instance().reset(); }

protected:
    Singleton() = default;
    ~Singleton() = default;

    // The instance if one was made, without making it.
    static T* existingInstance() { return instance().get(); }

private:
    static std::unique_ptr<T>& instance() {
        static std::unique_ptr<T> slot;
        return slot;
    }
};

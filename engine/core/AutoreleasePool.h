#pragma once

#include <vector>

namespace engine {

class Ref;

// Holds the first reference of freshly created objects until the end of the current frame.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void add(Ref* object);
    // Releases everything added so far; objects autoreleased while draining wait for the next
    // drain.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

private:
    AutoreleasePool() = default;
    std::vector<Ref*> objects_;
};

}  // namespace engine

/*
 * Gathers the current totals from the node class, the two asset caches and the director's event
 * dispatcher, keeping nothing between calls.
 */
#include "engine/base/EngineCounts.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Director.h"
#include "engine/scene/Node.h"

namespace engine {

EngineCounts EngineCounts::take() {
    EngineCounts counts;
    counts.nodes = Node::getLiveNodeCount();
    counts.textures = TextureCache::getInstance().getTextureCount();
    counts.frames = SpriteFrameCache::getInstance().getSpriteFrameCount();
    counts.listeners = Director::getInstance().getEventDispatcher().getListenerCount();
    return counts;
}

// Twelve nodes and nothing else give "nodes 12 textures 0 frames 0 listeners 0", without a line
// break.
std::string EngineCounts::describe() const {
    return "nodes " + std::to_string(nodes) + " textures " + std::to_string(textures) + " frames " +
           std::to_string(frames) + " listeners " + std::to_string(listeners);
}

}  // namespace engine

#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "engine/base/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace engine {

// A running scene with one node on it, driven in 1/60 s frames on the virtual clock.
class ActionTestFixture : public ::testing::Test {
protected:
    ActionTestFixture() {
        scene_ = Scene::create();
        Director::getInstance().runWithScene(scene_);
        node_ = addRunningNode({50, 500});
    }

    Node* addRunningNode(const Vec2& position) {
        Node* node = Node::create();
        node->setPosition(position);
        scene_->addChild(node);
        return node;
    }

    // Steps frames until `condition` holds and returns how many it took, or -1 after `limit`.
    int framesUntil(const std::function<bool()>& condition, int limit = 100000) {
        for (int frames = 1; frames <= limit; ++frames) {
            harness_.step();
            if (condition()) {
                return frames;
            }
        }
        return -1;
    }

    // Between frames: how many frames have run.
    static unsigned framesRun() { return Director::getInstance().getTotalFrames(); }
    // Inside a frame (from a call-back): the number of that frame, counting from 1.
    static unsigned frameBeingRun() { return Director::getInstance().getTotalFrames() + 1; }

    int framesUntilIdle(Node* node) {
        return framesUntil([node] { return node->getNumberOfRunningActions() == 0; });
    }

    testing::Harness harness_;
    Scene* scene_ = nullptr;
    Node* node_ = nullptr;
};

}  // namespace engine

#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture.h"
#include "engine/assets/TextureCache.h"
#include "engine/backend/headless/HeadlessRenderer.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace widgets_test {

// A running scene on the harness (1024 x 768 design points, content scale factor 2), with
// pictures made in memory; the frame and texture caches start and end empty.
class WidgetTest : public ::testing::Test {
protected:
    WidgetTest() {
        clearCaches();
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
    }
    ~WidgetTest() override { clearCaches(); }

    static void clearCaches() {
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::TextureCache::getInstance().removeAllTextures();
    }

    static engine::Texture* makeTexture(int width, int height) {
        engine::Image image;
        image.width = width;
        image.height = height;
        image.pixels.assign(image.byteCount(), 0xff);
        return engine::Texture::create(std::move(image));
    }

    // A frame of a fresh texture, registered under `name`; sizes in texture pixels.
    static engine::SpriteFrame* addFrame(const std::string& name, int width, int height) {
        engine::SpriteFrame* frame =
            engine::SpriteFrame::createWithTexture(makeTexture(width, height));
        engine::SpriteFrameCache::getInstance().addSpriteFrame(frame, name);
        return frame;
    }

    const engine::HeadlessRenderer& renderer() { return harness.backend().getHeadlessRenderer(); }

    engine::testing::Harness harness;
    engine::Scene* scene = nullptr;
};

}  // namespace widgets_test

#pragma once

#include "engine/core/RefPtr.h"
#include "engine/scene/Scene.h"

namespace engine {

// A scene that stands in while one scene gives way to another through a colour: for the first
// half of the duration the scene that was running when the transition was made fades into the
// colour, for the second half the new scene fades out of it. When the time is up the transition
// hands the director the new scene, which enters then. Run it with Director::replaceScene.
class TransitionFade : public Scene {
public:
    static TransitionFade* create(float duration, Scene* scene,
                                  const Color3B& color = Color3B::BLACK);

    using Scene::init;
    bool init(float duration, Scene* scene, const Color3B& color);

    Scene* getInScene() const { return inScene_.get(); }
    float getDuration() const { return duration_; }

    void onEnter() override;
    void onExit() override;
    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;

    TransitionFade() = default;

protected:
    // The fade covers the screen, whatever the content size.
    bool drawsOutsideKnownRect() const override { return true; }
    ~TransitionFade() override;

private:
    void advance(float dt);
    // 0 when the fade starts, 1 when it ends.
    double progress() const;

    RefPtr<Scene> inScene_;
    RefPtr<Scene> outScene_;
    float duration_ = 0;
    double elapsed_ = 0;
    Color3B color_;
    bool finished_ = false;
};

}  // namespace engine

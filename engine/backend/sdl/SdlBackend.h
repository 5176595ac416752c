#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <SDL.h>

#include "engine/backend/Backend.h"
#include "engine/backend/sdl/SdlRenderer.h"

namespace engine {

struct SdlWindowSettings {
    std::string title;
    int width = 1024;
    int height = 768;
    bool resizable = true;
    // Hidden windows still draw and can be read back (tests, benchmarks).
    bool hidden = false;
    // The smallest size the player may give a resizable window (never more than the screen's);
    // 0 leaves it to the system.
    int minimumWidth = 0;
    int minimumHeight = 0;
    bool fullscreen = false;
};

// A window with its SDL renderer. The design area is stretched onto the largest part of the
// window that has the window's first aspect ratio, between bars: a resized or fullscreen window
// keeps the size it was given, and a window is never made larger than the screen's usable area.
// The left mouse button acts as one touch (down, move, up) in design points; the wheel is a drag
// of its own touch at the pointer, called off at its end so that it never taps, and an arrow key
// the same drag at the window's middle, repeated while held; the right button is handed to the
// key handler as kCancelKey. F11 toggles fullscreen, and the other keys the game
// may use are handed to the key handler as characters.
// A press made before the running scene was first on screen reaches nothing: the player made it
// on what was shown before.
class SdlBackend : public Backend {
public:
    // Escape, the desktop's back key.
    static constexpr char kEscapeKey = '\x1b';
    // The right mouse button: whatever Escape closes, it closes.
    static constexpr char kCancelKey = '\x18';
    // Design points the content moves by per notch of the wheel, and per press of an arrow.
    static constexpr float kWheelStepPoints = 80;

    // Null, with a log line, when SDL cannot open the window.
    static std::unique_ptr<SdlBackend> create(const SdlWindowSettings& settings);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // The drawing area (the viewport) in pixels.
    Size getFrameSize() const override;
    Renderer& getRenderer() override { return *renderer_; }
    // Off while the main loop runs ticks whose frames it draws, or not, itself.
    bool drawsFrames() const override { return drawing_; }
    void setDrawing(bool drawing) { drawing_ = drawing; }
    // Whether the window lost what it showed (uncovered, resized, switched) since last asked.
    bool takePictureLost();
    // The time between two refreshes of the window's display; 0 when the display does not say.
    double getRefreshSeconds() const;
    SdlRenderer& getSdlRenderer() { return *renderer_; }
    SDL_Window* getWindow() const { return window_; }

    // Handles every pending window event.
    void pumpEvents();
    void handleEvent(const SDL_Event& event);
    bool isQuitRequested() const { return quitRequested_; }

    // Once per press (never for a held key's repeats): letters in upper case, digits of the top
    // row or the keypad, space, and kEscapeKey. Letters, digits and space held with Ctrl, Alt or
    // the system key are left to the system.
    void setKeyHandler(std::function<void(char)> handler) { keyHandler_ = std::move(handler); }
    void toggleFullscreen();
    void setFullscreen(bool fullscreen);
    bool isFullscreen() const;
    // Heard after every switch into or out of fullscreen, with the new state; empty for none.
    void setFullscreenObserver(std::function<void(bool)> observer) {
        fullscreenObserver_ = std::move(observer);
    }

    // Maps a point of the window (its own coordinates, origin top-left) to design points.
    Vec2 windowPointToDesign(int x, int y) const;

private:
    SdlBackend(SDL_Window* window, SDL_Renderer* renderer);
    void updateViewport();
    void noteWindowedSize(int width, int height);
    void handleWheel(const SDL_MouseWheelEvent& event);
    static std::optional<Vec2> arrowPull(SDL_Keycode key);
    void dragWithoutTapping(Vec2 from, Vec2 to);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void handleMouseButton(const SDL_MouseButtonEvent& event, bool down);
    // Notes when the running scene was first on screen; called before events are handled.
    void followShownScene();
    // A press made before the player could see the scene now running was meant for another.
    bool precedesTheRunningScene(Uint32 madeAt);
    void handleKey(const SDL_KeyboardEvent& event);

    SDL_Window* window_;
    SDL_Renderer* sdlRenderer_;
    std::unique_ptr<SdlRenderer> renderer_;
    double aspect_;
    int lastWidth_ = 0;
    int lastHeight_ = 0;
    int lastX_ = 0;
    int lastY_ = 0;
    bool fullscreen_ = false;
    bool mouseDown_ = false;
    int pointerX_ = 0;
    int pointerY_ = 0;
    // The scene change last seen on screen, and when it was first presented.
    unsigned shownSceneChange_ = 0;
    bool sceneShown_ = false;
    Uint32 sceneShownAt_ = 0;
    bool quitRequested_ = false;
    bool drawing_ = true;
    bool pictureLost_ = true;
    std::function<void(char)> keyHandler_;
    std::function<void(bool)> fullscreenObserver_;
};

}  // namespace engine

#include "engine/backend/sdl/SdlBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Director.h"
#include "engine/base/Touch.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The mouse is the one finger of the desktop.
constexpr int kMouseTouchId = 0;

// Digits by their place on the keyboard, so that the top row gives them on any layout; letters by
// what the layout prints on them, in upper case whatever the shift or caps lock.
char characterOf(const SDL_Keysym& key) {
    if (key.sym == SDLK_ESCAPE) {
        return SdlBackend::kEscapeKey;
    }
    if ((key.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) {
        return 0;
    }
    if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9) {
        return static_cast<char>('1' + (key.scancode - SDL_SCANCODE_1));
    }
    if (key.scancode >= SDL_SCANCODE_KP_1 && key.scancode <= SDL_SCANCODE_KP_9) {
        return static_cast<char>('1' + (key.scancode - SDL_SCANCODE_KP_1));
    }
    if (key.scancode == SDL_SCANCODE_0 || key.scancode == SDL_SCANCODE_KP_0) {
        return '0';
    }
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) {
        return static_cast<char>('A' + (key.sym - SDLK_a));
    }
    if (key.sym == SDLK_SPACE) {
        return ' ';
    }
    return 0;
}

// Falls back to software drawing where no accelerated renderer can be made, so null means that
// both failed.
SDL_Renderer* createSdlRenderer(SDL_Window* window) {
    if (SDL_Renderer* accelerated = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
        return accelerated;
    }
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// The largest rectangle of the given aspect ratio centred in the output.
SDL_Rect fitAspect(int width, int height, double aspect) {
    if (width <= 0 || height <= 0 || aspect <= 0) {
        return {0, 0, std::max(0, width), std::max(0, height)};
    }
    int fittedWidth = width;
    int fittedHeight = static_cast<int>(std::lround(width / aspect));
    // Full width is tried first. At 1920 by 1080 and 4:3 that needs a height of 1440, so the
    // height becomes 1080 and the width 1440, and x is 240, leaving equal bars at the sides.
    if (fittedHeight > height) {
        fittedHeight = height;
        fittedWidth = static_cast<int>(std::lround(height * aspect));
    }
    return {(width - fittedWidth) / 2, (height - fittedHeight) / 2, fittedWidth, fittedHeight};
}

// The part of the first screen that windows may take (without the desktop's panels).
SDL_Rect usableArea() {
    SDL_Rect area{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &area) != 0 || area.w <= 0 || area.h <= 0) {
        SDL_GetDisplayBounds(0, &area);
    }
    return area;
}

// The size, shrunk to the area with its aspect kept when it does not fit.
SDL_Point fitWithin(int width, int height, const SDL_Rect& area) {
    if (area.w <= 0 || area.h <= 0 || (width <= area.w && height <= area.h)) {
        return {width, height};
    }
    double scale =
        std::min(static_cast<double>(area.w) / width, static_cast<double>(area.h) / height);
    return {std::max(1, static_cast<int>(std::floor(width * scale))),
            std::max(1, static_cast<int>(std::floor(height * scale)))};
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::create(const SdlWindowSettings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("SdlBackend: no video: %s", SDL_GetError());
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.resizable ? SDL_WINDOW_RESIZABLE : 0;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    const SDL_Rect area = usableArea();
    const SDL_Point size = fitWithin(settings.width, settings.height, area);
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    SDL_Renderer* renderer = window ? createSdlRenderer(window) : nullptr;
    if (!renderer) {
        log("SdlBackend: no window: %s", SDL_GetError());
        if (window) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    if (settings.resizable && settings.minimumWidth > 0 && settings.minimumHeight > 0) {
        const SDL_Point smallest = fitWithin(settings.minimumWidth, settings.minimumHeight, area);
        SDL_SetWindowMinimumSize(window, std::min(smallest.x, size.x),
                                 std::min(smallest.y, size.y));
    }
    auto backend = std::unique_ptr<SdlBackend>(new SdlBackend(window, renderer));
    if (settings.fullscreen) {
        backend->setFullscreen(true);
    }
    return backend;
}

SdlBackend::SdlBackend(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), sdlRenderer_(renderer), renderer_(std::make_unique<SdlRenderer>(renderer)) {
    SDL_GetWindowSize(window_, &lastWidth_, &lastHeight_);
    // The aspect ratio is fixed here from the window as opened, with 4:3 if its height is
    // unusable. updateViewport() reads it, so it has to be set first.
    aspect_ = lastHeight_ > 0 ? static_cast<double>(lastWidth_) / lastHeight_ : 4.0 / 3.0;
    updateViewport();
}

SdlBackend::~SdlBackend() {
    // The renderer's textures and fonts go before the SDL renderer that made them.
    renderer_.reset();
    SDL_DestroyRenderer(sdlRenderer_);
    SDL_DestroyWindow(window_);
    // SDL's video stays up until the process ends: shutting it down unloads the system's OpenGL
    // driver, which leaves allocations of its own behind, and a later window would only load it
    // again.
}

Size SdlBackend::getFrameSize() const {
    const SDL_Rect& viewport = renderer_->getViewport();
    return {static_cast<float>(viewport.w), static_cast<float>(viewport.h)};
}

void SdlBackend::updateViewport() {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &width, &height);
    const SDL_Rect fitted = fitAspect(width, height, aspect_);
    const SDL_Rect& current = renderer_->getViewport();
    if (fitted.x != current.x || fitted.y != current.y || fitted.w != current.w ||
        fitted.h != current.h) {
        pictureLost_ = true;
    }
    renderer_->setViewport(fitted);
}

bool SdlBackend::takePictureLost() {
    const bool lost = pictureLost_;
    pictureLost_ = false;
    return lost;
}

double SdlBackend::getRefreshSeconds() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) {
        return 0;
    }
    return 1.0 / mode.refresh_rate;
}

void SdlBackend::noteWindowedSize(int width, int height) {
    // The size to come back to from fullscreen.
    if (!isFullscreen() && width > 0 && height > 0) {
        lastWidth_ = width;
        lastHeight_ = height;
    }
}

bool SdlBackend::isFullscreen() const {
    return fullscreen_;
}

void SdlBackend::toggleFullscreen() {
    setFullscreen(!isFullscreen());
}

// A borderless window over the whole screen rather than the system's fullscreen state: without a
// window manager nothing acts on that state, and SDL would then lay the game out for the screen
// inside the window's unchanged area.
void SdlBackend::setFullscreen(bool fullscreen) {
    if (fullscreen == fullscreen_) {
        return;
    }
    fullscreen_ = fullscreen;
    if (fullscreen) {
        SDL_GetWindowSize(window_, &lastWidth_, &lastHeight_);
        SDL_GetWindowPosition(window_, &lastX_, &lastY_);
        SDL_Rect screen{0, 0, 0, 0};
        SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, screen.x, screen.y);
        SDL_SetWindowSize(window_, screen.w, screen.h);
    } else {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        const SDL_Point size = fitWithin(lastWidth_, lastHeight_, usableArea());
        SDL_SetWindowSize(window_, size.x, size.y);
        SDL_SetWindowPosition(window_, lastX_, lastY_);
    }
    updateViewport();
    pictureLost_ = true;
    if (fullscreenObserver_) {
        fullscreenObserver_(fullscreen);
    }
}

void SdlBackend::pumpEvents() {
    followShownScene();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        handleEvent(event);
    }
    updateViewport();
}

Vec2 SdlBackend::windowPointToDesign(int x, int y) const {
    int windowWidth = 0;
    int windowHeight = 0;
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    SDL_GetRendererOutputSize(sdlRenderer_, &outputWidth, &outputHeight);
    // On high-density screens the window's coordinates are coarser than its pixels.
    float pixelsX = windowWidth > 0 ? static_cast<float>(outputWidth) / windowWidth : 1.0f;
    float pixelsY = windowHeight > 0 ? static_cast<float>(outputHeight) / windowHeight : 1.0f;
    const SDL_Rect& viewport = renderer_->getViewport();
    // If 1024 window units span 2048 pixels, x = 100 is pixel 200. Subtracting the viewport's
    // corner makes the point relative to the drawing area, so points on a left or top bar come out
    // negative.
    Vec2 framePoint(static_cast<float>(x) * pixelsX - static_cast<float>(viewport.x),
                    static_cast<float>(y) * pixelsY - static_cast<float>(viewport.y));
    return Director::getInstance().convertFramePointToDesign(framePoint);
}

void SdlBackend::handleEvent(const SDL_Event& event) {
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    switch (event.type) {
        case SDL_QUIT:
            quitRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window);
            break;
        case SDL_KEYDOWN:
            handleKey(event.key);
            break;
        case SDL_MOUSEBUTTONDOWN:
            handleMouseButton(event.button, true);
            break;
        case SDL_MOUSEBUTTONUP:
            handleMouseButton(event.button, false);
            break;
        case SDL_MOUSEWHEEL:
            handleWheel(event.wheel);
            break;
        case SDL_MOUSEMOTION: {
            pointerX_ = event.motion.x;
            pointerY_ = event.motion.y;
            const Vec2 point = windowPointToDesign(event.motion.x, event.motion.y);
            Director::getInstance().setHoverLocation(point);
            if (mouseDown_) {
                dispatcher.dispatchTouchMoved(kMouseTouchId, point);
            }
            break;
        }
        default:
            break;
    }
}

void SdlBackend::handleKey(const SDL_KeyboardEvent& event) {
    // The arrows scroll for as long as they are held, as the wheel does for each notch.
    if (const std::optional<Vec2> pull = arrowPull(event.keysym.sym)) {
        const Size design = Director::getInstance().getVisibleSize();
        const Vec2 centre(design.width * 0.5f, design.height * 0.5f);
        dragWithoutTapping(centre, centre + *pull);
        return;
    }
    // A held key presses once.
    if (event.repeat != 0) {
        return;
    }
    if (event.keysym.sym == SDLK_F11) {
        toggleFullscreen();
        return;
    }
    const char character = characterOf(event.keysym);
    if (character != 0 && keyHandler_) {
        keyHandler_(character);
    }
}

void SdlBackend::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            noteWindowedSize(event.data1, event.data2);
            updateViewport();
            pictureLost_ = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            pictureLost_ = true;
            break;
        case SDL_WINDOWEVENT_LEAVE:
            Director::getInstance().setHoverLocation(std::nullopt);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A button released outside the window never arrives.
            if (mouseDown_) {
                mouseDown_ = false;
                Director::getInstance().getEventDispatcher().dispatchTouchCancelled(kMouseTouchId);
            }
            break;
        default:
            break;
    }
}

void SdlBackend::handleWheel(const SDL_MouseWheelEvent& event) {
    int notches = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.y : event.y;
    // A wheel turned while the button drags would fight the finger.
    if (notches == 0 || mouseDown_) {
        return;
    }
#if SDL_VERSION_ATLEAST(2, 26, 0)
    pointerX_ = event.mouseX;
    pointerY_ = event.mouseY;
#endif
    // Turned away from the player, the wheel shows what lies above, as a finger pulling the
    // content down would.
    const Vec2 from = windowPointToDesign(pointerX_, pointerY_);
    dragWithoutTapping(from, from - Vec2(0, static_cast<float>(notches) * kWheelStepPoints));
}

// Where a finger would pull the content to show what lies beyond the arrow's edge; nothing for
// other keys.
std::optional<Vec2> SdlBackend::arrowPull(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP:
            return Vec2(0, -kWheelStepPoints);
        case SDLK_DOWN:
            return Vec2(0, kWheelStepPoints);
        case SDLK_LEFT:
            return Vec2(kWheelStepPoints, 0);
        case SDLK_RIGHT:
            return Vec2(-kWheelStepPoints, 0);
        default:
            return std::nullopt;
    }
}

// A drag of a touch of its own, called off at its end: what it lies over scrolls, and nothing
// takes it for a tap. Not while the button drags, which it would fight.
void SdlBackend::dragWithoutTapping(Vec2 from, Vec2 to) {
    if (mouseDown_) {
        return;
    }
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    dispatcher.dispatchTouchBegan(Touch::kWheelTouchId, from);
    dispatcher.dispatchTouchMoved(Touch::kWheelTouchId, to);
    dispatcher.dispatchTouchCancelled(Touch::kWheelTouchId);
}

void SdlBackend::handleMouseButton(const SDL_MouseButtonEvent& event, bool down) {
    pointerX_ = event.x;
    pointerY_ = event.y;
    if (event.button == SDL_BUTTON_RIGHT) {
        if (down && keyHandler_) {
            keyHandler_(kCancelKey);
        }
        return;
    }
    if (event.button != SDL_BUTTON_LEFT) {
        return;
    }
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    Vec2 point = windowPointToDesign(event.x, event.y);
    if (down) {
        if (precedesTheRunningScene(event.timestamp)) {
            return;
        }
        mouseDown_ = true;
        dispatcher.dispatchTouchBegan(kMouseTouchId, point);
    } else if (mouseDown_) {
        mouseDown_ = false;
        dispatcher.dispatchTouchEnded(kMouseTouchId, point);
    }
}

// Events are pumped once per frame, before it runs: the frame presented last is the first one
// that showed a scene changed since the previous pump.
void SdlBackend::followShownScene() {
    const Director& director = Director::getInstance();
    if (sceneShown_ && shownSceneChange_ == director.getSceneChangeCount()) {
        return;
    }
    sceneShown_ = director.wasRunningSceneDrawn();
    shownSceneChange_ = director.getSceneChangeCount();
    sceneShownAt_ = renderer_->getLastPresentTicks();
}

bool SdlBackend::precedesTheRunningScene(Uint32 madeAt) {
    followShownScene();
    return !sceneShown_ || madeAt < sceneShownAt_;
}

}  // namespace engine

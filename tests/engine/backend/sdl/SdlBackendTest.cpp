/*
 * Drives a real SDL window on a virtual X display with made-up events and checks what the backend
 * turns them into: touches, key characters, scrolling, fullscreen switches and a quit request. The
 * fixture plugs the window into the shared Director and shows one frame of an empty scene, since
 * presses count only on a scene that has been on screen. Events go in by one of two ways: send
 * hands them straight to handleEvent, while SDL_PushEvent followed by pumpEvents takes them
 * through SDL's queue. Window points count downwards from the top and design points upwards from
 * the bottom, so expected heights are flipped.
 */
#include "engine/backend/sdl/SdlBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/PngCodec.h"
#include "engine/backend/sdl/SdlClipboard.h"
#include "engine/backend/sdl/SdlScreenCapture.h"
#include "engine/base/Director.h"
#include "engine/base/EventListener.h"
#include "engine/base/Touch.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/testing/Harness.h"
#include "tests/engine/backend/sdl/XvfbDisplay.h"

namespace {

// A 1024 x 768 window on a private X server, over the harness's 1024 x 768 design area.
class SdlBackendTest : public ::testing::Test {
protected:
    // An ASSERT that fails here ends only SetUp, and GoogleTest still calls TearDown, so TearDown
    // has to cope with a null window_.
    void SetUp() override {
        SDL_TEST_REQUIRE_XVFB();
        window_ = engine::SdlBackend::create({"backend test", 1024, 768, true, false});
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        // The director gets a plain pointer while window_ keeps the ownership, so the window has
        // to stay alive until the director has been given another backend.
        engine::Director::getInstance().setBackend(window_.get());
        scene_ = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene_);
        // Without this frame the scene would not have been shown yet, and the presses the tests
        // send would be dropped as made too early.
        showFrame();
    }

    // One frame drawn and presented: what the player sees from now on.
    static void showFrame() { engine::Director::getInstance().mainLoop(1.0f / 60); }

    // The order matters: the director is reset while its window still exists, then pointed at the
    // harness's backend, and only then is the window destroyed. Destroying the window first would
    // leave the director with a dangling pointer.
    void TearDown() override {
        engine::Director::getInstance().reset();
        engine::Director::getInstance().setBackend(&harness_.backend());
        window_.reset();
    }

    void send(SDL_Event event) { window_->handleEvent(event); }

    // Made now, unless `madeAt` says when (in SDL's milliseconds).
    static SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                                 Uint32 madeAt = SDL_GetTicks()) {
        SDL_Event event{};
        event.type = type;
        event.button.timestamp = madeAt;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        return event;
    }
    static SDL_Event mouseMotion(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        return event;
    }
    // Looks up the key's place in the current keyboard layout and presses no modifiers. A case
    // about another layout or a modifier needs the longer form, which takes both as given.
    static SDL_Event key(SDL_Keycode code, bool repeat = false) {
        return key(code, SDL_GetScancodeFromKey(code), KMOD_NONE, repeat);
    }
    static SDL_Event key(SDL_Keycode code, SDL_Scancode place, Uint16 modifiers,
                         bool repeat = false) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = code;
        event.key.keysym.scancode = place;
        event.key.keysym.mod = modifiers;
        event.key.repeat = repeat ? 1 : 0;
        return event;
    }
    // Only reports a new size and does not change the window; a test that wants both calls
    // SDL_SetWindowSize first.
    static SDL_Event resized(int width, int height) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        event.window.data1 = width;
        event.window.data2 = height;
        return event;
    }

    // Asks SDL for the size of the whole window. The backend's getFrameSize gives the drawing area
    // without the bars, so the two differ as soon as the window is not 4:3.
    std::pair<int, int> windowSize() const {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window_->getWindow(), &width, &height);
        return {width, height};
    }

    // Declared before window_ and therefore destroyed after it, which keeps the backend that
    // TearDown hands to the director alive longer than the window.
    engine::testing::Harness harness_;
    std::unique_ptr<engine::SdlBackend> window_;
    engine::Scene* scene_ = nullptr;
};

TEST_F(SdlBackendTest, WindowPointsMapOntoTheDesignAreaYUp) {
    EXPECT_EQ(window_->getFrameSize(), engine::Size(1024, 768));
    // The height is flipped: window y 0 is design y 768 and window y 768 is design y 0. The centre
    // is the one height that stays the same, 384.
    EXPECT_EQ(window_->windowPointToDesign(0, 0), engine::Vec2(0, 768));
    EXPECT_EQ(window_->windowPointToDesign(512, 384), engine::Vec2(512, 384));
    EXPECT_EQ(window_->windowPointToDesign(1024, 768), engine::Vec2(1024, 0));
}

TEST_F(SdlBackendTest, TheMouseIsOneTouchWhileItsLeftButtonIsDown) {
    std::vector<std::string> seen;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Writes each call as phase, touch id and whole design coordinates, so one comparison of the
    // list checks order, id and position together.
    auto note = [&seen](const char* what, engine::Touch* touch) {
        seen.push_back(std::string(what) + " " + std::to_string(touch->getId()) + " " +
                       std::to_string(static_cast<int>(touch->getLocation().x)) + "," +
                       std::to_string(static_cast<int>(touch->getLocation().y)));
    };
    listener->onTouchBegan = [note](engine::Touch* t) {
        note("began", t);
        return true;
    };
    listener->onTouchMoved = [note](engine::Touch* t) { note("moved", t); };
    listener->onTouchEnded = [note](engine::Touch* t) { note("ended", t); };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, scene_);

    // This motion comes before any press, the next event is the right button and the last motion
    // follows the release; none of them may leave an entry. The three in between do: window y 668,
    // 658 and 648 become design y 100, 110 and 120.
    send(mouseMotion(50, 50));
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 668, SDL_BUTTON_RIGHT));
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 668));
    send(mouseMotion(110, 658));
    send(mouseButton(SDL_MOUSEBUTTONUP, 120, 648));
    send(mouseMotion(130, 638));
    EXPECT_EQ(seen,
              (std::vector<std::string>{"began 0 100,100", "moved 0 110,110", "ended 0 120,120"}));
}

// A press counts on the scene the player saw when making it: one made before the scene now
// running was first on screen (the second click of a double click that changed the scene, a
// click during the fade into it) reaches nothing, and nor does its release.
TEST_F(SdlBackendTest, APressMadeBeforeTheRunningSceneWasShownReachesNothing) {
    int pressed = 0;
    engine::Scene* next = engine::Scene::create();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&pressed](engine::Touch*) {
        ++pressed;
        return true;
    };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, next);
    engine::Director& director = engine::Director::getInstance();
    director.replaceScene(next);
    // Made while the old scene was still on screen, handed on only after the change.
    const Uint32 beforeTheChange = SDL_GetTicks() - 1;
    // replaceScene alone does not switch the scene; the change happens inside this call, as the
    // assertion after it confirms.
    director.mainLoop(1.0f / 60);  // the change, then the new scene's first frame
    ASSERT_EQ(director.getRunningScene(), next);

    // The timestamp lies one millisecond before the tick count read ahead of the change. It is
    // therefore older than the new scene's first frame even when the whole change takes less than
    // a millisecond.
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 668, SDL_BUTTON_LEFT, beforeTheChange));
    send(mouseButton(SDL_MOUSEBUTTONUP, 100, 668, SDL_BUTTON_LEFT, beforeTheChange));
    EXPECT_EQ(pressed, 0);

    // The same click with the current time does count. This shows that the listener works, so the
    // zero above comes from the timestamp, and that a dropped press does not block the next one.
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 668));
    send(mouseButton(SDL_MOUSEBUTTONUP, 100, 668));
    EXPECT_EQ(pressed, 1);
}

TEST_F(SdlBackendTest, AnyWindowSizeShowsTheWholeDesignAreaBetweenBars) {
    struct Case {
        int width, height;
        // The drawing area and where the design's top-left corner lies in the window.
        int frameWidth, frameHeight;
        int left, top;
    };
    // The drawing area is the largest 4:3 area that fits, and the bars share the rest. At 1000 x
    // 1000 the width decides: 1000 * 768 / 1024 = 750, which leaves 250 and a top bar of 125. At
    // 1200 x 700 the height decides: 700 * 1024 / 768 = 933.3, cut to 933, which leaves 267 and a
    // left bar of 133.
    for (const Case& c : {Case{800, 600, 800, 600, 0, 0}, Case{1000, 1000, 1000, 750, 0, 125},
                          Case{1200, 700, 933, 700, 133, 0}, Case{1280, 1000, 1280, 960, 0, 20},
                          Case{640, 900, 640, 480, 0, 210}}) {
        SDL_SetWindowSize(window_->getWindow(), c.width, c.height);
        // The event is sent by hand so that the backend takes in the new size at once, without
        // waiting for the X server's own report.
        send(resized(c.width, c.height));
        const std::string size = std::to_string(c.width) + " x " + std::to_string(c.height);
        EXPECT_EQ(windowSize(), std::make_pair(c.width, c.height)) << size << " is kept";
        EXPECT_EQ(window_->getFrameSize(), engine::Size(c.frameWidth, c.frameHeight)) << size;
        // Touches land on the design through the bars' offset, corner to corner.
        EXPECT_EQ(window_->windowPointToDesign(c.left, c.top), engine::Vec2(0, 768)) << size;
        EXPECT_EQ(window_->windowPointToDesign(c.left + c.frameWidth, c.top + c.frameHeight),
                  engine::Vec2(1024, 0))
            << size;
        // Within the point half a pixel is worth at an odd drawing width.
        const engine::Vec2 middle =
            window_->windowPointToDesign(c.left + c.frameWidth / 2, c.top + c.frameHeight / 2);
        // At a drawing width of 933 the integer half is 466, which maps to about 511.5 and not to
        // 512, hence the tolerance of 1.
        EXPECT_NEAR(middle.x, 512, 1) << size;
        EXPECT_NEAR(middle.y, 384, 1) << size;
    }
}

TEST_F(SdlBackendTest, AWindowIsNeverMadeLargerThanTheScreen) {
    const int screenWidth = sdl_test::XvfbDisplay::kScreenWidth;
    const int screenHeight = sdl_test::XvfbDisplay::kScreenHeight;
    auto wide = engine::SdlBackend::create({"wide", 2048, 1536, true, true});
    ASSERT_NE(wide, nullptr);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(wide->getWindow(), &width, &height);
    EXPECT_LE(width, screenWidth);
    EXPECT_LE(height, screenHeight);
    // Multiplying crosswise compares the aspect with 4:3 in whole numbers, free of rounding: 1280
    // x 960, for example, gives 3840 on both sides.
    EXPECT_EQ(width * 3, height * 4) << "shrunk with its aspect: " << width << " x " << height;

    // Back from fullscreen, a window the player had made too large for the screen fits it.
    SDL_SetWindowSize(window_->getWindow(), 1280, 1024);
    send(resized(1280, 1024));
    window_->setFullscreen(true);
    window_->setFullscreen(false);
    EXPECT_LE(windowSize().first, screenWidth);
    EXPECT_LE(windowSize().second, screenHeight);
}

// Three requests give two calls. The first F11 switches to fullscreen, setFullscreen(true) then
// changes nothing and stays silent, and the second F11 switches back. Observers hear changes of
// state, not requests.
TEST_F(SdlBackendTest, TheFullscreenObserverHearsEverySwitch) {
    std::vector<bool> heard;
    window_->setFullscreenObserver([&heard](bool fullscreen) { heard.push_back(fullscreen); });
    send(key(SDLK_F11));
    window_->setFullscreen(true);
    send(key(SDLK_F11));
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_FALSE(window_->isFullscreen());
}

TEST_F(SdlBackendTest, F11TogglesFullscreenWithBarsKeepingTheDesignAspect) {
    std::string handed;
    window_->setKeyHandler([&handed](char character) { handed += character; });
    send(key(SDLK_F11));
    // Switching makes SDL queue window events of its own; they are handled here, before the sizes
    // are read.
    window_->pumpEvents();
    ASSERT_TRUE(window_->isFullscreen());
    // The 1280 x 1024 screen shows the 4:3 design area at full width between bars.
    EXPECT_EQ(window_->getFrameSize(), engine::Size(1280, 960));
    // The scale is 1280 / 1024 = 1.25, so the design is 768 * 1.25 = 960 high and the bars are
    // (1024 - 960) / 2 = 32 each. The window point (640, 32) is thus the middle of the design's
    // top edge.
    EXPECT_EQ(window_->windowPointToDesign(640, 32), engine::Vec2(512, 768));

    send(key(SDLK_F11));
    window_->pumpEvents();
    EXPECT_FALSE(window_->isFullscreen());
    EXPECT_EQ(window_->getFrameSize(), engine::Size(1024, 768));
    EXPECT_EQ(handed, "") << "the window's own key is not the game's";
}

TEST_F(SdlBackendTest, KeysReachTheKeyHandlerAsCharactersOncePerPress) {
    struct KeyCase {
        const char* name;
        SDL_Event event;
        std::string handed;  // the characters handed on, in order
    };
    // The expected strings spell out the rules. Letters arrive in upper case whatever Shift or
    // Caps Lock say, and a top row digit follows the key's place, not the character printed on it.
    // Ctrl or Alt withholds a letter but Ctrl does not withhold Escape, and repeats of a held key
    // hand on nothing.
    const std::vector<KeyCase> cases = {
        {"EscapeAsTheBackKey", key(SDLK_ESCAPE), "\x1b"},
        {"EscapeWithCtrl", key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_LCTRL), "\x1b"},
        {"LowerCaseLetter", key(SDLK_f), "F"},
        {"ShiftedLetter", key(SDLK_u, SDL_SCANCODE_U, KMOD_LSHIFT), "U"},
        {"CapsLockLetter", key(SDLK_q, SDL_SCANCODE_Q, KMOD_CAPS), "Q"},
        {"TopRowDigit", key(SDLK_3), "3"},
        // An AZERTY top row prints '&' on the key where others print 1.
        {"TopRowDigitOfAnotherLayout", key(SDLK_AMPERSAND, SDL_SCANCODE_1, KMOD_NONE), "1"},
        {"KeypadDigit", key(SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NUM), "4"},
        {"Space", key(SDLK_SPACE), " "},
        {"HeldKeyRepeats", key(SDLK_f, true), ""},
        {"LetterWithCtrl", key(SDLK_s, SDL_SCANCODE_S, KMOD_LCTRL), ""},
        {"LetterWithAlt", key(SDLK_f, SDL_SCANCODE_F, KMOD_RALT), ""},
        {"KeyTheGameHasNoUseFor", key(SDLK_TAB), ""},
    };
    for (const KeyCase& c : cases) {
        std::string handed;
        // The string lives for one case only, so each round sets a new handler in place of the one
        // that refers to the previous string.
        window_->setKeyHandler([&handed](char character) { handed += character; });
        send(c.event);
        EXPECT_EQ(handed, c.handed) << c.name;
    }
}

TEST_F(SdlBackendTest, TheWheelDragsTheContentUnderThePointerAndTapsNothing) {
    auto* view = engine::ScrollView::create({1024, 768});
    view->setDirection(engine::ScrollView::Direction::Vertical);
    view->setContentSize({1024, 2000});
    // Content 2000 high in a view of 768 can have offsets from 768 - 2000 = -1232, where its top
    // shows, to 0, where its bottom shows. Starting at -600 leaves room both ways.
    view->setContentOffset({0, -600});
    scene_->addChild(view);
    std::vector<std::string> seen;
    engine::Director::getInstance().getEventDispatcher().setTouchObserver(
        [&seen](engine::EventDispatcher::TouchPhase phase, int id, engine::Vec2 at) {
            seen.push_back(std::to_string(static_cast<int>(phase)) + " " + std::to_string(id) +
                           " " + std::to_string(static_cast<int>(at.y)));
        });
    struct Case {
        const char* name;
        Sint32 notches;
        Uint32 direction;
        float offsetAfter;
    };
    // Turned away from the player the content comes down, showing what lies above; the offset
    // stays within the content's bounds.
    for (const Case& c : {Case{"AwayShowsWhatIsAbove", 1, SDL_MOUSEWHEEL_NORMAL, -680},
                          Case{"TowardsShowsWhatIsBelow", -3, SDL_MOUSEWHEEL_NORMAL, -440},
                          Case{"AFlippedWheelTurnsTheOtherWay", 1, SDL_MOUSEWHEEL_FLIPPED, -360},
                          Case{"NoFurtherThanTheTop", 12, SDL_MOUSEWHEEL_NORMAL, -1232}}) {
        seen.clear();
        SDL_Event wheel{};
        wheel.type = SDL_MOUSEWHEEL;
        wheel.wheel.y = c.notches;
        wheel.wheel.direction = c.direction;
        wheel.wheel.mouseX = 512;
        wheel.wheel.mouseY = 400;
        ASSERT_EQ(SDL_PushEvent(&wheel), 1) << SDL_GetError();
        window_->pumpEvents();
        EXPECT_FLOAT_EQ(view->getContentOffset().y, c.offsetAfter) << c.name;
        // The distance the drag should cover, positive when the pointer is pulled down. The drag
        // starts at design y 768 - 400 = 368, so one notch ends at 288. It covers its full way
        // even when the content stops at its bound. Its touch id is 2, apart from the mouse's 0.
        const int pulled =
            static_cast<int>(c.direction == SDL_MOUSEWHEEL_FLIPPED ? -c.notches : c.notches) *
            static_cast<int>(engine::SdlBackend::kWheelStepPoints);
        // Began, moved and called off (never ended): a recording holds the drag, and nothing
        // under the pointer takes it for a tap.
        EXPECT_EQ(seen, (std::vector<std::string>{"0 2 368", "1 2 " + std::to_string(368 - pulled),
                                                  "3 2 " + std::to_string(368 - pulled)}))
            << c.name;
    }
    // The observer refers to the local list, so it is taken off before that list goes out of
    // scope.
    engine::Director::getInstance().getEventDispatcher().setTouchObserver(nullptr);
}

// The arrow keys scroll what lies at the middle of the window, a wheel notch a press, and go on
// while held; like the wheel they tap nothing.
TEST_F(SdlBackendTest, TheArrowKeysScrollAsTheWheelDoesForAsLongAsTheyAreHeld) {
    auto* view = engine::ScrollView::create({1024, 768});
    view->setDirection(engine::ScrollView::Direction::Vertical);
    view->setContentSize({1024, 2000});
    view->setContentOffset({0, -600});
    scene_->addChild(view);
    std::string handed;
    window_->setKeyHandler([&handed](char character) { handed += character; });
    struct Case {
        const char* name;
        SDL_Keycode key;
        Uint8 repeat;
        float offsetAfter;
    };
    // Each case starts from the offset the last one left: -600, -680, -760 and back to -680, where
    // the sideways key leaves it. Unlike a character key, an arrow acts on its repeat events too.
    for (const Case& c :
         {Case{"UpShowsWhatIsAbove", SDLK_UP, 0, -680}, Case{"HeldItGoesOn", SDLK_UP, 1, -760},
          Case{"DownShowsWhatIsBelow", SDLK_DOWN, 0, -680},
          Case{"SidewaysMovesNoVerticalView", SDLK_LEFT, 0, -680}}) {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = c.key;
        key.key.repeat = c.repeat;
        ASSERT_EQ(SDL_PushEvent(&key), 1) << SDL_GetError();
        window_->pumpEvents();
        EXPECT_FLOAT_EQ(view->getContentOffset().y, c.offsetAfter) << c.name;
    }
    EXPECT_EQ(handed, "") << "an arrow is no key of the game's";
}

TEST_F(SdlBackendTest, TheRightButtonIsHandedOnAsCancelOncePerPress) {
    std::string handed;
    window_->setKeyHandler([&handed](char character) { handed += character; });
    for (const SDL_Event& event : {mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT),
                                   mouseButton(SDL_MOUSEBUTTONUP, 100, 100, SDL_BUTTON_RIGHT),
                                   mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_MIDDLE)}) {
        // SDL_PushEvent takes a pointer to a changeable event, while the elements of the list are
        // const, so a copy is pushed.
        SDL_Event pushed = event;
        ASSERT_EQ(SDL_PushEvent(&pushed), 1) << SDL_GetError();
    }
    window_->pumpEvents();
    // Exactly one character is expected for three events: neither the release of the right button
    // nor the middle button may add another.
    EXPECT_EQ(handed, std::string(1, engine::SdlBackend::kCancelKey));
}

TEST_F(SdlBackendTest, ClosingTheWindowAsksToQuit) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(window_->isQuitRequested());
    // Closing is only noted as a request here; the window itself stays until the fixture destroys
    // it.
    send(quit);
    EXPECT_TRUE(window_->isQuitRequested());
}

TEST_F(SdlBackendTest, ScreenCaptureWritesThePictureTheDirectorDraws) {
    scene_->addChild(engine::LayerColor::create({0, 200, 0, 255}, 1024, 384));
    engine::SdlScreenCapture capture(*window_);
    const std::string path = harness_.writableDir() + "shot.png";
    // No frame is shown between adding the layer and this call, so the capture has to deliver the
    // scene as it stands now, not the last picture presented.
    ASSERT_TRUE(capture.capture(path));

    std::vector<unsigned char> bytes = engine::FileUtils::getInstance().getDataFromFile(path);
    auto image = engine::PngCodec::decode(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 1024);
    ASSERT_EQ(image->height, 768);
    // Pixels lie row by row from the top, four bytes each, with green as the second. For (100,
    // 700) the index is (700 * 1024 + 100) * 4 + 1 = 2867601. The size assertions above keep these
    // indices within the picture.
    auto green = [&](int x, int y) { return image->pixels[(y * 1024 + x) * 4 + 1]; };
    EXPECT_EQ(green(100, 700), 200) << "the lower half is the layer";
    EXPECT_EQ(green(100, 100), 0) << "the upper half is empty";

    // A folder that does not exist has to come back as false, so that callers can tell that no
    // file was written.
    EXPECT_FALSE(capture.capture(harness_.writableDir() + "no/such/folder/shot.png"));
}

TEST_F(SdlBackendTest, ClipboardKeepsTheTextItWasGiven) {
    // Text beyond ASCII and a line break have to come back byte for byte. The fixture is needed
    // although window_ is not used, because SDL's clipboard works only once its video part is
    // running.
    ASSERT_TRUE(engine::SdlClipboard::setText("Hearthward 守望炉火\nhttps://example.org/"));
    EXPECT_EQ(engine::SdlClipboard::getText(), "Hearthward 守望炉火\nhttps://example.org/");
}

}  // namespace

#pragma once

#include <functional>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/scene/LayerColor.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class Ref;
class Sprite;
class Touch;
}  // namespace engine

// What the screens laid over the battle share: a half-black layer over the visible screen that
// keeps every touch from what lies below, so that only the screen's own buttons react; the
// pictures of one sprite sheet, loaded for the language and released again; one menu at the
// origin for the buttons.
class ModalScreenLayer : public engine::LayerColor {
public:
    static constexpr int kClickSound = 4;

    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

    const engine::Size& getVisibleSize() const { return visibleSize_; }
    // Null until the screen has built its buttons.
    engine::Menu* getMenu() const { return menu_; }

    // `base` + `factor` × `size`, reckoned in double precision as the layouts are.
    static float offset(double base, double factor, double size);
    // "07/20": the waves with a leading zero below 9, then the level's waves.
    static std::string waveCountText(int waves, int maxWaves);

protected:
    using Callback = std::function<void(engine::Ref*)>;

    // Reads the visible size and lays the shade over it.
    bool initShade();
    // "themes/layer/<folder>/<stem>_<language>.plist".
    static std::string languageSheet(const std::string& folder, const std::string& stem);
    void loadSheet(const std::string& plistPath);
    // Removes the frames of the loaded sheet, then every texture nothing uses any more.
    void unloadSheet();
    void swallowTouches();

    engine::Sprite* addPicture(const std::string& frameName, engine::Vec2 at, int zOrder);
    // Made and added on first use.
    engine::Menu* menu(int zOrder = 0);
    // A button of two sheet frames, into the screen's menu.
    engine::MenuItemSprite* addFrameButton(const std::string& normal, const std::string& pressed,
                                           Callback callback);
    // A button of two picture files, into the screen's menu.
    engine::MenuItemSprite* addFileButton(const std::string& normal, const std::string& pressed,
                                          Callback callback);
    engine::Label* addLabel(const std::string& text, float fontSize, engine::Vec2 at, int zOrder);
    // A left-aligned line in a box `width` wide, centred on `at`.
    engine::Label* addBoxedLabel(const std::string& text, float fontSize, float width,
                                 engine::Vec2 at, int zOrder);
    // A close button of two sheet frames over the top right corner (`right`, `top`) of a panel.
    engine::MenuItemSprite* addCornerCloseButton(const std::string& normal,
                                                 const std::string& pressed, double right,
                                                 double top, Callback callback);
    // The button that pays free gems for a video, in the screen's top left corner.
    engine::MenuItemSprite* addVideoGemsButton(Callback callback);
    // The player's gems in decimal, centred in a box of 0.7 of `plate`'s size, a little right of
    // its middle.
    engine::Label* addGemCounter(const engine::MenuItemSprite* plate);
    // Texts of the screens that sell for gems and pay gems for videos.
    static std::string lackOfGemsText();
    static std::string gemsGrantedText(int gems);
    static std::string gemsVideoFailedText();

    // A message box over this screen.
    void showMessage(const std::string& text);
    // Takes the screen away with clean-up; it stays valid until the calling handler returns.
    void close();
    // Leaves the battle for level selection (the scene changes at the next frame).
    static void goToLevelSelection();

    engine::Size visibleSize_;

private:
    engine::MenuItemSprite* addButton(engine::Sprite* normal, engine::Sprite* pressed,
                                      Callback callback);

    std::string sheet_;
    engine::Menu* menu_ = nullptr;  // a child
};

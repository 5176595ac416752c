#pragma once

#include <string>

#include "battle/WavePreview.h"
#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
class LayerColor;
class MenuItemSprite;
}  // namespace engine

// The HUD's look at the coming wave: one line (the wave's number, a boss warning, a mark when
// some built tower cannot hit one of its kinds) that a tap opens into a row per monster kind,
// its picture, its count and that mark; another tap closes it. It reads the wave rows afresh
// twice a second, so towers built or sold and a new wave show without being told.
class NextWavePanel : public engine::Node {
public:
    static constexpr float kWidth = 290;
    static constexpr float kLineHeight = 30;
    static constexpr float kRowHeight = 40;
    static constexpr float kRefreshSeconds = 0.5f;

    static NextWavePanel* create();
    bool init() override;

    // Reads the level's rows for the wave after the one being played.
    void refresh();
    void toggle();
    bool isOpen() const { return open_; }
    int getShownBatch() const { return shownBatch_; }
    const WavePreview& getPreview() const { return preview_; }
    // The one line, as it reads now.
    std::string headerText() const;
    engine::MenuItemSprite* getToggleButton() const { return toggleButton_; }

    NextWavePanel() = default;

private:
    void layout();
    void addRow(const WavePreview::Kind& kind, float top);
    bool someKindEscapes() const;

    bool open_ = false;
    int shownBatch_ = 0;
    bool lastWave_ = false;
    WavePreview preview_;
    engine::LayerColor* plate_ = nullptr;             // a child
    engine::Label* header_ = nullptr;                 // a child
    engine::Node* rows_ = nullptr;                    // a child
    engine::MenuItemSprite* toggleButton_ = nullptr;  // in a child menu
};

#pragma once

#include "engine/scene/Node.h"

namespace engine {
class ProgressBar;
}  // namespace engine

// A monster's health bar: a background and a bar filling from the left, both centred on it.
class MonsterHP : public engine::Node {
public:
    static MonsterHP* create(int maxHp);
    using Node::init;
    bool init(int maxHp);

    // Shows hp out of the maximum; a maximum below 1 shows an empty bar.
    void setMonsterHPProgress(int hp);
    engine::ProgressBar* getProgressBar() const { return bar_; }

    MonsterHP();

protected:
    ~MonsterHP() override;

private:
    int maxHp_ = 0;
    engine::ProgressBar* bar_ = nullptr;  // a child
};

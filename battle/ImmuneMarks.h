#pragma once

#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

class MonsterBase;
struct MonsterInfo;
class TowerBase;

// A small "immune" over every monster that stands in the range of a built tower that cannot
// hit it: the tower lets it walk by, and the mark says why. Drawn on the map's top layer and
// only looked at; it reads the registries a few times a second and changes nothing in them.
class ImmuneMarks : public engine::Node {
public:
    static constexpr float kRefreshSeconds = 0.2f;

    static ImmuneMarks* create();
    bool init() override;

    void refresh();
    // True when some tower has `monster` in range and cannot attack it.
    static bool isIgnoredByATower(MonsterBase& monster,
                                  const std::vector<engine::RefPtr<TowerBase>>& towers);
    int getMarkCount() const { return shown_; }

    ImmuneMarks() = default;

private:
    static unsigned kindBit(int towerType);
    static unsigned kindsThatCannotAttack(const MonsterInfo& monster);
    engine::Node* markAt(int index);

    int shown_ = 0;
};

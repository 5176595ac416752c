#pragma once

#include <array>
#include <vector>

#include "battle/TowerKind.h"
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
    int getMarkCount() const { return shown_; }

    ImmuneMarks() = default;

private:
    // True when some built tower has `monster` in range and cannot attack it.
    bool isIgnoredByATower(MonsterBase& monster) const;
    static int kindIndex(int towerType);
    static unsigned kindBit(int towerType);
    static unsigned kindsThatCannotAttack(const MonsterInfo& monster);
    engine::Node* markAt(int index);

    int shown_ = 0;
    // During a refresh, the built towers of each kind, and last those of no known kind.
    std::array<std::vector<const TowerBase*>, TowerKind::kCount + 1> towersByKind_;
};

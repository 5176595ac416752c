#pragma once

#include <optional>
#include <string>
#include <vector>

namespace assetgen {

// What the shipped game database asks to be drawn: monster kinds, tower grades with their
// bullets and hits, and levels with their maps. Only rows in use (status 1) count, as in the game.
class GameContent {
public:
    struct Monster {
        int id = 0;
        std::string code;
        std::string name;
        std::string image;
        int imageNum = 0;
        int speed = 0;
        int hp = 0;
        int isBoss = 0;
        int arrowAttack = 1;
        int thunderAttack = 1;
        int turretAttack = 1;
        int venomAttack = 1;
    };

    struct Tower {
        int id = 0;
        int type = 0;
        int grade = 0;
        std::string code;
        std::string image;
        int imageNum = 0;
        std::string bulletImage;
        int bulletImageNum = 0;
        std::string hitImage;
        int hitImageNum = 0;
    };

    struct Level {
        int id = 0;
        int pageId = 0;
        int levelNum = 0;
        std::string pageCode;
        std::string bgImage;
        std::string smallImage;
        std::string path1;
        std::string path2;
        std::string towerPath;
        // The map picture's height in design points when the level's parameters give one
        // ("map_height=1356"), else 0.
        float mapHeight = 0;
    };

    static std::optional<GameContent> load(const std::string& databasePath, std::string* why);

    const std::vector<Monster>& monsters() const { return monsters_; }
    const std::vector<Tower>& towers() const { return towers_; }
    const std::vector<Level>& levels() const { return levels_; }

    // The value of `key` in a "key=value&key=value" parameter text; empty when absent.
    static std::string parameterOf(const std::string& params, const std::string& key);

private:
    std::vector<Monster> monsters_;
    std::vector<Tower> towers_;
    std::vector<Level> levels_;
};

}  // namespace assetgen

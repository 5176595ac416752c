#pragma once

#include <string>

struct VersionConfig;

// The player's progress, wallet, switches and the remote settings, kept in the engine's settings
// store. Every setter flushes the store at once.
class UserDefaultUtil {
public:
    // Seeds a new installation and resets the values that last one run.
    static void init();

    static int getUserLevelID(int page);
    static void setUserLevelID(int page, int level);
    static bool getIsAllPassLevel(int page);
    static void setIsAllPassLevel(int page, bool flag);
    static int getUserLevelStar(int page, int level);
    // Keeps the best count: a lower one never replaces a higher one.
    static void setUserLevelStar(int page, int level, int stars);
    static int getUserScroeNum(int mode, int category);
    static void setUserScroeNum(int mode, int category, int score);

    // Setters store negative amounts as 0; adders store the sum, held at the limits of int.
    static int getUserGemStone();
    static void setUserGemStone(int gems);
    static void addUserGemStone(int gems);
    static int getIceSkillNum();
    static void setIceSkillNum(int charges);
    static void addIceSkillNum(int charges);
    static int getBombSkillNum();
    static void setBombSkillNum(int charges);
    static void addBombSkillNum(int charges);
    static int getBigBombSkillNum();
    static void setBigBombSkillNum(int charges);
    static void addBigBombSkillNum(int charges);

    static int getCurrPlayPageID();
    static void setCurrPlayPageID(int id);
    static std::string getCurrPlayPageCode();
    static void setCurrPlayPageCode(const std::string& code);
    static int getCurrPlayLevelID();
    static void setCurrPlayLevelID(int level);

    static bool isOpenSound();
    static void setOpenSound(bool on);
    static bool isOpenMusic();
    static void setOpenMusic(bool on);
    // Volumes from 0 to 100 (full, the default); a value outside is stored at the nearer end.
    static int getMusicVolume();
    static void setMusicVolume(int volume);
    static int getSoundVolume();
    static void setSoundVolume(int volume);
    static bool isFullscreen();
    static void setFullscreen(bool on);
    static bool isHaveShowGuide();
    static void setHavaShowGuide(bool shown);
    static bool isHaveJionInUsertop();
    static void setHavaJionInUsertop(bool joined);
    // Belongs to this application version: a new version asks again.
    static bool isHaveComment();
    static void setHaveComment(bool done);
    static int getGameOverCount();
    static void setGameOverCount(int count);
    // Counts 1 to 100, then starts again at 1.
    static void addGameOverOneCount();
    static int getHaveShowHelpTipCount();
    static void addHaveShowHelpTipOneCount();
    static int getShowTargetTipCount();
    static void addShowTargetTipOneCount();
    static bool getIsUpdateFLevelMonter();
    static void setIsUpdateFLevelMonter(bool flag);

    static std::string getUserNicename();
    static void setUserNicename(const std::string& name);
    static std::string getTFBaseDataRequestTime();
    static void setTFBaseDataRequestTime(const std::string& time);
    static std::string getTFLevelMonterRequestTime();
    static void setTFLevelMonterRequestTime(const std::string& time);

    // Stores every remote switch and link of `config` (also the zero and empty ones) with one
    // flush, then hands the config-params text to the host.
    static void setVersionConfig(VersionConfig config);
    static int getVersionConfigForInt(const std::string& key, int defaultValue);
    static bool getVersionConfigForBool(const std::string& key, bool defaultValue);
    static std::string getVersionConfigForStr(const std::string& key,
                                              const std::string& defaultValue);
    // One value of the remote config-params text, or `defaultValue` when it is empty or absent.
    static std::string getConfigParamsWithKeyName(const std::string& name,
                                                  const std::string& defaultValue);
};

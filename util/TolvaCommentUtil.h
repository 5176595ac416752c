#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {
class ActionInterval;
}

// Language, text and geometry helpers and the platform queries of the game.
class TolvaCommentUtil {
public:
    // Language codes: resource names carry them in place of "%s" (share_en.plist).
    static constexpr const char* LANGUAGE_EN = "en";
    static constexpr const char* LANGUAGE_TW = "tw";
    static constexpr const char* LANGUAGE_ZH = "zh";

    static std::string getLanguageType();
    static bool getIsTaiwanChinese();

    // Every piece between delimiters, empty ones included; an empty delimiter leaves the text
    // whole.
    static std::vector<std::string> splitStr(std::string text, std::string delimiter);
    // The value of `key` in a "key=value&key=value" text: everything after the pair's first "=".
    // The first pair wins; empty if absent.
    static std::string getConfigParamWithKey(const std::string& key, const std::string& params);
    static bool isNumber(const std::string& text);

    static std::string UrlEncode(const std::string& text);
    static std::string UrlDecode(const std::string& text);
    static unsigned char ToHex(unsigned char value);
    static unsigned char FromHex(unsigned char digit);

    // The node rotation (clockwise degrees) that turns `offset` towards `to` as seen from `from`.
    static float getRotation(float offset, engine::Vec2 from, engine::Vec2 to);
    // Control points of a lobbed flight of `height` points; `angle` in degrees.
    // A lobbed flight from `start` to `end` over `duration` seconds, eased in and out.
    static engine::ActionInterval* createParabola(float duration, engine::Vec2 start,
                                                  engine::Vec2 end, float height, float angle);
    static engine::Vec2 getParabolaPoint1(engine::Vec2 start, engine::Vec2 end, float height,
                                          float angle);
    static engine::Vec2 getParabolaPoint2(engine::Vec2 start, engine::Vec2 end, float height,
                                          float angle);

    // Milliseconds since 1970-01-01 UTC.
    static int64_t getCurrentTime();

    static std::string getDeviceInfo();
    static int getMobileType();
    static int getMobileModel();
    static bool isIPhoneX();
    static bool isIPad();
    static bool isExistNetwork();
    static int getNetworkType();
    static bool isExistNetworkWithHostName(const std::string& hostName);
    static std::string getOpenUUIDValue();
    static void playSystemSoundVibrate();
};

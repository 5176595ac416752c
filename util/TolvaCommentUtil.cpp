/*
 * Collects stateless helpers for language, text, geometry and time, plus the platform queries.
 * Only the locale check and getDeviceInfo reach the host, both through askHost; the language code
 * and the other device and network queries answer with constants. The text helpers build on each
 * other, with parameter lookup running on splitStr and the URL functions on the engine's
 * PercentCodec. createParabola takes its two control points from the public getters, so a caller
 * can obtain the very points the flight uses.
 */
#include "util/TolvaCommentUtil.h"

#include <sys/time.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <locale>
#include <numbers>
#include <sstream>
#include <string_view>

#include "engine/action/BezierTo.h"
#include "engine/action/EaseInOut.h"
#include "engine/core/PercentCodec.h"
#include "host/HostBridge.h"

namespace {

constexpr const char* kHostClass = "AppActivity";
// JNI notation for a method that takes no arguments and returns a java.lang.String; a host method
// asked through askHost must have this shape.
constexpr const char* kStringSignature = "()Ljava/lang/String;";

// Matched whole and case-sensitively, hence the separate spellings; a form not listed, such as
// "zh_TW", does not count.
constexpr std::array<std::string_view, 8> kTraditionalChineseLocales = {
    "zh-TW", "zh-tw", "zh-rTW", "zh-rtw", "zh-HK", "zh-hk", "zh-rHK", "zh-rhk"};

// Explicit ASCII ranges, because std::isalnum depends on the C locale and could accept other
// bytes.
bool isAsciiAlphanumeric(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isUnreserved(unsigned char c) {
    return isAsciiAlphanumeric(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

std::string askHost(const char* methodName) {
    return host::HostBridge::getInstance().callStaticStringMethod(kHostClass, methodName,
                                                                  kStringSignature);
}

// `angle` is in degrees, while std::cos wants radians. At 90 degrees the cosine term is
// practically 0, so a start.y of 100 and a height of 50 give 150.
float parabolaControlY(engine::Vec2 start, float controlX, float height, float angle) {
    double radians = angle * std::numbers::pi / 180;
    return static_cast<float>(start.y + height + std::cos(radians) * controlX);
}

}  // namespace

// A constant, so LanguageText::pick yields the English version whatever locale the host reports.
std::string TolvaCommentUtil::getLanguageType() {
    return LANGUAGE_EN;
}

bool TolvaCommentUtil::getIsTaiwanChinese() {
    const std::string locale = askHost("getLanguage");
    return std::find(kTraditionalChineseLocales.begin(), kTraditionalChineseLocales.end(),
                     locale) != kTraditionalChineseLocales.end();
}

// Yields one piece more than there are delimiters: "a&&b" at "&" gives "a", "" and "b", and an
// empty text gives one empty piece.
std::vector<std::string> TolvaCommentUtil::splitStr(std::string text, std::string delimiter) {
    if (delimiter.empty()) {
        return {text};
    }
    // Searching the text itself, not the text with a delimiter appended, so that a delimiter
    // which overlaps the text's end ("a&" at "&&") cannot swallow it.
    std::vector<std::string> pieces;
    std::size_t position = 0;
    for (std::size_t found = text.find(delimiter); found != std::string::npos;
         found = text.find(delimiter, position)) {
        pieces.push_back(text.substr(position, found - position));
        position = found + delimiter.size();
    }
    pieces.push_back(text.substr(position));
    return pieces;
}

std::string TolvaCommentUtil::getConfigParamWithKey(const std::string& key,
                                                    const std::string& params) {
    // Only the first "=" ends the key: a value may hold more of them (a link with a query).
    for (const std::string& pair : splitStr(params, "&")) {
        const std::size_t equals = pair.find('=');
        // Compares the whole name before the "=", so key "id" matches neither "uid=3" nor "id2=3".
        // A pair without "=" is skipped.
        if (equals != std::string::npos && pair.compare(0, equals, key) == 0) {
            return pair.substr(equals + 1);
        }
    }
    return {};
}

bool TolvaCommentUtil::isNumber(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double number = 0;
    if (!(in >> number)) {
        return false;
    }
    char rest = 0;
    // Reading a char skips blanks, so "12 " still counts as a number while "12a" does not.
    return !(in >> rest);
}

std::string TolvaCommentUtil::UrlEncode(const std::string& text) {
    // Spaces are exempted here and become "+" afterwards. A "+" in the text is already "%2B" by
    // then, so the two stay distinct: "a b+c" becomes "a+b%2Bc".
    std::string encoded = engine::PercentCodec::encode(
        text, [](unsigned char byte) { return !isUnreserved(byte) && byte != ' '; });
    std::replace(encoded.begin(), encoded.end(), ' ', '+');
    return encoded;
}

std::string TolvaCommentUtil::UrlDecode(const std::string& text) {
    using Codec = engine::PercentCodec;
    return *Codec::decode(text, Codec::Malformed::Kept, Codec::Plus::Space);
}

unsigned char TolvaCommentUtil::ToHex(unsigned char value) {
    return static_cast<unsigned char>(engine::PercentCodec::hexDigit(value));
}

// Expects a hexadecimal digit and does not check for one: 'b' gives 98 - 97 + 10 = 11.
unsigned char TolvaCommentUtil::FromHex(unsigned char digit) {
    if (digit >= 'A' && digit <= 'Z') {
        return static_cast<unsigned char>(digit - 'A' + 10);
    }
    if (digit >= 'a' && digit <= 'z') {
        return static_cast<unsigned char>(digit - 'a' + 10);
    }
    return static_cast<unsigned char>(digit - '0');
}

// atan2 gives counter-clockwise radians; the factor -180 and the division by pi turn them into
// clockwise degrees. Looking straight up gives -90, so an offset of 90 results in 0.
float TolvaCommentUtil::getRotation(float offset, engine::Vec2 from, engine::Vec2 to) {
    const float turned = -180.0f * std::atan2(to.y - from.y, to.x - from.x);
    return static_cast<float>(offset + turned / std::numbers::pi);
}

engine::ActionInterval* TolvaCommentUtil::createParabola(float duration, engine::Vec2 start,
                                                         engine::Vec2 end, float height,
                                                         float angle) {
    engine::BezierConfig curve;
    curve.controlPoint1 = getParabolaPoint1(start, end, height, angle);
    curve.controlPoint2 = getParabolaPoint2(start, end, height, angle);
    curve.endPosition = end;
    // The easing wraps the whole curve: it changes the pace along the path, not its shape.
    return engine::EaseInOut::create(engine::BezierTo::create(duration, curve), 0.7f);
}

engine::Vec2 TolvaCommentUtil::getParabolaPoint1(engine::Vec2 start, engine::Vec2 end, float height,
                                                 float angle) {
    // A quarter of the way across, while the second point lies halfway: from x 0 to 400 they sit
    // at 100 and 200.
    const float x = start.x + (end.x - start.x) * 0.25f;
    return {x, parabolaControlY(start, x, height, angle)};
}

engine::Vec2 TolvaCommentUtil::getParabolaPoint2(engine::Vec2 start, engine::Vec2 end, float height,
                                                 float angle) {
    const float x = start.x + (end.x - start.x) * 0.5f;
    return {x, parabolaControlY(start, x, height, angle)};
}

int64_t TolvaCommentUtil::getCurrentTime() {
    timeval now{};
    gettimeofday(&now, nullptr);
    // Widened before multiplying, so the milliseconds cannot overflow a 32-bit time_t. This is
    // wall-clock time, which jumps when the system clock is set.
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000;
}

std::string TolvaCommentUtil::getDeviceInfo() {
    return askHost("getDeviceInfo");
}

int TolvaCommentUtil::getMobileType() {
    return 9;
}

int TolvaCommentUtil::getMobileModel() {
    return 2;
}

bool TolvaCommentUtil::isIPhoneX() {
    return false;
}

bool TolvaCommentUtil::isIPad() {
    return false;
}

// Answers true without probing, so a caller learns of a lost connection only from the request
// itself.
bool TolvaCommentUtil::isExistNetwork() {
    return true;
}

int TolvaCommentUtil::getNetworkType() {
    return 1;
}

bool TolvaCommentUtil::isExistNetworkWithHostName(const std::string& /*hostName*/) {
    return true;
}

std::string TolvaCommentUtil::getOpenUUIDValue() {
    return {};
}

void TolvaCommentUtil::playSystemSoundVibrate() {}

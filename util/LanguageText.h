#pragma once

#include <string>

// A text in the language of the build: the English one for "en", the traditional-Chinese one
// for "tw", the simplified-Chinese one for any other code.
class LanguageText {
public:
    static std::string pick(const std::string& zh, const std::string& tw, const std::string& en);
    static std::string pickFor(const std::string& language, const std::string& zh,
                               const std::string& tw, const std::string& en);
};

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "util/Translation.h"

// A text in the language of the build: the English one for "en", the traditional-Chinese one
// for "tw", the simplified-Chinese one for any other code. The values given fill the text's marks:
// the n-th "{}" takes the n-th value, "{0}".."{9}" the value of that number, so a
// language may place the values in its own order. Marks without a value stay as they are.
class LanguageText {
public:
    static std::string pick(const Translation& text,
                            const std::vector<std::string_view>& values = {});
    static std::string pickFor(const std::string& language, const Translation& text,
                               const std::vector<std::string_view>& values = {});

private:
    static std::string fill(std::string_view pattern, const std::vector<std::string_view>& values);
};

/*
 * Chooses one of a text's three languages, then copies it with the marks replaced by the caller's
 * values. Both public entries end in fill, which makes a single pass over the pattern alone, so
 * braces inside an inserted value are never taken for marks.
 */
#include "util/LanguageText.h"

#include "util/TolvaCommentUtil.h"

std::string LanguageText::pick(const Translation& text,
                               const std::vector<std::string_view>& values) {
    return pickFor(TolvaCommentUtil::getLanguageType(), text, values);
}

std::string LanguageText::pickFor(const std::string& language, const Translation& text,
                                  const std::vector<std::string_view>& values) {
    if (language == TolvaCommentUtil::LANGUAGE_EN) {
        return fill(text.en, values);
    }
    if (language == TolvaCommentUtil::LANGUAGE_TW) {
        return fill(text.tw, values);
    }
    return fill(text.zh, values);
}

std::string LanguageText::fill(std::string_view pattern,
                               const std::vector<std::string_view>& values) {
    std::string text;
    std::size_t next = 0;
    for (std::size_t at = 0; at < pattern.size();) {
        const std::size_t close =
            pattern[at] == '{' ? pattern.find('}', at) : std::string_view::npos;
        const std::string_view digits = close == std::string_view::npos
                                            ? std::string_view{}
                                            : pattern.substr(at + 1, close - at - 1);
        // One digit at most, so "{10}" is copied as it stands.
        const bool numbered =
            !digits.empty() && digits.size() == 1 && digits[0] >= '0' && digits[0] <= '9';
        const std::size_t index = numbered ? static_cast<std::size_t>(digits[0] - '0') : next;
        // With values a and b, "{} {0} {}" becomes "a a b", as a numbered mark leaves next alone.
        // An unclosed brace, other content or an index past the values falls to the plain copy.
        if (close != std::string_view::npos && (digits.empty() || numbered) &&
            index < values.size()) {
            text.append(values[index]);
            next += numbered ? 0 : 1;
            at = close + 1;
        } else {
            text.push_back(pattern[at++]);
        }
    }
    return text;
}

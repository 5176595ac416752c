/*
 * Chooses one of three ready texts by comparing a language code; pick fetches the current code and
 * leaves the choice to pickFor, which also serves callers that bring their own.
 */
#include "util/LanguageText.h"

#include "util/TolvaCommentUtil.h"

std::string LanguageText::pick(const std::string& zh, const std::string& tw,
                               const std::string& en) {
    return pickFor(TolvaCommentUtil::getLanguageType(), zh, tw, en);
}

std::string LanguageText::pickFor(const std::string& language, const std::string& zh,
                                  const std::string& tw, const std::string& en) {
    if (language == TolvaCommentUtil::LANGUAGE_EN) {
        return en;
    }
    if (language == TolvaCommentUtil::LANGUAGE_TW) {
        return tw;
    }
    return zh;
}

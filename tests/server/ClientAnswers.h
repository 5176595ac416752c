#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <rapidjson/document.h>

#include <string>
#include <utility>
#include <vector>

namespace servertest {

// The members the game's parsers read from each answer, with the JSON type each must have to be
// read at all: an integer held in 32 bits, a string, or a number written with a fraction.
class ClientAnswers {
public:
    enum class Type { Integer, Text, Number };
    using Members = std::vector<std::pair<std::string, Type>>;

    static const Members& page();
    static const Members& level();
    static const Members& tower();
    static const Members& monster();
    static const Members& wave();
    static const Members& versions();
    static const Members& versionConfig();
    static const Members& appItem();
    static const Members& advert();
    static const Members& userTop();

    // Every member present with its type.
    static ::testing::AssertionResult readable(const rapidjson::Value& object,
                                               const Members& members);
    // A 200 answer whose body is a JSON object with a string "requestTime".
    static ::testing::AssertionResult parsed(const httplib::Result& result,
                                             rapidjson::Document& document);
};

}  // namespace servertest

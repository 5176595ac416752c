#pragma once

#include <string_view>

// One text in each language the game speaks. Written with designated initializers,
// `{.zh = ..., .tw = ..., .en = ...}`, whose order the compiler holds to, so two languages cannot
// trade places unseen. "{}" in a text stands for a value filled in when it is shown.
struct Translation {
    std::string_view zh;
    std::string_view tw;
    std::string_view en;
};

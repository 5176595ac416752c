#pragma once

#include <functional>
#include <string>

namespace engine {

// Printf-style log output. Lines go to stderr, and to the sink when one is installed (tests
// capture them there).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logText(const std::string& text);

using LogSink = std::function<void(const std::string&)>;
// Installs a sink that receives every logged text; an empty sink removes it. While a sink is
// installed, stderr output is kept only when `alsoToStderr` is set.
void setLogSink(LogSink sink, bool alsoToStderr = false);

}  // namespace engine

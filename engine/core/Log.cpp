/*
 * Formats log lines and sends them to stderr, to an installed sink, or to both. log() builds the
 * text and passes it to logText(), which picks the outputs from the one LogState that setLogSink()
 * changes.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine {
namespace {

struct LogState {
    LogSink sink;
    bool alsoToStderr = true;
};

LogState& state() {
    static LogState logState;
    return logState;
}

}  // namespace

void logText(const std::string& text) {
    LogState& s = state();
    if (!s.sink || s.alsoToStderr) {
        std::fputs(text.c_str(), stderr);
        if (text.empty() || text.back() != '\n') {
            std::fputc('\n', stderr);
        }
    }
    if (s.sink) {
        s.sink(text);
    }
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The measuring pass uses up its argument list, so the second pass needs one of its own.
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    // A formatting error gives a negative length, and an empty text is logged.
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(args);
    logText(text);
}

void setLogSink(LogSink sink, bool alsoToStderr) {
    // Stored first, as the next line tests the new sink: removing it turns stderr back on.
    state().sink = std::move(sink);
    state().alsoToStderr = !state().sink || alsoToStderr;
}

}  // namespace engine

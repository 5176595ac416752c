#pragma once

#include <functional>
#include <string>

#include "engine/services/HttpResponse.h"

namespace engine {

// An asynchronous GET. The tag comes back in the response; the callback runs on the main thread.
struct HttpRequest {
    using Callback = std::function<void(const HttpResponse&)>;

    std::string url;
    std::string tag;
    Callback callback;
};

}  // namespace engine

#pragma once

#include <string>

namespace engine {

// The outcome of one request. `succeeded` means the transfer finished and the status was 2xx.
// `responseCode` is the status received, 0 when none was; `errorText` says why it failed.
struct HttpResponse {
    std::string tag;
    std::string url;
    bool succeeded = false;
    long responseCode = 0;
    std::string body;
    std::string errorText;
    // The seconds a refusing server asked to wait before asking again ("Retry-After" in
    // seconds, at most an hour); -1 when it named none.
    int retryAfterSeconds = -1;

    static bool isSuccessStatus(long code) { return code >= 200 && code < 300; }
};

}  // namespace engine

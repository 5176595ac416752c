#pragma once

#include <string>
#include <utility>
#include <vector>

namespace server {

// The bytes of one answer on the wire: HTTP/1.1, a JSON body, its length, the extra headers
// in their order, and "Connection: close" when the connection ends after it. A HEAD answer
// announces the body's length without the body; a 304 carries neither body nor length.
class HttpResponse {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    static std::string serialised(int status, const std::string& body, const Headers& headers,
                                  bool close, bool headOnly);
};

}  // namespace server

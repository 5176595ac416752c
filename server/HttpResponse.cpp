#include "server/HttpResponse.h"

#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/write.hpp>

#include <sstream>

namespace server {

// Only the head goes through the message writer: the body is appended once, as it is.
std::string HttpResponse::serialised(int status, const std::string& body, const Headers& headers,
                                     bool close, bool headOnly) {
    namespace http = boost::beast::http;
    http::response<http::empty_body> response{static_cast<http::status>(status), 11};
    response.set(http::field::content_type, "application/json; charset=utf-8");
    for (const auto& [name, value] : headers) {
        response.set(name, value);
    }
    response.keep_alive(!close);
    response.content_length(body.size());
    std::ostringstream head;
    head << response;
    std::string bytes = head.str();
    if (!headOnly) {
        bytes += body;
    }
    return bytes;
}

}  // namespace server

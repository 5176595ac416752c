#include "server/HttpResponse.h"

#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/write.hpp>

#include <sstream>

namespace server {

std::string HttpResponse::serialised(int status, const std::string& body, const Headers& headers,
                                     bool close, bool headOnly) {
    namespace http = boost::beast::http;
    http::response<http::empty_body> response{static_cast<http::status>(status), 11};
    // A 304 sends no body, and a length it gave would have to be that of the body it stands
    // for: it gives none.
    const bool notModified = response.result() == http::status::not_modified;
    if (!notModified) {
        response.set(http::field::content_type, "application/json; charset=utf-8");
    }
    for (const auto& [name, value] : headers) {
        response.set(name, value);
    }
    response.keep_alive(!close);
    if (!notModified) {
        response.content_length(body.size());
    }
    std::ostringstream head;
    head << response.base();
    // The head alone goes through the stream; a body of any size is copied once.
    std::string bytes = std::move(head).str();
    if (!headOnly && !notModified) {
        bytes.reserve(bytes.size() + body.size());
        bytes += body;
    }
    return bytes;
}

}  // namespace server

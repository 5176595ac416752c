#include "server/HttpResponse.h"

#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

#include <sstream>

namespace server {

std::string HttpResponse::serialised(int status, const std::string& body, const Headers& headers,
                                     bool close, bool headOnly) {
    namespace http = boost::beast::http;
    http::response<http::string_body> response{static_cast<http::status>(status), 11};
    response.set(http::field::content_type, "application/json; charset=utf-8");
    for (const auto& [name, value] : headers) {
        response.set(name, value);
    }
    response.keep_alive(!close);
    response.body() = body;
    response.prepare_payload();
    // A 304 sends no body, and a length it gave would have to be that of the body it stands
    // for: it gives none.
    if (response.result() == http::status::not_modified) {
        response.erase(http::field::content_length);
        response.erase(http::field::content_type);
    }
    if (headOnly) {
        response.body().clear();
        response.content_length(body.size());
    }
    std::ostringstream out;
    out << response;
    return out.str();
}

}  // namespace server

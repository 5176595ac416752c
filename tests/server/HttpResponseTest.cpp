#include "server/HttpResponse.h"

#include <gtest/gtest.h>

#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

#include <sstream>
#include <string>

namespace server {
namespace {

// The whole answer, body included, through the message writer.
std::string wholeMessage(int status, const std::string& body, const HttpResponse::Headers& headers,
                         bool close, bool headOnly) {
    namespace http = boost::beast::http;
    http::response<http::string_body> response{static_cast<http::status>(status), 11};
    response.set(http::field::content_type, "application/json; charset=utf-8");
    for (const auto& [name, value] : headers) {
        response.set(name, value);
    }
    response.keep_alive(!close);
    response.body() = headOnly ? std::string() : body;
    response.prepare_payload();
    response.content_length(body.size());
    std::ostringstream out;
    out << response;
    return out.str();
}

TEST(HttpResponseTest, TheBytesAreTheMessageWritersWithTheBodyAsItIs) {
    const HttpResponse::Headers headers{{"Retry-After", "3"}, {"ETag", "\"r-9\""}};
    for (int status : {200, 400, 404, 429, 503}) {
        for (const std::string& body :
             {std::string(), std::string("{\"id\":1,\"t\":\"\\u00e9\"}")}) {
            for (bool close : {false, true}) {
                for (bool headOnly : {false, true}) {
                    EXPECT_EQ(HttpResponse::serialised(status, body, headers, close, headOnly),
                              wholeMessage(status, body, headers, close, headOnly))
                        << status << " " << body << " " << close << headOnly;
                }
            }
        }
    }
}

}  // namespace
}  // namespace server

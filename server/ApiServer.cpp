/*
 * Puts an httplib server in front of ApiService and decides which requests reach it. The
 * constructor installs limits and handlers; bind() has to succeed before serve(), which blocks
 * until stop(). A request passes screen(), which answers refusals itself, and then answer(), which
 * copies the service's status and JSON into the response. The error handler gives a JSON body to
 * refusals that have none, and the logger runs for finished responses. serving_ and stopRequested_
 * settle a stop() that races with the start of serve().
 */
#include "server/ApiServer.h"

#include <ctime>
#include <exception>
#include <thread>

#include "server/StoreError.h"

namespace server {
namespace {

constexpr const char* kJson = "application/json; charset=utf-8";

void refuse(httplib::Response& response, int status, const std::string& reason) {
    response.status = status;
    response.set_content(ApiService::errorBody(reason), kJson);
}

std::string utcNow() {
    const std::time_t now = std::time(nullptr);
    // A local struct with gmtime_r, because requests are logged from several worker threads and
    // gmtime would share one buffer among them.
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// The path alone: queries carry nicknames and installation ids, which stay out of the log.
std::string pathOf(const std::string& target) {
    // Without a '?' find() gives npos, and substr() then returns the whole target.
    return target.substr(0, target.find('?'));
}

}  // namespace

// limiter_ reads options_ and not the moved-from parameter, so options_ has to stay declared
// before limiter_ in the class.
ApiServer::ApiServer(Store& store, Options options, LogSink log)
    : service_(store),
      options_(std::move(options)),
      log_(std::move(log)),
      limiter_(options_.ratePerSecond, options_.rateBurst, options_.clock),
      http_(std::make_unique<httplib::Server>()) {
    // A pool of zero threads would serve nobody, so one is the minimum. The lambda copies the
    // number because httplib calls it later, when listening starts.
    const std::size_t threads = options_.threads == 0 ? 1 : options_.threads;
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    const auto micros = [](std::chrono::milliseconds value) {
        return std::chrono::duration_cast<std::chrono::microseconds>(value).count();
    };
    // httplib takes whole seconds and the remaining microseconds apart: 5500 ms is 5500000
    // microseconds, passed as 5 and 500000.
    http_->set_read_timeout(micros(options_.readTimeout) / 1000000,
                            micros(options_.readTimeout) % 1000000);
    http_->set_write_timeout(micros(options_.writeTimeout) / 1000000,
                             micros(options_.writeTimeout) % 1000000);
    http_->set_keep_alive_timeout(options_.keepAliveTimeout.count());
    http_->set_keep_alive_max_count(options_.keepAliveRequests);
    http_->set_payload_max_length(0);
    http_->set_tcp_nodelay(true);
    http_->set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
            return screen(request, response);
        });
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        answer(request, response);
    };
    // One pattern takes every path, so the choice of endpoint, and the 404 for an unknown one,
    // belongs to ApiService. httplib routes HEAD through the same handler.
    http_->Get(".*", handler);
    http_->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        // Refusals from screen() and ApiService arrive here too, with their body already written;
        // only an empty one is filled in.
        if (response.body.empty()) {
            refuse(response, response.status,
                   response.status == 404 ? "no such endpoint" : "the request was refused");
        }
    });
    http_->set_exception_handler(
        [this](const httplib::Request&, httplib::Response& response, std::exception_ptr error) {
            // Stays as it is when the thrown object does not derive from std::exception.
            std::string reason = "unknown failure";
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& failure) {
                reason = failure.what();
            } catch (...) {
            }
            if (log_) {
                log_("error: " + reason);
            }
            // The reason stays in the log: an answer never shows the inside of the server.
            refuse(response, 500, "internal error");
        });
    http_->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        logRequest(request, response);
    });
}

ApiServer::~ApiServer() {
    stop();
}

int ApiServer::bind() {
    if (options_.port == 0) {
        return http_->bind_to_any_port(options_.host);
    }
    return http_->bind_to_port(options_.host, options_.port) ? options_.port : -1;
}

bool ApiServer::serve() {
    // Set before stopRequested_ is read, while stop() writes stopRequested_ before it reads
    // serving_. However the two interleave, either this call sees the request or stop() sees
    // serving_ and waits for the loop. stopRequested_ is not cleared again, so a stopped server
    // returns at once from a later serve().
    serving_ = true;
    if (stopRequested_) {
        serving_ = false;
        return true;
    }
    const bool served = http_->listen_after_bind();
    serving_ = false;
    return served;
}

void ApiServer::stop() {
    stopRequested_ = true;
    // httplib ignores a stop before its loop runs; wait for the loop so none is lost.
    while (serving_ && !http_->is_running()) {
        std::this_thread::yield();
    }
    if (http_->is_running()) {
        http_->stop();
    }
}

httplib::Server::HandlerResponse ApiServer::screen(const httplib::Request& request,
                                                   httplib::Response& response) {
    using Result = httplib::Server::HandlerResponse;
    if (request.method != "GET" && request.method != "HEAD") {
        refuse(response, 405, "only GET is served");
        return Result::Handled;
    }
    if (request.target.size() > options_.maxTargetBytes) {
        refuse(response, 414, "the address is too long");
        return Result::Handled;
    }
    std::size_t headerBytes = 0;
    for (const auto& [name, value] : request.headers) {
        // Each header counts 4 beyond its name and value: "Host" with "example" adds 4 + 7 + 4 =
        // 15.
        headerBytes += name.size() + value.size() + 4;
    }
    // httplib adds the peer's address as headers of its own; they are not the client's.
    if (request.headers.size() > options_.maxHeaderCount + 2 ||
        headerBytes > options_.maxHeaderBytes) {
        refuse(response, 431, "the request headers are too large");
        return Result::Handled;
    }
    // The body of a GET is not read before routing, so its announcement is what is checked.
    if (!request.body.empty() || request.has_header("Transfer-Encoding") ||
        (request.has_header("Content-Length") &&
         request.get_header_value("Content-Length") != "0")) {
        refuse(response, 413, "requests carry no body");
        return Result::Handled;
    }
    // Comes last, so a request refused by an earlier check is not counted against its address.
    if (!limiter_.allow(request.remote_addr)) {
        response.set_header("Retry-After", "1");
        refuse(response, 429, "too many requests");
        return Result::Handled;
    }
    return Result::Unhandled;
}

void ApiServer::answer(const httplib::Request& request, httplib::Response& response) {
    const std::string& target = request.target;
    const auto question = target.find('?');
    // The query is cut from the raw target and passed on undecoded, leaving the parsing to
    // QueryParams: "/ad/list?app=1" gives "app=1".
    const std::string query = question == std::string::npos ? "" : target.substr(question + 1);
    ApiService::Answer result = service_.handle(request.path, query);
    response.status = result.status;
    response.set_content(std::move(result.body), kJson);
}

void ApiServer::logRequest(const httplib::Request& request, const httplib::Response& response) {
    if (!log_) {
        return;
    }
    log_(utcNow() + " " + request.remote_addr + " " + request.method + " " +
         pathOf(request.target) + " " + std::to_string(response.status) + " " +
         std::to_string(response.body.size()));
}

}  // namespace server

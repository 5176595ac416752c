/*
 * Runs an ApiServer on a thread of its own and talks to it through one keep-alive client. The
 * constructor binds first, so the port is known before the serving thread starts and the client is
 * made.
 */
#include "tests/server/LoopbackServer.h"

#include <stdexcept>

namespace servertest {

server::ApiServer::Options LoopbackServer::testOptions() {
    server::ApiServer::Options options;
    options.port = 0;
    options.threads = 8;
    options.ratePerSecond = 0;
    return options;
}

namespace {

// Throws while the members are still being initialised, before the thread exists, so a failed bind
// leaves no thread to join.
int boundPort(server::ApiServer& server) {
    const int port = server.bind();
    if (port <= 0) {
        throw std::runtime_error("cannot bind a loopback port");
    }
    return port;
}

}  // namespace

LoopbackServer::LoopbackServer(server::Store& store, server::ApiServer::Options options)
    : server_(std::make_unique<server::ApiServer>(store, options)),
      port_(boundPort(*server_)),
      thread_([this] { server_->serve(); }),
      client_("127.0.0.1", port_) {
    client_.set_keep_alive(true);
}

LoopbackServer::~LoopbackServer() {
    // Ours first, so the stop finds only what the test itself left open.
    client_.stop();
    server_->stop();
    // serve() has to return before this can, hence the stop above.
    thread_.join();
}

httplib::Result LoopbackServer::get(const std::string& target) {
    return client_.Get(target.c_str());
}

httplib::Result LoopbackServer::get(const std::string& target, const httplib::Headers& headers) {
    return client_.Get(target.c_str(), headers);
}

}  // namespace servertest

#pragma once

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

#include "server/ApiServer.h"

namespace servertest {

// An ApiServer on a free loopback port, served from a thread of its own for one test.
class LoopbackServer {
public:
    // Tests run without the rate limit unless they set one.
    static server::ApiServer::Options testOptions();

    explicit LoopbackServer(server::Store& store,
                            server::ApiServer::Options options = testOptions());
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    httplib::Result get(const std::string& target);
    httplib::Result get(const std::string& target, const httplib::Headers& headers);

private:
    std::unique_ptr<server::ApiServer> server_;
    int port_ = -1;
    std::thread thread_;
    httplib::Client client_;
};

}  // namespace servertest

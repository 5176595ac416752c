// Attacks on the web API server's front, each figure beside its limit in the same run:
// - 2,000 connections trickling a request a byte at a time are held while a normal client is
//   answered (p99 under 100 ms);
// - header floods on 64 connections at once grow the resident memory by 16 MB at most;
// - 256 clients connecting at once overflow no listen queue (TcpExtListenOverflows).
// Bounded in time (HEARTHWARD_BENCH_SECONDS, default 10) and in connections; the open-file
// limit is raised to its hard maximum for the trickling connections.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/ApiServer.h"
#include "server/StoreLocation.h"
#include "server/StoreSeeder.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds() {
    const char* text = std::getenv("HEARTHWARD_BENCH_SECONDS");
    const double value = text ? std::atof(text) : 10.0;
    return value > 0 && value <= 120 ? value : 10.0;
}

Clock::time_point runEnd() {
    return Clock::now() +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds()));
}

void raiseFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// A seeded SQLite store in a temporary directory behind a front on a free loopback port.
class Front {
public:
    Front() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "hearthward-front-XXXXXX").string();
        directory_ = mkdtemp(pattern.data()) ? pattern : "";
        store_ = server::StoreLocation(directory_ + "/bench.db").open(16);
        server::StoreSeeder::seedIfNew(*store_);
        server::ApiServer::Options options;
        options.port = 0;
        options.threads = 16;
        options.ratePerSecond = 0;
        options.maxConnections = 8192;
        options.maxConnectionsPerAddress = 8192;
        // Longer than a run, so the trickling connections are held for all of it.
        options.readTimeout = std::chrono::seconds(600);
        options.keepAliveTimeout = std::chrono::seconds(600);
        api_ = std::make_unique<server::ApiServer>(*store_, options);
        port_ = api_->bind();
        serving_ = std::thread([this] { api_->serve(); });
    }
    ~Front() {
        api_->stop();
        serving_.join();
        api_.reset();
        store_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
    int port() const { return port_; }

private:
    std::string directory_;
    std::unique_ptr<server::Store> store_;
    std::unique_ptr<server::ApiServer> api_;
    int port_ = -1;
    std::thread serving_;
};

int connectFrom(int port, const char* from) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    inet_pton(AF_INET, from, &source.sin_addr);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof(source)) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        return -1;
    }
    return fd;
}

bool closedOrAnswered(int fd) {
    pollfd watched{fd, POLLIN, 0};
    return ::poll(&watched, 1, 0) != 0;
}

double quantile(std::vector<double> values, double q) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
}

std::vector<double> timedRequests(int port, Clock::time_point end) {
    std::vector<double> latencies;
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    while (Clock::now() < end) {
        const auto sent = Clock::now();
        auto result = client.Get("/health");
        latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        if (!result || result->status != 200) {
            latencies.back() = 1e9;  // an unanswered request counts as past every limit
        }
    }
    return latencies;
}

void BM_TricklingConnectionsHeld(benchmark::State& state) {
    constexpr int kTricklers = 2000;
    raiseFileLimit();
    Front front;
    std::vector<int> tricklers;
    for (int i = 0; i < kTricklers; ++i) {
        const int fd = connectFrom(front.port(), "127.0.0.2");
        if (fd >= 0) {
            tricklers.push_back(fd);
            ::send(fd, "GET /health HTTP/1.1\r\nX-Pad: ", 29, MSG_NOSIGNAL);
        }
    }
    std::vector<double> latencies;
    for (auto _ : state) {
        const auto end = runEnd();
        std::atomic<bool> done{false};
        // One byte on every connection every 100 ms: each stays well inside a per-read time-out.
        std::thread trickle([&] {
            while (!done) {
                for (int fd : tricklers) {
                    ::send(fd, "p", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
        latencies = timedRequests(front.port(), end);
        done = true;
        trickle.join();
    }
    const auto held = std::count_if(tricklers.begin(), tricklers.end(),
                                    [](int fd) { return !closedOrAnswered(fd); });
    for (int fd : tricklers) {
        ::close(fd);
    }
    state.counters["trickling_held"] = static_cast<double>(held);
    state.counters["trickling_limit"] = kTricklers;
    state.counters["requests"] = static_cast<double>(latencies.size());
    state.counters["p50_ms"] = quantile(latencies, 0.50);
    state.counters["p99_ms"] = quantile(latencies, 0.99);
    state.counters["p99_limit_ms"] = 100;
}

long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

void BM_HeaderFloodMemory(benchmark::State& state) {
    constexpr int kFlooders = 64;
    constexpr std::size_t kPerConnection = 400u << 20;
    Front front;
    const std::string line = "X-Flood: " + std::string(8000, 'a') + "\r\n";
    std::atomic<long> peak{0};
    std::atomic<long> floods{0};
    std::atomic<long> refused{0};
    const long before = residentBytes();
    for (auto _ : state) {
        const auto end = runEnd();
        std::atomic<bool> done{false};
        std::thread sampler([&] {
            while (!done) {
                peak = std::max(peak.load(), residentBytes());
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        std::vector<std::thread> flooders;
        for (int f = 0; f < kFlooders; ++f) {
            flooders.emplace_back([&] {
                while (Clock::now() < end) {
                    const int fd = connectFrom(front.port(), "127.0.0.3");
                    if (fd < 0) {
                        continue;
                    }
                    ::send(fd, "GET /health HTTP/1.1\r\nHost: x\r\n", 31, MSG_NOSIGNAL);
                    std::size_t sent = 0;
                    while (sent < kPerConnection && !closedOrAnswered(fd)) {
                        const ssize_t n = ::send(fd, line.data(), line.size(), MSG_NOSIGNAL);
                        if (n <= 0) {
                            break;
                        }
                        sent += static_cast<std::size_t>(n);
                    }
                    char answer[64] = {};
                    if (::recv(fd, answer, sizeof(answer) - 1, 0) > 12 &&
                        std::string(answer).rfind("HTTP/1.1 431", 0) == 0) {
                        ++refused;
                    }
                    ++floods;
                    ::close(fd);
                }
            });
        }
        for (auto& flooder : flooders) {
            flooder.join();
        }
        done = true;
        sampler.join();
    }
    state.counters["floods"] = static_cast<double>(floods.load());
    state.counters["refused_431"] = static_cast<double>(refused.load());
    state.counters["rss_growth_mb"] = static_cast<double>(peak.load() - before) / (1 << 20);
    state.counters["rss_growth_limit_mb"] = 16;
}

long listenOverflows() {
    std::ifstream netstat("/proc/net/netstat");
    std::string names;
    std::string values;
    while (std::getline(netstat, names) && std::getline(netstat, values)) {
        if (names.rfind("TcpExt:", 0) != 0) {
            continue;
        }
        std::istringstream nameWords(names);
        std::istringstream valueWords(values);
        std::string name;
        std::string value;
        while (nameWords >> name && valueWords >> value) {
            if (name == "ListenOverflows") {
                return std::atol(value.c_str());
            }
        }
    }
    return -1;
}

void BM_ListenOverflowAt256Clients(benchmark::State& state) {
    constexpr int kClients = 256;
    Front front;
    const long before = listenOverflows();
    std::vector<std::vector<double>> latencies(kClients);
    std::atomic<long> failed{0};
    for (auto _ : state) {
        const auto end = runEnd();
        std::barrier together(kClients);
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c) {
            clients.emplace_back([&, c] {
                const std::string request =
                    "GET /health HTTP/1.1\r\nHost: x\r\n"
                    "Connection: close\r\n\r\n";
                while (Clock::now() < end) {
                    // Every client connects at the same moment, again and again.
                    together.arrive_and_wait();
                    const auto start = Clock::now();
                    const int fd = connectFrom(front.port(), "127.0.0.1");
                    char answer[16] = {};
                    if (fd < 0 || ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) <= 0 ||
                        ::recv(fd, answer, 12, MSG_WAITALL) != 12 ||
                        std::string(answer) != "HTTP/1.1 200") {
                        ++failed;
                    }
                    if (fd >= 0) {
                        ::close(fd);
                    }
                    latencies[c].push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                }
                together.arrive_and_drop();
            });
        }
        for (auto& client : clients) {
            client.join();
        }
    }
    std::vector<double> all;
    for (const auto& one : latencies) {
        all.insert(all.end(), one.begin(), one.end());
    }
    state.counters["connections"] = static_cast<double>(all.size());
    state.counters["failed"] = static_cast<double>(failed.load());
    state.counters["p50_ms"] = quantile(all, 0.50);
    state.counters["p99_ms"] = quantile(all, 0.99);
    state.counters["listen_overflows"] = static_cast<double>(listenOverflows() - before);
    state.counters["listen_overflows_limit"] = 0;
    state.counters["backlog"] = server::ApiServer::listenBacklog();
}

BENCHMARK(BM_TricklingConnectionsHeld)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_HeaderFloodMemory)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ListenOverflowAt256Clients)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

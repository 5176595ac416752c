/*
 * Turns a command line into one piece of work on a store: serving the web API, importing content,
 * reading or changing settings, or printing the name of a content set. run takes out the options
 * that all commands share, picks the command, and leaves the remaining arguments for the command's
 * own method to parse. Wrong arguments travel as UsageError up to run, which also catches
 * ContentError and StoreError and turns each into a message and an exit status. The methods that
 * need a database open it themselves from the shared options, import only after its content has
 * been read.
 */
#include "server/ServerCommands.h"

#include <pthread.h>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <signal.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include "server/ApiServer.h"
#include "server/ClientAddress.h"
#include "server/ClientSettings.h"
#include "server/ContentDigest.h"
#include "server/ContentLoader.h"
#include "server/StoreError.h"
#include "server/StoreLocation.h"
#include "server/StoreSeeder.h"

namespace server {

// Filled by run before the command is known, so these options may stand before or after the
// command word. The initial values are the defaults that usage() quotes.
struct ServerCommands::Common {
    std::string database;
    // A default PostgreSQL cluster takes 100 connections, 3 of them kept for superusers: four
    // servers of 24 each fit.
    std::size_t connections = 24;
    bool fullSync = true;
};

namespace {

// Kept apart from ContentError and StoreError because run answers it with status 2 and a pointer
// to --help, where the other two give status 1.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const std::string& what) : std::runtime_error(what) {}
};

// A variable that is set but empty counts as not set, so it falls back to the file name too. The
// pointer is tested before it is read, since getenv returns null for a missing variable.
std::string defaultDatabase() {
    const char* fromEnvironment = std::getenv("HEARTHWARD_DATABASE_URL");
    return fromEnvironment && *fromEnvironment ? fromEnvironment : "hearthward-server.db";
}

// Reads the text as a decimal number between min and max, both included, or throws a UsageError
// that names the option and the range. The whole text must be used up: for "80x" from_chars stops
// at the x, so end falls short of the text's end and the value is refused. A leading space or plus
// sign is refused as well, and a number too large for long long comes back as an error code.
long long number(const std::string& option, const std::string& text, long long min, long long max) {
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min ||
        value > max) {
        throw UsageError(option + " takes a whole number from " + std::to_string(min) + " to " +
                         std::to_string(max));
    }
    return value;
}

// Takes the value of an option at args[i] ("--name value"), or throws.
std::string valueOf(const std::vector<std::string>& args, std::size_t& i) {
    // Only the end of the arguments counts as a missing value; a following word is taken as it
    // stands, even if it begins with dashes.
    if (i + 1 >= args.size()) {
        throw UsageError(args[i] + " needs a value");
    }
    // Moves the caller's index onto the value, so that the caller's loop then steps past it: with
    // --port at 0 and 8787 at 1, i becomes 1 and the loop goes on at 2.
    return args[++i];
}

// Reads in binary mode so that the bytes arrive unchanged on any platform. A file that cannot be
// opened is a ContentError, so run reports it as refused input and not as a usage error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ContentError("cannot read " + path);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parses the text and writes it again with indentation, for display only; the stored setting is
// not touched.
std::string pretty(const std::string& json) {
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    return buffer.GetString();
}

}  // namespace

// Both streams are kept by reference and must outlive this object.
ServerCommands::ServerCommands(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

// The defaults here are plain text, not computed. A change to one in Common, defaultDatabase or
// ApiServer::Options has to be repeated here by hand.
std::string ServerCommands::usage() {
    return "Usage: hearthward-server [COMMAND] [OPTIONS]\n"
           "\n"
           "Commands:\n"
           "  serve                 serve the game's web API (the default)\n"
           "  import PATH           replace the content with a content set, atomically: a\n"
           "                        directory like data/ (schema.sql, then *.sql in name order),\n"
           "                        one .sql file, or a game database file\n"
           "  import --bundled      the same with the content built into this binary\n"
           "  config version NAME=VALUE...   set members of the version configuration\n"
           "  config appitems FILE  set the app items (a JSON array, as the game reads them)\n"
           "  config adverts FILE   set the adverts (a JSON array, as the game reads them)\n"
           "  config show           print the settings\n"
           "  digest PATH           print the name of a content set (as import reads it), the\n"
           "                        one a game database carries for the content it ships\n"
           "\n"
           "Options for every command:\n"
           "  --database URL        postgresql://HOST:PORT/DB (credentials from PGPASSFILE or\n"
           "                        PGPASSWORD), or a SQLite file (sqlite:PATH or PATH); default\n"
           "                        $HEARTHWARD_DATABASE_URL, else hearthward-server.db\n"
           "  --db-connections N    connections to the database at most, for the whole\n"
           "                        process (default 24: four servers share a default\n"
           "                        PostgreSQL cluster)\n"
           "  --sync full|normal    SQLite commits: synced to disk (full, the default) or\n"
           "                        safe against a crashed process only (normal)\n"
           "  --help                this text\n"
           "\n"
           "Options for serve:\n"
           "  --host ADDRESS        address to listen on (default 127.0.0.1)\n"
           "  --port N              port, 0 for any free one (default 8787)\n"
           "  --threads N           workers running the store's work (default 64)\n"
           "  --io-threads N        threads reading and writing sockets (default 2)\n"
           "  --max-connections N   open connections at most; more are refused (default 4096)\n"
           "  --max-connections-per-address N   the same for one client address (default 256)\n"
           "  --rate-limit N        requests a second per client address, 0 for none (default 20)\n"
           "  --rate-burst N        requests a client may send at once (default 60)\n"
           "  --trusted-proxy ADDRESS   a load balancer whose X-Forwarded-For names the client\n"
           "                        (the limits then apply to that client); repeatable\n"
           "  --read-timeout-ms N   a request must arrive whole within this long of its first\n"
           "                        byte, else it is refused (5000)\n"
           "  --keep-alive-s N      idle keep-alive connections close after N seconds (5)\n"
           "  --answer-cache-mb N   finished content and leaderboard answers kept for reuse, in\n"
           "                        MiB; 0 keeps none and sends no ETag (default 64)\n"
           "  --quiet               no line per request\n"
           "\n"
           "A new store is seeded with the bundled content. SIGTERM or SIGINT stops the server\n"
           "after the requests in progress.\n";
}

int ServerCommands::usageError(const std::string& message) {
    err_ << "hearthward-server: " << message << "\n"
         << "Try hearthward-server --help" << std::endl;
    return 2;
}

// Works in two passes: the first takes out the shared options wherever they stand, the second
// reads the first remaining word as the command. "--database x import data" therefore imports into
// x. A command must come before its own options: in "--port 80 serve" the first remaining word is
// an option, so serve is assumed and the word "serve" is then refused as an unknown option.
// Exceptions other than the three caught here pass on to the caller.
int ServerCommands::run(const std::vector<std::string>& args) {
    Common common;
    common.database = defaultDatabase();
    std::vector<std::string> rest;
    try {
        for (std::size_t i = 0; i < args.size(); ++i) {
            // Acts as soon as it is reached. An invalid shared option before it still ends in a
            // usage error, while unknown words before it have merely been collected and do no
            // harm.
            if (args[i] == "--help" || args[i] == "-h") {
                out_ << usage();
                return 0;
            }
            if (args[i] == "--database") {
                common.database = valueOf(args, i);
            } else if (args[i] == "--db-connections") {
                common.connections =
                    static_cast<std::size_t>(number(args[i], valueOf(args, i), 1, 10000));
            } else if (args[i] == "--sync") {
                const std::string mode = valueOf(args, i);
                if (mode != "full" && mode != "normal") {
                    throw UsageError("--sync takes full or normal");
                }
                common.fullSync = mode == "full";
            } else {
                // Not judged here, since it may be the command, its operand or an option only that
                // command knows. Each command method refuses what it does not accept.
                rest.push_back(args[i]);
            }
        }
        std::string command = "serve";
        // rfind from position 0 can match only at the very start, so this tests for a leading
        // "--". A single dash does not count: "-x" is taken as a command and refused as unknown.
        if (!rest.empty() && rest[0].rfind("--", 0) != 0) {
            command = rest[0];
            rest.erase(rest.begin());
        }
        if (command == "serve") {
            return serve(common, rest);
        }
        if (command == "import") {
            return import(common, rest);
        }
        if (command == "config") {
            return config(common, rest);
        }
        if (command == "digest") {
            return digest(rest);
        }
        throw UsageError("unknown command " + command);
    } catch (const UsageError& error) {
        return usageError(error.what());
    } catch (const ContentError& error) {
        err_ << "hearthward-server: refused: " << error.what() << std::endl;
        return 1;
    } catch (const StoreError& error) {
        err_ << "hearthward-server: store failure: " << error.what() << std::endl;
        return 1;
    }
}

// Runs the server on the calling thread until a signal stops it or serving ends by itself. All
// options are parsed before the store is opened, so a usage error leaves the database alone.
// Returns 1 when the address cannot be bound or serving fails.
int ServerCommands::serve(const Common& common, const std::vector<std::string>& args) {
    // Options not given keep the defaults of ApiServer::Options. When one is repeated the last
    // value wins, except for --trusted-proxy, whose addresses add up.
    ApiServer::Options options;
    bool quiet = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Refers to the option's own element, so messages still name the option after valueOf has
        // moved i on to the value.
        const std::string& option = args[i];
        if (option == "--host") {
            options.host = valueOf(args, i);
        } else if (option == "--port") {
            options.port = static_cast<int>(number(option, valueOf(args, i), 0, 65535));
        } else if (option == "--threads") {
            options.threads = static_cast<std::size_t>(number(option, valueOf(args, i), 1, 1024));
        } else if (option == "--io-threads") {
            options.ioThreads = static_cast<std::size_t>(number(option, valueOf(args, i), 1, 64));
        } else if (option == "--max-connections") {
            options.maxConnections =
                static_cast<std::size_t>(number(option, valueOf(args, i), 1, 1000000));
        } else if (option == "--max-connections-per-address") {
            options.maxConnectionsPerAddress =
                static_cast<std::size_t>(number(option, valueOf(args, i), 1, 1000000));
        } else if (option == "--rate-limit") {
            options.ratePerSecond =
                static_cast<double>(number(option, valueOf(args, i), 0, 1000000));
        } else if (option == "--rate-burst") {
            options.rateBurst = static_cast<double>(number(option, valueOf(args, i), 1, 1000000));
        } else if (option == "--read-timeout-ms") {
            options.readTimeout =
                std::chrono::milliseconds(number(option, valueOf(args, i), 1, 600000));
        } else if (option == "--keep-alive-s") {
            options.keepAliveTimeout =
                std::chrono::seconds(number(option, valueOf(args, i), 1, 600));
        } else if (option == "--trusted-proxy") {
            const std::string address = valueOf(args, i);
            // The set holds the form that canonical returns, not the text as typed, and text that
            // yields none is refused before the store is opened.
            const std::optional<std::string> canonical = ClientAddress::canonical(address);
            if (!canonical) {
                throw UsageError("--trusted-proxy needs an IP address, not " + address);
            }
            options.trustedProxies.insert(*canonical);
        } else if (option == "--answer-cache-mb") {
            // Shifting by 20 turns MiB into bytes: 64 becomes 67108864.
            options.answerCacheBytes =
                static_cast<std::size_t>(number(option, valueOf(args, i), 0, 65536)) << 20;
        } else if (option == "--quiet") {
            quiet = true;
        } else {
            throw UsageError("unknown option " + option);
        }
    }

    // Signals are taken by one thread of our own, which stops the server in an orderly way.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    // Must come before any thread is started, because new threads inherit the mask. Blocked
    // everywhere, a signal does not end the process but stays pending until the stopper thread
    // takes it with sigwait; one that arrives during seeding is acted on once that thread runs.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    const StoreLocation location(common.database);
    // Declared before http, which works on it by reference, so that it is destroyed after the
    // server.
    std::unique_ptr<Store> store = location.open(common.connections, common.fullSync);
    const std::string seeded = StoreSeeder::seedIfNew(*store);
    if (!seeded.empty()) {
        out_ << seeded << std::endl;
    }

    // Keeps lines whole when several threads log at once. The sink refers to this mutex, so it too
    // is declared before http and outlives it.
    std::mutex logMutex;
    ApiServer::LogSink log;
    if (!quiet) {
        log = [this, &logMutex](const std::string& line) {
            std::lock_guard<std::mutex> lock(logMutex);
            out_ << line << '\n';
            out_.flush();
        };
    }
    ApiServer http(*store, options, log);
    // The port really bound, which differs from options.port when that is 0; a negative result
    // means failure. Returning at that point is simple because the stopper thread does not exist
    // yet.
    const int port = http.bind();
    if (port < 0) {
        err_ << "hearthward-server: cannot listen on " << options.host << ":" << options.port
             << std::endl;
        return 1;
    }
    out_ << "serving " << location.description() << " on http://" << options.host << ":" << port
         << std::endl;

    // Sleeps in sigwait until one of the blocked signals is pending, then calls stop, which lets
    // serve return on the main thread.
    std::thread stopper([&http, signals] {
        int received = 0;
        sigwait(&signals, &received);
        http.stop();
    });
    const bool served = http.serve();
    // Ends the signal thread when serving ended by itself.
    pthread_kill(stopper.native_handle(), SIGTERM);
    // The thread uses http by reference, so it must have ended before http goes out of scope; a
    // std::thread destroyed without a join would also terminate the process.
    stopper.join();
    out_ << "stopped" << std::endl;
    return served ? 0 : 1;
}

int ServerCommands::import(const Common& common, const std::vector<std::string>& args) {
    if (args.size() != 1) {
        throw UsageError("import takes one content path, or --bundled");
    }
    // The content is read completely before the store is opened, so an unreadable path or refused
    // content never reaches the database.
    ContentSet content =
        args[0] == "--bundled" ? ContentLoader::bundled() : ContentLoader::fromPath(args[0]);
    out_ << "read " << content.rowCount() << " content rows" << std::endl;
    std::unique_ptr<Store> store = StoreLocation(common.database).open(1, common.fullSync);
    ImportResult result = store->importContent(
        content, [this](const std::string& line) { out_ << line << std::endl; });
    // With both counts at zero the store kept its revision, and result.revision is the number it
    // already had.
    if (result.changedRows + result.removedRows == 0) {
        out_ << "nothing changed; the content stays at revision " << result.revision << std::endl;
    } else {
        // The progress lines were printed while the transaction was still open; this line is the
        // one that confirms the commit.
        out_ << "committed revision " << result.revision << ": " << result.changedRows
             << " rows new or changed, " << result.removedRows << " removed" << std::endl;
    }
    return 0;
}

// Works without a database, so shared options such as --database are accepted by run but have no
// effect here. Unlike import it does not know --bundled and would take the word as a path.
int ServerCommands::digest(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        throw UsageError("digest takes one content path");
    }
    out_ << ContentDigest::tokenOf(ContentLoader::fromPath(args[0])) << std::endl;
    return 0;
}

// Each subject checks its own argument count, as they differ: show takes none, version at least
// one, the two lists exactly one file.
int ServerCommands::config(const Common& common, const std::vector<std::string>& args) {
    if (args.empty()) {
        throw UsageError("config needs version, appitems, adverts or show");
    }
    std::unique_ptr<Store> store = StoreLocation(common.database).open(1, common.fullSync);
    const std::string& what = args[0];
    if (what == "show") {
        if (args.size() != 1) {
            throw UsageError("config show takes nothing more");
        }
        for (const char* name :
             {ClientSettings::kVersion, ClientSettings::kAppItems, ClientSettings::kAdverts}) {
            // Shows what is stored and nothing else: a version that was never set prints as "(not
            // set)", not as its default.
            auto value = store->setting(name);
            out_ << name << ": " << (value ? pretty(*value) : "(not set)") << std::endl;
        }
        return 0;
    }
    if (what == "version") {
        if (args.size() < 2) {
            throw UsageError("config version needs NAME=VALUE assignments");
        }
        // The assignments are applied on top of the stored version, or of the default when none is
        // stored yet, so members that are not named carry over.
        const std::string stored =
            store->setting(ClientSettings::kVersion).value_or(ClientSettings::defaultVersion());
        store->setSetting(ClientSettings::kVersion,
                          ClientSettings::withVersionValues(
                              stored, std::vector<std::string>(args.begin() + 1, args.end())));
        out_ << "version configuration set" << std::endl;
        return 0;
    }
    if (what == "appitems" || what == "adverts") {
        if (args.size() != 2) {
            throw UsageError("config " + what + " takes one JSON file");
        }
        const bool items = what == "appitems";
        // The file is read and checked while the arguments are evaluated, before setSetting runs,
        // so a refused file leaves the old setting in place.
        store->setSetting(items ? ClientSettings::kAppItems : ClientSettings::kAdverts,
                          ClientSettings::checkedList(readFile(args[1]),
                                                      items ? ClientSettings::appItemMembers()
                                                            : ClientSettings::advertMembers()));
        out_ << what << " set" << std::endl;
        return 0;
    }
    throw UsageError("unknown config subject " + what);
}

}  // namespace server

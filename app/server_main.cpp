// nock-server: the game server for many devices.
#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <csignal>
#include <iostream>

#include "server/GameServer.h"

namespace {

using Seconds = std::chrono::duration<double>;

// Fractions of a millisecond are cut off: 1.5 becomes 1500 ms and 0.0105 becomes 10 ms. The cast
// is spelled out because chrono does not turn a floating-point duration into a whole-number one by
// itself.
std::chrono::milliseconds millis(double seconds) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Seconds(seconds));
}

// Every connection is a descriptor: take the hard limit, since the usual soft one (1024) is no more
// than the default connection cap, and say so when even that is too few.
void raiseDescriptorLimit(int maxConnections) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    // A process may raise its soft limit as far as the hard one without special rights.
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    // The extra 64 leaves room for descriptors that are not client connections. With 1000
    // connections 1064 are wanted, so a hard limit of 1024 brings the message; start-up goes on
    // either way. RLIM_INFINITY is tested apart because it marks "no limit" and is not a count.
    const rlim_t wanted = static_cast<rlim_t>(maxConnections) + 64;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
        std::cerr << "nock-server: only " << limit.rlim_cur << " file descriptors for " << maxConnections
                  << " connections; lower --max-connections or raise the limit\n";
    }
}

// SIGINT and SIGTERM are blocked in every thread and taken here, so stopping runs as ordinary code.
sigset_t stopSignals() {
    // The set serves twice: run() blocks it with pthread_sigmask and later waits on it with
    // sigwait. A signal added here is therefore both held back and taken as a request to stop.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

// "HOST:PORT", "[v6]:PORT" or ":PORT"; false when it does not parse.
bool splitListen(const std::string& listen, std::string& host, int& port) {
    // The last colon parts host from port, so "[::1]:8082" splits into "[::1]" and "8082", and the
    // brackets come off below. The host is written before the port is checked: use the outputs
    // only after true.
    const auto colon = listen.rfind(':');
    if (colon == std::string::npos) return false;
    host = listen.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    if (host.empty()) host = "0.0.0.0";
    try {
        size_t used = 0;
        port = std::stoi(listen.substr(colon + 1), &used);
        // stoi stops at the first character that is no digit, so the count must cover the whole
        // rest: "80x" reads 2 of 3 and is refused. An empty port or one too large for an int
        // throws and ends in the catch. Port 0 passes.
        return used == listen.size() - colon - 1 && port >= 0 && port <= 65535;
    } catch (const std::exception&) {
        return false;
    }
}

// Options are bound to the locals and structs below, which hold their defaults until CLI11_PARSE
// fills them; whatever is derived from them has to come after it. Returns 2 for a malformed
// --listen or --base-path, 1 when storage, binding or serving fails, and 0 after a stop by signal.
int run(int argc, char** argv) {
    CLI::App app{"nock-server - the Nock game server"};
    std::string listen = "0.0.0.0:8082";
    std::string db = "sqlite:nock-server.db";
    nock::server::ServerOptions options;
    app.add_option("--listen", listen, "Address to serve on, HOST:PORT")->capture_default_str();
    app.add_option("--db", db, "Database: sqlite:FILE or postgresql://...")->capture_default_str();
    app.add_option("--base-path", options.basePath, "Path before the /api endpoints")->capture_default_str();
    app.add_option("--web", options.webRoot, "Folder of the web build to serve beside the API (build-web/site)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--threads", options.threads, "Worker threads for requests that reach the database")
        ->capture_default_str()
        ->check(CLI::Range(1, 1024));
    nock::server::StorageOptions storage;
    // 0 marks "not given". The range check refuses a typed 0, so after parsing it can only mean
    // the option was left out. The option has no capture_default_str, which keeps the marker out
    // of the help text.
    storage.poolSize = 0;
    app.add_option(
           "--db-connections", storage.poolSize,
           "PostgreSQL connections for reads, besides the one writer (default: --threads, at most 8)")
        ->check(CLI::Range(1, 1024));
    app.add_option("--write-queue", storage.queuedWrites,
                   "Writes waiting for the next commit at most; more are answered 503")
        ->capture_default_str()
        ->check(CLI::Range(size_t{1}, size_t{1} << 20));
    app.add_option("--io-threads", options.ioThreads, "Threads serving the network")
        ->capture_default_str()
        ->check(CLI::Range(1, 64));
    app.add_option("--max-connections", options.http.maxConnections,
                   "Open connections served at once; more are answered 503")
        ->capture_default_str()
        ->check(CLI::Range(1, 1000000));
    // Doubles, so that fractions of a second can be given; they become milliseconds after parsing.
    // The smallest timeout, 0.01, is still 10 ms, while --stop-grace alone may be 0.
    double headerTimeout = 10, bodyTimeout = 10, idleTimeout = 30, stopGrace = 10;
    app.add_option("--header-timeout", headerTimeout, "Seconds for a request's header, from its first byte")
        ->capture_default_str()
        ->check(CLI::Range(0.01, 3600.0));
    app.add_option("--body-timeout", bodyTimeout, "Seconds for a request's body")
        ->capture_default_str()
        ->check(CLI::Range(0.01, 3600.0));
    app.add_option("--idle-timeout", idleTimeout,
                   "Seconds a kept-alive connection may wait for its next request")
        ->capture_default_str()
        ->check(CLI::Range(0.01, 3600.0));
    app.add_option("--stop-grace", stopGrace, "Seconds requests under way may take to finish on SIGTERM")
        ->capture_default_str()
        ->check(CLI::Range(0.0, 3600.0));
    app.add_option("--max-actions-per-minute", options.service.actionsPerPlayerPerMinute,
                   "Game and ad actions per player per minute (0: no limit)")
        ->capture_default_str()
        ->check(CLI::Range(0, 1000000));
    app.add_option("--max-new-ids-per-minute", options.service.newIdsPerAddressPerMinute,
                   "New player ids per address (IPv6: per /64) per minute (0: no limit)")
        ->capture_default_str()
        ->check(CLI::Range(0, 1000000));
    app.add_option("--actions-kept", options.actionsKept,
                   "Newest game actions and ad actions kept per player (0: all)")
        ->capture_default_str()
        ->check(CLI::Range(int64_t{0}, int64_t{1} << 40));
    app.set_version_flag("--version", "nock-server 0.1.0");
    // The macro itself returns from run() on a parse error, and for --help and --version too, so
    // none of these touches limits, signals or the database.
    CLI11_PARSE(app, argc, argv);
    options.http.headerTimeout = millis(headerTimeout);
    options.http.bodyTimeout = millis(bodyTimeout);
    options.http.idleTimeout = millis(idleTimeout);
    options.stopGrace = millis(stopGrace);

    std::string host;
    int port = 0;
    if (!splitListen(listen, host, port)) {
        std::cerr << "nock-server: --listen wants HOST:PORT, got '" << listen << "'\n";
        return 2;
    }
    if (!nock::server::validBasePath(options.basePath)) {
        std::cerr << "nock-server: --base-path must look like /game (letters, digits, - _ /)\n";
        return 2;
    }
    raiseDescriptorLimit(options.http.maxConnections);
    const sigset_t signals = stopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before any thread starts, so all inherit it
    try {
        // Settled only now because it depends on the parsed --threads: 4 threads give 4 read
        // connections, 32 give 8.
        if (storage.poolSize == 0) storage.poolSize = std::min(options.threads, 8);
        nock::server::GameServer server(nock::server::openStorage(db, storage), options);
        if (!server.bind(host, port)) {
            std::cerr << "nock-server: cannot listen on " << listen << '\n';
            return 1;
        }
        server.start();
        // The port is read back from the server instead of taken from the argument, since --listen
        // may have asked for port 0.
        std::cerr << "nock-server: serving http://" << host << ':' << server.port() << options.basePath
                  << '\n';
        int signal = 0;
        // sigwait needs its signals blocked; otherwise their default action would end the process
        // before stop() could run. One that arrives during start-up stays pending and is taken
        // here at once.
        sigwait(&signals, &signal);
        std::cerr << "nock-server: stopping on signal " << signal << '\n';
        server.stop();
        std::cerr << "nock-server: stopped\n";
    } catch (const std::exception& e) {
        std::cerr << "nock-server: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // Only exceptions from outside run()'s own try block get this far, for example one thrown
        // while the options are being declared.
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "nock-server: " << e.what() << '\n';
        return 1;
    }
}

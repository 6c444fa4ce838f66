// nock-server: the game server for many devices.
#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>

#include "server/GameServer.h"

namespace {

nock::server::GameServer* g_server = nullptr;

void onSignal(int) {
    if (g_server) g_server->stop();
}

// "HOST:PORT", "[v6]:PORT" or ":PORT"; false when it does not parse.
bool splitListen(const std::string& listen, std::string& host, int& port) {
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
        return used == listen.size() - colon - 1 && port >= 0 && port <= 65535;
    } catch (const std::exception&) {
        return false;
    }
}

int run(int argc, char** argv) {
    CLI::App app{"nock-server - the Nock game server"};
    std::string listen = "0.0.0.0:8082";
    std::string db = "sqlite:nock-server.db";
    nock::server::ServerOptions options;
    app.add_option("--listen", listen, "Address to serve on, HOST:PORT")->capture_default_str();
    app.add_option("--db", db, "Database: sqlite:FILE or postgresql://...")->capture_default_str();
    app.add_option("--base-path", options.basePath, "Path before the /api endpoints")->capture_default_str();
    app.add_option("--threads", options.threads, "Worker threads (and database connections)")
        ->capture_default_str()
        ->check(CLI::Range(1, 256));
    app.set_version_flag("--version", "nock-server 0.1.0");
    CLI11_PARSE(app, argc, argv);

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
    try {
        nock::server::GameServer server(nock::server::openStorage(db, options.threads), options);
        if (!server.bind(host, port)) {
            std::cerr << "nock-server: cannot listen on " << listen << '\n';
            return 1;
        }
        g_server = &server;
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        std::cerr << "nock-server: serving http://" << host << ':' << server.port() << options.basePath
                  << '\n';
        server.serve();
        g_server = nullptr;
    } catch (const std::exception& e) {
        std::cerr << "nock-server: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "nock-server: " << e.what() << '\n';
        return 1;
    }
}

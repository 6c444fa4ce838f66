// The web build's own test server until the game server serves the site itself: the files of a
// folder through StaticSite, and every request under /game passed on to a running nock-server,
// so the page, as in production, finds the game's API at its own origin.
//   nock-web-serve --site build-web/site --api 127.0.0.1:8082 --listen 127.0.0.1:8080
// Boost.Beast, synchronous, one thread per connection: enough for one test browser.
#include <CLI/CLI.hpp>
#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <iostream>
#include <string>
#include <thread>

#include "server/StaticSite.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// Accepts browser connections and answers their requests from one of two sources. serve reads the
// options, opens the site folder and the listening port, then hands each accepted socket to its
// own thread running session. session reads requests one after another, picks fromGameServer or
// fromSite by path, and writes the response back until the connection is to close. The threads
// share the site and the upstream address by const reference, while sockets and buffers belong to
// one session.
struct Upstream {
    std::string host;
    // Kept as text because the resolver takes the port as a string.
    std::string port;
};

http::response<http::string_body> fromSite(const nock::server::StaticSite& site,
                                           const http::request<http::string_body>& req) {
    const std::string method(req.method_string());
    const std::string target(req.target());
    // An absent header reads as an empty string, here and on the next line.
    const std::string acceptEncoding(req[http::field::accept_encoding]);
    const std::string ifNoneMatch(req[http::field::if_none_match]);
    nock::server::StaticResponse r = site.serve({method, target, acceptEncoding, ifNoneMatch});
    http::response<http::string_body> res{static_cast<http::status>(r.status), req.version()};
    // set replaces a header of the same name, so if a name came twice the last value would win.
    for (const auto& [name, value] : r.headers) res.set(name, value);
    res.body() = *r.body;
    res.prepare_payload();  // the length a GET would send, also for HEAD
    return res;
}

// Opens a fresh connection for each request and waits for the full answer before returning it. A
// failure to resolve, connect, write or read becomes a 502 with the reason as text, so the
// browser's own connection carries on.
http::response<http::string_body> fromGameServer(const Upstream& up,
                                                 const http::request<http::string_body>& req) {
    try {
        asio::io_context io;
        tcp::resolver resolver(io);
        beast::tcp_stream stream(io);
        stream.expires_after(std::chrono::seconds(15));
        stream.connect(resolver.resolve(up.host, up.port));
        // 11 is HTTP/1.1, used whatever version the browser spoke.
        http::request<http::string_body> out{req.method(), req.target(), 11};
        out.set(http::field::host, up.host + ":" + up.port);
        // Of the browser's headers just these two are passed on; another one the game API comes to
        // need must be added here.
        for (auto field : {http::field::content_type, http::field::authorization})
            if (req.count(field)) out.set(field, req[field]);
        out.body() = req.body();
        out.prepare_payload();
        http::write(stream, out);
        beast::flat_buffer buffer;
        http::response<http::string_body> answer;
        http::read(stream, buffer, answer);
        // Keeps the browser from storing API answers and replaying them on a later request.
        answer.set(http::field::cache_control, "no-store");
        answer.keep_alive(req.keep_alive());
        return answer;
    } catch (const std::exception& e) {
        http::response<http::string_body> res{http::status::bad_gateway, req.version()};
        res.set(http::field::content_type, "text/plain");
        res.body() = std::string("game server unreachable: ") + e.what() + "\n";
        res.prepare_payload();
        return res;
    }
}

void session(tcp::socket socket, const nock::server::StaticSite& site, const Upstream& up) {
    beast::tcp_stream stream(std::move(socket));
    // Lives outside the loop because a read may already take in bytes of the next request; a new
    // buffer per request would lose them.
    beast::flat_buffer buffer;
    try {
        for (;;) {
            stream.expires_after(std::chrono::seconds(30));
            // A parser handles a single message, so each request needs a new one; `req` below
            // points into it.
            http::request_parser<http::string_body> parser;
            // 1 << 20 is 1,048,576 bytes. A larger body makes the read throw, which ends the
            // connection without a response.
            parser.body_limit(1 << 20);
            http::read(stream, buffer, parser);
            const auto& req = parser.get();
            // The slash matters: "/game/x" and "/game" go to the game server, while "/games" is
            // looked up in the site folder.
            const bool api = req.target().starts_with("/game/") || req.target() == "/game";
            auto res = api ? fromGameServer(up, req) : fromSite(site, req);
            // Whether to stay open follows the browser's request, not what the game server's
            // answer said about its own connection.
            res.keep_alive(req.keep_alive());
            if (req.method() == http::verb::head) {
                // Sends the headers without the body: split makes the serializer stop between the
                // two.
                http::response_serializer<http::string_body> sr{res};
                sr.split(true);
                http::write_header(stream, sr);
            } else {
                http::write(stream, res);
            }
            if (!res.keep_alive()) break;
        }
    } catch (const std::exception&) {
        // The browser went away or sent nonsense: this connection ends.
    }
    // The error code overload keeps a shutdown on an already closed connection from throwing,
    // which would escape the thread and end the whole program.
    beast::error_code ec;
    stream.socket().shutdown(tcp::socket::shutdown_send, ec);
}

std::pair<std::string, std::string> hostPort(const std::string& s) {
    const auto colon = s.rfind(':');
    return {s.substr(0, colon), s.substr(colon + 1)};
}

int serve(int argc, char** argv) {
    std::string siteDir, api = "127.0.0.1:8082", listen = "127.0.0.1:8080";
    CLI::App app{"nock-web-serve - the web build's test server"};
    app.add_option("--site", siteDir, "Folder of the built site")->required();
    app.add_option("--api", api, "HOST:PORT of the nock-server that answers /game");
    app.add_option("--listen", listen, "HOST:PORT to serve on");
    // The macro returns from serve on a parse error or --help, with CLI11's exit code.
    CLI11_PARSE(app, argc, argv);

    nock::server::StaticSite site(siteDir);
    if (!site.ok()) {
        std::cerr << "nock-web-serve: no folder " << siteDir << "\n";
        return 1;
    }
    auto [upHost, upPort] = hostPort(api);
    const Upstream up{upHost, upPort};
    try {
        asio::io_context io;
        auto [host, port] = hostPort(listen);
        // make_address takes a numeric address, so a name such as "localhost" throws here and ends
        // in the catch below; the --api host goes through a resolver and may be a name.
        tcp::acceptor acceptor(io,
                               {asio::ip::make_address(host), static_cast<unsigned short>(std::stoi(port))});
        std::cerr << "nock-web-serve: " << site.root().string() << " at http://" << listen << "/, /game -> "
                  << api << std::endl;
        for (;;) {
            tcp::socket socket(io);
            acceptor.accept(socket);
            // std::thread copies its arguments, so std::cref is what makes the sessions share one
            // site. Detaching lets the loop go straight back to accepting.
            std::thread(session, std::move(socket), std::cref(site), std::cref(up)).detach();
        }
    } catch (const std::exception& e) {
        std::cerr << "nock-web-serve: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace

// Catches what is thrown outside serve's own try block, such as while the options are set up or
// the site is opened.
int main(int argc, char** argv) {
    try {
        return serve(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "nock-web-serve: " << e.what() << "\n";
        return 1;
    }
}

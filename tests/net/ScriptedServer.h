/*
 * Serves loopback connections one at a time on its own thread: read a request, record it, ask the
 * script for the reply, write it and close. The constructor returns with the port already
 * listening, and the destructor wakes and joins the thread. The request list is the state shared
 * with the test and is guarded by a mutex. The script runs on the serving thread, so whatever it
 * shares with the test needs its own protection.
 */
#pragma once
// A loopback HTTP/1.1 listener whose every answer comes from a test's script: the script sees the
// request's path and body and returns the raw bytes to send back (empty: close without an
// answer). Requests are kept, in arrival order, for the test to look at.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nock::testing {

class ScriptedServer {
  public:
    struct Request {
        std::string path;
        std::string body;
    };
    using Script = std::function<std::string(const Request&)>;

    explicit ScriptedServer(Script script) : script_(std::move(script)) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        // sin_port is still zero, so the system picks a free port, and getsockname reads it back
        // for url().
        bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(listener_, 16);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~ScriptedServer() {
        stopping_ = true;
        // On Linux the shutdown wakes a blocked accept, which then fails and ends serve(). The
        // join still waits for a connection in progress, including its script call.
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    std::string url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    std::vector<Request> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // How many requests went to paths ending in `suffix`.
    int count(const std::string& suffix) const {
        int n = 0;
        for (const Request& r : requests()) {
            // The size check keeps the subtraction from wrapping. For "/api/save" and the suffix
            // "/save" the compare starts at 9 - 5 = 4 and adds 1.
            n += r.path.size() >= suffix.size() &&
                 r.path.compare(r.path.size() - suffix.size(), suffix.size(), suffix) == 0;
        }
        return n;
    }

    static std::string answer(int status, const std::string& body) {
        return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: application/json\r\n" +
               "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

  private:
    void serve() {
        while (!stopping_) {
            const int fd = accept(listener_, nullptr, nullptr);
            if (fd < 0) return;
            const Request request = readRequest(fd);
            {
                // Recorded before the script runs, so a client that has its answer finds its
                // request in the list. The lock is released first, which lets the script call
                // requests() or count().
                std::lock_guard lock(mutex_);
                requests_.push_back(request);
            }
            const std::string reply = script_(request);
            if (!reply.empty()) (void)!write(fd, reply.data(), reply.size());
            close(fd);
        }
    }

    static Request readRequest(int fd) {
        std::string got;
        char buf[4096];
        timeval tv{1, 0};
        // The one-second limit applies to each read, so a silent peer cannot hold the thread for
        // good.
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        Request r;
        while (true) {
            const auto head = got.find("\r\n\r\n");
            if (head != std::string::npos) {
                const auto cl = got.find("Content-Length: ");
                const size_t length = cl == std::string::npos ? 0 : std::stoul(got.substr(cl + 16));
                // A body may arrive in several pieces, so reading goes on until the announced
                // length is there; without a matching header the length is 0.
                if (got.size() >= head + 4 + length) {
                    const auto space = got.find(' ');
                    // In "POST /a HTTP/1.1" the spaces are at 4 and 7, which leaves 7 - 4 - 1 = 2
                    // characters, "/a".
                    r.path = got.substr(space + 1, got.find(' ', space + 1) - space - 1);
                    r.body = got.substr(head + 4, length);
                    return r;
                }
            }
            const ssize_t n = read(fd, buf, sizeof buf);
            // A peer that closes or times out early yields an empty path and body, and serve()
            // records and scripts that request as well.
            if (n <= 0) return r;
            got.append(buf, static_cast<size_t>(n));
        }
    }

    Script script_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::thread thread_;
};

}  // namespace nock::testing

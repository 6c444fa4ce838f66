/*
 * Accepts loopback connections and answers each HTTP request according to the fault set at that
 * moment, mostly by passing it to the upstream server and altering what comes back. One thread
 * accepts, and each connection gets a worker that reads whole messages and handles them in turn.
 * The fault and the stop flag are atomics shared by all threads, while the mutex guards the
 * listener, client and thread lists. Shutting down follows a fixed order: raise the flag, stop
 * accepting, wake the workers, then join them without holding the mutex.
 */
#include "tests/faults/FaultProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace nock::testing {
namespace {

// Longest single wait before a blocked read or a stall looks at the stop flag again.
constexpr int kSliceMs = 100;
// A TLS-looking start, bytes that are no text, and half a JSON object.
constexpr char kGarbage[] = "\x16\x03\x01 not http at all \xff\xfe\r\n\r\n{{{";

// Serves both for listening and for reaching the upstream server. Port 0 makes the system choose a
// free port when binding.
sockaddr_in loopback(int port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    return addr;
}

// A send may take only part of the bytes, so it repeats with the rest. MSG_NOSIGNAL turns a write
// to a closed connection into a false result; otherwise SIGPIPE could end the whole test process.
bool sendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Reads more into `buffer`; false at the end of the connection, on an error, or when `stop` is
// raised while waiting.
bool readMore(int fd, std::string& buffer, const std::atomic<bool>& stop) {
    while (!stop) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, kSliceMs);
        if (ready < 0) return false;
        // Nothing arrived within the slice: go round and check the flag again.
        if (ready == 0) continue;
        char chunk[16384];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        // Zero means the peer has closed its side, a negative value means an error; both end the
        // message.
        if (n <= 0) return false;
        buffer.append(chunk, static_cast<size_t>(n));
        return true;
    }
    return false;
}

// One whole HTTP message (header and a Content-Length body) from the front of `buffer`, reading
// as needed; what follows it stays in `buffer`. Without Content-Length, a body runs to the end.
std::optional<std::string> readMessage(int fd, std::string& buffer, const std::atomic<bool>& stop,
                                       bool bodyToEnd) {
    size_t headerEnd;
    while ((headerEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
        if (!readMore(fd, buffer, stop)) return std::nullopt;
    }
    // Steps over the blank line, so headerEnd is also the offset at which the body begins.
    headerEnd += 4;
    std::string header = buffer.substr(0, headerEnd);
    // Header names are case-insensitive. Only this copy is lowered; the message itself is passed
    // on byte for byte.
    std::transform(header.begin(), header.end(), header.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // The leading line break makes the name match only at the start of a line. The whole pattern
    // is 17 characters long, hence the offset used for the number below.
    const size_t at = header.find("\r\ncontent-length:");
    if (at == std::string::npos && bodyToEnd) {
        while (readMore(fd, buffer, stop)) {
        }
        // Everything read belongs to this message. The buffer is cleared explicitly because a
        // moved-from string has no specified content.
        std::string message = std::move(buffer);
        buffer.clear();
        return message;
    }
    // A message without the field, such as a GET request, counts as having no body. With a 60-byte
    // header and a length of 18, the loop below waits until 78 bytes are there.
    const size_t length = at == std::string::npos ? 0 : std::stoul(header.substr(at + 17));
    while (buffer.size() < headerEnd + length) {
        if (!readMore(fd, buffer, stop)) return std::nullopt;
    }
    std::string message = buffer.substr(0, headerEnd + length);
    // Bytes after this message may be the start of the next request, so they stay for the next
    // call.
    buffer.erase(0, headerEnd + length);
    return message;
}

}  // namespace

const char* toString(Fault fault) {
    switch (fault) {
        case Fault::None:
            return "none";
        case Fault::Down:
            return "down";
        case Fault::Error500:
            return "500";
        case Fault::Garbage:
            return "garbage";
        case Fault::Truncate:
            return "truncate";
        case Fault::Stall:
            return "stall";
        case Fault::Reset:
            return "reset";
    }
    return "?";
}

// If listening fails, port() stays 0, which is how a caller can tell.
FaultProxy::FaultProxy(int upstreamPort) : upstreamPort_(upstreamPort) {
    listen();
}

// The flag goes up first so that loops end and a late connection is turned away. Joining the
// acceptor next means that no worker can be added afterwards, and shutting the clients down wakes
// workers blocked in a read.
FaultProxy::~FaultProxy() {
    stopping_ = true;
    stopListening();
    closeClients();
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        // The threads are taken out under the lock but joined after it is released, because each
        // worker needs the mutex for its own cleanup before it can end.
        workers.swap(workers_);
    }
    for (auto& w : workers) w.join();
}

void FaultProxy::set(Fault fault) {
    // Exchanging yields the previous fault, so only a change into or out of Down touches the
    // listener. Setting Down twice does nothing the second time.
    const Fault before = fault_.exchange(fault);
    if (fault == Fault::Down && before != Fault::Down) {
        stopListening();
        closeClients();
    } else if (fault != Fault::Down && before == Fault::Down) {
        listen();
    }
}

bool FaultProxy::listen() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Lets the port be bound again after Down, even while earlier connections on it are still in
    // TIME_WAIT.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // The first call passes port 0 and stores the port that the system chose. Later calls bind
    // that same port, so the URL the game was given keeps working after an outage.
    sockaddr_in addr = loopback(port_);
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 64) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return false;
    }
    port_ = ntohs(addr.sin_port);
    std::lock_guard lock(mutex_);
    listener_ = fd;
    // The thread gets its own copy of the descriptor and so never has to read listener_, which
    // stopListening() resets.
    acceptor_ = std::thread([this, fd] { acceptLoop(fd); });
    return true;
}

void FaultProxy::stopListening() {
    std::thread acceptor;
    int fd = -1;
    {
        std::lock_guard lock(mutex_);
        std::swap(fd, listener_);
        // Both handles are swapped out under the lock, so a second call finds nothing to do. The
        // join must come after the lock is released, since acceptLoop() takes the same mutex.
        acceptor.swap(acceptor_);
    }
    if (fd >= 0) ::shutdown(fd, SHUT_RDWR);  // wakes the accept
    if (acceptor.joinable()) acceptor.join();
    // Closed only after the join: an earlier close could let the number be reused while the thread
    // still accepts on it.
    if (fd >= 0) ::close(fd);
}

void FaultProxy::acceptLoop(int listener) {
    for (;;) {
        const int client = ::accept(listener, nullptr, nullptr);
        if (client < 0) return;
        std::lock_guard lock(mutex_);
        // Checked under the lock, before the client is listed, so no worker starts once the flag
        // is seen.
        if (stopping_) {
            ::close(client);
            return;
        }
        // The client is listed before its worker starts, and the worker needs this same mutex to
        // remove it, so the removal cannot come first. Finished threads stay in workers_ until the
        // destructor joins them.
        clients_.push_back(client);
        workers_.emplace_back([this, client] { serve(client); });
    }
}

void FaultProxy::closeClients() {
    std::lock_guard lock(mutex_);
    // Only shuts down: the descriptor belongs to serve(), whose read then ends and which closes it
    // itself.
    for (int fd : clients_) ::shutdown(fd, SHUT_RDWR);
}

void FaultProxy::serve(int client) {
    std::string buffer;
    bool open = true;
    while (open && !stopping_) {
        const auto request = readMessage(client, buffer, stopping_, false);
        if (!request) break;
        ++requests_;
        // Read once per request, so a change of fault during a request applies from the next one
        // on.
        const Fault fault = fault_;
        if (fault != Fault::None) ++faulted_;
        std::string answer;
        switch (fault) {
            case Fault::None:
            case Fault::Down:  // a connection that slipped in before the listener closed
                open = forward(*request, answer) && sendAll(client, answer);
                break;
            case Fault::Error500: {
                const std::string body = "{\"error\":\"injected\"}";
                // The length is stated and the connection stays open, so the client can send its
                // next request on it.
                open = sendAll(client,
                               "HTTP/1.1 500 Internal Server Error\r\nContent-Type: application/json\r\n"
                               "Content-Length: " +
                                   std::to_string(body.size()) + "\r\n\r\n" + body);
                break;
            }
            case Fault::Garbage:
                // The explicit length leaves out the terminating zero of the literal.
                sendAll(client, std::string_view(kGarbage, sizeof kGarbage - 1));
                open = false;
                break;
            case Fault::Truncate:
                if (forward(*request, answer)) {
                    const size_t body = answer.find("\r\n\r\n") + 4;
                    // The header still promises the full length. With a 100-byte header and a
                    // 40-byte body, 120 bytes go out and the client waits for 20 that never come.
                    sendAll(client, answer.substr(0, body + (answer.size() - body) / 2));
                }
                open = false;
                break;
            case Fault::Stall: {
                const auto until = std::chrono::steady_clock::now() + kStall;
                // Sleeps in slices so that the destructor does not have to sit out the whole
                // stall.
                while (!stopping_ && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(kSliceMs));
                open = forward(*request, answer) && sendAll(client, answer);
                break;
            }
            case Fault::Reset: {
                const linger hard{1, 0};  // close sends RST instead of FIN
                ::setsockopt(client, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
                open = false;
                break;
            }
        }
    }
    // Removing and closing happen under one lock, so closeClients() cannot shut down a number that
    // has already been closed and given to another connection.
    std::lock_guard lock(mutex_);
    clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
    ::close(client);
}

// Opens a new upstream connection for each request. The answer is written only on success, and
// callers test the result before sending it.
bool FaultProxy::forward(const std::string& request, std::string& answer) const {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr = loopback(upstreamPort_);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && sendAll(fd, request);
    if (ok) {
        std::string buffer;
        // This flag is never raised, so the read ends only with a complete message, the server
        // closing, or an error.
        const std::atomic<bool> never{false};
        auto message = readMessage(fd, buffer, never, true);
        ok = message.has_value();
        if (ok) answer = std::move(*message);
    }
    ::close(fd);
    return ok;
}

}  // namespace nock::testing

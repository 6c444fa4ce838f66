/*
 * A small blocking HTTP client for tests, built on a raw socket so that a test controls the exact
 * bytes it sends. Received bytes collect in buffer_: fill() adds to it, and read() takes one
 * answer from the front and leaves the rest for the next call, which is what makes pipelined
 * answers readable one by one. closedWithin() reads the socket itself and throws the data away, so
 * an answer that matters must be read before it is called.
 */
#include "tests/server/HttpProbe.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "tests/server/Loopback.h"

namespace nock::testing {

// read() stores the names in lower case, so the name asked for must be lower case too. A missing
// header gives an empty string.
std::string ProbeAnswer::header(const std::string& name) const {
    const auto it = headers.find(name);
    return it == headers.end() ? "" : it->second;
}

// Content-Length follows extraHeaders directly, so every extra line must bring its own \r\n, as
// those from bearer() do.
std::string postRequest(const std::string& path, const std::string& body, const std::string& extraHeaders) {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
           extraHeaders + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string getRequest(const std::string& path) {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

std::string bearer(const std::string& secret) {
    return "Authorization: Bearer " + secret + "\r\n";
}

HttpProbe::HttpProbe(int port) : fd_(connectLoopback(port)) {}

HttpProbe::~HttpProbe() {
    if (fd_ >= 0) close(fd_);
}

bool HttpProbe::send(std::string_view bytes) {
    while (!bytes.empty() && fd_ >= 0) {
        // MSG_NOSIGNAL turns a send to a closed connection into an error; otherwise SIGPIPE could
        // end the whole test program.
        const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return fd_ >= 0;
}

bool HttpProbe::readable(std::chrono::milliseconds wait) {
    if (!buffer_.empty()) return true;
    pollfd p{fd_, POLLIN, 0};
    // poll also reports a closed connection, so true means that there is either data or an end to
    // read.
    return poll(&p, 1, static_cast<int>(wait.count())) > 0;
}

bool HttpProbe::fill(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fd_, POLLIN, 0};
    // The time left is checked first because a negative time-out would make poll wait forever.
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char chunk[16384];
    const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<size_t>(n));
    return true;
}

std::optional<ProbeAnswer> HttpProbe::read(std::chrono::milliseconds wait) {
    // One deadline for the whole answer, however many pieces it arrives in.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    size_t end;
    while ((end = buffer_.find("\r\n\r\n")) == std::string::npos) {
        if (!fill(deadline)) return std::nullopt;
    }
    ProbeAnswer answer;
    const std::string head = buffer_.substr(0, end);
    // "HTTP/1.1 200" is 12 characters long, with the status in the three from position 9.
    if (head.size() < 12 || head.rfind("HTTP/1.", 0) != 0) return std::nullopt;
    answer.status = std::stoi(head.substr(9, 3));
    size_t line = head.find("\r\n");
    while (line != std::string::npos) {
        const size_t next = head.find("\r\n", line + 2);
        const std::string field =
            head.substr(line + 2, next == std::string::npos ? std::string::npos : next - line - 2);
        const size_t colon = field.find(':');
        if (colon != std::string::npos) {
            std::string name = field.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            answer.headers[name] = field.substr(field.find_first_not_of(' ', colon + 1));
        }
        line = next;
    }
    // The interim 100 Continue has no body; the final answer follows it.
    if (answer.status == 100) {
        buffer_.erase(0, end + 4);
        return read(wait);
    }
    // Without a Content-Length the body is taken as empty; chunked answers are not decoded.
    const size_t length =
        answer.headers.count("content-length") ? std::stoul(answer.headers["content-length"]) : 0;
    while (buffer_.size() < end + 4 + length) {
        if (!fill(deadline)) return std::nullopt;
    }
    answer.body = buffer_.substr(end + 4, length);
    buffer_.erase(0, end + 4 + length);
    return answer;
}

bool HttpProbe::closedWithin(std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd_, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // At least 1 ms, since the time left may have dropped to zero or below since the loop
        // checked it.
        if (poll(&p, 1, static_cast<int>(std::max<int64_t>(1, left.count()))) <= 0) continue;
        char chunk[16384];
        const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
        // Zero is an orderly close and a negative result an error such as a reset; both count as
        // closed.
        if (n <= 0) return true;
    }
    return false;
}

}  // namespace nock::testing

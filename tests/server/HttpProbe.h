#pragma once
// A plain-socket HTTP/1.1 client for server tests: it sends exactly the bytes it is given (slowly,
// in pieces, malformed) and reads answers one after another from a kept-alive connection.

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace nock::testing {

struct ProbeAnswer {
    int status = 0;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    std::string header(const std::string& name) const;
};

// Request text with Content-Length, "Connection: keep-alive" and the given extra header lines
// (each "Name: value\r\n").
std::string postRequest(const std::string& path, const std::string& body,
                        const std::string& extraHeaders = "");
std::string getRequest(const std::string& path);
std::string bearer(const std::string& secret);  // "Authorization: Bearer ...\r\n"

class HttpProbe {
  public:
    explicit HttpProbe(int port);
    ~HttpProbe();
    HttpProbe(const HttpProbe&) = delete;
    HttpProbe& operator=(const HttpProbe&) = delete;

    bool connected() const { return fd_ >= 0; }
    // False once the server has closed or reset the connection.
    bool send(std::string_view bytes);
    // The next whole answer, or nothing when the connection ends or the wait runs out first.
    std::optional<ProbeAnswer> read(std::chrono::milliseconds wait = std::chrono::seconds(10));
    std::optional<ProbeAnswer> exchange(const std::string& request) {
        return send(request) ? read() : std::nullopt;
    }
    // True when the server closes the connection within `wait` (unread answers are dropped).
    bool closedWithin(std::chrono::milliseconds wait);
    // True when an answer or the end of the connection is waiting to be read right now.
    bool readable(std::chrono::milliseconds wait = std::chrono::milliseconds(0));

  private:
    // Reads more into buffer_; false at the end of the connection or when the wait runs out.
    bool fill(std::chrono::steady_clock::time_point deadline);

    int fd_ = -1;
    std::string buffer_;
};

}  // namespace nock::testing

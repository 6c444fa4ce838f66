#pragma once
// A bare loopback TCP connection for the server benchmarks: clients that only stay open, flood or
// trickle bytes, where a real HTTP client would hide what the server does with them.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "tests/server/Loopback.h"

class RawConnection {
  public:
    explicit RawConnection(int port) : fd_(nock::testing::connectLoopback(port)) {}
    ~RawConnection() {
        if (fd_ >= 0) close(fd_);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool send(const std::string& bytes) {
        return fd_ >= 0 &&
               ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // True when a 200 came back within the wait.
    bool answered(int waitMs) {
        pollfd p{fd_, POLLIN, 0};
        if (fd_ < 0 || poll(&p, 1, waitMs) <= 0) return false;
        char buf[2048];
        const ssize_t n = recv(fd_, buf, sizeof buf, 0);
        return n > 12 && std::string(buf, 12) == "HTTP/1.1 200";
    }
    // Reads what the server answers within a second; false once it has closed the connection.
    bool drain() {
        pollfd p{fd_, POLLIN, 0};
        if (fd_ < 0 || poll(&p, 1, 1000) <= 0) return fd_ >= 0;
        char buf[4096];
        return recv(fd_, buf, sizeof buf, 0) > 0;
    }

  private:
    int fd_ = -1;
};

#pragma once
// A loopback HTTP proxy that misbehaves on command, between the game and a real game server:
// the network faults a phone sees (server down, errors, garbage, cut answers, stalls, resets)
// made on purpose and repeatably. One thread per connection, one request at a time on each.
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nock::testing {

enum class Fault {
    None,      // forward to the server and back
    Down,      // nothing listens: connections are refused
    Error500,  // answer 500 without asking the server
    Garbage,   // answer bytes that are not HTTP, then close
    Truncate,  // forward, then send the answer's header and half its body, then close
    Stall,     // hold the request kStall, then forward it
    Reset,     // read the request, then reset the connection without asking the server
};
const char* toString(Fault fault);

class FaultProxy {
  public:
    static constexpr std::chrono::seconds kStall{10};

    // Listens on a free loopback port and forwards to 127.0.0.1:upstreamPort.
    explicit FaultProxy(int upstreamPort);
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    int port() const { return port_; }
    // Takes effect for the next request (Down: at once, open connections are cut).
    void set(Fault fault);
    Fault fault() const { return fault_; }
    // Requests seen, and those answered with a fault instead of the server's answer.
    int requests() const { return requests_; }
    int faulted() const { return faulted_; }

  private:
    bool listen();
    void stopListening();
    void acceptLoop(int listener);
    void serve(int client);
    bool forward(const std::string& request, std::string& answer) const;
    void closeClients();

    int upstreamPort_ = 0;
    int port_ = 0;
    std::atomic<Fault> fault_{Fault::None};
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    std::atomic<int> faulted_{0};
    std::mutex mutex_;  // guards listener_, acceptor_, clients_, workers_
    int listener_ = -1;
    std::thread acceptor_;
    std::vector<int> clients_;
    std::vector<std::thread> workers_;
};

}  // namespace nock::testing

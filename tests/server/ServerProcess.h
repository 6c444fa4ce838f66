#pragma once
// nock-server as a child process of the test, for what only a process shows: its memory, its
// exit on SIGTERM, and a database that must survive SIGKILL.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace nock::testing {

// Flags that switch the server's write budgets off, for tests that write far more than a player.
inline const std::vector<std::string> kNoWriteBudgets = {"--max-new-ids-per-minute", "0",
                                                         "--max-actions-per-minute", "0"};

class ServerProcess {
  public:
    // Starts nock-server (beside this test program, or in $NOCK_BIN_DIR) on a free loopback
    // port with the database and extra flags given; its standard error goes to logFile.
    ServerProcess(const std::string& db, const std::vector<std::string>& flags,
                  const std::filesystem::path& logFile);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // True once the server answers /healthz.
    bool ready() const { return ready_; }
    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    // Resident memory now, in KiB (0 when the process is gone).
    long residentKiB() const;
    void signal(int sig) const;
    // Waits for the exit; the exit code, or -1 if it did not exit normally within the wait.
    int waitExit(int seconds);
    // The end of the server's standard error, for a failure message.
    std::string logTail() const;

  private:
    bool spawn(const std::filesystem::path& exe, const std::string& db,
               const std::vector<std::string>& flags);
    bool exitedBeforeReady();

    std::filesystem::path logFile_;
    pid_t pid_ = 0;
    int port_ = 0;
    bool ready_ = false;
};

std::filesystem::path binDir();

}  // namespace nock::testing

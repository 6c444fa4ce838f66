#include "tests/server/ServerProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "tests/common/ResidentMemory.h"
#include "tests/server/HttpProbe.h"
#include "tests/server/Loopback.h"

extern char** environ;

namespace nock::testing {

std::filesystem::path binDir() {
    if (const char* dir = std::getenv("NOCK_BIN_DIR")) return dir;
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

ServerProcess::ServerProcess(const std::string& db, const std::vector<std::string>& flags,
                             const std::filesystem::path& logFile)
    : logFile_(logFile) {
    const auto exe = binDir() / "nock-server";
    if (!std::filesystem::exists(exe)) return;
    // Another test may take the free port before the child binds it, or the database may turn a
    // connection away for a moment; the child then exits at once, and a new port is tried.
    for (int attempt = 0; attempt < 4 && !ready_; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(250 * attempt));
        if (!spawn(exe, db, flags)) return;
        if (!exitedBeforeReady()) return;
    }
}

bool ServerProcess::spawn(const std::filesystem::path& exe, const std::string& db,
                          const std::vector<std::string>& flags) {
    port_ = freeLoopbackPort();
    std::vector<std::string> args = {exe.string(), "--listen", "127.0.0.1:" + std::to_string(port_), "--db",
                                     db};
    args.insert(args.end(), flags.begin(), flags.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, logFile_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    return pid_ > 0;
}

// Waits for the first answer; true when the child exited without one, so another port is worth
// a try.
bool ServerProcess::exitedBeforeReady() {
    // A loaded machine running the whole suite at once can take seconds to start a server.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!ready_ && std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = 0;
            return true;
        }
        HttpProbe probe(port_);
        const auto r = probe.connected() ? probe.exchange(getRequest("/healthz")) : std::nullopt;
        ready_ = r && r->status == 200;
        if (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::string ServerProcess::logTail() const {
    std::ifstream in(logFile_);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return all.size() > 2000 ? all.substr(all.size() - 2000) : all;
}

ServerProcess::~ServerProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

long ServerProcess::residentKiB() const {
    return residentKiBFrom("/proc/" + std::to_string(pid_) + "/status");
}

void ServerProcess::signal(int sig) const {
    if (pid_ > 0) kill(pid_, sig);
}

int ServerProcess::waitExit(int seconds) {
    if (pid_ <= 0) return -1;
    for (int i = 0; i < seconds * 100; ++i) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = 0;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

}  // namespace nock::testing

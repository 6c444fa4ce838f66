#pragma once
// A throwaway PostgreSQL cluster for tests and benchmarks: initdb into a temporary folder and
// pg_ctl start on a free loopback port, as the `postgres` system user (PostgreSQL refuses to run
// as root, and CI runs as root). Password authentication with a random password, so nothing else
// on the machine can use it. Header-only, so the benchmark can share it without a library.

#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/rand.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <pqxx/pqxx>
#include <string>
#include <vector>

extern char** environ;

namespace nock::testing {

class PostgresCluster {
  public:
    // durable=false skips the fsync of initdb and of the server (quick tests); a benchmark wants
    // the real thing.
    explicit PostgresCluster(bool durable = false) {
        if (!findUser() || !findBinaries()) return;
        if (!makeFolder() || !initCluster(durable) || !startServer(durable)) {
            cleanUp();
            return;
        }
        running_ = true;
    }

    ~PostgresCluster() { cleanUp(); }
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    bool available() const { return running_; }
    // True when this machine has no usable `postgres` user: the only acceptable reason to skip.
    bool userMissing() const { return userMissing_; }
    const std::string& reason() const { return reason_; }
    int port() const { return port_; }
    const std::string& binDir() const { return binDir_; }

    std::string url(const std::string& database = "postgres") const {
        return "postgresql://postgres:" + password_ + "@127.0.0.1:" + std::to_string(port_) + "/" + database;
    }

    // Drops every table, so each test starts from an empty database.
    void resetSchema() const {
        pqxx::connection c(url());
        pqxx::nontransaction tx(c);
        tx.exec("DROP SCHEMA public CASCADE");
        tx.exec("CREATE SCHEMA public");
    }

    // The database server crashes: pg_ctl stop -m immediate kills every backend without a
    // checkpoint, so the next start replays the write-ahead log.
    bool crash() {
        if (!started_) return false;
        started_ = false;
        return run({binDir_ + "/pg_ctl", "-D", dir_ + "/data", "-m", "immediate", "-w", "stop"});
    }
    // Starts again on the same folder and port after crash().
    bool restart() {
        if (started_ || dir_.empty()) return false;
        started_ = startOn(port_);
        return started_;
    }

  private:
    bool findUser() {
        userMissing_ = true;
        const passwd* pw = getpwnam("postgres");
        if (!pw) return fail("no `postgres` system user (install Debian's postgresql package)");
        uid_ = pw->pw_uid;
        gid_ = pw->pw_gid;
        if (geteuid() == 0) {
            asRoot_ = true;
            userMissing_ = false;
            return true;
        }
        if (geteuid() == uid_) {
            userMissing_ = false;
            return true;
        }
        return fail("PostgreSQL tests need to run as root or as the `postgres` user");
    }

    bool findBinaries() {
        // Debian keeps one folder per major version; take the newest that has a server.
        const std::filesystem::path root = "/usr/lib/postgresql";
        int best = -1;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) {
                continue;
            }
            const int version = std::stoi(name);
            if (version > best && std::filesystem::exists(entry.path() / "bin" / "pg_ctl")) {
                best = version;
                binDir_ = (entry.path() / "bin").string();
            }
        }
        if (best < 0) return fail("no PostgreSQL server under /usr/lib/postgresql/*/bin");
        return true;
    }

    bool makeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "nock-pg-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return fail("cannot make a temporary folder");
        dir_ = pattern;
        password_ = randomHex(16);
        const std::string pwfile = dir_ + "/pwfile";
        {
            std::ofstream out(pwfile);
            out << password_ << '\n';
        }
        chmod(pwfile.c_str(), 0600);
        if (asRoot_ && (chown(dir_.c_str(), uid_, gid_) != 0 || chown(pwfile.c_str(), uid_, gid_) != 0)) {
            return fail("cannot hand the temporary folder to `postgres`");
        }
        return true;
    }

    bool initCluster(bool durable) {
        std::vector<std::string> args = {binDir_ + "/initdb",
                                         "-D",
                                         dir_ + "/data",
                                         "-U",
                                         "postgres",
                                         "--pwfile=" + dir_ + "/pwfile",
                                         "-A",
                                         "scram-sha-256",
                                         "-E",
                                         "UTF8",
                                         "--locale=C"};
        if (!durable) args.push_back("--no-sync");
        if (!run(args)) return fail("initdb failed (see " + dir_ + "/command.log)");
        std::filesystem::remove(dir_ + "/pwfile");
        return true;
    }

    bool startServer(bool durable) {
        options_ = "-c listen_addresses=127.0.0.1 -k " + dir_;
        if (!durable) options_ += " -c fsync=off -c synchronous_commit=off";
        // Another process may take a free port between the probe and the start; try a few.
        for (int attempt = 0; attempt < 5; ++attempt) {
            port_ = freePort();
            if (port_ <= 0) continue;
            if (startOn(port_)) {
                started_ = true;
                return true;
            }
        }
        return fail("pg_ctl start failed (see " + dir_ + "/server.log)");
    }

    bool startOn(int port) const {
        return run({binDir_ + "/pg_ctl", "-D", dir_ + "/data", "-l", dir_ + "/server.log", "-w", "-t", "60",
                    "-o", options_ + " -p " + std::to_string(port), "start"});
    }

    void cleanUp() {
        if (started_) {
            run({binDir_ + "/pg_ctl", "-D", dir_ + "/data", "-m", "fast", "-w", "stop"});
            started_ = false;
        }
        running_ = false;
        if (!dir_.empty() && keepOnFailure()) return;
        if (!dir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
            dir_.clear();
        }
    }

    // Leave the logs behind when the cluster never came up, so the reason can be read.
    bool keepOnFailure() const { return !reason_.empty(); }

    // Runs a program (as `postgres` when we are root), output into command.log.
    bool run(std::vector<std::string> args) const {
        if (asRoot_) args.insert(args.begin(), {"/usr/sbin/runuser", "-u", "postgres", "--"});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string log = dir_ + "/command.log";
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        // The caller's folder may be closed to `postgres` (root's home), which pg_ctl dislikes.
        posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) return false;
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    static int freePort() {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) return -1;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        socklen_t len = sizeof(addr);
        int port = -1;
        if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
            port = ntohs(addr.sin_port);
        }
        close(fd);
        return port;
    }

    static std::string randomHex(int bytes) {
        std::vector<unsigned char> raw(static_cast<size_t>(bytes));
        RAND_bytes(raw.data(), bytes);
        static constexpr char kHex[] = "0123456789abcdef";
        std::string hex;
        for (unsigned char b : raw) {
            hex += kHex[b >> 4];
            hex += kHex[b & 0x0f];
        }
        return hex;
    }

    bool fail(const std::string& why) {
        reason_ = why;
        return false;
    }

    std::string reason_;
    std::string binDir_;
    std::string dir_;
    std::string password_;
    std::string options_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    bool asRoot_ = false;
    bool userMissing_ = false;
    bool started_ = false;
    bool running_ = false;
    int port_ = 0;
};

}  // namespace nock::testing

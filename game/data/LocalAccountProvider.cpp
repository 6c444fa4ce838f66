#include "game/data/LocalAccountProvider.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"

namespace {

// The system's own secure random source (getrandom on Linux, crypto.getRandomValues in a browser).
std::optional<std::string> randomHex(int bytes) {
    std::vector<unsigned char> raw(static_cast<size_t>(bytes));
    if (bytes > 256 || ::getentropy(raw.data(), raw.size()) != 0) return std::nullopt;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char b : raw) {
        hex += kHex[b >> 4];
        hex += kHex[b & 0x0f];
    }
    return hex;
}

bool isHex(const std::string& s, size_t length) {
    return s.size() == length && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Writes the whole text to a new owner-only file; false when it exists or cannot be written.
bool writeNewPrivateFile(const std::filesystem::path& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    const bool ok = done == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

LocalAccountProvider::LocalAccountProvider(const std::filesystem::path& folder) : file_(folder / kFileName) {}

bool LocalAccountProvider::isLogin() {
    if (loggedOut_) return false;
    if (!account_) account_ = readAccount();
    return account_.has_value();
}

void LocalAccountProvider::login(LoginAnswer answer) {
    std::error_code ec;
    account_ = std::filesystem::exists(file_, ec) ? readAccount() : createAccount();
    loggedOut_ = !account_;
    if (answer) answer(account_ ? account_->id : "fail");
}

void LocalAccountProvider::logout() {
    loggedOut_ = true;
}

std::string LocalAccountProvider::bearerSecret() const {
    return account_ && !loggedOut_ ? account_->secret : std::string();
}

std::optional<LocalAccountProvider::Account> LocalAccountProvider::readAccount() const {
    std::ifstream in(file_);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    const auto j = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (!j.is_object() || !j.contains("id") || !j.contains("secret") || !j["id"].is_string() ||
        !j["secret"].is_string()) {
        nock::logLine("account: " + file_.string() + " is damaged; not logging in");
        return std::nullopt;
    }
    Account a{j["id"].get<std::string>(), j["secret"].get<std::string>()};
    if (!isHex(a.id, 32) || !isHex(a.secret, 64)) {
        nock::logLine("account: " + file_.string() + " holds a malformed id or secret");
        return std::nullopt;
    }
    // Someone widened the file's permissions: close them again before using the secret.
    struct stat st {};
    if (::stat(file_.c_str(), &st) == 0 && (st.st_mode & 077) != 0) {
        ::chmod(file_.c_str(), 0600);
    }
    return a;
}

std::optional<LocalAccountProvider::Account> LocalAccountProvider::createAccount() const {
    const auto id = randomHex(16);
    const auto secret = randomHex(32);
    if (!id || !secret) return std::nullopt;
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    // Written to a temporary name and renamed, so a crash never leaves half an account.
    const auto temp = file_.string() + ".new";
    std::filesystem::remove(temp, ec);
    const nlohmann::json j = {{"id", *id}, {"secret", *secret}};
    if (!writeNewPrivateFile(temp, j.dump() + "\n")) {
        nock::logLine("account: cannot write " + file_.string());
        return std::nullopt;
    }
    // link() refuses to replace a file another process made meanwhile; that one then wins.
    // File systems without hard links (a browser's, FAT) take a rename instead.
    if (::link(temp.c_str(), file_.c_str()) != 0) {
        const bool noHardLinks = errno == EMLINK || errno == EPERM || errno == ENOSYS || errno == EOPNOTSUPP;
        if (noHardLinks && !std::filesystem::exists(file_, ec)) {
            std::filesystem::rename(temp, file_, ec);
            if (!ec) return Account{*id, *secret};
        }
        std::filesystem::remove(temp, ec);
        return readAccount();
    }
    std::filesystem::remove(temp, ec);
    return Account{*id, *secret};
}

/*
 * Keeps one account, an id with its secret, in two files and in account_, and answers logins from
 * whichever of them is still valid. login and isLogin fill account_ through loadAccount, which
 * mends one file from the other; login goes on to createAccount when neither file holds an
 * account. Once account_ is set, the files are checked against it and not the other way round.
 * bearerSecret and accountId read no files, so they return empty strings until one of the two
 * logins or adoptAccount has set account_.
 */
#include "game/data/LocalAccountProvider.h"

#include <openssl/rand.h>
#include <openssl/sha.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/DurableFile.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

// A real account file is about 130 bytes; anything far larger is not one.
constexpr std::uintmax_t kMaxAccountBytes = 4096;

std::optional<std::string> randomHex(int bytes);

std::string hexOf(const unsigned char* bytes, size_t count) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < count; ++i) {
        hex += kHex[bytes[i] >> 4];
        hex += kHex[bytes[i] & 0x0f];
    }
    return hex;
}

// A flipped hex digit still reads as an id; the check sum tells it from the real one.
std::string checkOf(const std::string& id, const std::string& secret) {
    const std::string both = id + ":" + secret;
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(both.data()), both.size(), digest);
    // The first 8 bytes of the digest are kept, which makes 16 hex digits in the file.
    return hexOf(digest, 8);
}

// Accepts lower case only, which is what hexOf writes: "ab" passes for length 2, "AB" does not.
bool isHex(const std::string& s, size_t length) {
    return s.size() == length && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// One of the two files as found on disk.
struct Found {
    std::optional<LocalAccountProvider::Account> account;
    bool missing = false;
    std::string fault;  // why a file that is there holds no account
};

// Reads and judges one file without changing its contents. The callers use `missing` to tell a
// file that was never there, which needs no setting aside, from one whose bytes are worth keeping.
Found readAccountFile(const fs::path& path) {
    Found found;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        // When the check itself fails, the file may well exist, so it is not reported as missing.
        found.missing = !ec;
        found.fault = ec ? ec.message() : "missing";
        return found;
    }
    std::string text;
    // A failed file_size returns the largest possible value, which is also above the limit. The
    // test of ec keeps that from being called "too large" and lets the read below report the real
    // fault.
    if (fs::file_size(path, ec) > kMaxAccountBytes && !ec) {
        found.fault = "too large";
    } else if (nock::readWholeFile(path, text, &found.fault)) {
        found.account = LocalAccountProvider::ParseAccount(text, &found.fault);
    }
    // Someone widened the file's permissions: close them again before using the secret.
    struct stat st {};
    // The mask covers the group and other bits: mode 0644 leaves 044 and is closed again, mode
    // 0600 leaves 0 and is not touched.
    if (found.account && ::stat(path.c_str(), &st) == 0 && (st.st_mode & 077) != 0)
        ::chmod(path.c_str(), nock::kOwnerOnly);
    return found;
}

bool writeAccountFile(const fs::path& path, const LocalAccountProvider::Account& account,
                      nock::WriteMode mode) {
    std::string error;
    if (nock::writeFileDurably(path, LocalAccountProvider::AccountText(account), nock::kOwnerOnly, mode,
                               &error))
        return true;
    nock::logLine("account: " + error);
    return false;
}

// Keeps a damaged file's bytes for a later look instead of writing over them.
void setAside(const fs::path& path) {
    std::error_code ec;
    fs::path aside = path;
    aside += ".damaged";
    // The result is not looked at: if the rename fails, the caller carries on with its write.
    fs::rename(path, aside, ec);
}

// Gives two digits for each byte, so 16 bytes become a 32-digit id. Nothing is returned when the
// random source fails, so a weak id or secret is never handed out.
std::optional<std::string> randomHex(int bytes) {
    std::vector<unsigned char> raw(static_cast<size_t>(bytes));
    if (RAND_bytes(raw.data(), bytes) != 1) return std::nullopt;
    return hexOf(raw.data(), raw.size());
}

}  // namespace

LocalAccountProvider::LocalAccountProvider(const fs::path& folder)
    : file_(folder / kFileName), copy_(folder / kCopyName) {}

std::optional<LocalAccountProvider::Account> LocalAccountProvider::ParseAccount(std::string_view text,
                                                                                std::string* error) {
    const auto fail = [&](const char* what) {
        if (error) *error = what;
        return std::nullopt;
    };
    const auto j = nock::parseJsonText(text, error);
    if (j.is_discarded()) return std::nullopt;
    if (!j.is_object()) return fail("not a JSON object");
    const auto id = j.find("id");
    const auto secret = j.find("secret");
    if (id == j.end() || secret == j.end() || !id->is_string() || !secret->is_string()) {
        return fail("no id and secret");
    }
    Account a{id->get<std::string>(), secret->get<std::string>()};
    // The lengths follow from createAccount: 16 random bytes for the id and 32 for the secret, two
    // digits each.
    if (!isHex(a.id, 32) || !isHex(a.secret, 64)) return fail("a malformed id or secret");
    // Files of the first version have no check; they are taken as they are.
    const auto check = j.find("check");
    if (check != j.end() && (!check->is_string() || check->get<std::string>() != checkOf(a.id, a.secret))) {
        return fail("an id or secret that does not match its check");
    }
    return a;
}

std::string LocalAccountProvider::AccountText(const Account& account) {
    nlohmann::ordered_json j;
    j["id"] = account.id;
    j["secret"] = account.secret;
    j["check"] = checkOf(account.id, account.secret);
    return j.dump() + "\n";
}

// Unlike login, this never makes an account. It does touch the disk on each call that is not cut
// short by a logout: it either loads the account or checks both files against the one in hand.
bool LocalAccountProvider::isLogin() {
    if (loggedOut_) return false;
    if (account_) {
        keepFiles(*account_);
    } else {
        account_ = loadAccount();
    }
    return account_.has_value();
}

void LocalAccountProvider::login(LoginAnswer answer) {
    if (account_) {
        keepFiles(*account_);
    } else {
        account_ = loadAccount();
        if (!account_) account_ = createAccount();
    }
    // A successful login ends an earlier logout. A failed one leaves the provider logged out, so
    // isLogin answers false without reading the files until login or adoptAccount succeeds.
    loggedOut_ = !account_;
    if (answer) answer(account_ ? account_->id : "fail");
}

void LocalAccountProvider::keepAccount() {
    if (account_) keepFiles(*account_);
}

bool LocalAccountProvider::adoptAccount(const Account& account) {
    // Writing the account as text and parsing it back applies the same length and digit rules a
    // file has to meet.
    if (!ParseAccount(AccountText(account))) return false;
    // The main file goes first and nothing in memory changes until it is written, so a failure
    // here leaves the old account in use. A failed copy is tolerated, because loadAccount lets the
    // main file win and rewrites a copy that differs.
    if (!writeAccountFile(file_, account, nock::WriteMode::Replace)) return false;
    writeAccountFile(copy_, account, nock::WriteMode::Replace);
    account_ = account;
    loggedOut_ = false;
    madeNew_ = false;
    return true;
}

void LocalAccountProvider::logout() {
    // account_ stays in memory, so the next login returns to the same account; until then the two
    // getters answer with empty strings.
    loggedOut_ = true;
}

std::string LocalAccountProvider::bearerSecret() const {
    return account_ && !loggedOut_ ? account_->secret : std::string();
}

std::string LocalAccountProvider::accountId() const {
    return account_ && !loggedOut_ ? account_->id : std::string();
}

std::optional<LocalAccountProvider::Account> LocalAccountProvider::loadAccount() {
    const Found main = readAccountFile(file_);
    const Found copy = readAccountFile(copy_);
    if (main.account) {
        // An empty copy.account also compares as different, so this covers a missing, a damaged
        // and a differing copy alike.
        if (copy.account != main.account) {
            if (!copy.missing) nock::logLine("account: the second copy is " + copy.fault + "; written again");
            writeAccountFile(copy_, *main.account, nock::WriteMode::Replace);
        }
        return main.account;
    }
    if (copy.account) {
        nock::logLine("account: " + file_.string() + " is " + main.fault + "; restored from the second copy");
        // This has to come before the write, which would otherwise replace the damaged bytes.
        if (!main.missing) setAside(file_);
        writeAccountFile(file_, *copy.account, nock::WriteMode::Replace);
        return copy.account;
    }
    // Two missing files are the normal state of a first run and are not logged.
    if (!main.missing || !copy.missing) {
        nock::logLine("account: no valid copy is left (" + file_.string() + ": " + main.fault + ", " +
                      copy_.string() + ": " + copy.fault + ")");
    }
    return std::nullopt;
}

std::optional<LocalAccountProvider::Account> LocalAccountProvider::createAccount() {
    const auto id = randomHex(16);
    const auto secret = randomHex(32);
    if (!id || !secret) return std::nullopt;
    // Damaged files that no copy could mend are kept aside, never written over.
    std::error_code ec;
    // The main file's place must be free before the CreateNew write below, which gives way to a
    // file that is already there.
    if (fs::exists(file_, ec)) setAside(file_);
    if (fs::exists(copy_, ec)) setAside(copy_);
    const Account made{*id, *secret};
    // CreateNew: another process that made an account meanwhile wins, and this one reads it.
    if (!writeAccountFile(file_, made, nock::WriteMode::CreateNew)) {
        // The write can also fail for other reasons, such as a full disk. Then no account is read
        // here, nothing is returned, and login answers "fail".
        const Found other = readAccountFile(file_);
        if (other.account) writeAccountFile(copy_, *other.account, nock::WriteMode::Replace);
        return other.account;
    }
    writeAccountFile(copy_, made, nock::WriteMode::Replace);
    nock::logLine("account: this device starts afresh with a new account");
    // Set only after the main file is written, so taking over another process's account does not
    // count as making a new one.
    madeNew_ = true;
    return made;
}

void LocalAccountProvider::keepFiles(const Account& account) {
    for (const fs::path* path : {&file_, &copy_}) {
        const Found found = readAccountFile(*path);
        // A file without a valid account never equals `account`, so it falls through to be
        // rewritten.
        if (found.account == account) continue;
        nock::logLine("account: " + path->string() + " is " +
                      (found.account ? std::string("another account") : found.fault) + "; written again");
        // A valid file of a different account is renamed as well, so its secret is not lost when
        // this one takes its place.
        if (!found.missing) setAside(*path);
        writeAccountFile(*path, account, nock::WriteMode::Replace);
    }
}

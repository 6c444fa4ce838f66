/*
 * Holds int and string values in a map and mirrors them to one JSON file. open() loads the file
 * through readText(); the setters touch only memory and mark it dirty when a value really changes.
 * save() writes only when dirty, through a temporary file. A file whose text is refused is moved
 * out of the way, so that the next save does not overwrite what was in it.
 */
#include "engine/core/Preferences.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace nock {
namespace fs = std::filesystem;

Preferences::Preferences(fs::path file) { open(std::move(file)); }

namespace {

// Appends to the full name, so prefs.json becomes prefs.json.corrupt, replacing an earlier file of
// that name. If the rename fails, that is only logged and the file stays where it was.
void setAside(const fs::path& file, std::string_view why) {
    fs::path aside = file;
    aside += ".corrupt";
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec)
        logLine("prefs: " + std::string(why) + " in " + file.string() +
                ", could not set it aside: " + ec.message() + "; using defaults");
    else
        logLine("prefs: " + std::string(why) + " in " + file.string() + ", set aside as " +
                aside.string() + "; using defaults");
}

}  // namespace

void Preferences::open(fs::path file) {
    file_ = std::move(file);
    values_.clear();
    dirty_ = false;
    std::error_code ec;
    // With an error code exists() does not throw; a path that cannot be checked reads as missing.
    if (!fs::exists(file_, ec)) return;

    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        logLine("prefs: cannot read " + file_.string() + "; using defaults");
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string fault;
    if (readText(text.str(), &fault)) return;
    setAside(file_, "unreadable preferences (" + fault + ")");
}

bool Preferences::readText(std::string_view text, std::string* error) {
    values_.clear();
    dirty_ = false;
    auto doc = parseJsonText(text, error);
    if (doc.is_discarded()) return false;
    if (!doc.is_object()) {
        if (error) *error = "not a JSON object";
        return false;
    }
    // Unsigned numbers are compared as unsigned: 18446744073709551615 read as int64_t would become
    // -1 and pass as a small number. Negative ones take the signed test. So 2147483647 is kept,
    // while 2147483648 is logged and left out.
    for (auto& [key, v] : doc.items()) {
        if (v.is_string()) {
            values_[key] = v.get<std::string>();
        } else if (v.is_number_unsigned() ? v.get<std::uint64_t>() <= INT_MAX
                                          : v.is_number_integer() && v.get<std::int64_t>() >= INT_MIN &&
                                                v.get<std::int64_t>() <= INT_MAX) {
            values_[key] = static_cast<int>(v.get<std::int64_t>());
        } else {
            // Never written by us (a number beyond 32 bits, a fraction, a list): dropped on the next save.
            logLine("prefs: \"" + key + "\" holds " +
                    v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                    ", which is neither text nor a 32-bit integer; ignored");
        }
    }
    return true;
}

std::string Preferences::toText() const {
    // Starts as an object so that an empty map gives {} and not null, which readText() would
    // refuse.
    nlohmann::json doc = nlohmann::json::object();
    // Not a structured binding: clang before 16 cannot capture one in the lambda.
    for (const auto& entry : values_) std::visit([&](const auto& x) { doc[entry.first] = x; }, entry.second);
    // By default dump() throws on a string that is not valid UTF-8; here the bad bytes become
    // replacement characters and the save goes on.
    return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

int Preferences::getInt(std::string_view key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    // Nothing is converted: a key holding the text "5" gives def.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

void Preferences::setInt(std::string_view key, int value) {
    auto it = values_.find(key);
    // The variants differ when the kinds differ, so putting an int over a string also marks the
    // values dirty.
    if (it != values_.end() && it->second == Value(value)) return;
    values_.insert_or_assign(std::string(key), value);
    dirty_ = true;
}

std::string Preferences::getString(std::string_view key, std::string_view def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(def);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(def);
}

void Preferences::setString(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        const std::string* cur = std::get_if<std::string>(&it->second);
        if (cur && *cur == value) return;
    }
    values_.insert_or_assign(std::string(key), std::string(value));
    dirty_ = true;
}

bool Preferences::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void Preferences::deleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

bool Preferences::save() {
    // With no path there is nothing to write, and the call counts as a success.
    if (file_.empty()) dirty_ = false;  // in memory only
    if (!dirty_) return true;
    const std::string text = toText();

    std::error_code ec;
    // A directory that could not be made shows up as a failed fopen() below.
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
    // Kept beside the target so the rename stays within one file system.
    fs::path tmp = file_;
    tmp += ".tmp";
    // Temp file, flushed to disk, then renamed over the old one: a crash leaves one or the other.
    FILE* f = std::fopen(tmp.c_str(), "wb");  // NOLINT(cppcoreguidelines-owning-memory): closed below
    // Each step runs only if the one before it worked. fflush() hands the C library's buffer to
    // the system and fsync() pushes it to the disk, so the data is there before the rename puts it
    // in place.
    bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size() &&
              std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
    // Taken before fclose(), which may change errno.
    int err = errno;
    if (f && std::fclose(f) != 0) ok = false;  // NOLINT(cppcoreguidelines-owning-memory)
    if (ok) {
        fs::rename(tmp, file_, ec);
        ok = !ec;
        if (ec) err = ec.value();
    }
    if (!ok) {
        fs::remove(tmp, ec);
        logLine("prefs: cannot write " + file_.string() + ": " + std::strerror(err));
        // dirty_ stays set, so the next save() tries again.
        return false;
    }
    dirty_ = false;
    return true;
}

fs::path Preferences::defaultPath(const fs::path& dataDir) {
    if (!dataDir.empty()) return dataDir / "prefs.json";
    // A relative XDG_CONFIG_HOME is passed over in favour of HOME; with neither usable, the file
    // lands in the working directory.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "nock" / "prefs.json";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".config" / "nock" / "prefs.json";
    return fs::path("nock-prefs.json");
}

}  // namespace nock

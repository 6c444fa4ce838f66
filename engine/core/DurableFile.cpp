/*
 * Writes a file by filling and syncing a temporary neighbour, then giving it the target's name in
 * one step and syncing the folder. The order matters: the name may only change once the contents
 * are on disk. Reading is a plain whole-file load, and both report failure as false plus an
 * optional message.
 */
#include "engine/core/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace nock {
namespace fs = std::filesystem;

namespace {

// Takes the error number as an argument because clean-up calls made before reporting can overwrite
// errno.
bool failWith(std::string* error, const std::string& what, int err) {
    if (error) *error = what + ": " + std::strerror(err);
    return false;
}

// A write may take only part of the text: if 4 of 10 bytes go out, done is 4 and the next call
// offers the other 6. An interrupted call is retried, and a return of 0 counts as failure so the
// loop cannot spin.
bool writeAll(int fd, std::string_view text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool noHardLinks(int err) {
    return err == EMLINK || err == EPERM || err == ENOSYS || err == EOPNOTSUPP || err == EXDEV;
}

void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool writeFileDurably(const fs::path& target, std::string_view text, mode_t permissions, WriteMode mode,
                      std::string* error) {
    std::error_code ec;
    const fs::path folder = target.parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    fs::path temp = target;
    temp += ".tmp";
    // O_EXCL below refuses an existing file, so a leftover would block every later write.
    fs::remove(temp, ec);  // a leftover of a run that died while writing
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissions);
    if (fd < 0) return failWith(error, "cannot create " + temp.string(), errno);
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    const int writeErr = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        fs::remove(temp, ec);
        return failWith(error, "cannot write " + temp.string(), written ? errno : writeErr);
    }
    // rename replaces an existing target, while link fails if there is one, which is what makes
    // CreateNew exclusive.
    int placed = mode == WriteMode::Replace ? ::rename(temp.c_str(), target.c_str())
                                            : ::link(temp.c_str(), target.c_str());
    // A file system without hard links (a browser's, FAT) creates only if absent by a rename,
    // which leaves a moment in which a file another writer puts there could be replaced.
    if (placed != 0 && mode == WriteMode::CreateNew && noHardLinks(errno) && !fs::exists(target, ec))
        placed = ::rename(temp.c_str(), target.c_str());
    const int placeErr = errno;
    // After a successful link the temporary name is a second name for the same file and must go.
    if (mode == WriteMode::CreateNew || placed != 0) fs::remove(temp, ec);
    if (placed != 0) return failWith(error, "cannot put " + target.string() + " in place", placeErr);
    syncFolder(folder);
    return true;
}

bool readWholeFile(const fs::path& path, std::string& text, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return failWith(error, "cannot open " + path.string(), errno);
    std::stringstream buffer;
    buffer << in.rdbuf();
    // An empty file sets only the stream's fail state on buffer, not bad on in, so it loads as
    // empty text. On failure the caller's text is left as it was.
    if (in.bad()) return failWith(error, "cannot read " + path.string(), errno);
    text = buffer.str();
    return true;
}

}  // namespace nock

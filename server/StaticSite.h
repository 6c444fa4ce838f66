#pragma once
// Serves the files of one folder (the web build's site) to GET and HEAD requests, independent of
// the HTTP layer: the layer hands over the method, the request target and two headers, and sends
// back what serve() answers. A path resolves only to a regular file inside the folder: no ".."
// segment, no encoded NUL or slash, no symbolic link that leads out of it. The page is never kept
// by browsers (no-cache, revalidated by ETag); files named after their content's hash are kept a
// year. .wasm, .data and .js go out gzip-compressed to clients that accept it, compressed once and
// kept in memory until the file changes.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nock::server {

struct StaticRequest {
    std::string_view method;          // "GET", "HEAD", ...
    std::string_view target;          // the request target: path, maybe "?query"
    std::string_view acceptEncoding;  // the Accept-Encoding header, empty when absent
    std::string_view ifNoneMatch;     // the If-None-Match header, empty when absent
};

struct StaticResponse {
    int status = 404;
    std::vector<std::pair<std::string, std::string>> headers;  // Content-Type, Cache-Control, ...
    // What a GET sends. For HEAD it is filled all the same, so the layer can state its length,
    // and the layer sends none of it (headOnly).
    std::shared_ptr<const std::string> body;
    bool headOnly = false;

    const std::string* header(std::string_view name) const;
};

class StaticSite {
  public:
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{256} << 20;
    static constexpr std::size_t kMaxCachedBytes = std::size_t{128} << 20;

    // `root` must be an existing folder; ok() says whether it was.
    explicit StaticSite(const std::filesystem::path& root);
    bool ok() const { return !root_.empty(); }
    const std::filesystem::path& root() const { return root_; }

    // Safe to call from several threads at once.
    StaticResponse serve(const StaticRequest& request) const;

    // Whether an Accept-Encoding header lets us answer with gzip ("gzip", "*", not at q=0).
    static bool acceptsGzip(std::string_view acceptEncoding);
    // The content type the browser needs for a file name (application/wasm for .wasm, ...).
    static std::string contentType(std::string_view fileName);
    // Content-hashed names ("nock.3fa9c1e0b2d4.wasm") are kept a year; everything else revalidates.
    static bool isVersionedName(std::string_view fileName);

  private:
    struct Cached {
        std::filesystem::file_time_type mtime;
        std::uintmax_t size = 0;
        std::shared_ptr<const std::string> plain;
        std::shared_ptr<const std::string> gzip;  // null until first asked; empty when not worth it
    };

    // The file a request path names, or an empty path (with the status to answer) when none.
    std::filesystem::path resolve(std::string_view target, int& status) const;
    std::shared_ptr<const std::string> bytesOf(const std::filesystem::path& file, bool gzip,
                                               std::filesystem::file_time_type mtime,
                                               std::uintmax_t size) const;

    std::filesystem::path root_;  // canonical
    mutable std::mutex mutex_;
    mutable std::map<std::filesystem::path, Cached> cache_;
    mutable std::size_t cachedBytes_ = 0;
};

}  // namespace nock::server

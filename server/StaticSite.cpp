/*
 * Answers GET and HEAD requests from the files of one folder, with gzip, ETags and a cache in
 * memory. serve() turns the target into a real path through resolve(), takes its size and mtime,
 * asks bytesOf() for the plain or gzipped bytes, and only then builds the headers, since the
 * encoding finally chosen decides the ETag. Size and mtime together stand for a file's version,
 * both in the cache and in the ETag. mutex_ guards cache_ and cachedBytes_ and is not held while a
 * file is read or compressed.
 */
#include "server/StaticSite.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>

namespace nock::server {
namespace fs = std::filesystem;

namespace {

// 31536000 seconds are 365 days, during which a browser need not ask again. It may go only on
// names that change with their content.
constexpr const char* kKeepAYear = "public, max-age=31536000, immutable";
constexpr const char* kRevalidate = "no-cache";

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The decoded path, or nothing when it is malformed or names what no file name may hold (NUL, an
// encoded slash or backslash that would hide a "..").
std::optional<std::string> decodePath(std::string_view path) {
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        char c = path[i];
        if (c == '%') {
            // Two digits must follow: in "/a%4" the percent sign is at index 2 and 2 + 2 reaches
            // the size 4, so the path is malformed.
            if (i + 2 >= path.size()) return std::nullopt;
            int hi = hexValue(path[i + 1]), lo = hexValue(path[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // Decoding happens once: %252e becomes the plain text %2e, while %2e%2e becomes ".."
            // and is caught by the segment check in resolve().
            c = static_cast<char>(hi * 16 + lo);
            if (c == '\0' || c == '/' || c == '\\') return std::nullopt;
            i += 2;
        } else if (c == '\\' || c == '\0') {
            return std::nullopt;
        }
        out += c;
    }
    return out;
}

// Compares whole path components, so /srv/site-old is not inside /srv/site, as a text prefix would
// have it. Both paths must be canonical, or a ".." or a link would mislead it.
bool inside(const fs::path& file, const fs::path& root) {
    auto r = root.begin(), f = file.begin();
    for (; r != root.end(); ++r, ++f) {
        if (f == file.end() || *r != *f) return false;
    }
    return true;
}

std::optional<std::string> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// gzip (not raw deflate): what Content-Encoding: gzip means.
std::string gzipOf(const std::string& plain) {
    z_stream z{};
    // Window bits of 15 plus 16 ask zlib for the gzip wrapper. deflateBound, called after the
    // setup, gives enough room to finish in one deflate call. Failure comes back as an empty
    // string, which real gzip output never is.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    std::string out(deflateBound(&z, static_cast<uLong>(plain.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    z.avail_in = static_cast<uInt>(plain.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return rc == Z_STREAM_END ? out : std::string();
}

bool compressible(const fs::path& file) {
    const std::string ext = lower(file.extension().string());
    return ext == ".wasm" || ext == ".data" || ext == ".js";
}

std::string etagOf(fs::file_time_type mtime, std::uintmax_t size, bool gzip) {
    const auto ticks = mtime.time_since_epoch().count();
    char buf[64];
    // The suffix keeps the two encodings apart, since their bytes differ. The longest tag has 38
    // characters: two numbers of 16 hex digits, a dash, "-gz" and two quotes.
    std::snprintf(buf, sizeof buf, "\"%llx-%llx%s\"", static_cast<unsigned long long>(ticks),
                  static_cast<unsigned long long>(size), gzip ? "-gz" : "");
    return buf;
}

bool etagMatches(std::string_view ifNoneMatch, const std::string& etag) {
    if (trim(ifNoneMatch) == "*") return true;
    while (!ifNoneMatch.empty()) {
        const auto comma = ifNoneMatch.find(',');
        std::string_view one = trim(ifNoneMatch.substr(0, comma));
        // If-None-Match compares weakly, so a W/ prefix is ignored. Splitting at commas works
        // because etagOf() puts none in a tag.
        if (one.substr(0, 2) == "W/") one.remove_prefix(2);
        if (one == etag) return true;
        if (comma == std::string_view::npos) break;
        ifNoneMatch.remove_prefix(comma + 1);
    }
    return false;
}

StaticResponse plainAnswer(int status, std::string text) {
    StaticResponse r;
    r.status = status;
    r.headers = {{"Content-Type", "text/plain; charset=utf-8"}, {"Cache-Control", kRevalidate}};
    r.body = std::make_shared<const std::string>(std::move(text));
    return r;
}

}  // namespace

// The first match wins. The pointer leads into headers, so adding a header or destroying the
// response can invalidate it.
const std::string* StaticResponse::header(std::string_view name) const {
    const std::string wanted = lower(name);
    for (const auto& [key, value] : headers)
        if (lower(key) == wanted) return &value;
    return nullptr;
}

StaticSite::StaticSite(const fs::path& root) {
    std::error_code ec;
    fs::path canonical = fs::canonical(root, ec);
    // A missing folder is not reported here; root_ just stays unassigned, and serve() checks ok()
    // before resolving. The path is stored in canonical form because inside() compares it with
    // canonical paths.
    if (!ec && fs::is_directory(canonical, ec)) root_ = canonical;
}

bool StaticSite::acceptsGzip(std::string_view header) {
    // Kept apart because a named gzip outranks * in whatever order they come: "*, gzip;q=0" gives
    // false, "br, *;q=0.5" gives true, and an empty header gives false.
    std::optional<bool> gzip, any;
    while (!header.empty()) {
        const auto comma = header.find(',');
        std::string_view item = trim(header.substr(0, comma));
        header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
        const auto semi = item.find(';');
        const std::string coding = lower(trim(item.substr(0, semi)));
        bool allowed = true;
        if (semi != std::string_view::npos) {
            std::string params = lower(item.substr(semi + 1));
            params.erase(std::remove(params.begin(), params.end(), ' '), params.end());
            // A q is noticed only as the first parameter. Zero means refused, and so does text
            // that strtod cannot read, as it yields 0.
            if (params.rfind("q=", 0) == 0) allowed = std::strtod(params.c_str() + 2, nullptr) > 0.0;
        }
        if (coding == "gzip" || coding == "x-gzip")
            gzip = allowed;
        else if (coding == "*")
            any = allowed;
    }
    return gzip ? *gzip : any.value_or(false);
}

std::string StaticSite::contentType(std::string_view fileName) {
    static const std::map<std::string, std::string, std::less<>> kTypes = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".data", "application/octet-stream"},
        {".json", "application/json"},
        {".webmanifest", "application/manifest+json"},
        {".css", "text/css; charset=utf-8"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".ttf", "font/ttf"},
        {".txt", "text/plain; charset=utf-8"},
    };
    const std::string ext = lower(fs::path(fileName).extension().string());
    auto it = kTypes.find(ext);
    return it == kTypes.end() ? "application/octet-stream" : it->second;
}

bool StaticSite::isVersionedName(std::string_view fileName) {
    // Wants at least eight lowercase hex digits between two dots, right before the extension:
    // app.0123abcd.js matches, app.0123ABCD.js and app.min.js do not.
    static const std::regex kHashed(R"(.*\.[0-9a-f]{8,}\.[A-Za-z0-9]+)");
    return std::regex_match(fileName.begin(), fileName.end(), kHashed);
}

fs::path StaticSite::resolve(std::string_view target, int& status) const {
    // Meaningful only when the returned path is empty: 400 for a target that is malformed, 404 for
    // the other refusals.
    status = 404;
    std::string_view path = target.substr(0, target.find_first_of("?#"));
    if (path.empty() || path.front() != '/') {
        status = 400;
        return {};
    }
    const auto decoded = decodePath(path);
    if (!decoded) {
        status = 400;
        return {};
    }
    fs::path relative;
    for (std::size_t start = 1; start <= decoded->size();) {
        std::size_t end = decoded->find('/', start);
        if (end == std::string::npos) end = decoded->size();
        const std::string segment = decoded->substr(start, end - start);
        if (segment == "..") return {};  // never climbs, whatever follows
        // Empty and "." segments drop out, so /a//b/ and /a/./b both name a/b. "/" leaves relative
        // empty and leads to the index.html of the root.
        if (!segment.empty() && segment != ".") relative /= segment;
        start = end + 1;
    }
    fs::path file = root_ / relative;
    std::error_code ec;
    if (fs::is_directory(file, ec)) file /= "index.html";
    // Symbolic links are followed, but only to somewhere inside the folder.
    fs::path real = fs::canonical(file, ec);
    if (ec || !inside(real, root_) || !fs::is_regular_file(real, ec)) return {};
    return real;
}

std::shared_ptr<const std::string> StaticSite::bytesOf(const fs::path& file, bool gzip,
                                                       fs::file_time_type mtime, std::uintmax_t size) const {
    {
        std::lock_guard lock(mutex_);
        auto it = cache_.find(file);
        // Another mtime or size makes the entry stale. Its bytes leave the total before it is
        // erased, which keeps cachedBytes_ equal to the sum of the cached buffers.
        if (it != cache_.end() && (it->second.mtime != mtime || it->second.size != size)) {
            cachedBytes_ -= (it->second.plain ? it->second.plain->size() : 0) +
                            (it->second.gzip ? it->second.gzip->size() : 0);
            cache_.erase(it);
            it = cache_.end();
        }
        if (it != cache_.end()) {
            if (!gzip) return it->second.plain;
            if (it->second.gzip) return it->second.gzip;
        }
    }
    // Read and compress outside the lock: another thread may do the same meanwhile, which costs
    // time once but gives the same bytes.
    auto text = readFile(file);
    if (!text || text->size() != size) return nullptr;  // gone, or changed while we read it
    auto plain = std::make_shared<const std::string>(std::move(*text));
    std::shared_ptr<const std::string> packed;
    if (gzip) {
        std::string z = gzipOf(*plain);
        // An empty string, not null, marks a file that gzip does not shrink. It can be cached at
        // no cost, so compression is not tried again, and it tells serve() to take the plain
        // bytes.
        packed = std::make_shared<const std::string>(z.size() < plain->size() ? std::move(z) : std::string());
    }
    std::lock_guard lock(mutex_);
    Cached& entry = cache_[file];
    // Another thread may have filled or replaced the entry meanwhile. The same version is kept and
    // completed; a different one is discarded, its bytes subtracted first.
    if (entry.mtime != mtime || entry.size != size || !entry.plain) {
        cachedBytes_ -= (entry.plain ? entry.plain->size() : 0) + (entry.gzip ? entry.gzip->size() : 0);
        entry = Cached{mtime, size, nullptr, nullptr};
    }
    // Counts only the buffers still missing. Over the limit the bytes are returned but not kept,
    // and nothing is evicted to make room. An entry that already has its plain bytes stays; one
    // without them is erased, so each entry left behind has plain set.
    const std::size_t adding =
        (entry.plain ? 0 : plain->size()) + (packed && !entry.gzip ? packed->size() : 0);
    if (cachedBytes_ + adding <= kMaxCachedBytes) {
        if (!entry.plain) entry.plain = plain;
        if (packed && !entry.gzip) entry.gzip = packed;
        cachedBytes_ += adding;
    } else if (!entry.plain) {
        cache_.erase(file);
    }
    return gzip ? packed : plain;
}

StaticResponse StaticSite::serve(const StaticRequest& request) const {
    const bool head = request.method == "HEAD";
    if (request.method != "GET" && !head) {
        StaticResponse r = plainAnswer(405, "only GET and HEAD\n");
        r.headers.emplace_back("Allow", "GET, HEAD");
        return r;
    }
    if (!ok()) return plainAnswer(404, "no site\n");
    int status = 404;
    const fs::path file = resolve(request.target, status);
    if (file.empty()) return plainAnswer(status, status == 400 ? "bad path\n" : "not found\n");

    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    const auto mtime = fs::last_write_time(file, ec);
    if (ec) return plainAnswer(404, "not found\n");
    if (size > kMaxFileBytes) return plainAnswer(500, "file too large to serve\n");

    const bool mayGzip = compressible(file);
    bool gzip = mayGzip && acceptsGzip(request.acceptEncoding);
    std::shared_ptr<const std::string> body = bytesOf(file, gzip, mtime, size);
    if (gzip && body && body->empty()) {  // not worth compressing: the plain bytes
        gzip = false;
        // Usually served from the entry the first call left; the file is read again if the cache
        // had no room.
        body = bytesOf(file, false, mtime, size);
    }
    if (!body) return plainAnswer(404, "not found\n");

    StaticResponse r;
    const std::string name = file.filename().string();
    const std::string etag = etagOf(mtime, size, gzip);
    r.headers.emplace_back("Content-Type", contentType(name));
    r.headers.emplace_back("Cache-Control", isVersionedName(name) ? kKeepAYear : kRevalidate);
    r.headers.emplace_back("ETag", etag);
    r.headers.emplace_back("X-Content-Type-Options", "nosniff");
    // Sent with the plain form too, so that a shared cache does not hand one client's encoding to
    // another.
    if (mayGzip) r.headers.emplace_back("Vary", "Accept-Encoding");
    // The tag reflects the final gzip choice, so a client holding the other encoding gets a full
    // answer.
    if (etagMatches(request.ifNoneMatch, etag)) {
        r.status = 304;
        r.body = std::make_shared<const std::string>();
        return r;
    }
    if (gzip) r.headers.emplace_back("Content-Encoding", "gzip");
    r.status = 200;
    r.body = std::move(body);
    // The body stays filled for HEAD as well; this flag alone tells the sender to leave it out.
    r.headOnly = head;
    return r;
}

}  // namespace nock::server

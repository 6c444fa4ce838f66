// The web site's file serving: only files inside the folder, the types and cache rules a browser
// needs, gzip for the big files and answers that follow a file's changes.
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "server/StaticSite.h"

namespace nock::server {
namespace {
namespace fs = std::filesystem;

// Checks a static file server against a small site written to a fresh temporary folder for each
// test. The fixture fills the folder, and its get helper builds a new StaticSite for each request,
// so those answers cannot lean on an earlier one. The tests for a changed file and for many
// threads hold one StaticSite across their requests instead. Compressed bodies are unpacked with
// gunzip and compared with the bytes first written. The StaticSiteRules tests call static
// functions and need no folder.
std::string gunzip(const std::string& packed) {
    z_stream z{};
    // 15 is zlib's largest window, and the added 16 makes it expect a gzip header and trailer, so
    // a body in zlib's own wrapping ends in an error.
    EXPECT_EQ(inflateInit2(&z, 15 + 16), Z_OK);
    std::string out;
    char buf[16384];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    int rc = Z_OK;
    // Each pass offers the whole buffer again. Input that stops short makes inflate return
    // something other than Z_OK, which ends the loop and fails the check for Z_STREAM_END below.
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        // avail_out is what inflate left unused: with 384 bytes left, 16384 - 384 = 16000 are
        // appended.
        out.append(buf, sizeof buf - z.avail_out);
    }
    inflateEnd(&z);
    EXPECT_EQ(rc, Z_STREAM_END);
    return out;
}

// Makes the parent folders first, since a stream will not create them. The stream is a temporary
// that closes at the end of its statement, so the whole text is in the file before this returns;
// an existing file is replaced.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Compressible, and large enough that gzip pays.
std::string wasmLike() {
    std::string s;
    // The length must be given: without it the string would end at the leading NUL and be empty.
    const std::string magic("\0asm\x01\x02", 6);  // NUL bytes and all, as a .wasm starts
    // Each round adds 7 or 8 bytes, so the text is between 140000 and 160000 bytes and gunzip
    // needs several passes of its buffer.
    for (int i = 0; i < 20000; ++i) s += magic + std::to_string(i % 97);
    return s;
}

struct StaticSiteTest : ::testing::Test {
    nock::testing::TempDir dir;
    // Members are initialised in the order they are declared, so dir has to stay above site.
    fs::path site = dir.path() / "site";
    std::string wasm = wasmLike();

    void SetUp() override {
        write(site / "index.html", "<!doctype html>page");
        write(site / "nock.0123456789ab.wasm", wasm);
        write(site / "nock.0123456789ab.js", "var Module;" + std::string(4000, ' ') + "run();");
        write(site / "sw.js", "self.addEventListener('fetch', () => {});");
        write(site / "manifest.webmanifest", "{}");
        write(site / "levels" / "index.html", "levels page");
        write(site / "levels" / "a.json", "{\"a\":1}");
        // Lies one level above the site, so that a path climbing out would find a real file;
        // without it a 404 would prove nothing.
        write(dir.path() / "secret.txt", "the server's own file");
        fs::create_directories(dir.path() / "outside");
        write(dir.path() / "outside" / "x.js", "outside");
    }

    // The parameters are ordered by how often tests set them, not as the request is: the request
    // takes the method first, then the target.
    StaticResponse get(std::string_view target, std::string_view acceptEncoding = "",
                       std::string_view method = "GET", std::string_view ifNoneMatch = "") {
        StaticSite s(site);
        return s.serve({method, target, acceptEncoding, ifNoneMatch});
    }
};

TEST_F(StaticSiteTest, ServesThePageAndTheBuildFilesWithTheirTypesAndCacheRules) {
    struct Case {
        const char* target;
        const char* type;
        const char* cache;
        const char* body;  // null: not checked
    };
    // A query is ignored, and a folder gives its index.html with or without the closing slash. The
    // last three targets all name levels/a.json, since %6c is the letter l. Only the names holding
    // a hash may be cached for a year; the others, sw.js among them, must be asked for again.
    const std::vector<Case> cases = {
        {"/", "text/html; charset=utf-8", "no-cache", "<!doctype html>page"},
        {"/index.html?v=3", "text/html; charset=utf-8", "no-cache", "<!doctype html>page"},
        {"/nock.0123456789ab.wasm", "application/wasm", "public, max-age=31536000, immutable", nullptr},
        {"/nock.0123456789ab.js", "text/javascript; charset=utf-8", "public, max-age=31536000, immutable",
         nullptr},
        {"/sw.js", "text/javascript; charset=utf-8", "no-cache", nullptr},
        {"/manifest.webmanifest", "application/manifest+json", "no-cache", "{}"},
        {"/levels/", "text/html; charset=utf-8", "no-cache", "levels page"},
        {"/levels", "text/html; charset=utf-8", "no-cache", "levels page"},
        {"/levels/./a.json", "application/json", "no-cache", "{\"a\":1}"},
        {"/levels//a.json", "application/json", "no-cache", "{\"a\":1}"},
        {"/%6cevels/a.json", "application/json", "no-cache", "{\"a\":1}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        StaticResponse r = get(c.target);
        // Stops the test on a failed answer, because header gives null for a header that is absent
        // and the lines below dereference it.
        ASSERT_EQ(r.status, 200);
        EXPECT_EQ(*r.header("Content-Type"), c.type);
        EXPECT_EQ(*r.header("cache-control"), c.cache);
        EXPECT_EQ(r.header("Content-Encoding"), nullptr);
        if (c.body) {
            EXPECT_EQ(*r.body, c.body);
        }
    }
    // Compared here and not in the table, whose const char* bodies would end at the first NUL.
    EXPECT_EQ(*get("/nock.0123456789ab.wasm").body, wasm);
}

TEST_F(StaticSiteTest, NothingOutsideTheFolderIsReachable) {
    // The link sits inside the site and its path has no dots in it, so only following the link
    // shows that it leads out.
    fs::create_symlink(dir.path() / "secret.txt", site / "link-out.txt");
    fs::create_directory_symlink(dir.path() / "outside", site / "dir-out");
    fs::create_symlink(site / "index.html", site / "link-in.html");
    struct Case {
        const char* target;
        int status;
    };
    // An escape is decoded before the path is judged: %2e%2e becomes .. and gives 404. An encoded
    // slash, any backslash, a NUL, a broken escape or a target without its leading slash gives
    // 400. Even /levels/.., which would end at the site's own root, is 404.
    const std::vector<Case> cases = {
        {"/../secret.txt", 404},
        {"/levels/../../secret.txt", 404},
        {"/levels/..", 404},
        {"/%2e%2e/secret.txt", 404},
        {"/%2E%2E/secret.txt", 404},
        {"/..%2fsecret.txt", 400},
        {"/..%5csecret.txt", 400},
        {"/..\\secret.txt", 400},
        {"/index.html%00.png", 400},
        {"/%zz", 400},
        {"/%2", 400},
        {"secret.txt", 400},
        {"", 400},
        {"/link-out.txt", 404},
        {"/dir-out/x.js", 404},
        {"/dir-out/", 404},
        {"/missing.wasm", 404},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        StaticResponse r = get(c.target);
        EXPECT_EQ(r.status, c.status);
        // The status alone would not show a refusal that still carried the file's text. Refusals
        // need a body too, if only an empty one, as it is dereferenced here.
        EXPECT_EQ(r.body->find("the server's own file"), std::string::npos);
        EXPECT_EQ(r.body->find("outside"), std::string::npos);
    }
    // A link that stays inside is followed.
    StaticResponse in = get("/link-in.html");
    EXPECT_EQ(in.status, 200);
    EXPECT_EQ(*in.body, "<!doctype html>page");
}

TEST_F(StaticSiteTest, BigFilesGoOutCompressedToClientsThatTakeGzip) {
    StaticResponse packed = get("/nock.0123456789ab.wasm", "gzip, deflate, br");
    ASSERT_EQ(packed.status, 200);
    ASSERT_NE(packed.header("Content-Encoding"), nullptr);
    EXPECT_EQ(*packed.header("Content-Encoding"), "gzip");
    EXPECT_EQ(*packed.header("Vary"), "Accept-Encoding");
    // The text repeats almost the same few bytes, so a quarter of its size is an easy bound for
    // gzip.
    EXPECT_LT(packed.body->size(), wasm.size() / 4);
    EXPECT_EQ(gunzip(*packed.body), wasm);

    // A quality of 0 means the client refuses that coding, though the header names gzip.
    StaticResponse refused = get("/nock.0123456789ab.wasm", "gzip;q=0, identity");
    EXPECT_EQ(refused.header("Content-Encoding"), nullptr);
    EXPECT_EQ(*refused.body, wasm);
    // Small or other files stay as they are.
    EXPECT_EQ(get("/index.html", "gzip").header("Content-Encoding"), nullptr);
    // The two forms differ, so their tags must too.
    EXPECT_NE(*packed.header("ETag"), *refused.header("ETag"));
}

TEST(StaticSiteRules, AcceptEncodingHeaders) {
    struct Case {
        const char* header;
        bool gzip;
    };
    // An entry that names gzip outranks the star: "gzip;q=0, *" is a refusal although the star
    // alone accepts. Zero counts as zero however many decimals it has, and an empty header accepts
    // nothing.
    for (Case c : std::vector<Case>{{"gzip", true},
                                    {"GZIP", true},
                                    {"deflate, gzip;q=1.0, *;q=0.5", true},
                                    {"gzip;q=0", false},
                                    {"gzip; q=0.000", false},
                                    {"br, deflate", false},
                                    {"*", true},
                                    {"*;q=0", false},
                                    {"gzip;q=0, *", false},
                                    {"x-gzip", true},
                                    {"", false},
                                    {"identity", false}}) {
        EXPECT_EQ(StaticSite::acceptsGzip(c.header), c.gzip) << c.header;
    }
}

TEST(StaticSiteRules, VersionedNamesAreThoseWithAContentHash) {
    EXPECT_TRUE(StaticSite::isVersionedName("nock.3fa9c1e0b2d4.wasm"));
    EXPECT_TRUE(StaticSite::isVersionedName("nock.3fa9c1e0.data"));
    EXPECT_FALSE(StaticSite::isVersionedName("nock.wasm"));
    EXPECT_FALSE(StaticSite::isVersionedName("index.html"));
    EXPECT_FALSE(StaticSite::isVersionedName("sw.js"));
    EXPECT_FALSE(StaticSite::isVersionedName("icon-512.png"));
    EXPECT_EQ(StaticSite::contentType("a.WASM"), "application/wasm");
    EXPECT_EQ(StaticSite::contentType("noext"), "application/octet-stream");
}

TEST_F(StaticSiteTest, HeadRevalidationAndOtherMethods) {
    StaticResponse head = get("/nock.0123456789ab.wasm", "gzip", "HEAD");
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.headOnly);
    EXPECT_EQ(*head.header("Content-Encoding"), "gzip");  // the length a GET would send

    StaticResponse first = get("/index.html");
    // If-None-Match may list several tags. The right one comes second, so comparing the header as
    // a whole would miss it.
    StaticResponse again = get("/index.html", "", "GET", "\"other\", " + *first.header("ETag"));
    EXPECT_EQ(again.status, 304);
    EXPECT_TRUE(again.body->empty());

    StaticResponse post = get("/index.html", "", "POST");
    EXPECT_EQ(post.status, 405);
    EXPECT_EQ(*post.header("Allow"), "GET, HEAD");

    // A missing folder does not throw: ok() tells of it, and requests are answered 404.
    StaticSite missing(dir.path() / "no-such-folder");
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.serve({"GET", "/", "", ""}).status, 404);
}

TEST_F(StaticSiteTest, ANewBuildIsServedAtOnceThoughTheOldOneWasKept) {
    // One object for all three requests, so anything it kept from the first is still there when
    // the file changes.
    StaticSite s(site);
    const fs::path js = site / "nock.0123456789ab.js";
    StaticResponse before = s.serve({"GET", "/nock.0123456789ab.js", "gzip", ""});
    ASSERT_EQ(before.status, 200);
    const std::string next = "var Module2;" + std::string(6000, '\n') + "next();";
    write(js, next);
    // The rewrite may come so soon that the file's time stays the same, so it is moved on by 5
    // seconds to make the change visible.
    fs::last_write_time(js, fs::last_write_time(js) + std::chrono::seconds(5));
    StaticResponse packed = s.serve({"GET", "/nock.0123456789ab.js", "gzip", ""});
    // Both forms are asked for, since a stale copy could survive in one and not in the other.
    StaticResponse plain = s.serve({"GET", "/nock.0123456789ab.js", "", ""});
    EXPECT_EQ(gunzip(*packed.body), next);
    EXPECT_EQ(*plain.body, next);
    EXPECT_NE(*packed.header("ETag"), *before.header("ETag"));
}

TEST_F(StaticSiteTest, ManyThreadsAtOnceGetTheSameBytes) {
    StaticSite s(site);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    threads.reserve(8);
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&, i] {
            for (int k = 0; k < 20; ++k) {
                // Odd threads ask for gzip and even ones for the plain file, so both forms are
                // requested at once: 8 threads with 20 requests each make 160 comparisons.
                StaticResponse r = s.serve({"GET", "/nock.0123456789ab.wasm", i % 2 ? "gzip" : "", ""});
                if ((i % 2 ? gunzip(*r.body) : *r.body) != wasm) ++wrong;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace nock::server

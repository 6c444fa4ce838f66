/*
 * Turns the command line into GameOptions with CLI11. Simple options are bound straight to their
 * fields; the seed, window size and timed screenshots are first held as text. Their small parsers
 * run twice: as validators during app.parse, where a refusal becomes a command-line error, and
 * again afterwards to store the values.
 */
#include "game/content/GameOptions.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <map>
#include <ostream>

#include "game/content/ScreenPreview.h"
#include "game/content/TestScene.h"

namespace {

// Splits at the first colon, so the file name may hold more of them: "2.5:out.png" gives 2.5 and
// out.png, while ":a.png" and "3:" are refused. `shot` is written only on success.
bool parseScreenshotAt(const std::string& text, ScreenshotAt& shot) {
    auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
    try {
        std::size_t used = 0;
        double s = std::stod(text.substr(0, colon), &used);
        // `used` must reach the colon, so "2x:a.png" fails; the negated comparison also turns away
        // NaN, which a plain s < 0 would let through.
        if (used != colon || !(s >= 0.0)) return false;
        shot = {s, text.substr(colon + 1)};
        return true;
    } catch (const std::exception&) {
        // std::stod throws when the text is no number or is out of a double's range; either is
        // just a refusal here.
        return false;
    }
}

// Both numbers must fill their side of the lower-case x, so "1280x720p" fails. w and h may already
// be overwritten when it returns false, so a caller should pass scratch variables or text that has
// been checked.
bool parseWindow(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    const char* b = text.data();
    const char* e = b + text.size();
    auto r1 = std::from_chars(b, b + x, w);
    auto r2 = std::from_chars(b + x + 1, e, h);
    return r1.ec == std::errc() && r1.ptr == b + x && r2.ec == std::errc() && r2.ptr == e && w >= 320 &&
           h >= 180 && w <= 16384 && h <= 16384;
}

// Digits only: no sign, no wrap-around of an over-long number.
bool parseSeed(const std::string& text, std::uint64_t& seed) {
    const char* b = text.data();
    const char* e = b + text.size();
    // 2^64 itself overflows and sets an error code, and "12a" stops before the end; both are
    // refused.
    auto r = std::from_chars(b, e, seed);
    return !text.empty() && text[0] != '-' && r.ec == std::errc() && r.ptr == e;
}

}  // namespace

// A field whose option is absent keeps the value it came with, so the defaults are those of
// GameOptions; the ones quoted in the help texts are written by hand and must be kept in step.
std::optional<int> parseGameOptions(int argc, const char* const* argv, GameOptions& opts, std::ostream& out,
                                    std::ostream& err) {
    CLI::App app{"Nock - a 2D archery duel", "nock"};
    app.set_version_flag("--version", std::string("nock ") + NOCK_VERSION);
    app.add_option("--server", opts.server, "Game server base URL (default: an embedded server)");
    app.add_option("--data-dir", opts.dataDir, "Folder for preferences and local data");
    app.add_flag("--headless", opts.headless, "Run without a window, as fast as possible");
    app.add_flag("--autoplay", opts.autoplay, "Let the bot play the battles");
    // "campaign" is the word players type; "campain" is how the record spells the mode.
    app.add_option("--mode", opts.mode, "Game mode: campaign (or campain) or nightmare")
        ->transform(CLI::Transformer(std::map<std::string, std::string>{{"campaign", "campain"}}))
        ->check(CLI::IsMember({"campain", "nightmare"}))
        ->option_text("campaign|nightmare");
    app.add_option("--level", opts.level, "Level to play")->check(CLI::Range(1, 100000));
    app.add_option("--battles", opts.battles, "Battles to play with --autoplay")
        ->check(CLI::Range(1, 1000000));
    // Kept as text so that parseSeed alone decides what a number is. A validator returns an empty
    // string to accept and a message to refuse.
    std::string seed;
    app.add_option("--seed", seed, "Seed of the random generator, for repeatable runs (0 to 2^64-1)")
        ->check([](const std::string& s) {
            std::uint64_t v = 0;
            return parseSeed(s, v) ? std::string() : "expected a whole number from 0 to 2^64-1, got " + s;
        });
    app.add_option("--script", opts.script, "File of timed pointer input");
    app.add_option("--screenshot", opts.screenshot, "Save a PNG of the last frame to FILE");
    std::vector<std::string> shots;
    app.add_option(
           "--screenshot-at", shots,
           "SECONDS:FILE - save a PNG after SECONDS of real time, as --quit-after counts (repeatable)")
        ->allow_extra_args(false)  // one SECONDS:FILE per flag; repeat the flag for more
        ->take_all()
        ->check([](const std::string& s) {
            ScreenshotAt shot;
            return parseScreenshotAt(s, shot) ? std::string() : "expected SECONDS:FILE, got " + s;
        });
    // Zero is a valid time: the field is optional, and setUpGame tests whether it is set, not its
    // value.
    app.add_option("--quit-after", opts.quitAfter,
                   "Quit after SECONDS of real time: the wall clock in a window, the virtual clock (1/60 s "
                   "per tick) with --headless; a paused battle does not stop it")
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--fullscreen", opts.fullscreen, "Start in full screen (F11 or Alt+Enter switches)");
    app.add_flag("--draw-every-frame", opts.drawEveryFrame,
                 "Draw and show every frame, also when nothing on screen has changed");
    app.add_option(
           "--renderer", opts.renderer,
           "The window's renderer: gpu (GL), software, or auto (software where GL itself is software, "
           "as without a GPU device; the default)")
        ->check(CLI::IsMember({"auto", "gpu", "software"}));
    app.add_option("--language", opts.language,
                   "Language of the game's texts for this run: zh (Chinese) or en (English); the stored "
                   "setting otherwise")
        ->check(CLI::IsMember({"zh", "en"}))
        ->option_text("zh|en");
    app.add_option("--record-replay", opts.recordReplay,
                   "Play each instant replay once and write the last one to FILE (GIF or animated PNG with "
                   "ffmpeg, else a PNG strip)");
    // Only the path is stored here; parsing still returns nothing, so the caller has to draw the
    // icon and stop.
    app.add_option("--write-icon", opts.writeIcon, "Save the game's icon as a PNG to FILE and exit");
    app.add_option("--icon-size", opts.iconSize, "Width and height of --write-icon's PNG (default 256)")
        ->check(CLI::Range(16, 2048));
    app.add_option("--scene", opts.scene,
                   "Open a named scene instead of the game (TestScene: the art gallery)")
        ->check(CLI::IsMember({kTestSceneName}));
    app.add_option("--preview", opts.preview, "Open an end screen or ad over the battle once logged in")
        ->check(CLI::IsMember(ScreenPreview::Names()));
    // Left unset, this keeps the length already in AdsSettings; 0 is accepted and does override
    // it.
    app.add_option("--ad-seconds", opts.adSeconds, "Length of the stand-in rewarded videos (default 5)")
        ->check(CLI::Range(0.0f, 600.0f));
    app.add_option("--ad-load-seconds", opts.adLoadSeconds,
                   "Simulated load time of the stand-in ads (default 1)")
        ->check(CLI::Range(0.0f, 600.0f));
    std::string window;
    app.add_option("--window", window, "Window size WxH (default 1280x720)")->check([](const std::string& s) {
        int w = 0, h = 0;
        return parseWindow(s, w, h) ? std::string() : "expected WxH, like 1280x720, got " + s;
    });

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version arrive here as exceptions too; app.exit prints them to `out` and
        // returns 0, and real errors go to `err` with a non-zero code.
        return app.exit(e, out, err);
    }
    // The results need no test, since the validator has accepted these same texts; the shots keep
    // their command-line order.
    for (const auto& s : shots) {
        ScreenshotAt shot;
        parseScreenshotAt(s, shot);
        opts.screenshotAt.push_back(shot);
    }
    // Without --seed the field stays unset, and engineConfigFor draws a random one.
    if (!seed.empty()) {
        std::uint64_t v = 0;
        parseSeed(seed, v);
        opts.seed = v;
    }
    if (!window.empty()) parseWindow(window, opts.windowWidth, opts.windowHeight);
    return std::nullopt;
}

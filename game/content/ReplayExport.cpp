/*
 * Turns a replay's saved PNG frames into one file. WriteReplayAnimation, which setUpGame hands to
 * InstantReplay, tries ffmpeg first and falls back to a PNG strip of sampled frames when ffmpeg is
 * absent or fails. It waits for ffmpeg to finish, and then deletes the frames whatever the
 * outcome.
 */
#include "game/content/ReplayExport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/core/Log.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Tried in this order; PATH is not searched.
constexpr const char* kFfmpegPaths[] = {"/usr/bin/ffmpeg", "/usr/local/bin/ffmpeg"};
// 300 frames, 5 s of play, therefore run for 10 s.
constexpr int kFramesPerSecond = 30;  // recorded at 60 ticks a second: half speed

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The length test comes first, as the unsigned subtraction would wrap for a short name. Case
// counts: ".GIF" does not match ".gif".
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Runs a program without a shell, so no file name is ever read as a command.
bool Run(const std::vector<std::string>& args) {
    // The pointers lead into `args`, which must stay unchanged until the spawn; the null entry
    // ends the list.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    // Blocks until the program ends, so its input files may be deleted once Run returns.
    if (waitpid(pid, &status, 0) != pid) return false;
    // A program killed by a signal counts as failed, like a non-zero exit code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Only the folder of the first frame is used: `frames` must not be empty, and the files there must
// be numbered without gaps in the pattern's form.
bool WriteWithFfmpeg(const std::string& ffmpeg, const std::vector<std::string>& frames,
                     const std::string& file) {
    const fs::path first = frames.front();
    const std::string pattern = (first.parent_path() / "replay_%04d.png").string();
    std::vector<std::string> args = {
        ffmpeg, "-y", "-loglevel", "error", "-framerate", std::to_string(kFramesPerSecond), "-i", pattern};
    if (EndsWith(file, ".gif")) {
        // A GIF holds at most 256 colours a frame, so one copy of the scaled stream builds a
        // palette and the other is drawn with it.
        args.insert(args.end(),
                    {"-vf", "scale=640:-1:flags=lanczos,split[a][b];[a]palettegen[p];[b][p]paletteuse",
                     "-loop", "0", file});
    } else {
        args.insert(args.end(), {"-vf", "scale=640:-1", "-plays", "0", "-f", "apng", file});
    }
    return Run(args);
}

}  // namespace

std::string FindFfmpeg() {
    for (const char* p : kFfmpegPaths)
        if (access(p, X_OK) == 0) return p;
    return {};
}

bool WriteFrameStrip(const std::vector<std::string>& frames, const std::string& file, int cellWidth,
                     int maxCells) {
    if (frames.empty() || cellWidth <= 0 || maxCells <= 0) return false;
    const std::size_t cells = std::min<std::size_t>(frames.size(), static_cast<std::size_t>(maxCells));
    // Up to six columns, with the rows rounded up: 8 cells give 6 columns and (8 + 5) / 6 = 2
    // rows.
    const int columns = static_cast<int>(std::min<std::size_t>(cells, 6));
    const int rows =
        static_cast<int>((cells + static_cast<std::size_t>(columns) - 1) / static_cast<std::size_t>(columns));
    Surface firstFrame(IMG_Load(frames.front().c_str()));
    if (!firstFrame || firstFrame->w <= 0) return false;
    const int cellHeight = cellWidth * firstFrame->h / firstFrame->w;
    Surface strip(SDL_CreateRGBSurfaceWithFormat(0, columns * cellWidth, rows * cellHeight, 32,
                                                 SDL_PIXELFORMAT_RGBA32));
    if (!strip) return false;
    for (std::size_t i = 0; i < cells; ++i) {
        // Spreads the picks evenly from first to last: 100 frames in 12 cells take 0, 9, 18 up to
        // 99. A single cell is handled apart, as it would divide by zero.
        const std::size_t pick = cells == 1 ? 0 : i * (frames.size() - 1) / (cells - 1);
        Surface frame(IMG_Load(frames[pick].c_str()));
        // An unreadable frame leaves its cell blank and the rest still go in.
        if (!frame) continue;
        SDL_Rect to{static_cast<int>(i % static_cast<std::size_t>(columns)) * cellWidth,
                    static_cast<int>(i / static_cast<std::size_t>(columns)) * cellHeight, cellWidth,
                    cellHeight};
        SDL_BlitScaled(frame.get(), nullptr, strip.get(), &to);
    }
    return IMG_SavePNG(strip.get(), file.c_str()) == 0;
}

bool WriteReplayAnimation(const std::vector<std::string>& frames, const std::string& file) {
    if (frames.empty()) return false;
    bool ok = false;
    if (const std::string ffmpeg = FindFfmpeg(); !ffmpeg.empty()) {
        ok = WriteWithFfmpeg(ffmpeg, frames, file);
        nock::logLine(ok ? "replay: animation " + file : "replay: ffmpeg failed, writing a strip instead");
    }
    if (!ok) {
        // A strip is a PNG whatever the name asked for.
        const std::string strip =
            fs::path(file).extension() == ".png" ? file : fs::path(file).replace_extension(".png").string();
        ok = WriteFrameStrip(frames, strip);
        nock::logLine(ok ? "replay: frame strip " + strip : "replay: could not write " + strip);
    }
    // The error code keeps a frame that cannot be removed from throwing; the folder itself stays.
    std::error_code ec;
    for (const std::string& f : frames) fs::remove(f, ec);
    return ok;
}

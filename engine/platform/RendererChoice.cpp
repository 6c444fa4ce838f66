/*
 * Chooses how SDL draws, in three steps: probeRendererFacts reads the machine and the environment,
 * resolveRenderer decides from those facts alone, and applyRenderer turns the decision into SDL
 * hints and a log line. Since only the probe looks at the system, the decision can be tried with
 * made-up facts.
 */
#include "engine/platform/RendererChoice.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

namespace nock {

// The match is exact and case-sensitive: "GPU" or an empty name gives nullopt, which the caller
// must tell apart from Automatic.
std::optional<RendererKind> parseRendererKind(const std::string& name) {
    if (name == "auto") return RendererKind::Automatic;
    if (name == "gpu") return RendererKind::Gpu;
    if (name == "software") return RendererKind::Software;
    return std::nullopt;
}

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
// Android's compilers define __linux__ too, so it has to be excluded by name.
#define NOCK_DESKTOP_LINUX 1
#endif

namespace {

#ifdef NOCK_DESKTOP_LINUX
bool hasGpuDevice() {
    std::error_code ec;
    // If the folder cannot be opened, ec takes the error and the iterator equals the end, so the
    // loop is skipped and the NVIDIA check still runs.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("renderD") || name.starts_with("card")) return true;
    }
    return std::filesystem::exists("/dev/nvidia0", ec);
}

bool softwareGlAsked() {
    const char* always = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    // Unset, empty, "0" and "false" mean no; other text, such as "1", means yes.
    if (always && *always && std::string(always) != "0" && std::string(always) != "false") return true;
    const char* gallium = std::getenv("GALLIUM_DRIVER");
    const std::string g = gallium ? gallium : "";
    return g == "llvmpipe" || g == "softpipe" || g == "swr";
}
#endif

}  // namespace

RendererFacts probeRendererFacts() {
    RendererFacts f;
#ifdef NOCK_DESKTOP_LINUX
    f.desktopLinux = true;
    f.gpuDevice = hasGpuDevice();
    f.softwareGlAsked = softwareGlAsked();
#endif
    const char* sdl = std::getenv("SDL_RENDER_DRIVER");
    f.sdlDriverSet = sdl && *sdl;
    return f;
}

RendererKind resolveRenderer(RendererKind asked, const RendererFacts& facts) {
    if (asked != RendererKind::Automatic) return asked;
    if (!facts.desktopLinux || facts.sdlDriverSet) return RendererKind::Gpu;
    // A GPU device alone is not enough: with gpuDevice and softwareGlAsked both true the answer is
    // Software.
    return facts.gpuDevice && !facts.softwareGlAsked ? RendererKind::Gpu : RendererKind::Software;
}

std::string applyRenderer(RendererKind asked, const RendererFacts& facts) {
    // Returns before any hint is set, which leaves the environment variable in force.
    if (asked == RendererKind::Automatic && facts.sdlDriverSet) return "renderer: SDL_RENDER_DRIVER's";
    if (resolveRenderer(asked, facts) == RendererKind::Gpu)
        return "renderer: GPU (SDL's first accelerated one)";
    // Asked for by name, it wins over SDL_RENDER_DRIVER too.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software",
                            asked == RendererKind::Software ? SDL_HINT_OVERRIDE : SDL_HINT_NORMAL);
    // The window's own pixels, not a GL texture standing in for them (which would set GL up after all).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A renderer named by the hint would otherwise draw each call on its own.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (asked == RendererKind::Software) return "renderer: software (asked for)";
    // Only the automatic choice gets here, so a present GPU device means that the environment
    // asked for software GL.
    return facts.gpuDevice ? "renderer: software (GL is software here; --renderer gpu for it anyway)"
                           : "renderer: software (no GPU device; --renderer gpu for GL anyway)";
}

}  // namespace nock

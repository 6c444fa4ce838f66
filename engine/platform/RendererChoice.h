#pragma once
// Which of SDL's renderers a window draws with. Where the only GL is itself software (Mesa's
// llvmpipe: no GPU device, a virtual display), setting GL up costs some 50 ms at start-up and
// its frames are no cheaper than those of SDL's own software renderer, which starts at once; so
// there the window draws in software. A GPU keeps GL. --renderer chooses outright, and SDL's own
// SDL_RENDER_DRIVER, when set, is left to SDL.
#include <optional>
#include <string>

namespace nock {

enum class RendererKind { Automatic, Gpu, Software };

std::optional<RendererKind> parseRendererKind(const std::string& name);  // auto, gpu, software

// What the machine tells about its GL, read before any window exists.
struct RendererFacts {
    bool desktopLinux = false;     // elsewhere (phones, browsers, other systems) SDL's choice stands
    bool gpuDevice = false;        // a DRI node or NVIDIA's device file
    bool softwareGlAsked = false;  // LIBGL_ALWAYS_SOFTWARE, or GALLIUM_DRIVER naming a software one
    bool sdlDriverSet = false;     // SDL_RENDER_DRIVER
};

RendererFacts probeRendererFacts();

// Software only when asked, or when automatic on a desktop Linux whose GL is software anyway.
// Gpu means SDL's default choice (its first accelerated renderer).
RendererKind resolveRenderer(RendererKind asked, const RendererFacts& facts);

// Sets SDL's hints before the window opens; a line for the log says what was chosen and why.
std::string applyRenderer(RendererKind asked, const RendererFacts& facts);

}  // namespace nock

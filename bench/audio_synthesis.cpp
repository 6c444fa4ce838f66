// How long the game's sounds take to make, and a way to listen to them.
//
//   bench_audio_synthesis                      the benchmarks
//   bench_audio_synthesis --write-wav DIR      every effect and music track as a WAV file in DIR
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/content/sound/MusicTracks.h"
#include "game/content/sound/SoundEffects.h"
#include "game/content/sound/SoundLibrary.h"

namespace {

// One iteration renders the whole set, so the time is for all effects together. DoNotOptimize
// keeps the compiler from dropping results nobody reads.
void BM_AllEffects(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& recipe : synth::effectRecipes())
            benchmark::DoNotOptimize(synth::renderEffect(recipe.name));
    }
}
BENCHMARK(BM_AllEffects)->Unit(benchmark::kMillisecond);

void BM_MusicTrack(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(synth::renderTrack(static_cast<std::size_t>(state.range(0))));
}
// Runs with the indices 0, 1 and 2, which must exist in the track list. The range is fixed: a
// track added later is not timed here until it is widened, whereas BM_EverythingOnce follows the
// list's size.
BENCHMARK(BM_MusicTrack)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// What start-up pays: the effects (music waits until it is first played).
void BM_EverythingOnce(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& recipe : synth::effectRecipes())
            benchmark::DoNotOptimize(synth::renderEffect(recipe.name));
        // The tracks are rendered inside the timed loop as well, so this figure covers effects and
        // music together.
        for (std::size_t i = 0; i < synth::musicTracks().size(); ++i)
            benchmark::DoNotOptimize(synth::renderTrack(i));
    }
}
BENCHMARK(BM_EverythingOnce)->Unit(benchmark::kMillisecond);

void writeWav(const std::filesystem::path& path, const std::vector<float>& samples, int rate) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of header remain, then the data.
    // 100 samples make 200 data bytes and a size of 236.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame and bits per sample. All three follow from 16-bit
    // mono and must change together with it.
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (float s : samples) {
        // Clamped first, because converting a float beyond the 16-bit range is undefined. 1.0
        // becomes 32767, -1.0 becomes -32767, and 0.5 is cut to 16383.
        const float clamped = s > 1.0f ? 1.0f : (s < -1.0f ? -1.0f : s);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(clamped * 32767.0f)));
    }
}

int writeAll(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    for (const auto& clip : soundEffectClips())
        writeWav(dir / (clip->name() + ".wav"), clip->samples(), clip->sampleRate());
    for (const auto& clip : musicClips()) {
        // The prefix keeps a track from overwriting an effect of the same name.
        writeWav(dir / ("music_" + clip->name() + ".wav"), clip->samples(), clip->sampleRate());
    }
    std::printf("wrote %zu effects and %zu music tracks to %s\n", soundEffectClips().size(),
                musicClips().size(), dir.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Stops one short of the end so that argv[i + 1] exists. A last --write-wav without a folder
    // falls through to the benchmark library, which reports it as unrecognized, and the program
    // returns 1.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--write-wav") == 0) return writeAll(argv[i + 1]);
    }
    // Initialize removes the flags it knows from argv, so what remains for the next check is
    // unknown.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

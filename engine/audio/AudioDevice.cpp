/*
 * Picks the engine's sound output and hands its ownership to the engine as a service. A failed
 * mixer open costs one log line and yields the silent device.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace nock {

namespace {
std::unique_ptr<AudioDevice> silentFor(Engine& engine) {
    // Holds the engine by reference and reads its clock at each call, so the device must not be
    // used once the engine is gone.
    return std::make_unique<SilentAudioDevice>([&engine] { return engine.time().realtimeAsDouble(); });
}
}  // namespace

AudioDevice& installAudio(Engine& engine, bool headless) {
    if (headless) return engine.setService<AudioDevice>(silentFor(engine));
    std::string error;
    if (auto mixer = MixerAudioDevice::open(error)) return engine.setService<AudioDevice>(std::move(mixer));
    logLine("audio: no sound device (" + error + "), running silent");
    return engine.setService<AudioDevice>(silentFor(engine));
}

AudioDevice& audioDevice(Engine& engine) {
    if (AudioDevice* device = engine.service<AudioDevice>()) return *device;
    return engine.setService<AudioDevice>(silentFor(engine));
}

}  // namespace nock

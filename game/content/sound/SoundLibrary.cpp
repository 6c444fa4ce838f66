/*
 * Connects the synthesiser and its disk cache to the game's resources as audio clips. The simple
 * registration renders the effects at once and the music when a clip asks for it. The one with a
 * setup creates pending sets instead: a job loads or renders a whole set, and each clip later
 * moves its own samples out by index. Clips, names and sound enumeration must therefore keep the
 * same order throughout.
 */
#include "game/content/sound/SoundLibrary.h"

#include "engine/core/Background.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/content/sound/MusicTracks.h"
#include "game/content/sound/SoundCache.h"
#include "game/content/sound/SoundEffects.h"

using TheSoundManagerEnums::SOUND;

namespace {

using Clips = std::vector<std::shared_ptr<nock::AudioClip>>;
using CachedSet = std::vector<synth::CachedClip>;

std::vector<std::string> effectNames() {
    std::vector<std::string> names;
    for (const auto& member : enumMembers<SOUND>()) names.emplace_back(member.name);
    return names;
}

// A sound without a recipe is logged but still gets an entry with no samples, so the entries after
// it keep their index.
CachedSet renderEffects(int rate) {
    CachedSet set;
    for (const std::string& name : effectNames()) {
        synth::Buffer samples = synth::renderEffect(name, rate);
        if (samples.empty()) nock::logLine("no recipe for sound: " + name);
        set.push_back({name, rate, std::move(samples)});
    }
    return set;
}

// The order counts as well as the names, because clips pick their samples by position.
bool sameNames(const CachedSet& set, const std::vector<std::string>& names) {
    if (set.size() != names.size()) return false;
    for (std::size_t i = 0; i < set.size(); ++i)
        if (set[i].name != names[i]) return false;
    return true;
}

// The set in the cache file when it is there and whole, else rendered (and written for next time).
CachedSet cachedOrRendered(const std::filesystem::path& folder, const std::string& file, int rate,
                           const std::vector<std::string>& names, CachedSet (*render)(std::size_t, int),
                           std::size_t which) {
    const synth::SoundCacheKey key{synth::synthVersion(), rate};
    const std::filesystem::path path = folder / file;
    // An empty folder turns off both reading and writing of the cache.
    if (!folder.empty()) {
        // The key covers only version and rate, so the names are compared too; a sound added to or
        // moved in the enumeration then causes a new render.
        if (auto cached = synth::readSoundCache(path, key); cached && sameNames(*cached, names))
            return std::move(*cached);
    }
    CachedSet set = render(which, rate);
    // A failed write costs only the next start's time; the rendered set is returned all the same.
    if (!folder.empty() && !synth::writeSoundCache(path, key, set))
        nock::logLine("sound cache: cannot write " + path.string());
    return set;
}

// A rendered set shared by its clips; each clip takes its own samples out once the job is done.
struct PendingSet {
    std::shared_ptr<nock::BackgroundJob> job;
    bool posted = false;  // to the background; else whoever first asks runs it
    std::shared_ptr<CachedSet> set =
        std::make_shared<CachedSet>();  // the job's too: it may outlive the clips
};

// On the background when there is one (and `ahead`), else when first asked for.
std::shared_ptr<PendingSet> startSet(const SoundSetup& setup, bool ahead, std::function<CachedSet()> make) {
    auto pending = std::make_shared<PendingSet>();
    // The work holds the set and not the PendingSet, which owns the job; capturing that would make
    // a cycle of shared pointers that keeps itself alive.
    auto work = [set = pending->set, make = std::move(make)] { *set = make(); };
    pending->posted = setup.background && ahead;
    // Without a background the job is created but not started; the wait in takeFrom is what gets
    // it run.
    pending->job = pending->posted ? setup.background->post(std::move(work))
                                   : std::make_shared<nock::BackgroundJob>(std::move(work));
    return pending;
}

nock::AudioClip::Generator takeFrom(std::shared_ptr<PendingSet> pending, std::size_t index) {
    return [pending = std::move(pending), index] {
        // The set may be read only after this wait, since the job fills it, possibly on another
        // thread.
        pending->job->wait();
        CachedSet& set = *pending->set;
        // Moving empties the slot, so the samples can be had once per index. An index past the end
        // gives an empty buffer.
        return index < set.size() ? std::move(set[index].samples) : synth::Buffer{};
    };
}

// A clip taking its samples out of `pending`, ready once the background has made them.
std::shared_ptr<nock::AudioClip> clipFrom(const std::shared_ptr<PendingSet>& pending, std::size_t index,
                                          const std::string& name, int rate) {
    // A set that was not posted counts as ready although nothing is rendered yet: it runs only
    // when asked for, so waiting for it to be done would never end.
    auto ready = [pending] { return !pending->posted || pending->job->done(); };
    return std::make_shared<nock::AudioClip>(name, rate, takeFrom(pending, index), std::move(ready));
}

std::string rateTag(int rate) {
    return std::to_string(rate);
}

}  // namespace

const Clips& soundEffectClips() {
    // The first call renders all the effects on the calling thread; later calls return the same
    // clips.
    static const Clips clips = [] {
        Clips out;
        for (synth::CachedClip& clip : renderEffects(synth::kEffectRate)) {
            out.push_back(std::make_shared<nock::AudioClip>(clip.name, clip.rate, std::move(clip.samples)));
        }
        return out;
    }();
    return clips;
}

const Clips& musicClips() {
    static const Clips clips = [] {
        Clips out;
        for (std::size_t i = 0; i < synth::musicTracks().size(); ++i) {
            // The generator captures the index by value because it runs after the loop has ended,
            // when the clip needs its samples.
            out.push_back(std::make_shared<nock::AudioClip>(std::string(synth::musicTracks()[i].name),
                                                            synth::kMusicRate,
                                                            [i] { return synth::renderTrack(i); }));
        }
        return out;
    }();
    return clips;
}

std::vector<std::string> musicTrackPaths() {
    std::vector<std::string> paths;
    for (const auto& clip : musicClips()) paths.push_back("Music/" + clip->name());
    return paths;
}

void registerSounds(nock::Resources& resources) {
    const auto& effects = soundEffectClips();
    for (std::size_t i = 0; i < effects.size(); ++i) {
        // The same index serves the clips and the enumeration, which holds because renderEffects
        // walks the enumeration in order.
        resources.add<nock::AudioClip>(TheSoundManagerEnums::SoundPath(enumMembers<SOUND>()[i].value),
                                       effects[i]);
    }
    for (const auto& clip : musicClips()) resources.add<nock::AudioClip>("Music/" + clip->name(), clip);
}

void registerSounds(nock::Resources& resources, const SoundSetup& setup) {
    // A positive rate in the setup applies to effects and music alike; otherwise each keeps its
    // own default, 44100 and 22050 Hz.
    const int effectRate = setup.rate > 0 ? setup.rate : synth::kEffectRate;
    const int musicRate = setup.rate > 0 ? setup.rate : synth::kMusicRate;
    const std::filesystem::path folder = setup.cacheFolder;

    const std::vector<std::string> names = effectNames();
    // All effects share one set, so a single job and a single file serve them. The lambda copies
    // what it needs because it can run after this function has returned.
    auto effects = startSet(setup, true, [folder, effectRate, names] {
        return cachedOrRendered(
            folder, "effects-" + rateTag(effectRate) + ".bin", effectRate, names,
            [](std::size_t, int rate) { return renderEffects(rate); }, 0);
    });
    for (std::size_t i = 0; i < names.size(); ++i) {
        resources.add<nock::AudioClip>(TheSoundManagerEnums::SoundPath(enumMembers<SOUND>()[i].value),
                                       clipFrom(effects, i, names[i], effectRate));
    }
    for (std::size_t i = 0; i < synth::musicTracks().size(); ++i) {
        const std::string name(synth::musicTracks()[i].name);
        // Each track has its own set and cache file, so one can be loaded without rendering the
        // others. Unlike the effects, music is prepared ahead only if the setup asks for it.
        auto track = startSet(setup, setup.musicAhead, [folder, musicRate, name, i] {
            // The render callback is a plain function pointer and cannot capture, so the track's
            // index travels as the last argument.
            return cachedOrRendered(
                folder, "music-" + name + "-" + rateTag(musicRate) + ".bin", musicRate, {name},
                [](std::size_t index, int rate) {
                    return CachedSet{{std::string(synth::musicTracks()[index].name), rate,
                                      synth::renderTrack(index, rate)}};
                },
                i);
        });
        // The set holds this one track, hence index 0 and not i.
        resources.add<nock::AudioClip>("Music/" + name, clipFrom(track, 0, name, musicRate));
    }
}

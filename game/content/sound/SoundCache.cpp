/*
 * Stores sets of rendered clips in one binary file and reads them back only if they match the
 * wanted key. The writer builds the whole file in memory: a magic, the version, the rate, the clip
 * count, the clips, and a digest of all that precedes it. The reader checks the digest and magic
 * first, then parses the fields in the same order, and gives up at the first mismatch. Any change
 * to the layout must therefore be made on both sides.
 */
#include "game/content/sound/SoundCache.h"

#include <unistd.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <system_error>

#ifndef NOCK_SYNTH_VERSION
// Used when the build supplies no version; it is compared like any other version string.
#define NOCK_SYNTH_VERSION "unversioned"
#endif

namespace synth {

namespace {

// Eight plain characters with no terminator, so it is copied and compared by sizeof and not as a C
// string.
constexpr char kMagic[8] = {'N', 'O', 'C', 'K', 'S', 'N', 'D', '1'};
// Names and counts are bounded so that a damaged length cannot ask for gigabytes.
constexpr std::uint32_t kMaxName = 256;
// 2^28 floats take 1 GiB.
constexpr std::uint64_t kMaxSamples = std::uint64_t{1} << 28;

static_assert(std::endian::native == std::endian::little,
              "the cache is written little-endian as it is in memory");

// FNV-1a over 8-byte words (the files are megabytes): any flipped or missing byte shows.
std::uint64_t digest(const char* data, std::size_t size) {
    // Mixing in the size gives inputs of different lengths different starting states.
    std::uint64_t h = 0xcbf29ce484222325ull ^ size;
    std::size_t i = 0;
    // An input of 20 bytes is taken as two words, then four single bytes in the loop further down.
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, data + i, 8);
        h = (h ^ word) * 0x100000001b3ull;
        // Multiplication carries changes only towards the higher bits; the shift brings them back
        // down.
        h ^= h >> 29;
    }
    for (; i < size; ++i) h = (h ^ static_cast<unsigned char>(data[i])) * 0x100000001b3ull;
    return h;
}

class Writer {
  public:
    // Copies the object's raw bytes, so it suits plain numbers only. Strings go to the overload
    // below, which wins over the template. Callers cast to fixed-width types so that the layout
    // doesn't depend on the platform's int or size_t.
    template <class T>
    void put(const T& v) {
        bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    void put(const std::string& s) {
        put(static_cast<std::uint32_t>(s.size()));
        bytes.append(s);
    }
    std::string bytes;
};

class Reader {
  public:
    Reader(const char* data, std::size_t size) : data_(data), left_(size) {}
    template <class T>
    bool get(T& v) {
        if (left_ < sizeof v) return false;
        std::memcpy(&v, data_, sizeof v);
        data_ += sizeof v;
        left_ -= sizeof v;
        return true;
    }
    bool get(std::string& s) {
        std::uint32_t n = 0;
        // The length has already been consumed when a name is refused, so a failed read must end
        // the parse, as it does in readSoundCache.
        if (!get(n) || n > kMaxName || left_ < n) return false;
        s.assign(data_, n);
        data_ += n;
        left_ -= n;
        return true;
    }
    bool getFloats(std::vector<float>& out, std::uint64_t count) {
        // Dividing the bytes left, instead of multiplying the count, cannot overflow. The check
        // comes before the resize, so a bad count allocates nothing.
        if (count > kMaxSamples || left_ / sizeof(float) < count) return false;
        out.resize(static_cast<std::size_t>(count));
        if (count == 0) return true;  // memcpy wants real pointers even for nothing
        std::memcpy(out.data(), data_, out.size() * sizeof(float));
        data_ += out.size() * sizeof(float);
        left_ -= out.size() * sizeof(float);
        return true;
    }
    bool atEnd() const { return left_ == 0; }

  private:
    const char* data_;
    std::size_t left_;
};

// The whole file in one read (the music files are megabytes).
bool readFile(const std::filesystem::path& file, std::string& text) {
    // Opening at the end makes tellg give the file's size.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    text.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(text.data(), size));
}

}  // namespace

const std::string& synthVersion() {
    static const std::string version = NOCK_SYNTH_VERSION;
    return version;
}

std::optional<std::vector<CachedClip>> readSoundCache(const std::filesystem::path& file,
                                                      const SoundCacheKey& key) {
    std::string text;
    if (!readFile(file, text)) return std::nullopt;
    // The magic and the digest take 16 bytes; with fewer, the subtractions below would wrap
    // around.
    if (text.size() < sizeof kMagic + sizeof(std::uint64_t)) return std::nullopt;
    const std::size_t body = text.size() - sizeof(std::uint64_t);
    std::uint64_t stored = 0;
    std::memcpy(&stored, text.data() + body, sizeof stored);
    if (stored != digest(text.data(), body) || std::memcmp(text.data(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;

    Reader in(text.data() + sizeof kMagic, body - sizeof kMagic);
    std::string version;
    std::int32_t rate = 0;
    std::uint32_t count = 0;
    // The reads rely on short-circuit evaluation from left to right, which keeps them in the order
    // of the file.
    if (!in.get(version) || version != key.synthVersion || !in.get(rate) || rate != key.rate ||
        !in.get(count))
        return std::nullopt;
    std::vector<CachedClip> clips;
    for (std::uint32_t i = 0; i < count; ++i) {
        CachedClip clip;
        std::int32_t clipRate = 0;
        std::uint64_t samples = 0;
        if (!in.get(clip.name) || !in.get(clipRate) || !in.get(samples) ||
            !in.getFloats(clip.samples, samples))
            return std::nullopt;
        clip.rate = clipRate;
        clips.push_back(std::move(clip));
    }
    // Bytes left over after the last clip mean the count and the content disagree.
    if (!in.atEnd()) return std::nullopt;
    return clips;
}

bool writeSoundCache(const std::filesystem::path& file, const SoundCacheKey& key,
                     const std::vector<CachedClip>& clips) {
    Writer out;
    out.bytes.append(kMagic, sizeof kMagic);
    out.put(key.synthVersion);
    out.put(static_cast<std::int32_t>(key.rate));
    out.put(static_cast<std::uint32_t>(clips.size()));
    for (const CachedClip& clip : clips) {
        out.put(clip.name);
        out.put(static_cast<std::int32_t>(clip.rate));
        out.put(static_cast<std::uint64_t>(clip.samples.size()));
        out.bytes.append(reinterpret_cast<const char*>(clip.samples.data()),
                         clip.samples.size() * sizeof(float));
    }
    // The digest is computed before put appends it, so it covers everything up to itself, magic
    // included.
    out.put(digest(out.bytes.data(), out.bytes.size()));

    std::error_code ec;
    // The error is not checked here: if the folder is missing, opening the temporary file fails
    // and the flush below reports it.
    std::filesystem::create_directories(file.parent_path(), ec);
    // The process id keeps two games starting at once from writing into one temporary file.
    std::filesystem::path temp = file;
    temp += ".tmp" + std::to_string(::getpid());
    {
        // The surrounding block closes the stream before the file is renamed.
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(out.bytes.data(), static_cast<std::streamsize>(out.bytes.size()));
        // Small writes can sit in the stream's buffer, so a failure may show only when it is
        // flushed. A stream that never opened fails here as well.
        if (!f.flush()) {
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (!ec) return true;
    // A failed rename leaves the target as it was, and the temporary file is cleared away.
    std::filesystem::remove(temp, ec);
    return false;
}

}  // namespace synth

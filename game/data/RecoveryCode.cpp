/*
 * Turns an account into a phrase of pronounceable words and back. Encode joins the id, the secret
 * and a short check into one run of bits and cuts it into words; Decode rebuilds the same run from
 * the words and compares the check before it returns an account. Both directions rely on the same
 * bit order and the same letter tables, so changing either makes existing codes unreadable.
 */
#include "game/data/RecoveryCode.h"

#include <openssl/sha.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <vector>

#include "game/data/Texts.h"

namespace recovery_code {
namespace {

// The position of a letter is its value, so 16 consonants carry 4 bits and 4 vowels carry 2,
// together the 6 bits of a syllable.
constexpr std::string_view kConsonants = "bdfghjklmnprstvz";  // 16
constexpr std::string_view kVowels = "aeiu";                  // 4
constexpr int kSyllables = 3;
constexpr int kBitsPerWord = 18;  // 3 syllables of 6 bits
constexpr int kPayloadBytes = 48;
constexpr int kCheckBits = 12;
// The bits must fill the words exactly: 48 * 8 + 12 is 396, which is 22 words of 18 bits with no
// padding.
static_assert(kWords * kBitsPerWord == kPayloadBytes * 8 + kCheckBits);

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::vector<std::uint8_t>> FromHex(const std::string& hex, std::size_t bytes) {
    if (hex.size() != bytes * 2) return std::nullopt;
    std::vector<std::uint8_t> out(bytes);
    for (std::size_t i = 0; i < bytes; ++i) {
        const int hi = HexValue(hex[2 * i]), lo = HexValue(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return out;
}

std::string ToHex(const std::uint8_t* p, std::size_t n) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += {kHex[p[i] >> 4], kHex[p[i] & 15]};
    return out;
}

// Takes the top 12 bits of the digest: first bytes 0xab and 0xcd give 0xabc. A random wrong phrase
// therefore passes about once in 4096 times.
int Check(const std::uint8_t* payload) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(payload, kPayloadBytes, digest.data());
    return (digest[0] << 4) | (digest[1] >> 4);
}

// Bits in order, most significant first.
struct BitWriter {
    std::vector<bool> bits;
    void put(unsigned value, int count) {
        for (int i = count - 1; i >= 0; --i) bits.push_back(((value >> i) & 1u) != 0);
    }
};

// Moves `at` forward by `count` and does not check the end, so callers must ask for no more bits
// than were written.
unsigned Take(const std::vector<bool>& bits, std::size_t& at, int count) {
    unsigned v = 0;
    for (int i = 0; i < count; ++i) v = (v << 1) | (bits[at++] ? 1u : 0u);
    return v;
}

// The highest syllable comes first. The value 27 has syllables 0, 0 and 27; 27 is consonant 6 and
// vowel 3, so the word is "babaku".
std::string Word(unsigned value) {
    std::string w;
    for (int s = kSyllables - 1; s >= 0; --s) {
        const unsigned syl = (value >> (6 * s)) & 63u;
        w += kConsonants[syl >> 2];
        w += kVowels[syl & 3u];
    }
    return w;
}

std::optional<unsigned> WordValue(std::string_view w) {
    constexpr auto kSyllableCount = static_cast<std::size_t>(kSyllables);
    if (w.size() != 2 * kSyllableCount) return std::nullopt;
    unsigned v = 0;
    for (std::size_t s = 0; s < kSyllableCount; ++s) {
        const auto c = kConsonants.find(w[2 * s]);
        const auto vw = kVowels.find(w[2 * s + 1]);
        if (c == std::string_view::npos || vw == std::string_view::npos) return std::nullopt;
        v = (v << 6) | static_cast<unsigned>(c << 2 | vw);
    }
    return v;
}

}  // namespace

std::optional<std::string> Encode(const LocalAccountProvider::Account& account) {
    auto id = FromHex(account.id, 16);
    auto secret = FromHex(account.secret, 32);
    if (!id || !secret) return std::nullopt;
    // Decode splits the payload at byte 16, so the id has to come before the secret.
    std::vector<std::uint8_t> payload = *id;
    payload.insert(payload.end(), secret->begin(), secret->end());
    BitWriter w;
    for (std::uint8_t b : payload) w.put(b, 8);
    w.put(static_cast<unsigned>(Check(payload.data())), kCheckBits);
    std::string code;
    std::size_t at = 0;
    for (int i = 0; i < kWords; ++i) {
        if (i) code += ' ';
        code += Word(Take(w.bits, at, kBitsPerWord));
    }
    return code;
}

Decoded Decode(std::string_view code) {
    std::vector<std::string> words;
    std::string current;
    for (char c : code) {
        if (c == ' ' || c == '-' || c == '\n' || c == '\r' || c == '\t') {
            // A moved-from string has no specified content, hence the clear. The emptiness test
            // lets runs of separators count as one.
            if (!current.empty()) words.push_back(std::move(current)), current.clear();
        } else {
            // The cast matters for bytes above 127, since tolower is undefined for negative
            // values.
            current += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    if (!current.empty()) words.push_back(std::move(current));
    // Besides telling the user, this guarantees the 396 bits that the Take calls below consume.
    if (static_cast<int>(words.size()) != kWords)
        return {std::nullopt, tr("recovery.word_count", kWords, words.size())};
    BitWriter w;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto v = WordValue(words[i]);
        // Words are counted from 1 in the message.
        if (!v) return {std::nullopt, tr("recovery.bad_word", i + 1)};
        w.put(*v, kBitsPerWord);
    }
    std::array<std::uint8_t, kPayloadBytes> payload{};
    std::size_t at = 0;
    for (auto& b : payload) b = static_cast<std::uint8_t>(Take(w.bits, at, 8));
    // `at` stands just behind the payload here, so the last 12 bits are the check.
    if (static_cast<int>(Take(w.bits, at, kCheckBits)) != Check(payload.data()))
        return {std::nullopt, tr("recovery.wrong")};
    return {LocalAccountProvider::Account{ToHex(payload.data(), 16), ToHex(payload.data() + 16, 32)}, {}};
}

}  // namespace recovery_code

/*
 * Takes the secret out of a bearer header, turns a secret into its hex digest and compares two
 * digests. Each step reports failure in its return value: nullopt, an empty string or false.
 */
#include "server/TokenHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>

namespace nock::server {

std::string hashToken(const std::string& secret) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(secret.data(), secret.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
        // sameHash refuses empty strings, so two failed digests never count as equal.
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(static_cast<size_t>(length) * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High nibble first: byte 0x3f becomes "3f".
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0x0f];
    }
    return hex;
}

bool sameHash(const std::string& a, const std::string& b) {
    // The lengths are public (always 64 hex digits); only the contents must not leak.
    if (a.size() != b.size() || a.empty()) return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::optional<std::string> bearerSecret(const std::string& header) {
    constexpr std::string_view kScheme = "Bearer ";
    // A header of just the scheme and its space is refused too, so a returned secret is never
    // empty.
    if (header.size() <= kScheme.size() || header.compare(0, kScheme.size(), kScheme) != 0) {
        return std::nullopt;
    }
    std::string secret = header.substr(kScheme.size());
    if (secret.find_first_of(" \t\r\n") != std::string::npos) return std::nullopt;
    return secret;
}

}  // namespace nock::server

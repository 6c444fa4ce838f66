#pragma once
// Bearer secrets are never stored: only their SHA-256, compared in constant time.

#include <optional>
#include <string>

namespace nock::server {

// Lower-case hex SHA-256 of the secret.
std::string hashToken(const std::string& secret);
// Constant-time equality of two hashes of equal length; false when the lengths differ.
bool sameHash(const std::string& a, const std::string& b);
// The secret of an "Authorization: Bearer <secret>" header; nothing when absent or malformed.
std::optional<std::string> bearerSecret(const std::string& header);

}  // namespace nock::server

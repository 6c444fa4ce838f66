#pragma once
// The recovery code of this device's account, to move the progress to another computer or
// browser: the account's id (128 bits) and secret (256 bits) with a 12-bit check, written as 22
// made-up words of three syllables each ("bakotu mirela ..."). Typing mistakes are caught by
// the check; a code is never logged, since it holds the secret.
#include <optional>
#include <string>
#include <string_view>

#include "game/data/LocalAccountProvider.h"

namespace recovery_code {

inline constexpr int kWords = 22;

// The code of an account whose id and secret are the 32 and 64 hex digits the account file holds;
// nothing for any other account.
std::optional<std::string> Encode(const LocalAccountProvider::Account& account);

struct Decoded {
    std::optional<LocalAccountProvider::Account> account;
    std::string error;  // for the player, when refused
};
// Words may be separated by spaces, hyphens or new lines, in any letter case.
Decoded Decode(std::string_view code);

}  // namespace recovery_code

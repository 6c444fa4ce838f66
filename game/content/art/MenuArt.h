#pragma once
// The pictures of the menu and the shop: the row cards (blue for an item not owned, gold for an
// owned one), the spinning ray behind the equipped item, the lock, the coin, the mode cards and
// the tab plates. Registered under "ui/<name>".
namespace nock {
class Resources;
}

namespace art {

inline constexpr const char* kTrackBlue = "ui/track_blue";
inline constexpr const char* kTrackYellow = "ui/track_yellow";
inline constexpr const char* kRay = "ui/ray";
inline constexpr const char* kLock = "ui/lock";
inline constexpr const char* kLockOverlay = "ui/lock_overlay";
inline constexpr const char* kCoin = "ui/coin";
inline constexpr const char* kCampaignCard = "ui/card_campaign";
inline constexpr const char* kNightmareCard = "ui/card_nightmare";
inline constexpr const char* kPlate = "ui/plate";
inline constexpr const char* kSupportCard = "ui/track_support";

// Does nothing when they are registered already.
void registerMenuArt(nock::Resources& resources);

}  // namespace art

#pragma once
// World drawing orders of the battle. Every fighter draws its whole figure inside a band of its
// own, so two fighters standing over each other never interleave their limbs; whatever shows over
// the fighters (bars, projectiles, effects, texts) sits above every band, whatever shows under them
// (backgrounds, platforms) below the first.
namespace CharacterSorting {

inline constexpr int kBandWidth = 100;
inline constexpr int kEnemyBands = 60;  // later enemies wrap round; 60 never stand at once
inline constexpr int kFirstBand = 0;
// The player stands in front of every enemy.
inline constexpr int kPlayerBand = kFirstBand + kEnemyBands * kBandWidth;
// Inside a band: arrows stuck in the fighter behind its limbs, the limbs above them.
inline constexpr int kStuckInBand = 0;
inline constexpr int kFigureInBand = 10;
// The ice of a frozen fighter covers that fighter only, not the ones in front of it.
inline constexpr int kIceInBand = 90;
// The first order over every fighter.
inline constexpr int kOverFighters = kPlayerBand + kBandWidth;

// The band of the `_index`-th enemy spawned (any non-negative count).
constexpr int EnemyBand(unsigned _index) {
    return kFirstBand + static_cast<int>(_index % kEnemyBands) * kBandWidth;
}

}  // namespace CharacterSorting

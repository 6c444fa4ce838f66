#pragma once
// The game's colours. Each side keeps to its own family (the player in greens and browns, enemy
// archers in reds, mages in purples, soldiers in steel and rust); items add metals, woods and gems.
#include "game/content/art/ArtKit.h"

namespace art::palette {

// Outlines: near-black with a hint of the side's hue, so figures stay crisp on any sky.
inline constexpr Color kInk = rgb(0x1C1914);
inline constexpr Color kInkRed = rgb(0x220F0E);
inline constexpr Color kInkPurple = rgb(0x1A1024);
inline constexpr Color kInkSteel = rgb(0x15181C);
constexpr float kLine = 0.035f;      // outline width of figures and items
constexpr float kFineLine = 0.022f;  // small details

inline Outline ink(Color c = kInk, float width = kLine) {
    return Outline{c, width};
}

// Skin and hair.
inline constexpr Color kSkin = rgb(0xF0C38E);
inline constexpr Color kSkinTan = rgb(0xD9A074);
inline constexpr Color kSkinPale = rgb(0xEBCDB0);
inline constexpr Color kHairBrown = rgb(0x6B3F1F);
inline constexpr Color kHairBlack = rgb(0x2A2220);
inline constexpr Color kHairWhite = rgb(0xE8E4EC);
inline constexpr Color kEye = rgb(0x1C1914);

// Materials.
inline constexpr Color kWood = rgb(0x9A6536);
inline constexpr Color kWoodDark = rgb(0x5E3A1E);
inline constexpr Color kWoodPale = rgb(0xC99A62);
inline constexpr Color kLeather = rgb(0x7A4E2D);
inline constexpr Color kLeatherDark = rgb(0x4A2F1C);
inline constexpr Color kIron = rgb(0x8C959E);
inline constexpr Color kSteel = rgb(0xB3BCC5);
inline constexpr Color kSteelLight = rgb(0xDCE3E9);
inline constexpr Color kSteelDark = rgb(0x5D6670);
inline constexpr Color kGold = rgb(0xE5B53E);
inline constexpr Color kGoldDark = rgb(0xA87820);
inline constexpr Color kRust = rgb(0xA4532B);
inline constexpr Color kRustDark = rgb(0x6B3219);
inline constexpr Color kBone = rgb(0xEAE0C8);
inline constexpr Color kString = rgb(0xF3EBD8);
inline constexpr Color kWhite = rgb(0xFFFFFF);
inline constexpr Color kIce = rgb(0xAEE6F5);
inline constexpr Color kIceDeep = rgb(0x5FB5DA);
inline constexpr Color kFire = rgb(0xFF9A1F);
inline constexpr Color kFireCore = rgb(0xFFE66B);
inline constexpr Color kBlood = rgb(0xB3121B);
inline constexpr Color kBloodDark = rgb(0x6E0A10);

// The player's archer.
inline constexpr Color kGreen = rgb(0x4F8D3A);
inline constexpr Color kGreenDark = rgb(0x2F5C27);
inline constexpr Color kGreenLight = rgb(0x86BC58);
// Enemy archers.
inline constexpr Color kRed = rgb(0xBE3A30);
inline constexpr Color kRedDark = rgb(0x7A1F1E);
inline constexpr Color kRedLight = rgb(0xE46B4F);
// Mages.
inline constexpr Color kPurple = rgb(0x6C3FA0);
inline constexpr Color kPurpleDark = rgb(0x3E2366);
inline constexpr Color kPurpleLight = rgb(0xA274D6);

}  // namespace art::palette

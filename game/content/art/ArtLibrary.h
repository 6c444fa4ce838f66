#pragma once
// Every picture the game draws, by name, built once. Names:
//
//   weapon/<WEAPON member>          bows, soldier weapons and fireballs ("weapon/weapon_defaul")
//   arrow/<bow WEAPON member>       the projectile each bow shoots ("arrow/weapon_7")
//   hat/<HAT member>                "hat/hat_1" .. "hat/hat_8"
//   shield/<SHIELD member>          "shield/shield_1" .. "shield/shield_8"
//   armor/<ARMOR member>            the body piece ("armor/armor_3")
//   cloak/<ARMOR member>            the cloak that goes with that armour
//   armor_icon/<ARMOR member>       the shop icon (armour over its cloak)
//   support/<SUPPORT member>        "support/supper_arrow", "support/freeze", ...
//   effect/<name>                   see EffectArt.h ("effect/blood", "effect/explosion_boss", ...)
//   figure/<KIND_OF_CHARACTER member>/<limb>
//                                   limb pictures, see FigureSkeleton.h ("figure/enemy_magic/head")
//   figure/enemy_magic/staff        the mage's staff for its weapon slot
//   bg/<0..9>/<part>                see BackgroundArt.h ("bg/3/sky", "bg/3/cloud_1", "bg/3/platform")
//   ui/logo                         the game's emblem
//
// The catalog refers to item pictures by asset path; catalogPaths() maps those paths
// ("Sprites/Weapons/weapon_2", "Sprites/Armors/armor_1_body", ...) to the names above, and
// registerArt() puts both into the engine's resources as `const VectorArt` assets.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/VectorArt.h"

namespace nock {
class Resources;
}

namespace art {

using Sprite = std::shared_ptr<const nock::VectorArt>;

class ArtLibrary {
  public:
    ArtLibrary();  // draws every picture

    Sprite find(std::string_view name) const;  // nullptr when there is no such picture
    const std::map<std::string, Sprite, std::less<>>& all() const { return pictures_; }

  private:
    void put(nock::VectorArt picture);

    std::map<std::string, Sprite, std::less<>> pictures_;
};

// Catalog asset path -> library name, for every item picture the catalog names.
std::vector<std::pair<std::string, std::string>> catalogPaths();

// Registers every picture under its library name and under its catalog path.
void registerArt(nock::Resources& resources, const ArtLibrary& library);
// The same, once: does nothing when the pictures are registered already.
void ensureArtRegistered(nock::Resources& resources);

}  // namespace art

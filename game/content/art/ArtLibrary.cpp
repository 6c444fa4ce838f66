/*
 * Draws a full set of pictures up front, keeps each one in a map under its name, and hands the set
 * to the engine's resources. The constructor walks the item enums, effects, figure limbs and
 * backgrounds, calls the matching drawing function and files the result through put().
 * registerArt() then adds every picture under its library name, and adds the item pictures and the
 * logo a second time under their catalog paths, both entries coming from the same shared picture.
 * ensureArtRegistered() is the guarded way in.
 */
#include "game/content/art/ArtLibrary.h"

#include <string>

#include "engine/core/Resources.h"
#include "game/content/art/ArtKit.h"
#include "game/content/art/AssistArt.h"
#include "game/content/art/BackgroundArt.h"
#include "game/content/art/EffectArt.h"
#include "game/content/art/FigureArt.h"
#include "game/content/art/Palette.h"
#include "game/content/art/WeaponArt.h"
#include "game/content/art/WearableArt.h"
#include "game/core/TheEnumManager.h"

namespace art {

namespace {

using E = TheEnumManager;

// Members that stand for an item; `none` (an empty slot) has no picture.
template <class Enum>
std::vector<std::string> itemMembers() {
    std::vector<std::string> out;
    for (const auto& entry : enumMembers<Enum>()) {
        if (entry.name != "none") out.emplace_back(entry.name);
    }
    return out;
}

// WEAPON also holds members that are not bows. Only names starting with weapon_ get a matching
// arrow picture, so a new bow has to keep that prefix.
bool isBow(std::string_view member) {
    return member.starts_with("weapon_");
}

VectorArt logo() {
    // A target pierced by an arrow, in the player's greens and browns.
    using namespace palette;
    ArtBuilder b("ui/logo", ink(kInk, 0.04f));
    b.fill(circle({0.0f, 0.0f}, 0.5f, 40), kWhite);
    b.fill(circle({0.0f, 0.0f}, 0.38f, 36), kRed);
    b.fill(circle({0.0f, 0.0f}, 0.25f, 32), kWhite);
    b.fill(circle({0.0f, 0.0f}, 0.12f, 24), kRed);
    b.add(transformed(arrowArt("weapon_defaul"), {-0.08f, 0.08f}, -35.0f, {0.8f, 0.8f}));
    return std::move(b).build();
}

}  // namespace

ArtLibrary::ArtLibrary() {
    for (const std::string& member : itemMembers<E::WEAPON>()) {
        put(weaponArt(member));
        if (isBow(member)) put(arrowArt(member));
    }
    for (const std::string& member : itemMembers<E::HAT>()) put(hatArt(member));
    for (const std::string& member : itemMembers<E::SHIELD>()) put(shieldArt(member));
    for (const std::string& member : itemMembers<E::ARMOR>()) {
        put(armorArt(member));
        put(cloakArt(member));
        put(armorIconArt(member));
    }
    for (const std::string& member : itemMembers<E::SUPPORT>()) put(supportArt(member));
    for (std::string_view name : effectNames()) put(effectArt(name));
    for (FigureKind kind : kFigureKinds) {
        for (const LimbSpec& limb : figureSkeleton(kind).limbs) put(limbArt(kind, limb.limb));
    }
    put(mageStaffArt());
    for (int index = 0; index < kBackgroundCount; ++index) {
        for (std::string_view part : backgroundParts()) {
            VectorArt picture = backgroundArt(index, part);
            // The name becomes the map key, so it is set from index and part here and stays right
            // even for a part backgroundArt() does not know.
            picture.name = "bg/" + std::to_string(index) + "/" + std::string(part);
            put(std::move(picture));
        }
    }
    put(logo());
    for (VectorArt& picture : assistArt()) put(std::move(picture));
}

void ArtLibrary::put(VectorArt picture) {
    // The key is copied out before the picture is moved from. A second picture with the same name
    // replaces the first.
    std::string name = picture.name;
    pictures_[std::move(name)] = std::make_shared<const VectorArt>(std::move(picture));
}

Sprite ArtLibrary::find(std::string_view name) const {
    auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : it->second;
}

std::vector<std::pair<std::string, std::string>> catalogPaths() {
    std::vector<std::pair<std::string, std::string>> paths;
    for (const std::string& m : itemMembers<E::WEAPON>())
        paths.emplace_back("Sprites/Weapons/" + m, "weapon/" + m);
    for (const std::string& m : itemMembers<E::SHIELD>())
        paths.emplace_back("Sprites/Shields/" + m, "shield/" + m);
    for (const std::string& m : itemMembers<E::HAT>()) paths.emplace_back("Sprites/Hats/" + m, "hat/" + m);
    for (const std::string& m : itemMembers<E::ARMOR>()) {
        paths.emplace_back("Sprites/Armors/" + m + "_icon", "armor_icon/" + m);
        paths.emplace_back("Sprites/Armors/" + m + "_body", "armor/" + m);
        paths.emplace_back("Sprites/Armors/" + m + "_cloak", "cloak/" + m);
    }
    for (const std::string& m : itemMembers<E::SUPPORT>())
        paths.emplace_back("Sprites/Supports/" + m, "support/" + m);
    paths.emplace_back("Sprites/Ui/logo", "ui/logo");
    return paths;
}

void registerArt(nock::Resources& resources, const ArtLibrary& library) {
    for (const auto& [name, picture] : library.all()) resources.add<const VectorArt>(name, picture);
    for (const auto& [path, name] : catalogPaths()) {
        // A catalog path whose picture was never drawn is skipped, so no null entry is registered.
        if (Sprite picture = library.find(name)) resources.add<const VectorArt>(path, picture);
    }
}

void ensureArtRegistered(nock::Resources& resources) {
    // The logo stands for the whole set: the constructor always files it and registerArt() adds
    // everything in one call, so finding it means the work is done. If it were renamed in the
    // library alone, each call would draw and register everything again.
    if (resources.find<const VectorArt>("ui/logo")) return;
    registerArt(resources, ArtLibrary{});
}

}  // namespace art

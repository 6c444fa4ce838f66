// The picture library: every item, effect and background has a well-formed picture of its own,
// the catalog's picture paths resolve, and the surfaces fighters stand on are where they should be.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/render/Mesh.h"
#include "game/content/art/ArtKit.h"
#include "game/content/art/ArtLibrary.h"
#include "game/content/art/BackgroundArt.h"
#include "game/content/art/EffectArt.h"
#include "game/core/TheEnumManager.h"

namespace {

using art::ArtLibrary;
using nock::Vec2;
using nock::VectorArt;

// Holds the one picture library the tests share, built on first use and only read afterwards.
// Tests either look pictures up by a "group/name" path or walk the whole collection. The small
// geometry helpers below judge a picture by its points: crossing edges, whether a spot is painted,
// and text signatures that reveal duplicates. The last test goes the other way, from the paths
// written in the catalog through registered resources to the pictures.
const ArtLibrary& library() {
    static const ArtLibrary lib;
    return lib;
}

// Two segments cross when each one's ends lie on opposite sides of the other. For (0,0)-(2,2)
// against (0,2)-(2,0) the sides are -4 and 4, then 4 and -4, so they cross. Values within eps of
// zero count as touching, not crossing, so shared corners and edges that merely meet are accepted.
bool properlyCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    auto side = [](Vec2 p, Vec2 q, Vec2 r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
    float d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
    const float eps = 1e-7f;
    return ((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps)) &&
           ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps));
}

// The index of the first edge that crosses another edge of the polygon, or -1.
int firstCrossing(const std::vector<Vec2>& p) {
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        // Starting at i + 2 skips the edge that shares a corner with edge i. A triangle therefore
        // has no pair to test and gives -1.
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (properlyCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return static_cast<int>(i);
        }
    }
    return -1;
}

// Even-odd test: counts the edges crossed by a ray going right from q, and an odd count means
// inside. Comparing with a strict > at both ends counts a corner shared by two edges once, and it
// skips level edges, which would otherwise divide by zero. An empty polygon never enters the loop,
// so the wrapped start value of j is not used.
bool inside(const std::vector<Vec2>& poly, Vec2 q) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        if ((poly[i].y > q.y) != (poly[j].y > q.y) &&
            q.x < (poly[j].x - poly[i].x) * (q.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    }
    return in;
}

// Only fills more than half opaque count, so a faint haze or an outline alone does not make a spot
// covered.
bool covers(const VectorArt& picture, Vec2 q) {
    for (const nock::Shape& s : picture.shapes) {
        if (s.fill.a > 0.5f && inside(s.points, q)) return true;
    }
    return false;
}

// Geometry only, colours left out: items must differ in shape, not just in paint.
std::string shapeSignature(const VectorArt& picture) {
    std::ostringstream out;
    for (const nock::Shape& s : picture.shapes) {
        // Rounding to thousandths of a unit keeps float noise from making equal shapes look
        // different: 0.1234 becomes 123. The '|' after each shape keeps the same points split
        // differently between shapes from matching.
        for (Vec2 p : s.points) out << std::lround(p.x * 1000.0f) << ',' << std::lround(p.y * 1000.0f) << ';';
        out << '|';
    }
    return out.str();
}

// Adds the fill colours, as 0..255 steps, to the geometry. Alpha and outline are left out, so
// pictures that differ only in those compare equal.
std::string paintedSignature(const VectorArt& picture) {
    std::ostringstream out;
    out << shapeSignature(picture);
    for (const nock::Shape& s : picture.shapes)
        out << std::lround(s.fill.r * 255) << std::lround(s.fill.g * 255) << std::lround(s.fill.b * 255);
    return out.str();
}

// Lists an enum's entry names without "none", which stands for an empty choice and has no picture.
template <class Enum>
std::vector<std::string> members() {
    std::vector<std::string> out;
    for (const auto& entry : enumMembers<Enum>()) {
        if (entry.name != "none") out.emplace_back(entry.name);
    }
    return out;
}

TEST(ArtLibrary, EveryCatalogIdentityHasItsOwnPictures) {
    std::vector<std::string> wanted;
    for (const auto& m : members<TheEnumManager::WEAPON>()) {
        wanted.push_back("weapon/" + m);
        // Only the weapons with this prefix get an arrow picture, 14 of the 25.
        if (m.starts_with("weapon_")) wanted.push_back("arrow/" + m);
    }
    for (const auto& m : members<TheEnumManager::HAT>()) wanted.push_back("hat/" + m);
    for (const auto& m : members<TheEnumManager::SHIELD>()) wanted.push_back("shield/" + m);
    for (const auto& m : members<TheEnumManager::ARMOR>()) {
        for (const char* group : {"armor/", "cloak/", "armor_icon/"}) wanted.push_back(group + m);
    }
    for (const auto& m : members<TheEnumManager::SUPPORT>()) wanted.push_back("support/" + m);
    for (const auto& m : members<TheEnumManager::KIND_OF_CHARACTER>()) {
        for (const char* limb : {"torso", "head", "upper_arm_l", "lower_arm_l", "upper_arm_r", "lower_arm_r",
                                 "upper_leg_l", "lower_leg_l", "upper_leg_r", "lower_leg_r"})
            wanted.push_back("figure/" + m + "/" + limb);
    }
    // Pins the totals: 25 weapons, 14 arrows, 8 hats, 8 shields, 6 armors with 3 pictures each, 4
    // supports, and 4 figures with 10 limbs each. A new enum entry fails here until the count is
    // updated.
    ASSERT_EQ(wanted.size(), 25u + 14u + 8u + 8u + 18u + 4u + 40u);
    for (const std::string& name : wanted) {
        auto picture = library().find(name);
        ASSERT_TRUE(picture) << name;
        EXPECT_EQ(picture->name, name);
        EXPECT_FALSE(picture->shapes.empty()) << name;
    }
    // Names without a picture must give an empty result, otherwise the lookups above would prove
    // nothing.
    EXPECT_FALSE(library().find("hat/none"));
    EXPECT_FALSE(library().find("weapon/weapon_15"));
}

TEST(ArtLibrary, EveryEffectAndBackgroundPartExists) {
    std::vector<std::string> wanted{"effect/blood",
                                    "effect/smoke",
                                    "effect/freeze",
                                    "effect/freeze_break",
                                    "effect/explosion_yellow",
                                    "effect/explosion_blue",
                                    "effect/explosion_freeze",
                                    "effect/explosion_boss",
                                    "effect/boss",
                                    "effect/arrow_stuck",
                                    "effect/arrow_loose",
                                    "effect/text_score",
                                    "effect/preview_dot",
                                    "figure/enemy_magic/staff",
                                    "ui/logo"};
    // The fixed names above are joined by eight parts for each background, so raising
    // kBackgroundCount demands a full new set.
    for (int i = 0; i < art::kBackgroundCount; ++i) {
        for (const char* part : {"sky", "far", "near", "cloud_0", "cloud_1", "cloud_2", "ground", "platform"})
            wanted.push_back("bg/" + std::to_string(i) + "/" + part);
    }
    for (const std::string& name : wanted) {
        auto picture = library().find(name);
        ASSERT_TRUE(picture) << name;
        EXPECT_FALSE(picture->shapes.empty()) << name;
    }
}

TEST(ArtLibrary, EveryPictureIsWellFormedAndSizedForItsKind) {
    // Largest extent (width or height) a picture of each group may have, in world units.
    const std::map<std::string, float> maxExtent{
        {"weapon", 2.2f}, {"arrow", 1.3f},      {"hat", 1.3f},     {"shield", 1.2f}, {"armor", 1.0f},
        {"cloak", 1.8f},  {"armor_icon", 2.2f}, {"support", 1.1f}, {"effect", 4.2f}, {"figure", 2.6f},
        {"bg", 27.0f},    {"ui", 1.2f},         {"mark", 0.6f}};
    for (const auto& [name, picture] : library().all()) {
        // The group is the text before the first slash, so "figure/enemy_magic/staff" is measured
        // as "figure".
        std::string group = name.substr(0, name.find('/'));
        // Stops the test on an unlisted group, which also keeps the at() below from throwing. A
        // new group needs its own limit in the table.
        ASSERT_TRUE(maxExtent.contains(group)) << name;
        for (size_t i = 0; i < picture->shapes.size(); ++i) {
            const nock::Shape& s = picture->shapes[i];
            ASSERT_GE(s.points.size(), 3u) << name << " shape " << i;
            for (Vec2 p : s.points)
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << name << " shape " << i;
            // Either winding passes here; the check is for outlines collapsed to a line or a
            // point.
            EXPECT_GT(std::fabs(art::signedArea(s.points)), 1e-5f) << name << " shape " << i;
            EXPECT_EQ(firstCrossing(s.points), -1) << name << " shape " << i << " crosses itself";
            EXPECT_TRUE(std::isfinite(s.outlineWidth) && s.outlineWidth >= 0.0f && s.outlineWidth < 0.1f)
                << name;
            for (float c : {s.fill.r, s.fill.g, s.fill.b, s.fill.a, s.outline.a})
                EXPECT_TRUE(c >= 0.0f && c <= 1.0f) << name;
        }
        art::Bounds box = art::bounds(*picture);
        EXPECT_LE(std::max(box.size().x, box.size().y), maxExtent.at(group)) << name;
        // The smaller side matters here, so a picture squashed to a sliver fails even when its
        // larger side is within the limit.
        EXPECT_GT(std::min(box.size().x, box.size().y), 0.05f) << name;
    }
}

TEST(ArtLibrary, TheRenderersTrianglesCoverEveryShapeExactly) {
    // A shape the triangulator misreads would show holes or spill over its outline on screen.
    for (const auto& [name, picture] : library().all()) {
        for (size_t i = 0; i < picture->shapes.size(); ++i) {
            const std::vector<Vec2>& p = picture->shapes[i].points;
            // The result is a flat list of indices into p, three per triangle.
            std::vector<int> tris = nock::triangulatePolygon(p);
            ASSERT_EQ(tris.size() % 3, 0u);
            float covered = 0.0f;
            for (size_t t = 0; t < tris.size(); t += 3) {
                Vec2 a = p[tris[t]], b = p[tris[t + 1]], c = p[tris[t + 2]];
                // Half the cross product of two sides is the triangle's area. Taking it without
                // sign stops triangles of opposite winding from cancelling out.
                covered += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
            }
            float area = std::fabs(art::signedArea(p));
            // Holes make the sum too small, and overlaps or spills make it too large. A unit
            // square cut into two halves gives 0.5 + 0.5 = 1, with about 0.01 allowed either way.
            EXPECT_NEAR(covered, area, area * 0.01f + 1e-5f) << name << " shape " << i;
        }
    }
}

TEST(ArtLibrary, ItemsOfOneKindDifferInShapeNotOnlyInColour) {
    std::map<std::string, std::map<std::string, std::string>> byGroup;  // group -> signature -> first name
    for (const auto& [name, picture] : library().all()) {
        std::string group = name.substr(0, name.find('/'));
        // Backgrounds are compared in their own test, where colour counts as a difference.
        if (group == "figure" || group == "bg") continue;
        // emplace keeps the first entry for a signature, so on a duplicate the iterator points at
        // the earlier picture and the message can name both.
        auto [it, fresh] = byGroup[group].emplace(shapeSignature(*picture), name);
        EXPECT_TRUE(fresh) << name << " has the same geometry as " << it->second;
    }
    // These counts guard against a group that was never visited: operator[] would then create an
    // empty map of size 0, and the loop above would have had nothing to compare.
    EXPECT_EQ(byGroup["weapon"].size(), 25u);
    EXPECT_EQ(byGroup["hat"].size(), 8u);
    EXPECT_EQ(byGroup["shield"].size(), 8u);
    EXPECT_EQ(byGroup["cloak"].size(), 6u);
}

TEST(ArtLibrary, TheTenBackgroundsLookDifferent) {
    for (const char* part : {"sky", "far", "near", "ground", "cloud_0", "platform"}) {
        std::set<std::string> seen;
        for (int i = 0; i < art::kBackgroundCount; ++i) {
            auto picture = library().find("bg/" + std::to_string(i) + "/" + part);
            ASSERT_TRUE(picture);
            // Uses the painted signature, so two backgrounds may share a part's geometry as long
            // as their fill colours differ.
            EXPECT_TRUE(seen.insert(paintedSignature(*picture)).second)
                << "bg " << i << " " << part << " repeats another";
        }
    }
}

TEST(ArtLibrary, FightersStandOnTheGroundAndOnPlatforms) {
    for (int i = 0; i < art::kBackgroundCount; ++i) {
        auto ground = library().find("bg/" + std::to_string(i) + "/ground");
        ASSERT_TRUE(ground);
        for (float x : {-11.0f, -6.57f, 0.0f, 4.0f, 10.0f}) {  // the post, the soldiers' road
            // Probes just below and a little above the surface, so both a sunken and a raised
            // ground fail. The 0.25 above leaves room for small details standing on it.
            EXPECT_TRUE(covers(*ground, {x, art::kGroundTop - 0.05f})) << "bg " << i << " x " << x;
            EXPECT_FALSE(covers(*ground, {x, art::kGroundTop + 0.25f})) << "bg " << i << " x " << x;
        }
        auto platform = library().find("bg/" + std::to_string(i) + "/platform");
        ASSERT_TRUE(platform);
        for (float x : {-0.8f, 0.0f, 0.8f}) {
            // Platforms are drawn with their standing surface at y = 0 of their own frame, so the
            // probes sit at -0.05 and 0.08. The gap above is tighter than for the ground.
            EXPECT_TRUE(covers(*platform, {x, -0.05f})) << "bg " << i;
            EXPECT_FALSE(covers(*platform, {x, 0.08f})) << "bg " << i;
        }
        // The sky fills the whole view, with nothing showing through at the corners.
        auto sky = library().find("bg/" + std::to_string(i) + "/sky");
        // The corners span a view 24 units wide and 13.5 high, centred on the origin.
        for (Vec2 corner :
             {Vec2{-12.0f, 6.75f}, Vec2{12.0f, 6.75f}, Vec2{-12.0f, -6.75f}, Vec2{12.0f, -6.75f}})
            EXPECT_TRUE(covers(*sky, corner)) << "bg " << i;
    }
}

TEST(ArtLibrary, CloudsDriftAsTheirOwnPiecesInEveryLayout) {
    for (int i = 0; i < art::kBackgroundCount; ++i) {
        int clouds = 0;
        for (const art::BackgroundPiece& piece : art::backgroundLayout(i)) {
            EXPECT_TRUE(library().find(piece.artName)) << piece.artName;
            EXPECT_LT(piece.sortOrder, 0) << piece.artName;
            // Only drifting pieces must be clouds set high up, and at least three of them are
            // needed. A cloud that does not drift passes the loop but is not counted.
            if (piece.drifts) {
                ++clouds;
                EXPECT_NE(piece.artName.find("/cloud_"), std::string::npos);
                EXPECT_GT(piece.position.y, art::kGroundTop + 4.0f);  // well above the fighters
            }
        }
        EXPECT_GE(clouds, 3) << "bg " << i;
    }
}

TEST(ArtLibrary, EveryPicturePathOfTheCatalogResolves) {
    std::ifstream in(std::string(NOCK_ASSETS_DIR) + "/catalog.json");
    ASSERT_TRUE(in.good());
    nlohmann::json catalog = nlohmann::json::parse(in);
    std::vector<std::string> paths;
    // Declared as std::function so the lambda can call itself by name. It walks arrays and object
    // values at any depth, collecting strings that start with "Sprites/"; object keys are not
    // looked at.
    std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& j) {
        if (j.is_string() && j.get<std::string>().starts_with("Sprites/"))
            paths.push_back(j.get<std::string>());
        if (j.is_structured())
            for (const auto& child : j) collect(child);
    };
    collect(catalog);
    // Expects 63 paths. Without this, a catalog with no matching strings would pass the loop below
    // without checking anything.
    ASSERT_EQ(paths.size(), 25u + 8u + 8u + 18u + 4u);

    nock::Resources resources;
    art::registerArt(resources, library());
    for (const std::string& path : paths) EXPECT_TRUE(resources.find<const VectorArt>(path)) << path;
    // The library calls this picture "ui/logo", while the next one is found under its plain
    // library name, so registration must serve both forms.
    EXPECT_TRUE(resources.find<const VectorArt>("Sprites/Ui/logo"));
    EXPECT_TRUE(resources.find<const VectorArt>("bg/4/cloud_2"));
}

}  // namespace

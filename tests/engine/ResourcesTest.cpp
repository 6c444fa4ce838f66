// The resource registry: templates and typed assets by path.
#include <gtest/gtest.h>

#include "engine/core/Resources.h"

namespace nock::test {
namespace {

// Two unrelated types, so a lookup that ignored the type would be noticed.
struct Clip {
    int samples;
};
struct Art {
    int shapes;
};

TEST(Resources, TemplatesByPath) {
    Resources r;
    r.addTemplate("Levels/Level_3", Template{"Level_3", [](GameObject&) {}});
    const Template* t = r.findTemplate("Levels/Level_3");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, "Level_3");
    EXPECT_EQ(r.findTemplate("Levels/Level_4"), nullptr);
    r.addTemplate("Levels/Level_3", Template{"again", nullptr});  // a later one replaces it
    EXPECT_EQ(r.findTemplate("Levels/Level_3")->name, "again");
}

TEST(Resources, AssetsAreTypedSoOnePathCanHoldSeveralKinds) {
    Resources r;
    r.add("Sounds/sfx_coin", std::make_shared<Clip>(Clip{441}));
    // Same path, different type: this must stand beside the Clip, whereas a second template on one
    // path replaces the first. It is stored as const Art and looked up as const Art.
    r.add("Sounds/sfx_coin", std::make_shared<const Art>(Art{7}));
    ASSERT_NE(r.find<Clip>("Sounds/sfx_coin"), nullptr);
    EXPECT_EQ(r.find<Clip>("Sounds/sfx_coin")->samples, 441);
    EXPECT_EQ(r.find<const Art>("Sounds/sfx_coin")->shapes, 7);
    EXPECT_EQ(r.find<Clip>("Sounds/sfx_none"), nullptr);
    // The path is known but holds nothing of this type, so the result is null, as for an unknown
    // path.
    EXPECT_EQ(r.find<int>("Sounds/sfx_coin"), nullptr);
}

}  // namespace
}  // namespace nock::test

/*
 * Checks how SpriteLibrary answers missing names, keeps Sprite addresses stable and numbers its
 * pages. Pointers taken earlier are read again after Add and Clear. Revisions are compared with an
 * earlier reading, not with fixed numbers.
 */
#include <gtest/gtest.h>

#include "platform/render/Sprite.h"
#include "platform/render/RenderTestSupport.h"

namespace af::test {
namespace {

TEST(SpriteLibrary, MissingNameAnswersTheStandInAndIsReportedOnce) {
    TestPage page;
    LogCapture log;
    SpriteLibrary& lib = SpriteLibrary::Get();
    EXPECT_EQ(lib.Find("ship/none"), nullptr);
    const Sprite* a = lib["ship/none"];
    const Sprite* b = lib["ship/none"];
    EXPECT_EQ(a, SpriteLibrary::StandIn());
    EXPECT_EQ(b, a);
    EXPECT_EQ(a->page, kMissingPage);
    EXPECT_FLOAT_EQ(a->worldSize().x, 1);
    // One Find and two bracket lookups of the same name leave a single log line.
    EXPECT_EQ(log.Count("ship/none"), 1);
    lib["other/none"];
    EXPECT_EQ(log.Count("other/none"), 1);
    EXPECT_EQ(lib["white"], page["white"]);
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST(SpriteLibrary, PointersSurviveReAddAndClear) {
    TestPage page;
    SpriteLibrary& lib = SpriteLibrary::Get();
    const Sprite* white = lib.Find("white");
    ASSERT_NE(white, nullptr);
    // Find returns a pointer to const, so the change is made on a copy, and Add writes it into the
    // entry at its old address.
    Sprite moved = *white;
    moved.x = 48;
    lib.Add(moved);
    EXPECT_EQ(lib.Find("white"), white);
    EXPECT_EQ(white->x, 48);

    const int before = lib.revision();
    lib.Clear();
    EXPECT_GT(lib.revision(), before);
    EXPECT_EQ(lib.Find("white"), nullptr);
    EXPECT_TRUE(lib.pages().empty());
    EXPECT_EQ(white->page, kMissingPage);  // the old pointer now shows the stand-in
    moved.x = 0;
    lib.Add(moved);
    EXPECT_EQ(lib.Find("white"), white);
    EXPECT_EQ(white->page, 0);
}

TEST(SpriteLibrary, PagesBumpTheRevisionAndReportTheirSize) {
    SpriteLibrary& lib = SpriteLibrary::Get();
    // Emptying the library first makes the new pages start at index 0.
    lib.Clear();
    const int before = lib.revision();
    EXPECT_EQ(lib.AddPage(Bitmap(128, 64)), 0);
    EXPECT_EQ(lib.AddPage(Bitmap(32, 16)), 1);
    EXPECT_EQ(lib.revision(), before + 2);
    EXPECT_EQ(lib.PageSize(1), (Vector2{32, 16}));
    EXPECT_EQ(lib.PageSize(kMissingPage), (Vector2{float(kMissingPageSize), float(kMissingPageSize)}));
    // An index past the two pages yields 1 by 1, not zero.
    EXPECT_EQ(lib.PageSize(7), (Vector2{1, 1}));
    lib.Clear();
}

}  // namespace
}  // namespace af::test

/*
 * Packs generated bitmaps into atlas pages and checks where each sprite lands, which pixels are
 * copied and how large the pages become. Fixture owns the bitmaps and hands out items that point
 * at them; Pack turns those items into pages and named entries, and Find leads from a name back to
 * its rectangle. Rectangles exclude the padding, so the bounds and overlap checks add it on each
 * side. Bad input must end in an AtlasError that names the sprite.
 */
#include "platform/render/AtlasPacker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace af {
namespace {

// Bitmaps whose every pixel says which sprite and where it is, so a misplaced copy shows.
struct Fixture {
    // Parallel to bitmaps: index i in both is the same sprite, and Add keeps them in step.
    std::vector<std::string> names;
    std::vector<Bitmap> bitmaps;

    void Add(const std::string& name, int w, int h) {
        Bitmap b(w, h);
        // Only the low byte is kept. As 7 is odd, the first 256 sprites all get different ids;
        // after that the ids repeat. The coordinates stored beside it wrap at 256 too.
        std::uint8_t id = std::uint8_t(names.size() * 7 + 1);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) b.Set(x, y, {id, std::uint8_t(x), std::uint8_t(y), 255});
        }
        names.push_back(name);
        bitmaps.push_back(std::move(b));
    }
    // The items point into the bitmaps vector, so call this after the last Add, which may move the
    // bitmaps, and keep the fixture alive while the items are in use.
    std::vector<AtlasItem> Items() const {
        std::vector<AtlasItem> items;
        for (std::size_t i = 0; i < names.size(); ++i) items.push_back({names[i], &bitmaps[i]});
        return items;
    }
};

Fixture Mixed(int count) {
    Fixture f;
    std::uint32_t s = 12345;
    auto next = [&](int lo, int hi) {
        // Unsigned arithmetic wraps at 32 bits, and the fixed seed makes runs repeatable. The low
        // bits of such a generator repeat after short cycles, so the next line shifts eight of
        // them away.
        s = s * 1664525u + 1013904223u;
        return lo + int((s >> 8) % std::uint32_t(hi - lo + 1));
    };
    for (int i = 0; i < count; ++i) {
        // Every 17th sprite, starting with the first, is large: 18 of 300, or 8 of 120.
        bool big = i % 17 == 0;
        f.Add("sprite" + std::to_string(i), big ? next(200, 600) : next(4, 140), big ? next(200, 600) : next(4, 140));
    }
    return f;
}

TEST(AtlasPacker, PlacesEverySpriteInsideItsPageWithoutOverlapAndWithExtrudedEdges) {
    Fixture f = Mixed(300);
    const int pad = 2;
    Atlas atlas = AtlasPacker(1024, pad).Pack(f.Items());
    ASSERT_EQ(atlas.entries.size(), f.names.size());
    // With a single page, the page comparison in the overlap check below would never skip a pair.
    EXPECT_GT(atlas.pages.size(), 1u);
    for (std::size_t i = 0; i < f.names.size(); ++i) {
        const AtlasRect* r = atlas.Find(f.names[i]);
        ASSERT_NE(r, nullptr) << f.names[i];
        const Bitmap& src = f.bitmaps[i];
        // The cast turns a negative page into a huge number, so this one check covers both ends
        // before the page is indexed.
        ASSERT_LT(std::size_t(r->page), atlas.pages.size());
        const Bitmap& page = atlas.pages[std::size_t(r->page)];
        EXPECT_LE(page.width, 1024);
        EXPECT_LE(page.height, 1024);
        ASSERT_EQ(r->w, src.width);
        ASSERT_EQ(r->h, src.height);
        // These four checks are fatal because the pixel reads below reach into the padding and
        // must stay on the page.
        ASSERT_GE(r->x - pad, 0);
        ASSERT_GE(r->y - pad, 0);
        ASSERT_LE(r->x + r->w + pad, page.width);
        ASSERT_LE(r->y + r->h + pad, page.height);
        EXPECT_EQ(page.At(r->x, r->y), src.At(0, 0));
        EXPECT_EQ(page.At(r->x + r->w - 1, r->y + r->h / 2), src.At(src.width - 1, src.height / 2));
        // The padding repeats the edge: corner pixel outwards, edge columns sideways.
        EXPECT_EQ(page.At(r->x - pad, r->y - pad), src.At(0, 0));
        EXPECT_EQ(page.At(r->x + r->w + pad - 1, r->y + r->h / 2), src.At(src.width - 1, src.height / 2));
    }
    // Padded rectangles on the same page never overlap.
    for (std::size_t i = 0; i < atlas.entries.size(); ++i) {
        for (std::size_t j = i + 1; j < atlas.entries.size(); ++j) {
            const AtlasRect& a = atlas.entries[i].rect;
            const AtlasRect& b = atlas.entries[j].rect;
            if (a.page != b.page) continue;
            // Being apart on one axis is enough, and touching is allowed: with padding 2, a sprite
            // at x 2 of width 10 ends at 14 with its padding, and a neighbour at x 16 starts
            // there.
            bool apart = a.x + a.w + pad <= b.x - pad || b.x + b.w + pad <= a.x - pad ||
                         a.y + a.h + pad <= b.y - pad || b.y + b.h + pad <= a.y - pad;
            EXPECT_TRUE(apart) << atlas.entries[i].name << " overlaps " << atlas.entries[j].name;
        }
    }
}

TEST(AtlasPacker, SameSpritesGiveTheSameAtlasInAnyOrder) {
    Fixture f = Mixed(120);
    std::vector<AtlasItem> items = f.Items();
    Atlas a = AtlasPacker().Pack(items);
    // Reversing swaps the arrival order of equally sized sprites, so neither their places nor the
    // order of the entries may depend on it.
    std::reverse(items.begin(), items.end());
    Atlas b = AtlasPacker().Pack(items);
    ASSERT_EQ(a.entries.size(), b.entries.size());
    for (std::size_t i = 0; i < a.entries.size(); ++i) {
        EXPECT_EQ(a.entries[i].name, b.entries[i].name);
        EXPECT_EQ(a.entries[i].rect.page, b.entries[i].rect.page);
        EXPECT_EQ(a.entries[i].rect.x, b.entries[i].rect.x);
        EXPECT_EQ(a.entries[i].rect.y, b.entries[i].rect.y);
    }
    ASSERT_EQ(a.pages.size(), b.pages.size());
    for (std::size_t p = 0; p < a.pages.size(); ++p) EXPECT_EQ(a.pages[p].pixels, b.pages[p].pixels);
}

TEST(AtlasPacker, FillsPagesUpToTheLimitAndOpensNewOnes) {
    Fixture f;
    f.Add("exact", 2044, 2044);  // 2048 with its padding
    // Each takes 1024 by 2048 with padding, so two fill a page exactly. The exact sprite needs a
    // page of its own and the third half opens another, which makes three.
    for (int i = 0; i < 3; ++i) f.Add("half" + std::to_string(i), 1020, 2044);
    Atlas atlas = AtlasPacker(2048, 2).Pack(f.Items());
    ASSERT_EQ(atlas.pages.size(), 3u);
    EXPECT_EQ(atlas.pages[0].width, 2048);
    EXPECT_EQ(atlas.Find("exact")->x, 2);
    EXPECT_EQ(atlas.Find("half0")->page, atlas.Find("half1")->page);
    EXPECT_EQ(atlas.Find("missing"), nullptr);
}

// Every texel of a page is held by the renderer (in CPU memory on a software GL), so a page ends
// where its sprites and their padding end.
TEST(AtlasPacker, APageIsOnlyAsLargeAsWhatLiesOnIt) {
    Fixture f;
    f.Add("wide", 100, 30);
    f.Add("small", 20, 10);
    Atlas atlas = AtlasPacker(4096, 2).Pack(f.Items());
    ASSERT_EQ(atlas.pages.size(), 1u);
    EXPECT_EQ(atlas.pages[0].width, 104 + 24);  // side by side, each with its padding
    // The taller sprite sets the height, 30 + 4; the small one needs only 14.
    EXPECT_EQ(atlas.pages[0].height, 34);
}

// One tall picture among many short ones: a page as wide as the limit would be a single row as tall as
// the tall one and mostly empty.
TEST(AtlasPacker, OneTallPictureDoesNotMakeAWidePageOfEmptyRows) {
    Fixture f;
    f.Add("backdrop", 508, 508);
    // Padded, the icons are 128 wide and 64, 80, 96, 112 or 128 tall, twelve of each.
    for (int i = 0; i < 60; ++i) f.Add("icon" + std::to_string(i), 124, 60 + i % 5 * 16);
    long long padded = 0;
    for (const Bitmap& b : f.bitmaps) padded += (long long)(b.width + 4) * (b.height + 4);
    Atlas atlas = AtlasPacker(4096, 2).Pack(f.Items());
    ASSERT_EQ(atlas.pages.size(), 1u);
    const long long area = (long long)atlas.pages[0].width * atlas.pages[0].height;
    // The padded areas add up to 999424, so the page must stay below 1199308. A page 4096 wide and
    // 512 tall would cover 2097152.
    EXPECT_LT(area, padded * 6 / 5) << atlas.pages[0].width << "x" << atlas.pages[0].height;
    for (std::size_t i = 0; i < f.names.size(); ++i) {
        const AtlasRect* r = atlas.Find(f.names[i]);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(atlas.pages[0].At(r->x, r->y), f.bitmaps[i].At(0, 0)) << f.names[i];
    }
}

TEST(AtlasPacker, RejectsBadInputWithAClearMessage) {
    // With padding the beam needs 2051 pixels, just over the limit of 2048; 2044 is the widest
    // that fits.
    Bitmap tooWide(2047, 8), fine(8, 8), none;
    Bitmap broken(4, 4);
    // Width and height still say 4 by 4, so the pixel count no longer matches the size.
    broken.pixels.resize(3);
    struct Case {
        std::vector<AtlasItem> items;
        std::string mustMention;
    } cases[] = {
        {{{"beam", &tooWide}}, "'beam' is 2047x8 px"},
        {{{"a", &fine}, {"a", &fine}}, "'a' is given twice"},
        {{{"ghost", &none}}, "'ghost' has no pixels"},
        {{{"nullptr", nullptr}}, "'nullptr' has no pixels"},
        {{{"torn", &broken}}, "'torn' has 3 pixels"},
    };
    for (const Case& c : cases) {
        try {
            AtlasPacker(2048, 2).Pack(c.items);
            // Reached only when Pack did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "no error for " << c.mustMention;
        } catch (const AtlasError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mustMention), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace af

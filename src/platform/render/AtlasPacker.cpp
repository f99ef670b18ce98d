#include "platform/render/AtlasPacker.h"

#include <algorithm>

namespace af {

namespace {

// The page widths tried differ by this much.
constexpr int kWidthStep = 32;

// The top outline of what is placed on a page: runs of columns with the height they are filled to.
class Skyline {
public:
    Skyline(int width, int height) : width_(width), height_(height), segments_{{0, 0, width}} {}

    // Lowest place (then leftmost) where a w x h box fits; false when it does not fit at all.
    bool Find(int w, int h, int& outX, int& outY) const {
        int bestTop = height_ + 1, bestX = 0, bestY = 0;
        for (std::size_t i = 0; i < segments_.size(); ++i) {
            int x = segments_[i].x;
            if (x + w > width_) break;
            int y = 0, covered = 0;
            for (std::size_t j = i; j < segments_.size() && covered < w; ++j) {
                y = std::max(y, segments_[j].y);
                covered = segments_[j].x + segments_[j].w - x;
            }
            if (y + h > height_) continue;
            if (y + h < bestTop) {
                bestTop = y + h;
                bestX = x;
                bestY = y;
            }
        }
        if (bestTop > height_) return false;
        outX = bestX;
        outY = bestY;
        return true;
    }

    void Place(int x, int y, int w, int h) {
        std::vector<Segment> next;
        for (const Segment& s : segments_) {
            int s0 = s.x, s1 = s.x + s.w;
            if (s1 <= x || s0 >= x + w) {
                next.push_back(s);
                continue;
            }
            if (s0 < x) next.push_back({s0, s.y, x - s0});
            if (s0 <= x) next.push_back({x, y + h, w});
            if (s1 > x + w) next.push_back({x + w, s.y, s1 - (x + w)});
        }
        segments_.clear();
        for (const Segment& s : next) {
            if (!segments_.empty() && segments_.back().y == s.y) {
                segments_.back().w += s.w;
            } else {
                segments_.push_back(s);
            }
        }
        usedWidth_ = std::max(usedWidth_, x + w);
        usedHeight_ = std::max(usedHeight_, y + h);
    }

    int usedWidth() const { return usedWidth_; }
    int usedHeight() const { return usedHeight_; }

private:
    struct Segment {
        int x, y, w;
    };
    int width_, height_;
    std::vector<Segment> segments_;
    int usedWidth_ = 0, usedHeight_ = 0;
};

// Copies the bitmap to (x, y) and repeats its border pixels `pad` pixels outwards.
void Blit(Bitmap& page, const Bitmap& src, int x, int y, int pad) {
    for (int dy = -pad; dy < src.height + pad; ++dy) {
        int sy = std::clamp(dy, 0, src.height - 1);
        for (int dx = -pad; dx < src.width + pad; ++dx) {
            int sx = std::clamp(dx, 0, src.width - 1);
            page.At(x + dx, y + dy) = src.At(sx, sy);
        }
    }
}

void Validate(const std::vector<AtlasItem>& items, int maxPageSize, int padding) {
    std::vector<std::string_view> names;
    for (const AtlasItem& item : items) {
        const Bitmap* b = item.bitmap;
        if (!b || b->empty()) throw AtlasError("atlas: sprite '" + item.name + "' has no pixels");
        if (b->pixels.size() != std::size_t(b->width) * std::size_t(b->height)) {
            throw AtlasError("atlas: sprite '" + item.name + "' has " + std::to_string(b->pixels.size()) +
                             " pixels for a " + std::to_string(b->width) + "x" + std::to_string(b->height) +
                             " bitmap");
        }
        if (b->width + 2 * padding > maxPageSize || b->height + 2 * padding > maxPageSize) {
            throw AtlasError("atlas: sprite '" + item.name + "' is " + std::to_string(b->width) + "x" +
                             std::to_string(b->height) + " px, which with " + std::to_string(padding) +
                             " px padding does not fit a " + std::to_string(maxPageSize) + "x" +
                             std::to_string(maxPageSize) + " page");
        }
        names.push_back(item.name);
    }
    std::sort(names.begin(), names.end());
    auto dup = std::adjacent_find(names.begin(), names.end());
    if (dup != names.end()) throw AtlasError("atlas: sprite name '" + std::string(*dup) + "' is given twice");
}

// Where every item goes on pages `width` wide (and at most `height` tall), in the order given.
struct Layout {
    std::vector<Skyline> skylines;
    std::vector<AtlasEntry> entries;  // in the order of the items
    long long Area() const {
        long long area = 0;
        for (const Skyline& s : skylines) area += (long long)std::max(s.usedWidth(), 1) * std::max(s.usedHeight(), 1);
        return area;
    }
    // Fewer pages first (each is a texture switch between batches), then less texture.
    bool Better(const Layout& other) const {
        if (skylines.size() != other.skylines.size()) return skylines.size() < other.skylines.size();
        return Area() < other.Area();
    }
};

Layout PlaceAll(const std::vector<const AtlasItem*>& order, int width, int height, int padding) {
    Layout layout;
    for (const AtlasItem* item : order) {
        int w = item->bitmap->width + 2 * padding, h = item->bitmap->height + 2 * padding;
        int x = 0, y = 0;
        std::size_t page = 0;
        while (page < layout.skylines.size() && !layout.skylines[page].Find(w, h, x, y)) ++page;
        if (page == layout.skylines.size()) {
            layout.skylines.emplace_back(width, height);
            layout.skylines.back().Find(w, h, x, y);
        }
        layout.skylines[page].Place(x, y, w, h);
        layout.entries.push_back(
            {item->name, {int(page), x + padding, y + padding, item->bitmap->width, item->bitmap->height}});
    }
    return layout;
}

}  // namespace

const AtlasRect* Atlas::Find(std::string_view name) const {
    auto it = std::lower_bound(entries.begin(), entries.end(), name,
                               [](const AtlasEntry& e, std::string_view n) { return e.name < n; });
    return (it != entries.end() && it->name == name) ? &it->rect : nullptr;
}

AtlasPacker::AtlasPacker(int maxPageSize, int padding)
    : maxPageSize_(std::max(maxPageSize, 1)), padding_(std::max(padding, 0)) {}

Atlas AtlasPacker::Pack(const std::vector<AtlasItem>& items) const {
    Validate(items, maxPageSize_, padding_);
    std::vector<const AtlasItem*> order;
    for (const AtlasItem& item : items) order.push_back(&item);
    std::sort(order.begin(), order.end(), [](const AtlasItem* a, const AtlasItem* b) {
        if (a->bitmap->height != b->bitmap->height) return a->bitmap->height > b->bitmap->height;
        if (a->bitmap->width != b->bitmap->width) return a->bitmap->width > b->bitmap->width;
        return a->name < b->name;
    });

    // Placed on pages of each width from the widest item's to the largest allowed; the layout with the
    // fewest pages, then the least texture, wins (on a tie, the widest). A page a single row wide is as
    // tall as its tallest picture, however small the rest (a start page 4096 wide and 516 tall for one
    // 512-pixel picture, a quarter of it empty once the others were cut to their paint).
    int widest = 1;
    for (const AtlasItem* item : order) widest = std::max(widest, item->bitmap->width + 2 * padding_);
    Layout best = PlaceAll(order, maxPageSize_, maxPageSize_, padding_);
    for (int width = widest; width < maxPageSize_; width += kWidthStep) {
        Layout layout = PlaceAll(order, width, maxPageSize_, padding_);
        if (layout.Better(best)) best = std::move(layout);
    }
    Atlas atlas;
    atlas.entries = std::move(best.entries);
    std::vector<Skyline>& skylines = best.skylines;

    // A page is as large as what lies on it, not the next power of two: a software GL keeps every
    // texel in memory, and the game's two pages were a third empty at 4096x1024. The sampler clamps to
    // the edge and never asks for mipmaps, so any size is a texture every renderer takes.
    for (const Skyline& s : skylines) atlas.pages.emplace_back(std::max(s.usedWidth(), 1), std::max(s.usedHeight(), 1));
    for (std::size_t i = 0; i < order.size(); ++i) {
        const AtlasRect& r = atlas.entries[i].rect;
        Blit(atlas.pages[std::size_t(r.page)], *order[i]->bitmap, r.x, r.y, padding_);
    }
    std::sort(atlas.entries.begin(), atlas.entries.end(),
              [](const AtlasEntry& a, const AtlasEntry& b) { return a.name < b.name; });
    return atlas;
}

}  // namespace af

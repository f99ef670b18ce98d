/*
 * Stores a group of placed sprites in a pack file and rebuilds it from there. The writer puts the
 * sprite records and page sizes in one blob and the raw pixels of each page in a blob of its own.
 * The reader takes the fields back in exactly the same order, checks sizes and sprite positions,
 * and loads pixels only when asked. The layout carries no version or field tags, so a change to
 * the writing side must be matched in the reading side.
 */
#include "content/bake/BakedArt.h"

#include <cmath>
#include <cstring>

namespace af {
namespace {

// Bounds what a damaged size can ask for: at most 16384 * 16384 pixels, which is 1 GiB at four
// bytes each.
constexpr int kMaxPageSide = 16384;

// Writer and reader both build their keys with these two functions. A group "x" gives
// "art/x/sprites", "art/x/page0", "art/x/page1" and so on.
std::string SpritesKey(std::string_view group) { return "art/" + std::string(group) + "/sprites"; }
std::string PageKey(std::string_view group, size_t i) { return "art/" + std::string(group) + "/page" + std::to_string(i); }

// Appends each value's bytes as they lie in memory, without padding between fields and in the
// machine's own byte order.
class Out {
public:
    template <class T>
    void Value(T v) {
        const auto* b = reinterpret_cast<const std::uint8_t*>(&v);
        bytes.insert(bytes.end(), b, b + sizeof v);
    }
    // The length goes first, as four bytes, so no terminator is needed: "abc" takes seven bytes.
    void Text(const std::string& s) {
        Value(static_cast<std::uint32_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    std::vector<std::uint8_t> bytes;
};

// Reads fields off a blob; past its end everything reads as failed.
class In {
public:
    explicit In(const std::vector<std::uint8_t>& b) : b_(b) {}
    template <class T>
    bool Value(T& v) {
        // The subtraction cannot wrap, because at_ moves only after this check and so never passes
        // the end. A failure sticks: later reads fail as well and leave their targets unchanged,
        // which lets callers read many fields and check ok() once.
        if (!ok_ || b_.size() - at_ < sizeof v) return ok_ = false;
        std::memcpy(&v, b_.data() + at_, sizeof v);
        at_ += sizeof v;
        return true;
    }
    bool Text(std::string& s) {
        std::uint32_t n = 0;
        if (!Value(n) || b_.size() - at_ < n) return ok_ = false;
        s.assign(reinterpret_cast<const char*>(b_.data() + at_), n);
        at_ += n;
        return true;
    }
    bool ok() const { return ok_; }
    bool atEnd() const { return at_ == b_.size(); }

private:
    // Only a reference, so the blob must outlive the reader.
    const std::vector<std::uint8_t>& b_;
    size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace

void AddBakedArt(PackFileWriter& writer, std::string_view group, const PlacedArt& art) {
    Out o;
    o.Value(static_cast<std::uint32_t>(art.sprites.size()));
    for (const Sprite& s : art.sprites) {
        o.Text(s.name);
        // After the name come five integers and eight floats, 52 bytes in all. ReadBakedArt
        // depends on this order.
        for (int v : {s.page, s.x, s.y, s.w, s.h}) o.Value(static_cast<std::int32_t>(v));
        for (float v : {s.pixelsPerUnit, s.pivotX, s.pivotY, s.border, s.opaqueMin.x, s.opaqueMin.y, s.opaqueMax.x,
                        s.opaqueMax.y})
            o.Value(v);
    }
    o.Value(static_cast<std::uint32_t>(art.pages.size()));
    for (const Bitmap& p : art.pages) {
        o.Value(static_cast<std::int32_t>(p.width));
        o.Value(static_cast<std::int32_t>(p.height));
    }
    writer.Add(SpritesKey(group), std::move(o.bytes));
    for (size_t i = 0; i < art.pages.size(); ++i) {
        const Bitmap& p = art.pages[i];
        std::vector<std::uint8_t> pixels(p.pixels.size() * sizeof(std::uint32_t));
        std::memcpy(pixels.data(), p.pixels.data(), pixels.size());
        writer.Add(PageKey(group, i), std::move(pixels));
    }
}

bool ReadBakedArt(const PackFile& file, std::string_view group, bool pixels, PlacedArt& out, std::string& error) {
    std::vector<std::uint8_t> blob;
    if (!file.Read(SpritesKey(group), blob, error)) return false;
    In in(blob);
    PlacedArt art;
    std::uint32_t count = 0;
    in.Value(count);
    // Testing ok() in each round ends the loop soon after the data runs out, even if a damaged
    // count claims billions of sprites.
    for (std::uint32_t i = 0; in.ok() && i < count; ++i) {
        Sprite s;
        std::int32_t v[5] = {};
        in.Text(s.name);
        for (std::int32_t& x : v) in.Value(x);
        s.page = v[0], s.x = v[1], s.y = v[2], s.w = v[3], s.h = v[4];
        for (float* f : {&s.pixelsPerUnit, &s.pivotX, &s.pivotY, &s.border, &s.opaqueMin.x, &s.opaqueMin.y,
                         &s.opaqueMax.x, &s.opaqueMax.y})
            in.Value(*f);
        art.sprites.push_back(std::move(s));
    }
    std::uint32_t pageCount = 0;
    in.Value(pageCount);
    for (std::uint32_t i = 0; in.ok() && i < pageCount; ++i) {
        std::int32_t w = 0, h = 0;
        in.Value(w);
        in.Value(h);
        // A failed read leaves zeros, so a blob that ends within the page sizes is reported here
        // too.
        if (w <= 0 || h <= 0 || w > kMaxPageSide || h > kMaxPageSide) {
            error = file.path() + ": a page of art group \"" + std::string(group) + "\" has no sensible size";
            return false;
        }
        Bitmap page;
        page.width = w, page.height = h;
        art.pages.push_back(std::move(page));
    }
    // Leftover bytes count as damage as well, since they mean that the fields were not read the
    // way they were written.
    if (!in.ok() || !in.atEnd()) {
        error = file.path() + ": the records of art group \"" + std::string(group) + "\" do not read back";
        return false;
    }
    // Every record's painted part (all that is ever sampled of it) must lie on one of the group's pages,
    // so nothing draws from outside a texture.
    for (const Sprite& s : art.sprites) {
        bool onPage = s.page >= 0 && size_t(s.page) < art.pages.size() && s.w > 0 && s.h > 0;
        // A sprite with an empty painted box skips the rectangle test; its page index and size
        // have been checked already.
        if (onPage && s.opaqueMax.x > s.opaqueMin.x && s.opaqueMax.y > s.opaqueMin.y) {
            const Bitmap& page = art.pages[size_t(s.page)];
            const long x0 = s.x + std::lround(s.opaqueMin.x * float(s.w)), x1 = s.x + std::lround(s.opaqueMax.x * float(s.w));
            // The painted box is in fractions of the sprite with y measured from the bottom, while
            // page rows count from the top, hence the flip. With y = 10, h = 100 and a box from
            // 0.2 to 0.9, the rows run from 20 to 90.
            const long y0 = s.y + std::lround((1 - s.opaqueMax.y) * float(s.h)),
                       y1 = s.y + std::lround((1 - s.opaqueMin.y) * float(s.h));
            onPage = x0 >= 0 && y0 >= 0 && x1 <= page.width && y1 <= page.height;
        }
        if (!onPage) {
            error = file.path() + ": sprite \"" + s.name + "\" lies outside its page";
            return false;
        }
    }
    if (pixels)
        for (size_t i = 0; i < art.pages.size(); ++i)
            if (!ReadBakedPage(file, group, i, art.pages[i], error)) return false;
    // Set only at the very end, so a failed read leaves the caller's `out` as it was.
    out = std::move(art);
    return true;
}

bool ReadBakedPage(const PackFile& file, std::string_view group, size_t index, Bitmap& page, std::string& error) {
    // Straight into the page: a texture's worth of pixels is never copied twice on the way.
    page.pixels.resize(size_t(page.width) * size_t(page.height));
    return file.Read(PageKey(group, index), page.pixels.data(), page.pixels.size() * sizeof(std::uint32_t), error);
}

}  // namespace af

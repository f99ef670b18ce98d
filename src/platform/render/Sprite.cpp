#include "platform/render/Sprite.h"

#include <algorithm>
#include <memory>

#include "platform/core/Debug.h"
#include "platform/core/WorkerPool.h"

namespace af {
namespace {
Sprite MakeStandIn(const std::string& name) {
    Sprite s;
    s.name = name;
    s.page = kMissingPage;
    s.w = s.h = kMissingPageSize;
    s.pixelsPerUnit = static_cast<float>(kMissingPageSize);
    return s;
}
}  // namespace

SpriteLibrary& SpriteLibrary::Get() {
    static SpriteLibrary library;
    return library;
}

const Sprite* SpriteLibrary::StandIn() {
    static const Sprite standIn = MakeStandIn("missing");
    return &standIn;
}

const Sprite* SpriteLibrary::Find(const std::string& name) const {
    auto it = byName_.find(name);
    if (it != byName_.end()) return it->second;
    if (!missHandler_ || !missHandler_(name)) return nullptr;
    // The handler may have added sprites and so rehashed the map, which makes the old iterator
    // unusable. If it returned true without adding this name, the result is still null.
    it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const Sprite* SpriteLibrary::operator[](const std::string& name) const {
    if (const Sprite* s = Find(name)) return s;
    if (!reportedMissing_[name]) {
        reportedMissing_[name] = true;
        Debug::Log("SpriteLibrary: no sprite named \"" + name + "\"; drawing a magenta stand-in");
    }
    return StandIn();
}

void SpriteLibrary::Add(const Sprite& sprite) {
    Sprite*& record = records_[sprite.name];
    // Growing a deque at its end leaves its elements where they are, so earlier pointers hold.
    // After Clear the old record is still found here and refilled.
    if (!record) record = &sprites_.emplace_back();
    *record = sprite;
    byName_[sprite.name] = record;
    reportedMissing_.erase(sprite.name);
}

int SpriteLibrary::AddPage(Bitmap page, PagePixelSource source) {
    pages_.push_back(std::move(page));
    sources_.push_back(std::move(source));
    ++revision_;
    return static_cast<int>(pages_.size()) - 1;
}

void SpriteLibrary::Reserve(const std::string& name) {
    Sprite s;
    s.name = name;
    s.page = kMissingPage;
    s.opaqueMin = s.opaqueMax = {0, 0};  // no painted part: every quad of it is skipped
    Add(s);
}

void SpriteLibrary::ReleasePixels(int page) {
    if (page < 0 || page >= static_cast<int>(pages_.size())) return;
    // A page is megabytes, and handing them back to the system (unmapping them) takes a millisecond or
    // two: the first frame, which uploads the start page, leaves that to a worker.
    auto pixels = std::make_shared<std::vector<std::uint32_t>>();
    // The swap empties only the pixel vector; width and height stay for PageSize and for a later
    // reread.
    pixels->swap(pages_[size_t(page)].pixels);
    WorkerPool::Shared().Submit([pixels] { std::vector<std::uint32_t>().swap(*pixels); });
}

bool SpriteLibrary::CanReadPixelsAgain(int page) const {
    return page >= 0 && page < static_cast<int>(sources_.size()) && sources_[size_t(page)];
}

// The result points into the page list or at `scratch`, so finish with it before pages are added,
// released or cleared.
const Bitmap* SpriteLibrary::PixelsOf(int page, Bitmap& scratch, std::string& error) const {
    if (page < 0 || page >= static_cast<int>(pages_.size())) {
        error = "there is no page " + std::to_string(page);
        return nullptr;
    }
    const Bitmap& held = pages_[size_t(page)];
    // A freed page keeps its size, so the pixel count tells: 256 by 256 with no pixels goes on to
    // its source.
    if (!held.empty() && held.pixels.size() == size_t(held.width) * size_t(held.height)) return &held;
    if (!CanReadPixelsAgain(page)) {
        error = "its pixels were freed";
        return nullptr;
    }
    scratch.width = held.width;
    scratch.height = held.height;
    scratch.pixels.resize(size_t(held.width) * size_t(held.height));
    if (!sources_[size_t(page)](scratch, error)) return nullptr;
    return &scratch;
}

Vector2 SpriteLibrary::PageSize(int page) const {
    if (page == kMissingPage) return {float(kMissingPageSize), float(kMissingPageSize)};
    if (page < 0 || page >= static_cast<int>(pages_.size())) return {1, 1};
    const Bitmap& b = pages_[size_t(page)];
    return {float(std::max(b.width, 1)), float(std::max(b.height, 1))};
}

void SpriteLibrary::Clear() {
    // Page numbers start from 0 again, so a record left alone could index an unrelated new page.
    for (auto& [name, record] : records_) *record = MakeStandIn(name);
    byName_.clear();
    pages_.clear();
    sources_.clear();
    reportedMissing_.clear();
    missHandler_ = nullptr;
    ++revision_;
    ++clears_;
}

}  // namespace af

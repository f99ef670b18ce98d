/*
 * Holds the program's one list of screen layer sources and its current screen size, each in a
 * function-local static that is built on first use. Sources are kept as bare pointers, so each
 * must be removed before it dies. Sorted returns a copy, so adding or removing a source during a
 * walk leaves that walk's list unchanged.
 */
#include <algorithm>

#include "platform/render/DrawList.h"

namespace af {
namespace {
std::vector<ScreenLayerSource*>& Sources() {
    static std::vector<ScreenLayerSource*> sources;
    return sources;
}
struct ScreenSize {
    int w = 1280, h = 720;
};
ScreenSize& Size() {
    static ScreenSize size;
    return size;
}
}  // namespace

void ScreenLayers::Add(ScreenLayerSource* source) {
    auto& s = Sources();
    if (source && std::find(s.begin(), s.end(), source) == s.end()) s.push_back(source);
}

void ScreenLayers::Remove(ScreenLayerSource* source) { std::erase(Sources(), source); }

std::vector<ScreenLayerSource*> ScreenLayers::Sorted() {
    std::vector<ScreenLayerSource*> sorted = Sources();
    // Stable: sources of one order draw in the order they were added.
    std::stable_sort(sorted.begin(), sorted.end(), [](const ScreenLayerSource* a, const ScreenLayerSource* b) {
        return a->screenLayerOrder() < b->screenLayerOrder();
    });
    return sorted;
}

int Screen::width() { return Size().w; }
int Screen::height() { return Size().h; }
void Screen::SetSize(int w, int h) {
    // Neither side drops below 1: SetSize(0, 600) stores 1 by 600.
    Size().w = std::max(w, 1);
    Size().h = std::max(h, 1);
}

}  // namespace af

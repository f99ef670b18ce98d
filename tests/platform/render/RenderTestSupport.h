#pragma once
// Shared by the drawing tests: a sprite library filled with a small hand-made page (so a test knows
// every pixel of it), restored to empty afterwards, and a capture of the debug log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "support/LogCapture.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Sprite.h"

namespace af::test {

// Page 0 is 64x32: a white 16x16 square at (0,0); at (16,0) a 16x16 square red in its top half and
// blue in its bottom half; at (32,0) one red in its left half and green in its right half. All three
// are sprites of 16 pixels per unit, so each is one world unit across.
class TestPage {
public:
    TestPage() {
        SpriteLibrary& lib = SpriteLibrary::Get();
        lib.Clear();
        Bitmap page(64, 32, PackRGBA(0, 0, 0, 0));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                page.Set(x, y, {255, 255, 255, 255});
                page.Set(16 + x, y, y < 8 ? Rgba8{255, 0, 0, 255} : Rgba8{0, 0, 255, 255});
                page.Set(32 + x, y, x < 8 ? Rgba8{255, 0, 0, 255} : Rgba8{0, 255, 0, 255});
            }
        lib.AddPage(page);
        lib.Add(Make("white", 0));
        lib.Add(Make("redOverBlue", 16));
        lib.Add(Make("redBesideGreen", 32));
    }
    ~TestPage() { SpriteLibrary::Get().Clear(); }
    const Sprite* operator[](const char* name) const { return SpriteLibrary::Get().Find(name); }

private:
    static Sprite Make(const char* name, int x) {
        Sprite s;
        s.name = name;
        s.page = 0;
        s.x = x;
        s.y = 0;
        s.w = s.h = 16;
        s.pixelsPerUnit = 16;
        return s;
    }
};

// Quality is program-wide state; every drawing test starts from the high preset and leaves it there.
class QualityReset {
public:
    QualityReset() { QualitySettings::SetQualityLevel(2); }
    ~QualityReset() { QualitySettings::SetQualityLevel(2); }
};

}  // namespace af::test

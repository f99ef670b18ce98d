#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "platform/render/GlDriverPreload.h"

using namespace af;

// Which Mesa driver file is loaded ahead, over a table of machines: where the files are (as hard-link
// counts: Mesa's usual single file under every driver's name has many), what the player set, and
// whether a graphics card or NVIDIA's own driver is there.
TEST(GlDriverPreload, LoadsAheadOnlyTheFileGlWillUse) {
    const std::string lib = "/usr/lib/x86_64-linux-gnu";
    const std::string megaDriver = lib + "/dri/swrast_dri.so";
    struct Case {
        const char* what;
        std::map<std::string, unsigned> files;
        const char* driversPath;
        bool hasCard, hasNvidia;
        std::string expected;
    };
    const Case cases[] = {
        {"one file for every driver, no card", {{megaDriver, 14}}, nullptr, false, false, megaDriver},
        {"one file for every driver, with a card: the card's driver is the same file", {{megaDriver, 14}}, nullptr,
         true, false, megaDriver},
        {"a software rasteriser of its own, no card", {{megaDriver, 1}}, nullptr, false, false, megaDriver},
        {"a software rasteriser of its own, with a card that will take over", {{megaDriver, 1}}, nullptr, true, false,
         ""},
        {"NVIDIA's own driver draws instead", {{megaDriver, 14}}, nullptr, false, true, ""},
        {"no Mesa installed", {}, nullptr, false, false, ""},
        {"the player's driver directories, searched in order (an empty entry skipped)",
         {{"/opt/mesa/dri/swrast_dri.so", 1}, {megaDriver, 14}}, "::/nowhere:/opt/mesa/dri:" "/usr/lib/x86_64-linux-gnu/dri",
         false, false, "/opt/mesa/dri/swrast_dri.so"},
        {"the player's directories hold none: Mesa would not look elsewhere", {{megaDriver, 14}}, "/nowhere", false,
         false, ""},
    };
    for (const Case& c : cases) {
        GlDriverMachine machine;
        machine.driversPath = c.driversPath;
        machine.glDirectory = lib;
        machine.hasCard = c.hasCard;
        machine.hasNvidia = c.hasNvidia;
        machine.linkCount = [&c](const std::string& path) -> std::optional<unsigned> {
            auto it = c.files.find(path);
            if (it == c.files.end()) return std::nullopt;
            return it->second;
        };
        EXPECT_EQ(MesaDriverToPreload(machine), c.expected) << c.what;
    }
    GlDriverMachine unknownGl;  // libGL itself was not found
    unknownGl.linkCount = [](const std::string&) -> std::optional<unsigned> { return 14; };
    EXPECT_EQ(MesaDriverToPreload(unknownGl), "");
}

// Every clip of the sound table and every scene's music loop, sample for sample as they were made when
// the table below was written. Synthesis is deterministic, so a refactor of the instruments, the
// scores or the effects that changes one sample shows here; a deliberate change to a sound updates its
// line (the failure prints the new value).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "content/sound/SoundLibrary.h"
#include "support/LogCapture.h"

namespace af {
namespace {

// FNV-1a over the bits of every sample, with the length and rate folded in.
uint64_t Checksum(const AudioClip& clip) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint32_t word) {
        for (int i = 0; i < 4; ++i) {
            h ^= (word >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    };
    mix(uint32_t(clip.samples.size()));
    mix(uint32_t(clip.sampleRate));
    for (float s : clip.samples) {
        uint32_t bits;
        std::memcpy(&bits, &s, sizeof bits);
        mix(bits);
    }
    return h;
}

struct Golden {
    const char* name;
    uint64_t checksum;
};

const Golden kGolden[] = {
    {"basic_shot", 0xb359f14d84fc903dull},
    {"power_up", 0xe424c2bbfff697afull},
    {"ship_loses_life", 0x806b1acccd1f719full},
    {"enemy_shot", 0x37d21eab03c50a9eull},
    {"enemy_dies", 0xad06b808330537c5ull},
    {"big_enemy_dies", 0x115c68c5e2f8caa5ull},
    {"super_power", 0xdea496f5eddb3a87ull},
    {"enemy_hit", 0x7360b527cb5ac6a7ull},
    {"laser_warning", 0x8d5856e5c2f8cc2cull},
    {"laser_fire", 0x538b5bf54184326full},
    {"boss_explosion", 0x9428cec0368e1efaull},
    {"boss_killed", 0xca1e10622033e4efull},
    {"button_click", 0x06f5421603cf5280ull},
    {"stage_cue_rise", 0x540e193b345cc1d1ull},
    {"checkpoint_jingle", 0x7d27a7eb448eef33ull},
    {"boss_alarm", 0xfa2bdfd023c95a07ull},
    {"stage_cue_chime", 0x9e29a6bd874f4364ull},
    {"coin_a", 0x98a5fad704d0fea5ull},
    {"coin_b", 0x5233941ff45b7c06ull},
    {"coin_c", 0x31a81c3e81160ec3ull},
    {"laser_hum", 0x7e723f521ff6bd96ull},
    {"spare_blip_a", 0xd82d5fe7c02e5415ull},
    {"spare_blip_b", 0xc0eef81190b465a1ull},
    {"missile_launch", 0x36446deaa2c3e964ull},
    {"music_ship_boss", 0xd24592ac3a9714beull},
    {"music_demon_boss", 0xf87ac33c90138391ull},
    {"music_victory", 0x8c9178ca39a3c1d6ull},
    {"music_menu", 0x4a68f39ec25e3175ull},
    {"music_gameplay", 0xcbd30d6fae58274full},
    {"music_coin_rush", 0x404d98709fdc9888ull},
};

TEST(SoundGolden, EveryClipAndLoopIsAsItWasMade) {
    test::LogCapture capture;
    std::vector<ClipRef> clips = BuildSoundEffects();
    for (MusicTrack t : {MusicTrack::Menu, MusicTrack::Gameplay, MusicTrack::CoinRush}) clips.push_back(BuildMusic(t));
    ASSERT_EQ(clips.size(), std::size(kGolden));
    for (size_t i = 0; i < clips.size(); ++i) {
        ASSERT_TRUE(clips[i]);
        EXPECT_EQ(clips[i]->name, kGolden[i].name) << "clip " << i;
        EXPECT_EQ(Checksum(*clips[i]), kGolden[i].checksum)
            << "clip " << i << " (" << clips[i]->name << ") now sums to 0x" << std::hex << Checksum(*clips[i]);
    }
}

}  // namespace
}  // namespace af

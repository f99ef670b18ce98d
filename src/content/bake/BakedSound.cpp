/*
 * Stores an audio clip in a pack file as two blobs and reads it back. The blob under the clip's
 * own key holds the format fields followed by the name; the one under "/samples" holds the raw
 * floats. Reading checks the head against the size of the sample blob before it builds the clip,
 * and gives a null pointer with the reason in `error` on failure.
 */
#include "content/bake/BakedSound.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace af {
namespace {

// The format fields, fixed size, then the name.
struct ClipHead {
    std::int32_t sampleRate = 0;
    std::int32_t channels = 0;
    std::uint64_t samples = 0;
    std::uint8_t loopable = 0;
};
// Written out instead of sizeof(ClipHead), which would count padding after the last byte. The
// fields are copied one by one at offsets 0, 4, 8 and 16 for the same reason.
constexpr size_t kHeadSize = 4 + 4 + 8 + 1;

std::string SamplesKey(std::string_view key) { return std::string(key) + "/samples"; }

}  // namespace

void AddBakedClip(PackFileWriter& writer, std::string_view key, const AudioClip& clip) {
    std::vector<std::uint8_t> head(kHeadSize + clip.name.size());
    const std::int32_t rate = clip.sampleRate, channels = clip.channels;
    const std::uint64_t samples = clip.samples.size();
    std::memcpy(head.data(), &rate, 4);
    std::memcpy(head.data() + 4, &channels, 4);
    std::memcpy(head.data() + 8, &samples, 8);
    head[16] = clip.loopable ? 1 : 0;
    std::memcpy(head.data() + kHeadSize, clip.name.data(), clip.name.size());
    writer.Add(std::string(key), std::move(head));
    std::vector<std::uint8_t> bytes(clip.samples.size() * sizeof(float));
    std::memcpy(bytes.data(), clip.samples.data(), bytes.size());
    writer.Add(SamplesKey(key), std::move(bytes));
}

std::shared_ptr<AudioClip> ReadBakedClip(const PackFile& file, std::string_view key, std::string& error) {
    std::vector<std::uint8_t> head;
    if (!file.Read(key, head, error)) return nullptr;
    if (head.size() < kHeadSize) {
        error = file.path() + ": clip \"" + std::string(key) + "\" is cut short";
        return nullptr;
    }
    ClipHead h;
    std::memcpy(&h.sampleRate, head.data(), 4);
    std::memcpy(&h.channels, head.data() + 4, 4);
    std::memcpy(&h.samples, head.data() + 8, 8);
    h.loopable = head[16];
    // The count must agree with the other blob: 1000 samples need exactly 4000 bytes there.
    if (h.sampleRate <= 0 || h.channels <= 0 || h.loopable > 1 || h.samples * sizeof(float) != file.SizeOf(SamplesKey(key))) {
        error = file.path() + ": clip \"" + std::string(key) + "\" has a format that makes no sense";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    // The name has no stored length; it is whatever follows the head, so a 20-byte blob holds a
    // name of three bytes and a 17-byte one an empty name.
    clip->name.assign(reinterpret_cast<const char*>(head.data() + kHeadSize), head.size() - kHeadSize);
    clip->sampleRate = h.sampleRate;
    clip->channels = h.channels;
    clip->loopable = h.loopable != 0;
    clip->samples.resize(h.samples);
    if (!file.Read(SamplesKey(key), clip->samples.data(), clip->samples.size() * sizeof(float), error)) return nullptr;
    return clip;
}

}  // namespace af

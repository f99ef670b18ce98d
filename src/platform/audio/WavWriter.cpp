/*
 * Encodes a clip completely in memory, then saves it with a single write. WriteWav asks
 * FormatProblem first, and Encode relies on those checks for its divisions into channels and its
 * 32-bit sizes. The file is opened only after both, so a refused clip leaves an existing file at
 * that path untouched.
 */
#include "platform/audio/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <vector>

namespace af {

namespace {

void PutU16(std::vector<char>& out, uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void PutU32(std::vector<char>& out, uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

void PutTag(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// Returns false so that a caller can report and leave in one statement; a null `error` drops the
// message.
bool Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

// An empty result means the clip can be encoded. The channel check must come before the remainder
// below, which would otherwise divide by zero. A clip with no samples passes and gives a file of
// just the 44-byte header.
std::string FormatProblem(const AudioClip& clip) {
    if (clip.sampleRate <= 0) return "sample rate " + std::to_string(clip.sampleRate) + " is not positive";
    if (clip.channels <= 0 || clip.channels > 255) return "channel count " + std::to_string(clip.channels) + " is out of range";
    if (clip.samples.size() % static_cast<size_t>(clip.channels) != 0)
        return std::to_string(clip.samples.size()) + " samples do not divide into " +
               std::to_string(clip.channels) + " channels";
    // The RIFF size fields are 32-bit.
    if (clip.samples.size() > (std::numeric_limits<uint32_t>::max() - 64) / 2) return "clip is too long for a WAV file";
    return {};
}

std::vector<char> Encode(const AudioClip& clip) {
    // FormatProblem allows at most 2147483615 samples, or 4294967230 bytes, so adding 36 or 44
    // below still fits in 32 bits.
    const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    const uint32_t channels = static_cast<uint32_t>(clip.channels);
    const uint32_t rate = static_cast<uint32_t>(clip.sampleRate);
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);  // size of the PCM format block
    PutU16(out, 1);   // PCM
    PutU16(out, channels);
    PutU32(out, rate);
    PutU32(out, rate * channels * 2);  // bytes per second
    PutU16(out, channels * 2);         // bytes per frame
    PutU16(out, 16);                   // bits per sample
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (float x : clip.samples) {
        // NaN and infinity become silence, since clamp does not remove NaN and converting it to an
        // integer has no defined result.
        float clamped = std::isfinite(x) ? std::clamp(x, -1.0f, 1.0f) : 0.0f;
        // Scaling by 32767 keeps both ends in range: 1 gives 32767, -1 gives -32767 and 0.5 gives
        // 16384.
        auto value = static_cast<int16_t>(std::lround(clamped * 32767.0f));
        PutU16(out, static_cast<uint16_t>(value));
    }
    return out;
}

}  // namespace

bool WriteWav(const AudioClip& clip, const std::string& path, std::string* error) {
    std::string problem = FormatProblem(clip);
    if (!problem.empty()) return Fail(error, "cannot write \"" + path + "\": " + problem);
    std::vector<char> bytes = Encode(clip);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return Fail(error, "cannot open \"" + path + "\" for writing");
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the test below sees a disk that filled up at the
    // last moment.
    file.close();
    if (!file) {
        std::remove(path.c_str());
        return Fail(error, "writing \"" + path + "\" failed (disk full?)");
    }
    return true;
}

}  // namespace af

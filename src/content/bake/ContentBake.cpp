/*
 * Makes the game's art, clips and advertisement pictures ahead of time into one pack file, and at
 * start offers such a file to the code that would otherwise generate them. On the reading side a
 * pack is opened against the build's stamp, then published through a mutex-guarded slot that hands
 * out shared references. On the writing side the same stamp and the same key functions are used,
 * so the two sides must change together or pieces will not be found.
 */
#include "content/bake/ContentBake.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <future>
#include <mutex>
#include <vector>

#include "content/ContentLoader.h"
#include "content/bake/BakedArt.h"
#include "content/bake/BakedSound.h"
#include "platform/ads/AdCreative.h"
#include "platform/core/Debug.h"
#include "platform/core/WorkerPool.h"
#include "platform/render/Bitmap.h"

namespace af {
namespace {

// The mutex guards only the pointer. Readers copy the shared_ptr out, so a pack replaced later
// stays alive for whoever still holds it.
struct Current {
    std::mutex mutex;
    std::shared_ptr<const PackFile> bake;
};
Current& Get() {
    static Current current;
    return current;
}

// WriteContentBake pairs music[t] with kTracks[t], and a track not listed here gets no entry in
// the pack.
constexpr MusicTrack kTracks[] = {MusicTrack::Menu, MusicTrack::Gameplay, MusicTrack::CoinRush};

// The advertisements' pictures read from the bake; one that cannot be read is painted as before.
AdPictureSource BakedAdPictures(std::shared_ptr<const PackFile> bake) {
    // The closure owns its own reference to the pack, separate from the one in Current. The read
    // fills the buffer at its present size, so the picture must arrive with its pixels already
    // allocated.
    return [bake = std::move(bake)](int design, Bitmap& picture) {
        std::string error;
        if (bake->Read(AdPictureKey(design), picture.pixels.data(), picture.pixels.size() * sizeof(uint32_t), error))
            return true;
        Debug::Log("Baked content: " + error + "; the advertisement's picture is painted instead");
        return false;
    };
}

}  // namespace

std::string ContentBakePath() {
#if defined(__EMSCRIPTEN__)
    return "";  // the browser build makes its content at start
#else
    std::error_code ec;
    // Following this link finds the program wherever it was started from. The error_code form
    // turns a failure into an empty path instead of an exception.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? "" : (exe.parent_path() / kContentBakeFileName).string();
#endif
}

std::shared_ptr<const PackFile> OpenContentBake(const std::string& path, const std::string& stamp) {
    std::string error;
    // The stamp is tested first: without one no file could be matched to this build, so none is
    // opened.
    if (stamp.empty())
        error = "this build of the program has no stamp to check baked content against";
    else if (path.empty())
        error = "the program's directory cannot be told";
    else if (std::shared_ptr<const PackFile> file = PackFile::Open(path, stamp, error))
        return file;
    Debug::Log("Baked content: " + error + "; the art and sounds are made at start instead (slower)");
    return nullptr;
}

void UseContentBake(std::shared_ptr<const PackFile> bake) {
    // The source takes its copy of the pointer before the move below empties it. A null bake
    // installs an empty source.
    SetAdPictureSource(bake ? BakedAdPictures(bake) : AdPictureSource{});
    std::lock_guard<std::mutex> lock(Get().mutex);
    Get().bake = std::move(bake);
}

std::shared_ptr<const PackFile> ContentBake() {
    std::lock_guard<std::mutex> lock(Get().mutex);
    return Get().bake;
}

const char* ArtGroupName(ArtNeed need) { return need == ArtNeed::AtStart ? "start" : "later"; }
std::string EffectKey(int index) { return "sound/effect/" + std::to_string(index); }
std::string MusicKey(MusicTrack track) { return "sound/music/" + std::to_string(static_cast<int>(track)); }
std::string AdPictureKey(int design) { return "ads/picture/" + std::to_string(design); }

bool WriteContentBake(const std::string& path, const std::string& stamp, std::string& error) {
    WorkerPool& pool = WorkerPool::Shared();
    // The clips are made on the pool while this thread has the art drawn and packed.
    std::vector<std::future<ClipRef>> effects, music;
    // Clips may finish in any order, but each future keeps its place, so effects[i] is always clip
    // i.
    for (int i = 0; i < kSoundEffectCount; ++i) effects.push_back(pool.Submit([i] { return BuildSoundEffect(i); }));
    for (MusicTrack t : kTracks) music.push_back(pool.Submit([t] { return BuildMusic(t); }));
    PackFileWriter writer;
    for (ArtNeed need : {ArtNeed::AtStart, ArtNeed::Later}) {
        const PlacedArt art = DrawArtGroup(need, /*sideBySide=*/true);
        // The path is not used until Write at the end, so failing here leaves a file already at
        // that path as it was.
        if (!art.error.empty()) {
            error = std::string("art group \"") + ArtGroupName(need) + "\" cannot be packed: " + art.error;
            return false;
        }
        AddBakedArt(writer, ArtGroupName(need), art);
    }
    // get() waits for the clip, and the reference it returns lives until the call has ended.
    for (int i = 0; i < kSoundEffectCount; ++i) AddBakedClip(writer, EffectKey(i), *effects[size_t(i)].get());
    for (size_t t = 0; t < music.size(); ++t) AddBakedClip(writer, MusicKey(kTracks[t]), *music[t].get());
    for (int design = 0; design < AdCreativeCount(); ++design) {
        Bitmap picture;
        PaintAdCreative(design, picture);
        // Pixels are stored as raw memory, four bytes each, which is the size BakedAdPictures asks
        // for: 100 pixels make 400 bytes.
        std::vector<std::uint8_t> bytes(picture.pixels.size() * sizeof(uint32_t));
        std::memcpy(bytes.data(), picture.pixels.data(), bytes.size());
        writer.Add(AdPictureKey(design), std::move(bytes));
    }
    return writer.Write(path, stamp, error);
}

int BakeContent(const std::string& path) {
    std::string error;
    // OpenContentBake turns down an empty stamp, so a file written without one could never be
    // used.
    if (ProgramStamp().empty()) error = "this build of the program has no stamp (build id) to put on the file";
    if (error.empty() && WriteContentBake(path, ProgramStamp(), error)) return 0;
    std::fprintf(stderr, "astrofray: --bake-content: %s\n", error.c_str());
    return 1;
}

}  // namespace af

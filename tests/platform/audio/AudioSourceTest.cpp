// The scene's speaker against the recording backend: music, one-shots layered over it, the voice-wide
// pitch and volume, removal, missing clips and a backend swapped underneath a live source.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AudioTestSupport.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace af {
namespace {

using audiotest::LogCapture;
using audiotest::Tone;
using Voice = RecordingAudioBackend::Voice;

// Drives speakers in a small engine and reads the result from a recording backend, which keeps a
// list of voices and a log of calls. A test makes a source, steps frames of this length, then
// compares the voice's state or the calls logged since a chosen point. Music given to a source
// starts with its first frame, while Play, Stop and the setters are checked without a step. The
// installed backend and the channel volumes are shared by the whole process, so each fixture
// installs its own recorder. The later tests compare the silent backend with the recorder and
// count the per-frame updates.
constexpr double kFrame = 1.0 / 60.0;

class AudioSourceTest : public ::testing::Test {
protected:
    // Install takes ownership, so the plain pointer is taken first. It is good only while this
    // recorder stays installed; a test that installs another backend must use that one's pointer
    // from then on.
    void SetUp() override {
        auto owned = std::make_unique<RecordingAudioBackend>();
        rec = owned.get();
        AudioBackend::Install(std::move(owned));
    }

    // A speaker object as a scene builds it: fields set after creation, before the first frame.
    AudioSource* MakeSource(ClipRef music, bool playOnAwake = true) {
        GameObject* go = engine.CreateGameObject("Audio Manager");
        // Outside BeginBuild and EndBuild the voice is there before any frame has run, but the
        // music waits for the first step. That is why the clip and playOnAwake can still be set
        // below.
        AudioSource* s = go->AddComponent<AudioSource>();
        s->clip = std::move(music);
        s->playOnAwake = playOnAwake;
        return s;
    }

    const Voice& VoiceOf(int index = 0) {
        // A failed EXPECT does not stop the test, so the lookup uses at(), which throws on a bad
        // index instead of reading past the end. A negative index becomes a huge size_t and throws
        // as well.
        EXPECT_LT(index, static_cast<int>(rec->voices.size()));
        return rec->voices.at(static_cast<size_t>(index));
    }

    // Take this count just before an action and hand it to CallsSince afterwards; the list then
    // holds only what the action caused, in order.
    size_t CallsSoFar() const { return rec->calls.size(); }
    std::vector<std::string> CallsSince(size_t from) const {
        std::vector<std::string> what;
        for (size_t i = from; i < rec->calls.size(); ++i) what.push_back(rec->calls[i].what);
        return what;
    }

    Engine engine;
    RecordingAudioBackend* rec = nullptr;
    // At Tone's default rate 0.5 s makes 22050 samples and 0.05 s makes 2205. The tests tell clips
    // apart by reference or by name, not by their samples.
    ClipRef stageMusic = Tone("stage music", 0.5f);
    ClipRef bossMusic = Tone("boss music", 0.5f);
    ClipRef afterBoss = Tone("after boss", 0.5f);
    ClipRef shot = Tone("shot", 0.05f);
    ClipRef coin = Tone("coin", 0.05f);
};

TEST_F(AudioSourceTest, StartPlaysTheSceneMusicLoopingOnlyWhenAskedTo) {
    AudioSource* playing = MakeSource(stageMusic, true);
    AudioSource* waiting = MakeSource(bossMusic, false);
    EXPECT_FALSE(VoiceOf(0).playing) << "music starts with the first frame, not on creation";
    engine.Step(kFrame);

    ASSERT_EQ(rec->voices.size(), 2u);
    EXPECT_EQ(VoiceOf(0).music, stageMusic);
    EXPECT_TRUE(VoiceOf(0).loop);
    EXPECT_TRUE(VoiceOf(0).playing);
    EXPECT_TRUE(playing->isPlaying());
    EXPECT_EQ(VoiceOf(1).music, nullptr);
    EXPECT_FALSE(waiting->isPlaying());
}

TEST_F(AudioSourceTest, TwoOneShotsInOneFrameBothPlayOverMusicThatKeepsPlaying) {
    AudioSource* s = MakeSource(stageMusic);
    engine.Step(kFrame);
    const size_t before = CallsSoFar();

    s->PlayOneShot(shot);
    s->PlayOneShot(coin, 0.5f);
    engine.Step(kFrame);

    EXPECT_EQ(VoiceOf().oneShots, (std::vector<std::string>{"shot", "coin"}));
    EXPECT_EQ(CallsSince(before), (std::vector<std::string>{"oneshot", "oneshot"}))
        << "a one-shot must not stop, restart or replace the music";
    // Index 1 is the coin, the second one-shot, whose own volume has to arrive with the call.
    EXPECT_EQ(rec->CallsOf("oneshot").at(1).value, 0.5f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(VoiceOf().music, stageMusic);
}

TEST_F(AudioSourceTest, PlayReplacesTheMusicAtOnce) {
    AudioSource* s = MakeSource(bossMusic);
    engine.Step(kFrame);
    s->PlayOneShot(shot);
    // Counted after the one-shot, so that its call is not in the list compared below.
    const size_t before = CallsSoFar();

    s->clip = afterBoss;
    s->Play();

    // The new clip is set and started in the same call: no fade, no frame in between.
    EXPECT_EQ(CallsSince(before), (std::vector<std::string>{"music", "play"}));
    EXPECT_EQ(rec->calls.back().clip, "after boss");
    EXPECT_EQ(VoiceOf().music, afterBoss);
    EXPECT_TRUE(VoiceOf().playing);
    EXPECT_EQ(rec->voices.size(), 1u) << "the music stays on the scene's one voice";
}

TEST_F(AudioSourceTest, PlayWithoutLoopAndStopActOnTheMusic) {
    AudioSource* s = MakeSource(stageMusic, false);
    // Set before Play, which passes the loop setting on to the voice. No frame is stepped in this
    // test, so Play and Stop have to act within the call.
    s->loop = false;
    s->Play();
    EXPECT_FALSE(VoiceOf().loop);
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    // Stopping ends the playing but leaves the clip on the voice.
    EXPECT_EQ(VoiceOf().music, stageMusic);
}

TEST_F(AudioSourceTest, PitchAndVolumeActOnTheWholeVoice) {
    AudioSource* s = MakeSource(stageMusic);
    engine.Step(kFrame);
    s->PlayOneShot(shot);

    s->SetVolume(0.25f);  // the pause turns everything down
    s->SetPitch(0.5f);    // slow motion bends everything
    // One one-shot comes before the changes and one after, and both must land on the voice that
    // carries the new pitch and volume.
    s->PlayOneShot(coin);

    const Voice& v = VoiceOf();
    EXPECT_FLOAT_EQ(v.volume, 0.25f);
    EXPECT_FLOAT_EQ(v.pitch, 0.5f);
    // Music and both one-shots share the voice that carries the settings.
    for (const auto& c : rec->calls) {
        if (c.what != "create") {
            EXPECT_EQ(c.voice, 0) << c.what;
        }
    }
    EXPECT_EQ(v.oneShots.size(), 2u);
    EXPECT_TRUE(v.playing);
    EXPECT_FLOAT_EQ(s->volume(), 0.25f);
    EXPECT_FLOAT_EQ(s->pitch(), 0.5f);
}

// A scene whose source plays at 0.2 by design makes that the full mix with a gain of 5; the pause's 0.1
// is then half of it. The mixer never gets more than full level, and a gain that is no number is refused.
TEST_F(AudioSourceTest, TheOutputGainScalesWhatTheMixerGetsButNotTheVolumeTheGameSees) {
    AudioSource* s = MakeSource(stageMusic);
    s->SetVolume(0.2f);
    s->SetOutputGain(5);
    engine.Step(kFrame);
    EXPECT_FLOAT_EQ(VoiceOf().volume, 1.0f);
    EXPECT_FLOAT_EQ(s->volume(), 0.2f);
    s->SetVolume(0.1f);
    EXPECT_FLOAT_EQ(VoiceOf().volume, 0.5f);
    // 0.3 times the gain of 5 is 1.5, which is cut to 1.
    s->SetVolume(0.3f);
    EXPECT_FLOAT_EQ(VoiceOf().volume, 1.0f) << "at most full level";
    LogCapture log;
    // Zero, a negative and an infinite gain are each refused with one log line, which makes three,
    // and the gain of 5 stays.
    for (float bad : {0.f, -2.f, std::numeric_limits<float>::infinity()}) s->SetOutputGain(bad);
    EXPECT_FLOAT_EQ(s->outputGain(), 5);
    EXPECT_EQ(log.lines.size(), 3u);
}

TEST_F(AudioSourceTest, PitchAndVolumeAreKeptInRange) {
    struct Case {
        float volumeIn, volumeOut, pitchIn, pitchOut;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The first two rows go past the upper and lower ends and the last lies inside. Keep an
    // in-range row last: the checks after the loop expect its 0.6 and 1.25 to be still in force.
    const Case cases[] = {
        {1.7f, 1.0f, 5.0f, AudioSource::kMaxPitch},
        {-0.2f, 0.0f, -1.0f, 0.0f},
        {0.6f, 0.6f, 1.25f, 1.25f},
    };
    AudioSource* s = MakeSource(stageMusic);
    for (const Case& c : cases) {
        s->SetVolume(c.volumeIn);
        s->SetPitch(c.pitchIn);
        EXPECT_FLOAT_EQ(VoiceOf().volume, c.volumeOut) << c.volumeIn;
        EXPECT_FLOAT_EQ(VoiceOf().pitch, c.pitchOut) << c.pitchIn;
    }
    LogCapture log;
    // NaN compares false with everything, so a plain range check can let it through. It needs a
    // test of its own, and here it is dropped with one log line per setter.
    s->SetVolume(nan);
    s->SetPitch(nan);
    EXPECT_FLOAT_EQ(VoiceOf().volume, 0.6f) << "a value that is not a number leaves the last good one";
    EXPECT_FLOAT_EQ(VoiceOf().pitch, 1.25f);
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(AudioSourceTest, ChannelVolumesAreKeptInRangeAndOutlastABackendChange) {
    AudioBackend::SetChannelVolumes(0.4f, 1.5f);
    EXPECT_FLOAT_EQ(AudioBackend::musicChannelVolume(), 0.4f);
    EXPECT_FLOAT_EQ(AudioBackend::effectsChannelVolume(), 1.0f);
    AudioBackend::Install(std::make_unique<RecordingAudioBackend>());
    EXPECT_FLOAT_EQ(AudioBackend::musicChannelVolume(), 0.4f);
    // The two values are judged separately: -1 is raised to 0 for music, while NaN leaves the
    // effects at the 1 they were cut to above.
    AudioBackend::SetChannelVolumes(-1, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(AudioBackend::musicChannelVolume(), 0.0f);
    EXPECT_FLOAT_EQ(AudioBackend::effectsChannelVolume(), 1.0f);
    // These volumes outlive the backend and so this fixture too; without the reset later tests
    // would start with the music channel at 0.
    AudioBackend::SetChannelVolumes(1, 1);
}

TEST_F(AudioSourceTest, SettingsMadeBeforeWakingReachTheVoice) {
    // A scene builder sets the base volume while the tree is still being built.
    engine.BeginBuild();
    AudioSource* s = MakeSource(stageMusic);
    // The source has to hold on to this value until it wakes and then pass it to its voice, before
    // the music starts.
    s->SetVolume(0.4f);
    engine.EndBuild();
    engine.Step(kFrame);
    ASSERT_EQ(rec->voices.size(), 1u);
    EXPECT_FLOAT_EQ(VoiceOf().volume, 0.4f);
    EXPECT_TRUE(VoiceOf().playing);
}

TEST_F(AudioSourceTest, DestroyedSourceStopsItsVoice) {
    AudioSource* s = MakeSource(stageMusic);
    engine.Step(kFrame);
    s->PlayOneShot(shot);
    Destroy(s->gameObject);
    engine.Step(kFrame);

    EXPECT_TRUE(VoiceOf().destroyed);
    EXPECT_FALSE(VoiceOf().playing);
    EXPECT_EQ(rec->CallsOf("destroy").size(), 1u);
    // The recorder keeps the record of a destroyed voice, so VoiceOf can still read it, but
    // looking it up by id finds nothing.
    EXPECT_EQ(rec->Find(0), nullptr);
    const size_t before = CallsSoFar();
    rec->PlayMusic(0);  // a stale id is dropped, not revived
    EXPECT_EQ(CallsSoFar(), before);
    EXPECT_FALSE(rec->IsMusicPlaying(0));
}

TEST_F(AudioSourceTest, EachSceneBringsItsOwnVoice) {
    engine.RegisterScene(0, "Menu", [this](Engine&) { MakeSource(stageMusic); });
    engine.RegisterScene(1, "Game", [this](Engine&) { MakeSource(bossMusic); });
    ASSERT_TRUE(engine.LoadSceneNow(0));
    engine.Step(kFrame);
    // Unlike LoadSceneNow this is followed by two frames, which leaves room for the change of
    // scene and for the new source's first frame.
    engine.LoadScene(1);
    engine.Step(kFrame);
    engine.Step(kFrame);

    // The old voice's record stays in the list, so the new scene's voice is at index 1 although
    // only one is alive.
    ASSERT_EQ(rec->voices.size(), 2u);
    EXPECT_TRUE(VoiceOf(0).destroyed) << "the old scene's music must not play on";
    EXPECT_TRUE(VoiceOf(1).playing);
    EXPECT_EQ(VoiceOf(1).music, bossMusic);
}

TEST_F(AudioSourceTest, NullClipsAreIgnoredWithOneLogLineEach) {
    AudioSource* s = MakeSource(stageMusic);
    AudioSource* silent = MakeSource(nullptr);
    {
        // Limited to this block so that its capture ends before the next one begins, whose lines
        // are counted from zero.
        LogCapture log;
        engine.Step(kFrame);
        EXPECT_TRUE(log.lines.empty()) << "a source with no starting clip is a normal scene";
    }
    EXPECT_FALSE(silent->isPlaying());
    const size_t before = CallsSoFar();

    LogCapture log;
    s->PlayOneShot(nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
    // Play with no clip must return before it touches the voice. Passing the null on would cut off
    // the music that the last checks expect to hear.
    s->clip = nullptr;
    s->Play();
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines.back().find("Audio Manager"), std::string::npos) << log.lines.back();

    EXPECT_EQ(CallsSoFar(), before) << "nothing reaches the backend";
    EXPECT_TRUE(s->isPlaying()) << "the music that was playing goes on";
    EXPECT_EQ(VoiceOf(0).music, stageMusic);
}

TEST_F(AudioSourceTest, ReplacedBackendGetsAFreshVoiceWithTheSameSettings) {
    AudioSource* s = MakeSource(stageMusic);
    engine.Step(kFrame);
    s->SetVolume(0.3f);
    s->SetPitch(0.8f);

    auto next = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend* second = next.get();
    AudioBackend::Install(std::move(next));
    EXPECT_FALSE(s->isPlaying()) << "music on the old backend died with it";

    // The source has to notice that its voice belonged to the old backend. By the end of this call
    // the new one holds a single voice, with the kept volume and pitch already set.
    s->PlayOneShot(coin);
    ASSERT_EQ(second->voices.size(), 1u);
    EXPECT_FLOAT_EQ(second->voices[0].volume, 0.3f);
    EXPECT_FLOAT_EQ(second->voices[0].pitch, 0.8f);
    EXPECT_EQ(second->voices[0].oneShots, std::vector<std::string>{"coin"});

    Destroy(s->gameObject);
    engine.Step(kFrame);
    EXPECT_TRUE(second->voices[0].destroyed);
}

TEST_F(AudioSourceTest, InstallingNothingPutsSilenceIn) {
    MakeSource(stageMusic);
    AudioBackend::Install(nullptr);
    // Current() returns a reference, so there has to be a real backend even after a null install.
    // The cast gives null if it is of another kind.
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(&AudioBackend::Current()), nullptr);
}

// Silence must answer "is the music playing" exactly as the recorder (and a device) would, or a
// headless run would play out differently from a test; ids of destroyed voices may come back.
TEST(SilentAudioBackendTest, AnswersLikeTheRecorderThroughAVoicesLife) {
    SilentAudioBackend silent;
    RecordingAudioBackend recorder;
    auto clip = std::make_shared<AudioClip>();
    clip->name = "loop";
    // The voice number is a position in the id lists below, not a backend's id, because the two
    // backends may number their voices differently.
    struct Step {
        const char* what;
        int voice;
    };
    // Besides the plain cases, this plays before any music is set, after a stop and after the clip
    // is taken away, calls on voice 0 once it is destroyed, and names voice 7, which is never
    // created.
    const Step script[] = {{"create", 0}, {"play", 0},  {"music", 0}, {"play", 0},    {"oneshot", 0},
                           {"create", 1}, {"music", 1}, {"stop", 0},  {"play", 0},    {"none", 0},
                           {"play", 1},   {"destroy", 0}, {"play", 0}, {"music", 7},  {"play", 1}};
    std::vector<int> silentIds, recorderIds;
    for (const Step& st : script) {
        const std::string w = st.what;
        if (w == "create") {
            silentIds.push_back(silent.CreateVoice());
            recorderIds.push_back(recorder.CreateVoice());
            continue;
        }
        const size_t k = size_t(st.voice);
        // A position past the end becomes 99, an id that neither backend has given out here: with
        // two voices made, 7 turns into 99. Destroyed voices keep their place in the lists, so
        // later steps use their stale ids.
        const int s = k < silentIds.size() ? silentIds[k] : 99, r = k < recorderIds.size() ? recorderIds[k] : 99;
        if (w == "play") silent.PlayMusic(s), recorder.PlayMusic(r);
        if (w == "music") silent.SetMusic(s, clip, true), recorder.SetMusic(r, clip, true);
        if (w == "none") silent.SetMusic(s, nullptr, true), recorder.SetMusic(r, nullptr, true);
        if (w == "stop") silent.StopMusic(s), recorder.StopMusic(r);
        if (w == "oneshot") silent.PlayOneShot(s, clip, 1), recorder.PlayOneShot(r, clip, 1);
        if (w == "destroy") silent.DestroyVoice(s), recorder.DestroyVoice(r);
        // All voices are compared after each of these steps, not just the one acted on, so a call
        // that disturbs another voice shows up at once.
        for (size_t v = 0; v < silentIds.size(); ++v)
            EXPECT_EQ(silent.IsMusicPlaying(silentIds[v]), recorder.IsMusicPlaying(recorderIds[v]))
                << "after " << w << " " << st.voice << ", voice " << v;
    }
    // Left until the script is over: with the id in use again, the stale calls on voice 0 would
    // reach a living voice in the silent backend.
    EXPECT_EQ(silent.CreateVoice(), silentIds[0]) << "the destroyed voice's id is reused";
    EXPECT_FALSE(silent.IsMusicPlaying(silentIds[0])) << "and starts silent";
}

// Counts the once-a-frame calls the sound module makes.
class CountingBackend : public RecordingAudioBackend {
public:
    void Update() override { ++updates; }
    int updates = 0;
};

TEST_F(AudioSourceTest, SoundModuleUpdatesTheBackendOncePerFrame) {
    auto owned = std::make_unique<CountingBackend>();
    CountingBackend* counting = owned.get();
    AudioBackend::Install(std::move(owned));
    // This frame must add nothing to the count. Four frames are stepped in all, but only the three
    // after the speaker is made may be counted at the end.
    engine.Step(kFrame);
    EXPECT_EQ(engine.FindSystem<AudioModule>(), nullptr) << "no speaker, no sound module";

    MakeSource(stageMusic);
    ASSERT_NE(engine.FindSystem<AudioModule>(), nullptr);
    engine.Step(kFrame);
    engine.Step(kFrame);
    engine.Step(kFrame);
    EXPECT_EQ(counting->updates, 3);
}

}  // namespace
}  // namespace af

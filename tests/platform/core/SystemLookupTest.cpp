// FindSystem and GetSystem remember their answers per type: what they answer must stay what a fresh
// walk over the systems would answer, as systems are added, removed and made.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/core/Engine.h"

namespace af {
namespace {

class Device : public EngineSystem {};
class Pad : public Device {
public:
    Pad() = default;
    explicit Pad(Engine&) {}
};
class Wheel : public Device {};
// An interface beside the system base, so the answer is an adjusted pointer.
class Listener {
public:
    virtual ~Listener() = default;
};
class Mixer : public EngineSystem, public Listener {
public:
    explicit Mixer(Engine&) {}
};

TEST(SystemLookupTest, FindFollowsSystemsAddedAndRemovedAfterItAnswered) {
    Engine engine;
    Pad pad;
    Wheel wheel;
    EXPECT_EQ(engine.FindSystem<Device>(), nullptr);
    EXPECT_EQ(engine.FindSystem<Pad>(), nullptr);

    engine.AddSystem(&wheel);
    EXPECT_EQ(engine.FindSystem<Device>(), &wheel) << "an absent answer outlived the system that changed it";
    EXPECT_EQ(engine.FindSystem<Pad>(), nullptr);

    // The first match in adding order wins, before and after more are added.
    engine.AddSystem(&pad);
    EXPECT_EQ(engine.FindSystem<Device>(), &wheel);
    EXPECT_EQ(engine.FindSystem<Pad>(), &pad);

    // A removed system is never answered again: the next match is, or nothing.
    engine.RemoveSystem(&wheel);
    EXPECT_EQ(engine.FindSystem<Device>(), &pad);
    EXPECT_EQ(engine.FindSystem<Wheel>(), nullptr);
    engine.RemoveSystem(&pad);
    EXPECT_EQ(engine.FindSystem<Device>(), nullptr);
    EXPECT_EQ(engine.FindSystem<Pad>(), nullptr);
}

TEST(SystemLookupTest, GetMakesOneInstanceAndFindSeesItAtOnce) {
    Engine engine;
    EXPECT_EQ(engine.FindSystem<Mixer>(), nullptr);
    EXPECT_EQ(engine.FindSystem<Listener>(), nullptr);

    Mixer& mixer = engine.GetSystem<Mixer>();
    EXPECT_EQ(&engine.GetSystem<Mixer>(), &mixer);
    EXPECT_EQ(engine.FindSystem<Mixer>(), &mixer);
    // Through the second base the answer is the adjusted pointer, not the system's own address.
    EXPECT_EQ(engine.FindSystem<Listener>(), static_cast<Listener*>(&mixer));
    EXPECT_EQ(engine.FindSystem<Listener>(), engine.FindSystem<Listener>());

    // A system the engine made stays its own even when taken out of the frame: GetSystem answers
    // the same instance, FindSystem no longer does.
    engine.RemoveSystem(&mixer);
    EXPECT_EQ(engine.FindSystem<Mixer>(), nullptr);
    EXPECT_EQ(&engine.GetSystem<Mixer>(), &mixer);

    // Another kind made later is found under its base, which had another answer or none before.
    EXPECT_EQ(engine.FindSystem<Device>(), nullptr);
    Pad& pad = engine.GetSystem<Pad>();
    EXPECT_EQ(engine.FindSystem<Device>(), &pad);
}

// Counts the frames it hears, to show a destroyed system is no longer called.
class Ticker : public EngineSystem {
public:
    explicit Ticker(int& ticks) : ticks_(ticks) {}
    void BeginFrame(Engine&) override { ++ticks_; }

private:
    int& ticks_;
};

TEST(SystemLookupTest, ASystemDestroyedWhileAddedLeavesNeitherAnswerNorFrameCall) {
    Engine engine;
    int ticks = 0;
    auto ticker = std::make_unique<Ticker>(ticks);
    engine.AddSystem(ticker.get());
    ASSERT_EQ(engine.FindSystem<Ticker>(), ticker.get());  // remembered now
    engine.Step(0.01);
    ASSERT_EQ(ticks, 1);

    ticker.reset();  // no RemoveSystem
    EXPECT_EQ(engine.FindSystem<Ticker>(), nullptr) << "the remembered answer outlived the system";
    engine.Step(0.01);  // under the sanitizers, a stale entry in the frame would be a use after free
    EXPECT_EQ(ticks, 1);

    // A system that outlives its engine goes quietly, and can run in another engine afterwards.
    Ticker survivor(ticks);
    {
        Engine first;
        first.AddSystem(&survivor);
        Engine second;
        EXPECT_THROW(second.AddSystem(&survivor), std::logic_error) << "one system in two frames at once";
    }
    Engine later;
    later.AddSystem(&survivor);
    later.Step(0.01);
    EXPECT_EQ(ticks, 2);
}

}  // namespace
}  // namespace af

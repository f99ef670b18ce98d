// Instantiate: Awake runs inside the call, once per component, after the whole template tree exists and
// after the template's edits; the caller can set fields before Start; a missing template is reported.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"
#include "platform/core/CoreTestSupport.h"

namespace af::test {
namespace {

class Paint : public Component {
public:
    int colour = 0;
};

// Looks in Awake for a component the template adds after it (on a hidden child).
class Finder : public Component {
public:
    void Awake() override {
        ++awakes;
        // The template has already switched Turret off when this runs, so the search has to take
        // in inactive children.
        if (Paint* p = gameObject->GetComponentInChildren<Paint>(true)) {
            found = p;
            // Copied at this moment, so a colour set after Awake could not pass for one that Awake
            // saw.
            colourAtAwake = p->colour;
        }
    }
    void Start() override { speedAtStart = speed; }
    int awakes = 0;
    Ref<Paint> found;
    // Stays -1 if Awake finds no Paint, which keeps that case apart from an unedited colour of 0.
    int colourAtAwake = -1;
    int speed = 0;
    // Differs from speed's default, so a Start that ran before the caller set speed would leave 0
    // here, not -1.
    int speedAtStart = -1;
};

// Makes another object from inside its own Awake.
class AwakeSpawner : public Component {
public:
    void Awake() override {
        GameObject* made = af::Instantiate(inner, {0, 0});
        Recorder* r = made ? made->GetComponent<Recorder>() : nullptr;
        // Checked before this Awake returns: a nested Awake put off until the outer call finished
        // would leave this false.
        innerAwakeOnReturn = r && r->awakes == 1;
    }
    PrefabRef inner;
    bool innerAwakeOnReturn = false;
};

class InstantiateTest : public EngineFixture {
protected:
    InstantiateTest() {
        // Built anew for each test, so an edit made to the template in one test cannot reach
        // another.
        ship = std::make_shared<Prefab>("Ship", [](GameObject& root) {
            // Added before Turret exists: an Awake run straight from AddComponent would find no
            // Paint.
            root.AddComponent<Finder>();
            GameObject* turret = root.engine().CreateGameObject("Turret", &root);
            turret->AddComponent<Paint>();
            turret->SetActive(false);
        });
    }
    PrefabRef ship;
};

TEST_F(InstantiateTest, AwakeSeesTheWholeTreeAndTheEditsAndTheCallerSetsFieldsBeforeStart) {
    OpenFirst();
    // Made before the edits, so its colour must still be 0 when the later instance gets 7.
    GameObject* plain = engine.Instantiate(ship, {1, 2});
    ship->Edit<Paint>("colour", [](Paint& p) { p.colour = 5; });
    ship->Edit<Paint>("colour", [](Paint& p) { p.colour = 7; });  // replaces the edit under the same key
    GameObject* edited = engine.Instantiate(ship, {3, 4}, 30);

    Finder* before = plain->GetComponent<Finder>();
    Finder* after = edited->GetComponent<Finder>();
    ASSERT_TRUE(before && after);
    EXPECT_EQ(before->awakes, 1);
    EXPECT_TRUE(after->found) << "Awake found the component added after it";
    EXPECT_EQ(before->colourAtAwake, 0) << "an edit changes only later instances";
    EXPECT_EQ(after->colourAtAwake, 7);
    EXPECT_EQ(after->found->colour, 7);
    EXPECT_EQ(edited->transform.position(), (Vector3{3, 4, 0}));
    EXPECT_FLOAT_EQ(edited->transform.rotationZ(), 30);

    after->speed = 9;
    EXPECT_EQ(after->speedAtStart, -1) << "Start waits for the frame";
    StepFrames(1);
    EXPECT_EQ(after->speedAtStart, 9);
    // The frame that ran Start must not wake the component a second time.
    EXPECT_EQ(after->awakes, 1);
}

TEST_F(InstantiateTest, UnderAParentThePositionAndRotationAreWorldValues) {
    OpenFirst();
    GameObject* parent = engine.CreateGameObject("Parent");
    // World (4, 6) lies (-6, 6) from this parent, so the local position must undo the scale of 2
    // and the 90 degree turn, and the local rotation must be 45 - 90 = -45. Taken as a local
    // value, 45 would come out as 135 in the world.
    parent->transform.localPosition = {10, 0, 0};
    parent->transform.localEulerAngles.z = 90;
    parent->transform.localScale = {2, 2, 1};
    GameObject* made = engine.Instantiate(ship, {4, 6}, 45, parent);
    ASSERT_EQ(made->parent(), parent);
    EXPECT_NEAR(made->transform.position().x, 4, 1e-4);
    EXPECT_NEAR(made->transform.position().y, 6, 1e-4);
    EXPECT_NEAR(made->transform.rotationZ(), 45, 1e-4);
}

TEST_F(InstantiateTest, AnAwakeThatInstantiatesWakesEveryComponentExactlyOnce) {
    auto inner = std::make_shared<Prefab>("Inner", [this](GameObject& root) { AddRecorder(&root, "inner"); });
    auto outer = std::make_shared<Prefab>("Outer", [this, inner](GameObject& root) {
        AddRecorder(&root, "first");
        // Setting inner after AddComponent works because Awake waits for the template function to
        // finish; otherwise the spawner would instantiate an empty reference. Recorders added
        // before and after it show whether the nested call loses or repeats an Awake on either
        // side.
        root.AddComponent<AwakeSpawner>()->inner = inner;
        AddRecorder(root.engine().CreateGameObject("Child", &root), "last");
    });
    struct Way {
        const char* name;
        bool inSceneBuild;
    };
    for (Way way : {Way{"from Instantiate", false}, Way{"from a scene build", true}}) {
        SCOPED_TRACE(way.name);
        // Both ways share one log, so entries left from the first would double the counts of the
        // second.
        log.clear();
        GameObject* made = nullptr;
        if (way.inSceneBuild) {
            OpenFirst([&](Engine& e) {
                MakeRecorder("sceneObject");
                made = e.Instantiate(outer, {0, 0});
            });
        } else {
            OpenFirst();
            made = engine.Instantiate(outer, {0, 0});
        }
        ASSERT_NE(made, nullptr);
        for (const char* label : {"first", "inner", "last"}) {
            int awakes = 0;
            for (auto& entry : log) awakes += entry == std::string(label) + ".Awake";
            EXPECT_EQ(awakes, 1) << label;
        }
        // An object made directly by the scene build, outside any template, must also wake just
        // once despite the nested calls.
        if (way.inSceneBuild) {
            EXPECT_EQ(Only("sceneObject.Awake").size(), 1u);
        }
        EXPECT_TRUE(made->GetComponent<AwakeSpawner>()->innerAwakeOnReturn);
    }
}

TEST_F(InstantiateTest, AMissingTemplateIsReportedAndMakesNothing) {
    OpenFirst();
    LogCapture captured;
    // Taken before both calls, so even an empty root object left behind by a failed one would
    // show.
    const size_t before = engine.objectCount();
    EXPECT_EQ(engine.Instantiate(PrefabRef{}, {0, 0}), nullptr);
    // A reference that is set but holds a default-made Prefab counts as missing too, so each call
    // adds one line to the log.
    EXPECT_EQ(engine.Instantiate(std::make_shared<Prefab>(), {0, 0}), nullptr);
    EXPECT_EQ(engine.objectCount(), before);
    EXPECT_EQ(captured.lines.size(), 2u);
    EXPECT_TRUE(captured.Contains("template is missing"));
}

}  // namespace
}  // namespace af::test

// The engine's lists of objects by tag against a walk over every object: whatever is made (by hand or
// from a template that tags what it builds), retagged, hidden, shown or removed, between frames or in
// the middle of one, and whatever a dying object does to its own tag, a search by tag gives exactly the
// objects the walk finds, in creation order.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/CoreTestSupport.h"
#include "platform/core/Prefab.h"

namespace af::test {
namespace {

const std::vector<std::string> kTags = {"Untagged", "Enemy", "Coin", "enemyBullet"};

// Takes another tag as it is removed (an object told it was hit, say, marks itself before it goes).
class RetagOnDestroy : public Component {
public:
    void OnDestroy() override { gameObject->tag = "Coin"; }
};

class TagListTest : public EngineFixture {
protected:
    std::vector<GameObject*> Walked(const std::string& tag) {
        std::vector<GameObject*> out;
        engine.ForEachActiveObject([&](GameObject& o) {
            if (o.tag == tag) out.push_back(&o);
        });
        return out;
    }
    void ExpectSearchesMatchTheWalk(int step) {
        for (const std::string& tag : kTags) {
            std::vector<GameObject*> visited;
            engine.ForEachActiveObjectWithTag(tag, [&](GameObject& o) { visited.push_back(&o); });
            const std::vector<GameObject*> walked = Walked(tag);
            ASSERT_EQ(engine.FindGameObjectsWithTag(tag), walked) << "tag " << tag << " at step " << step;
            ASSERT_EQ(visited, walked) << "tag " << tag << " at step " << step;
        }
    }

    GameObject* Pick() {
        std::erase_if(live, [](const Ref<GameObject>& r) { return !r; });
        if (live.empty()) return nullptr;
        return live[std::uniform_int_distribution<size_t>(0, live.size() - 1)(rng)].get();
    }
    const std::string& AnyTag() { return kTags[std::uniform_int_distribution<size_t>(0, kTags.size() - 1)(rng)]; }

    void RandomChange() {
        const int what = std::uniform_int_distribution<int>(0, 9)(rng);
        GameObject* o = Pick();
        if (what <= 2 || !o) {
            // A template tags its root and a child while it builds them; sometimes under another object.
            const std::string rootTag = AnyTag(), childTag = AnyTag();
            auto prefab = std::make_shared<Prefab>("Made", [rootTag, childTag](GameObject& root) {
                root.tag = rootTag;
                GameObject* child = root.engine().CreateGameObject("Part", &root);
                child->tag = childTag;
            });
            GameObject* made = engine.Instantiate(prefab, {}, 0, what == 0 ? o : nullptr);
            if (what == 1) made->AddComponent<RetagOnDestroy>();
            live.emplace_back(made);
            live.emplace_back(made->children().front());
        } else if (what <= 4) {
            o->tag = AnyTag();
        } else if (what <= 6) {
            o->SetActive(!o->activeSelf());
        } else {
            engine.Destroy(o);
        }
    }

    std::mt19937 rng{20261225};
    std::vector<Ref<GameObject>> live;
};

TEST_F(TagListTest, SearchesByTagFindWhatAWalkOverEveryObjectFinds) {
    int step = 0;
    OpenFirst([&](Engine&) {
        // Changes in the middle of a frame too: removed objects stay allocated until its end.
        MakeRecorder("Meddler")->onUpdate = [&](Recorder&) {
            for (int i = 0; i < 5; ++i) {
                RandomChange();
                ExpectSearchesMatchTheWalk(++step);
            }
        };
    });
    for (int frame = 0; frame < 200 && !HasFatalFailure(); ++frame) {
        for (int i = 0; i < 5; ++i) {
            RandomChange();
            ExpectSearchesMatchTheWalk(++step);
        }
        StepFrames(1);
        ExpectSearchesMatchTheWalk(++step);
    }
    // Some objects of every tag are still about, so the lists were never trivially empty.
    for (const std::string& tag : kTags) EXPECT_FALSE(Walked(tag).empty()) << tag;
}

}  // namespace
}  // namespace af::test

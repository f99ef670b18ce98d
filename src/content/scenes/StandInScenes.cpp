#include "content/scenes/StandInScenes.h"

#include "content/scenes/PersistentObjects.h"
#include "platform/core/Engine.h"
#include "progress/ApplicationManager.h"
#include "progress/SceneNumbers.h"

namespace af {
namespace {

// Leaves on its first frame, so the scene it stands in for is passed through in one frame.
class MenuStandIn : public Component {
public:
    void Start() override {
        ApplicationManager* record = ApplicationManager::GetInstance();
        if (record && record->selectedLevel < 1) record->selectedLevel = 1;
        engine().LoadScene(scenes::kGameplay);
    }
};

}  // namespace

void BuildMenuStandIn(Engine& engine) {
    EnsurePersistentObjects(engine);
    engine.CreateGameObject("MenuStandIn")->AddComponent<MenuStandIn>();
}

}  // namespace af

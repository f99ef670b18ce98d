#include "progress/ApplicationManager.h"

#include "menu/shop/Ability.h"
#include "menu/shop/Skin.h"
#include "menu/shop/Upgrade.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"

namespace af {

Ref<ApplicationManager> ApplicationManager::_instance;

ApplicationManager::ApplicationManager() = default;
ApplicationManager::~ApplicationManager() = default;

void ApplicationManager::Awake() {
    // A record placed in a later scene stays idle: the first one keeps the values set on it.
    if (_instance) return;
    _instance.Reset(this);
    engine().DontDestroyOnLoad(gameObject);
    Application::SetTargetFrameRate(60);
}

}  // namespace af

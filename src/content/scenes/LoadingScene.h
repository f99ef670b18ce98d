#pragma once
// The loading scene: a title, a bar that fills while a ship glides along it, and one tip line, shown
// for the loading scene component's pause before the handoff record's target opens.
#include <string>
#include <vector>

namespace af {
class Engine;

// The tips the loading screen cycles through, one per visit.
const std::vector<std::string>& LoadingTips();

void BuildLoadingScene(Engine& engine);

}  // namespace af

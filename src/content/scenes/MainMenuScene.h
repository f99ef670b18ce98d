#pragma once
// Scene 0, the main menu: the starfield behind one canvas holding the four screens (main menu with the
// statistics, level select with the galaxy map and its dialog, shop, settings with the tutorial), the
// fade, the menu music and the sound player, all driven by MainCanvasScript.
namespace af {
class Engine;

void BuildMainMenuScene(Engine& engine);

}  // namespace af

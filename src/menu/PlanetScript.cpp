/*
 * Fills one planet's label and button, and on a press hands its stage number to the menu's level
 * dialog; absent widgets or menu are skipped.
 */
#include "menu/PlanetScript.h"

#include "menu/MainCanvasScript.h"
#include "platform/math/NumberFormat.h"

namespace af {

void PlanetScript::set_Level(int value) {
    if (Text* t = levelText.get()) t->text = FormatN0(value);
    level = value;
}

void PlanetScript::set_Enabled(bool value) {
    if (Button* b = selectLevelButton.get()) b->interactable = value;
}

void PlanetScript::SelectLevel() {
    if (MainCanvasScript* menu = MainCanvasScript::instance.get()) menu->ShowLevelSelectionModal(level);
}

}  // namespace af

#include "content/scenes/StarfieldBackdrop.h"

#include <cmath>

#include "platform/core/Engine.h"

namespace af {

void StarfieldBackdrop::BuildGrid(const Sprite* sprite, int columnsEachSide, int rowsEachSide, Color color,
                                  int sortingOrder) {
    for (int row = -rowsEachSide; row <= rowsEachSide; ++row)
        for (int column = -columnsEachSide; column <= columnsEachSide; ++column) {
            GameObject* tile = engine().CreateGameObject("Tile", gameObject);
            auto* sr = tile->AddComponent<SpriteRenderer>();
            sr->sprite = sprite;
            sr->color = color;
            sr->sortingOrder = sortingOrder;
            sr->size = {tileSize, tileSize};
            tiles.emplace_back(sr);
            gridOffsets.push_back({float(column), float(row)});
            if (row == 0 && column == 0) tint.Reset(sr);
        }
}

void StarfieldBackdrop::LateUpdate() {
    Vector2 centre;
    if (GameObject* v = view.get()) centre = v->transform.position().xy();
    // The cell the camera is in; the grid covers it and its neighbours.
    Vector2 cell{std::floor(centre.x / tileSize + 0.5f) * tileSize, std::floor(centre.y / tileSize + 0.5f) * tileSize};
    Color color = tint ? tint->color : Color::white();
    for (size_t i = 0; i < tiles.size(); ++i) {
        SpriteRenderer* sr = tiles[i].get();
        if (!sr) continue;
        sr->color = color;
        sr->transform().SetPosition({cell.x + gridOffsets[i].x * tileSize, cell.y + gridOffsets[i].y * tileSize, 10});
    }
}

}  // namespace af

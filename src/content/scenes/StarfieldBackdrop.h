#pragma once
// The gameplay scene's backdrop: one starfield tile repeated in a grid that moves with the camera in
// whole tiles, so the stars stay put in the world and the ship is seen to fly past them. Each world
// column and each world row of tiles is mirrored or not by its index, so the tile does not repeat in
// plain columns. The run controller retints the centre tile (its backgroundColor); the other tiles
// copy that tint.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/SpriteRenderer.h"

namespace af {

class StarfieldBackdrop : public Component {
public:
    Ref<SpriteRenderer> tint;                // the tile whose colour the others follow
    std::vector<Ref<SpriteRenderer>> tiles;  // tiles[i] sits at gridOffsets[i] tiles from the camera's cell
    std::vector<Vector2> gridOffsets;
    Ref<GameObject> view;                    // what the grid stays around (the camera)
    float tileSize = 12;                     // world units

    // Makes the tiles as children of this object: columns and rows each side of the centre tile.
    void BuildGrid(const Sprite* sprite, int columnsEachSide, int rowsEachSide, Color color, int sortingOrder);
    void LateUpdate() override;
};

}  // namespace af

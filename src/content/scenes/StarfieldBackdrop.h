#pragma once
// The gameplay scene's backdrop: one starfield tile repeated in a grid that moves with the camera in
// whole tiles, so the stars stay put in the world and the ship is seen to fly past them. Each world
// column and each world row of tiles is mirrored or not by its index, so the tile does not repeat in
// plain columns. The run controller retints the centre tile (its backgroundColor); the other tiles
// copy that tint. Over the stars lies a soft nebula layer: its own seamless picture stretched over
// several screens, drifting at a fraction of the camera's speed, so its clouds never line up with the
// star tiles and no repeat of it fits in one view.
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
    std::vector<Ref<SpriteRenderer>> nebula;  // nebula[i] sits at nebulaOffsets[i] pieces from the view's
    std::vector<Vector2> nebulaOffsets;
    float nebulaSize = 76;                   // world units: over three view heights, not a whole tile count
    float nebulaParallax = 0.55f;            // how fast the nebula drifts past, against the stars

    // Makes the tiles as children of this object: columns and rows each side of the centre tile.
    void BuildGrid(const Sprite* sprite, int columnsEachSide, int rowsEachSide, Color color, int sortingOrder);
    // Makes the nebula layer: a 3x3 grid of pieces, drawn above the stars.
    void BuildNebula(const Sprite* sprite, int sortingOrder);
    void LateUpdate() override;

private:
    void PlaceNebula(Vector2 centre, Color color);
};

}  // namespace af

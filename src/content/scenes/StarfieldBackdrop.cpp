#include "content/scenes/StarfieldBackdrop.h"

#include <cmath>
#include <cstdint>

#include "platform/core/Engine.h"

namespace af {
namespace {

// Whether the tile of a world column (or row) is mirrored: a scrambled bit of the index, so the
// pattern never settles into a short period as the ship flies on.
bool Mirrored(int index) {
    uint32_t h = static_cast<uint32_t>(index) * 0x9E3779B1u;
    h ^= h >> 15;
    h *= 0x85EBCA77u;
    h ^= h >> 13;
    return (h & 1u) != 0;
}

}  // namespace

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

void StarfieldBackdrop::BuildNebula(const Sprite* sprite, int sortingOrder) {
    for (int row = -1; row <= 1; ++row)
        for (int column = -1; column <= 1; ++column) {
            auto* sr = engine().CreateGameObject("Nebula", gameObject)->AddComponent<SpriteRenderer>();
            sr->sprite = sprite;
            sr->sortingOrder = sortingOrder;
            sr->size = {nebulaSize, nebulaSize};
            nebula.emplace_back(sr);
            nebulaOffsets.push_back({float(column), float(row)});
        }
}

void StarfieldBackdrop::PlaceNebula(Vector2 centre, Color color) {
    // The layer's own origin trails the camera, so the clouds slide by slower than the stars.
    const Vector2 origin{centre.x * (1 - nebulaParallax), centre.y * (1 - nebulaParallax)};
    const int column0 = int(std::floor((centre.x - origin.x) / nebulaSize + 0.5f));
    const int row0 = int(std::floor((centre.y - origin.y) / nebulaSize + 0.5f));
    for (size_t i = 0; i < nebula.size(); ++i) {
        SpriteRenderer* sr = nebula[i].get();
        if (!sr) continue;
        sr->color = color;
        const int column = column0 + int(nebulaOffsets[i].x), row = row0 + int(nebulaOffsets[i].y);
        sr->transform().SetPosition({origin.x + float(column) * nebulaSize, origin.y + float(row) * nebulaSize, 10});
        sr->flipX = Mirrored(column + 104729);
        sr->flipY = Mirrored(row + 1299709);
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
        const Vector2 at{cell.x + gridOffsets[i].x * tileSize, cell.y + gridOffsets[i].y * tileSize};
        sr->transform().SetPosition({at.x, at.y, 10});
        // One tile repeated plainly shows its brightest stars in columns a tile apart. Mirroring whole
        // columns and whole rows breaks that up and keeps every seam: a seamless tile still meets itself, or its
        // mirror image, edge to edge.
        sr->flipX = Mirrored(int(std::lround(at.x / tileSize)));
        sr->flipY = Mirrored(int(std::lround(at.y / tileSize)) + 7919);
    }
    PlaceNebula(centre, color);
}

}  // namespace af

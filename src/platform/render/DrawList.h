#pragma once
// What one layer of a frame draws, in screen pixels, in order. Scene components and widgets fill it; the
// renderer turns it into as few draw calls as it can (consecutive quads of one page and blend mode go
// in one geometry call).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/render/Sprite.h"

namespace af {

enum class BlendMode : uint8_t { Alpha, Additive };
enum class TextAlign : uint8_t { Left, Center, Right };

struct DrawVertex {
    Vector2 position;  // screen pixels, y down
    Color color;
    Vector2 uv;        // 0..1 in the page
};

struct DrawCommand {
    enum class Kind : uint8_t { Geometry, Text } kind = Kind::Geometry;
    int page = -1;  // atlas page (-1: the white pixel)
    BlendMode blend = BlendMode::Alpha;
    uint32_t firstVertex = 0, vertexCount = 0;  // Geometry: triangles, three vertices each
    // Text
    std::string text;
    float fontSize = 0;           // pixels
    Color color;
    Vector2 boxMin, boxMax;       // the text's rectangle, screen pixels
    TextAlign align = TextAlign::Center;
    bool verticalCenter = true;
    int wrapWidth = 0;            // pixels; 0 keeps each line whole
    bool clipped = false;         // only the part inside clipMin..clipMax (screen pixels) is drawn
    Vector2 clipMin, clipMax;
};

class DrawList {
public:
    // A sprite (or part of it, in sprite-local 0..1 coordinates) mapped onto four screen corners
    // given counter-clockwise from bottom-left.
    void AddQuad(const Sprite* sprite, const Vector2 corners[4], Color color, BlendMode blend = BlendMode::Alpha,
                 Vector2 uvMin = {0, 0}, Vector2 uvMax = {1, 1});
    // An axis-aligned rectangle, top-left and bottom-right in screen pixels.
    void AddRect(const Sprite* sprite, Vector2 topLeft, Vector2 bottomRight, Color color,
                 BlendMode blend = BlendMode::Alpha, Vector2 uvMin = {0, 0}, Vector2 uvMax = {1, 1});
    // Raw triangles on a page (radial fills, rings); uv in page 0..1.
    void AddTriangles(int page, const std::vector<DrawVertex>& vertices, BlendMode blend = BlendMode::Alpha);
    void AddText(const std::string& text, float fontSize, Color color, Vector2 boxMin, Vector2 boxMax,
                 TextAlign align = TextAlign::Center, int wrapWidth = 0);
    void Clear();
    // Cuts everything in the list to a rectangle (screen pixels): triangles are cut at its edges, texts
    // are marked to be cut when drawn. The widgets inside a scroll view's mask go through this.
    void ClipTo(Vector2 min, Vector2 max);
    // Adds another list's drawing after this one's, merging geometry where page and blend agree.
    void Append(const DrawList& other);

    const std::vector<DrawVertex>& vertices() const { return vertices_; }
    const std::vector<DrawCommand>& commands() const { return commands_; }

private:
    DrawCommand& GeometryCommand(int page, BlendMode blend);
    std::vector<DrawVertex> vertices_;
    std::vector<DrawCommand> commands_;
};

// Something that draws over the world in screen space (the widget canvases, an advertisement card).
// The renderer asks every registered source for its layer each frame, lowest order first.
class ScreenLayerSource {
public:
    virtual ~ScreenLayerSource() = default;
    virtual void BuildScreenLayer(DrawList& out) = 0;
    virtual int screenLayerOrder() const { return 0; }
};
class ScreenLayers {
public:
    static void Add(ScreenLayerSource* source);
    static void Remove(ScreenLayerSource* source);
    static std::vector<ScreenLayerSource*> Sorted();
};

// Screen size in pixels of the current output (window or off-screen target).
class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int w, int h);  // set by the renderer
};

}  // namespace af

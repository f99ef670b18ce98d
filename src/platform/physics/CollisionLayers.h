#pragma once
// A layer collision matrix keyed by collision tag, the way engines let a game say which kinds of object
// meet: the game hands over plain data (the pairs of tags whose meetings nobody handles) and each tag
// gets a layer bit and a mask of the layers it still meets. Tags the table does not name share one
// layer that meets everything, so a kind of object the table has never heard of keeps all its pairs.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace af {

struct CollisionLayerTable {
    // Unordered pairs; a tag paired with itself means two objects of that tag never meet.
    std::vector<std::pair<std::string, std::string>> neverMeet;
};

struct CollisionFilter {
    uint32_t category = 1;  // layer bits
    uint32_t mask = ~0u;    // layers met
};

class CollisionLayers {
public:
    // Replaces the matrix. Only 31 tags can have layers of their own; pairs naming more are logged and
    // dropped, so those tags simply meet everything.
    void Set(const CollisionLayerTable& table);
    CollisionFilter FilterFor(const std::string& tag) const;

private:
    int LayerOf(const std::string& tag) const;  // -1 when unnamed
    std::vector<std::string> tags_;             // tags_[k] has layer bit k + 1
    std::vector<CollisionFilter> filters_;
};

}  // namespace af

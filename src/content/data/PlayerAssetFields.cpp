/*
 * Reads colours and sprite names out of a data file object, for fields that the general readers do
 * not cover. Each reader finds its key in the view's raw JSON, checks the shape and then the
 * contents, and reports faults through the view's Fail so they carry file and field. Single names
 * and lists share one check against the game's sprite list, which is fetched once and kept.
 */
#include "content/data/PlayerAssetFields.h"

#include <algorithm>
#include <cmath>

#include "content/art/SpriteNames.h"
#include "content/data/JsonParse.h"

namespace af {

namespace {

// Compares whole names exactly, so a difference in case alone is enough to refuse one.
bool IsSpriteName(const std::string& name) {
    static const std::vector<std::string_view> names = sprites::AllNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The value comes separately from its key because a list entry's key, such as "frames[1]", is only
// a label for errors and cannot be looked up.
std::string CheckedName(const AssetFields& fields, const std::string& key, const nlohmann::json& v) {
    if (!v.is_string() || v.get<std::string>().empty()) fields.Fail(key, "must be a sprite name, not " + DescribeJson(v));
    std::string name = v.get<std::string>();
    if (!IsSpriteName(name)) fields.Fail(key, "names no sprite of the game (" + DescribeJson(v) + ")");
    return name;
}

}  // namespace

Color ReadColor(const AssetFields& fields, const std::string& key) {
    auto it = fields.json().find(key);
    if (it == fields.json().end()) fields.Fail(key, "is missing");
    const nlohmann::json& v = *it;
    // Alpha has no default: a list of three numbers is refused.
    if (!v.is_array() || v.size() != 4) fields.Fail(key, "must be a list of four numbers [r, g, b, a]");
    float c[4];
    for (size_t i = 0; i < 4; ++i) {
        if (!v[i].is_number()) fields.Fail(key, "must hold numbers only, not " + DescribeJson(v[i]));
        double d = v[i].get<double>();
        // The bounds 0 and 1 themselves are allowed.
        if (!std::isfinite(d) || d < 0 || d > 1) fields.Fail(key, "must hold numbers from 0 to 1, not " + DescribeJson(v[i]));
        c[i] = static_cast<float>(d);
    }
    return {c[0], c[1], c[2], c[3]};
}

std::string ReadSpriteName(const AssetFields& fields, const std::string& key) {
    auto it = fields.json().find(key);
    if (it == fields.json().end()) fields.Fail(key, "is missing");
    return CheckedName(fields, key, *it);
}

std::vector<std::string> ReadSpriteNames(const AssetFields& fields, const std::string& key, size_t minCount,
                                         size_t maxCount) {
    auto it = fields.json().find(key);
    if (it == fields.json().end()) fields.Fail(key, "is missing");
    const nlohmann::json& v = *it;
    if (!v.is_array()) fields.Fail(key, "must be a list of sprite names");
    // Both limits are allowed, so a minCount of 0 accepts an empty list.
    if (v.size() < minCount || v.size() > maxCount)
        fields.Fail(key, "must hold " + std::to_string(minCount) + " to " + std::to_string(maxCount) +
                             " names, not " + std::to_string(v.size()));
    std::vector<std::string> out;
    // Keeps the file's order and any repeated names.
    for (size_t i = 0; i < v.size(); ++i) out.push_back(CheckedName(fields, key + "[" + std::to_string(i) + "]", v[i]));
    return out;
}

}  // namespace af

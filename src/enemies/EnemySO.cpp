/*
 * Turns one parsed JSON object into an EnemySO, or throws a FieldError that names the field at
 * fault. FromJson first refuses keys it does not know, then reads the name itself and the seven
 * numbers through ReadNumber. An asset is therefore returned only when every field was present, of
 * the right type and within its bounds.
 */
#include "enemies/EnemySO.h"

#include <cmath>
#include <sstream>

namespace af {
namespace {

// Generous bounds: wide enough for any tuning, narrow enough to catch a slipped digit or a sign.
constexpr float kMaxValue = 1e6f;

// Keeps the value quoted in an error to 40 bytes: a dump of 41 or more is cut to 37 and given
// "...".
std::string Shown(const nlohmann::json& v) {
    std::string s = v.dump();
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

float ReadNumber(const nlohmann::json& object, const char* key, float min, float max) {
    auto it = object.find(key);
    if (it == object.end()) throw EnemySO::FieldError(key, "is missing");
    if (!it->is_number()) throw EnemySO::FieldError(key, "must be a number, not " + Shown(*it));
    double v = it->get<double>();
    // Checked as a double, before the cast, so 1e300 is refused here and never reaches the
    // narrowing to float.
    if (!std::isfinite(v) || v < min || v > max) {
        std::ostringstream range;
        range << "must be between " << min << " and " << max << ", not " << Shown(*it);
        throw EnemySO::FieldError(key, range.str());
    }
    return static_cast<float>(v);
}

}  // namespace

EnemySO EnemySO::FromJson(const nlohmann::json& object) {
    if (!object.is_object()) throw FieldError("(asset)", "must be an object, not " + Shown(object));
    static const char* const kKeys[] = {"name",       "shipType",    "damage",     "fireRate",
                                        "health",     "attackRange", "scoreValue", "moneyValue"};
    // Runs before any field is read, so a misspelt "helth" is reported under that spelling and not
    // as a missing "health".
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const char* k : kKeys) known = known || it.key() == k;
        if (!known) throw FieldError(it.key(), "is not a field of an enemy asset (misspelt?)");
    }
    EnemySO so;
    auto name = object.find("name");
    if (name == object.end()) throw FieldError("name", "is missing");
    if (!name->is_string() || name->get<std::string>().empty())
        throw FieldError("name", "must be a non-empty text, not " + Shown(*name));
    so.name = name->get<std::string>();
    so.shipType = ReadNumber(object, "shipType", 0, 100);
    so.damage = ReadNumber(object, "damage", 0, kMaxValue);
    so.fireRate = ReadNumber(object, "fireRate", 0, kMaxValue);
    // An enemy with no hit points would die before it was ever seen.
    so.health = ReadNumber(object, "health", 0.001f, kMaxValue);
    so.attackRange = ReadNumber(object, "attackRange", 0, 1000);
    so.scoreValue = ReadNumber(object, "scoreValue", 0, kMaxValue);
    so.moneyValue = ReadNumber(object, "moneyValue", 0, kMaxValue);
    return so;
}

}  // namespace af

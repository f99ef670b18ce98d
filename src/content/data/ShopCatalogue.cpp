/*
 * Reads the shop's JSON file into lists of abilities, upgrades and skins, then hands them to the
 * ApplicationManager. Abilities are loaded first, because an upgrade may name one as its
 * requirement and is checked against that finished list. Abilities and upgrades share one running
 * list of claimed store keys, while skins keep a separate list of claimed numbers. Every entry is
 * read inside Named, which adds the entry's key or name to an error on its way out. The first bad
 * entry ends the load, so no partly filled catalogue is returned.
 */
#include "content/data/ShopCatalogue.h"

#include <algorithm>
#include <limits>

#include "content/data/JsonAsset.h"
#include "content/data/PlayerAssetFields.h"
#include "content/prefabs/PlayerShip.h"
#include "platform/render/Sprite.h"
#include "progress/ApplicationManager.h"

namespace af {

namespace {

// As an upper bound this leaves prices limited only by what an int can hold; the working limit is
// the lower bound of 0.
constexpr int kMaxInt = std::numeric_limits<int>::max();
constexpr int kMaxLevel = 1000000;

// The keys the ship reads its upgrades (floats) and abilities (1 when owned) under: an entry under any
// other key would sell something that never reaches play.
const std::vector<std::string> kUpgradeKeys = {"ATTACK_DMG", "CHARGE_RATE_SUPER_POWER_UPGRADE",
                                               "EXPLOSIVE_BULLET_RATE_UPGRADE", "EXPLOSIVE_RADIUS_UPGRADE",
                                               "MISSILE_RATE_UPGRADE"};
// No key stands in both lists, so an ability filed under an upgrade's key already fails in
// ReadKey. As each key can be claimed once, at most four abilities and five upgrades can load,
// although the arrays accept 64 entries.
const std::vector<std::string> kAbilityKeys = {"SUPER_POWER_UNLOCKED", "EXPLOSIVE_BULLET_UNLOCKED",
                                               "MISSILE_UNLOCKED", "EXPLOSIVE_MISSILE_UNLOCKED"};

bool Contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

std::string ListText(const std::vector<std::string>& list) {
    std::string out;
    for (const std::string& s : list) out += (out.empty() ? "" : ", ") + s;
    return out;
}

// The picture is optional: a panel without one keeps its template's.
const Sprite* ReadIcon(const AssetFields& f) {
    // A null result is the sign for "no picture in the data", so users of the entry must allow for
    // it.
    if (!f.json().contains("icon")) return nullptr;
    return SpriteLibrary::Get()[ReadSpriteName(f, "icon")];
}

// Store keys are shared by every entry: the second user of one is refused, whatever its kind.
void ClaimKey(const AssetFields& f, const std::string& key, std::vector<std::string>& used) {
    // The check comes before the push, so the first entry keeps the key and the error names the
    // later one.
    if (Contains(used, key)) f.Fail("prefsId", "\"" + key + "\" is used by an earlier entry; every key must be unique");
    used.push_back(key);
}

std::string ReadKey(const AssetFields& f, const std::vector<std::string>& allowed, const char* kind) {
    const std::string key = f.String("prefsId");
    if (!Contains(allowed, key))
        f.Fail("prefsId", "\"" + key + "\" is not a key the ship reads " + kind + " under (" + ListText(allowed) + ")");
    return key;
}

shop::Ability ReadAbility(const AssetFields& f, std::vector<std::string>& used) {
    // Refusing unknown fields matters most for the optional icon: a misspelt "icon" would
    // otherwise pass as an entry without a picture.
    f.OnlyKeys({"name", "prefsId", "description", "icon", "price"});
    shop::Ability a;
    a.name = f.String("name");
    a.prefsId = ReadKey(f, kAbilityKeys, "abilities");
    ClaimKey(f, a.prefsId, used);
    a.description = f.String("description");
    a.icon = ReadIcon(f);
    a.price = f.Int("price", 0, kMaxInt);
    return a;
}

shop::Upgrade ReadUpgrade(const AssetFields& f, std::vector<std::string>& used,
                          const std::vector<shop::Ability>& abilities) {
    f.OnlyKeys({"name", "prefsId", "description", "minimumLevel", "requiredAbilityPrefsId", "icon", "baseStatValue",
                "statValueMultiplier", "maxUpgradeLevel", "basePrice", "baseMultiplier"});
    shop::Upgrade u;
    u.name = f.String("name");
    u.prefsId = ReadKey(f, kUpgradeKeys, "upgrades");
    ClaimKey(f, u.prefsId, used);
    u.description = f.String("description");
    u.minimumLevel = f.Int("minimumLevel", 1, kMaxLevel);
    // Written out as "" when there is none, so a forgotten requirement is a missing field, not a silent gap.
    if (!f.json().contains("requiredAbilityPrefsId")) f.Fail("requiredAbilityPrefsId", "is missing (\"\" for none)");
    const nlohmann::json& required = f.json()["requiredAbilityPrefsId"];
    if (!required.is_string()) f.Fail("requiredAbilityPrefsId", "must be a text (\"\" for none)");
    u.requiredAbilityPrefsId = required.get<std::string>();
    // An empty text skips the search. Otherwise the ability must be sold here: "MISSILE_UNLOCKED"
    // is a key the ship reads, yet it is refused when no ability entry carries it.
    if (!u.requiredAbilityPrefsId.empty() &&
        std::none_of(abilities.begin(), abilities.end(),
                     [&](const shop::Ability& a) { return a.prefsId == u.requiredAbilityPrefsId; }))
        f.Fail("requiredAbilityPrefsId", "\"" + u.requiredAbilityPrefsId + "\" is no ability of this catalogue");
    u.icon = ReadIcon(f);
    u.baseStatValue = f.Float("baseStatValue", 0.001f, 1e6f);
    u.statValueMultiplier = f.Float("statValueMultiplier", 0.001f, 1e6f);
    u.maxUpgradeLevel = f.Int("maxUpgradeLevel", 0, kMaxLevel);
    u.basePrice = f.Int("basePrice", 0, kMaxInt);
    // A rate of 0 would make every price negative.
    u.baseMultiplier = f.Float("baseMultiplier", 0.001f, 10);
    return u;
}

// A skin's prefsId is a number, not a store key: it is the position in shipSkins.
shop::Skin ReadSkin(const AssetFields& f, const std::vector<PlayerSkinRef>& shipSkins, std::vector<int>& used) {
    f.OnlyKeys({"name", "prefsId", "unlockedAtLevel"});
    shop::Skin s;
    s.name = f.String("name");
    s.prefsId = f.Int("prefsId", 0, kMaxInt);
    // Must come before the indexing below. With three ship skins 0 to 2 pass and 3 fails; with an
    // empty list even 0 fails.
    if (s.prefsId >= int(shipSkins.size()))
        f.Fail("prefsId", std::to_string(s.prefsId) + " is outside the ship's skin list (0 to " +
                              std::to_string(int(shipSkins.size()) - 1) + ")");
    if (std::find(used.begin(), used.end(), s.prefsId) != used.end())
        f.Fail("prefsId", std::to_string(s.prefsId) + " is used by an earlier skin; every skin number must be unique");
    used.push_back(s.prefsId);
    // Only a plain pointer is kept, with no share in ownership, so something else must keep the
    // skin asset alive while the shop uses it.
    s.skinSo = shipSkins[size_t(s.prefsId)].get();
    s.unlockedAtLevel = f.Int("unlockedAtLevel", 1, kMaxLevel);
    return s;
}

// The entry's position says where; its name says which, for someone reading the message.
template <class Read>
auto Named(const AssetFields& f, Read read) {
    try {
        return read();
    } catch (const DataAssetError& e) {
        // Bound as const, where nlohmann's operator[] requires the key to exist; hence the
        // contains test ahead of each lookup.
        const nlohmann::json& j = f.json();
        std::string which;
        // dump() serves both kinds of prefsId: a store key comes out in quotes, skin number 3 as a
        // bare 3. A missing or null prefsId falls back to the name.
        if (j.contains("prefsId") && !j["prefsId"].is_null()) which = j["prefsId"].dump();
        else if (j.contains("name") && j["name"].is_string()) which = j["name"].dump();
        // With nothing to identify the entry, the original error goes on unchanged.
        if (which.empty()) throw;
        throw DataAssetError(e.file(), e.field(), e.problem() + " (entry " + which + ")");
    }
}

}  // namespace

ShopCatalogue LoadShopCatalogue(const std::vector<PlayerSkinRef>& shipSkins, const std::string& fileName) {
    AssetFields root = LoadJsonAsset(fileName);
    root.OnlyKeys({"abilities", "upgrades", "skins"});
    ShopCatalogue c;
    std::vector<std::string> keys;
    for (const AssetFields& f : root.Array("abilities", 0, 64))
        c.abilities.push_back(Named(f, [&] { return ReadAbility(f, keys); }));
    for (const AssetFields& f : root.Array("upgrades", 0, 64))
        c.upgrades.push_back(Named(f, [&] { return ReadUpgrade(f, keys, c.abilities); }));
    std::vector<int> skinNumbers;
    for (const AssetFields& f : root.Array("skins", 0, 64))
        c.skins.push_back(Named(f, [&] { return ReadSkin(f, shipSkins, skinNumbers); }));
    return c;
}

void FillShopCatalogue(ApplicationManager& record) {
    // The whole catalogue is loaded before the record is touched, so a bad file leaves its old
    // lists intact. The moves below replace those lists rather than add to them.
    ShopCatalogue c = LoadShopCatalogue(PlayerSkinAssets());
    record.upgrades = std::move(c.upgrades);
    record.abilities = std::move(c.abilities);
    record.skins = std::move(c.skins);
}

}  // namespace af

#include "content/data/MenuLinksAsset.h"

#include <algorithm>

#include "content/data/JsonAsset.h"

namespace af {

namespace {
// Checked here as well as when opened, so a bad address is found when the game starts, not when a
// player presses the button.
std::string WebLink(const AssetFields& root, const char* key) {
    std::string url = root.String(key);
    const bool secure = url.rfind("https://", 0) == 0 && url.size() > 8;
    const bool plain = std::none_of(url.begin(), url.end(), [](char c) { return c <= ' ' || c == '"' || c == '\''; });
    if (!secure || !plain) root.Fail(key, "must be a plain https:// address");
    return url;
}
}  // namespace

MenuLinks LoadMenuLinks(const std::string& fileName) {
    AssetFields root = LoadJsonAsset(fileName);
    root.OnlyKeys({"chatInvite", "video", "feedbackForm"});
    return {WebLink(root, "chatInvite"), WebLink(root, "video"), WebLink(root, "feedbackForm")};
}

}  // namespace af

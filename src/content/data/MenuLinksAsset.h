#pragma once
// The main menu's three outside links (chat group invite, video, feedback form) from
// assets/data/links.json. Each must be a plain https address; a bad file raises DataAssetError.
#include "menu/MainCanvasScript.h"

namespace af {

inline constexpr const char* kMenuLinksFile = "links.json";

MenuLinks LoadMenuLinks(const std::string& fileName = kMenuLinksFile);

}  // namespace af

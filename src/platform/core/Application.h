#pragma once
// Program-level services: the target frame rate, opening a link in the system's browser.
#include <functional>
#include <string>

namespace af {

class Application {
public:
    static void SetTargetFrameRate(int fps);
    static int targetFrameRate();
    // Opens the link in the system's browser; headless runs only log it. Only http(s) links are opened.
    static void OpenURL(const std::string& url);
    // Installed by the app: how a link is really opened (nullptr: log only).
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);
    static void Quit();
    static bool quitRequested();
};

}  // namespace af

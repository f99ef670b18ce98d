#pragma once
// Program-level services: the target frame rate, opening a link in the system's browser, full screen.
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
    // Installs the system's own browser (through SDL, never a shell) as the opener.
    static void UseSystemBrowser();
    // Asks for the window to fill the screen or not. Remembered, so a window opened later follows it;
    // headless runs have no window and only remember.
    static void SetFullScreen(bool fullScreen);
    static bool fullScreen();
    // Installed by the app: how the window really changes (nullptr: remember only).
    static void SetFullScreenHandler(std::function<void(bool)> handler);
    static void Quit();
    static bool quitRequested();
};

}  // namespace af

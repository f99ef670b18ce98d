/*
 * Keeps program-wide settings in function-local statics and forwards changes to whatever is
 * installed: the current Engine for the frame rate, an opener for links, a handler for full
 * screen. With none installed, the calls still work by remembering the value or logging.
 */
#include "platform/core/Application.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"

namespace af {
namespace {
// Built on first use, so it is ready even if called while other globals are being initialised.
std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}
bool& QuitFlag() {
    static bool quit = false;
    return quit;
}
struct FullScreenState {
    bool on = false;
    std::function<void(bool)> handler;
};
FullScreenState& FullScreen() {
    static FullScreenState state;
    return state;
}
int& FallbackFrameRate() {
    static int fps = 60;
    return fps;
}
}  // namespace

void Application::SetTargetFrameRate(int fps) {
    // Out-of-range rates are pulled in, so 0 becomes 1.
    fps = std::clamp(fps, 1, 1000);
    if (Engine* e = Engine::CurrentOrNull()) e->time.targetFrameRate = fps;
    // Stored even when an engine exists, so the rate can still be read once there is none.
    FallbackFrameRate() = fps;
}

int Application::targetFrameRate() {
    if (Engine* e = Engine::CurrentOrNull()) return e->time.targetFrameRate;
    return FallbackFrameRate();
}

void Application::OpenURL(const std::string& url) {
    // Links come from settings and data files: only web links are handed to the system, and never
    // through a shell, so a crafted value cannot run a command.
    bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    // Where char is signed, bytes from 0x80 up are negative and are refused too.
    bool clean = std::none_of(url.begin(), url.end(), [](char c) { return c <= ' ' || c == '"' || c == '\''; });
    if (!web || !clean) {
        Debug::Log("OpenURL: refused a link that is not a plain web address: " + url);
        return;
    }
    // Calling an empty std::function would throw.
    if (!Opener()) {
        Debug::Log("OpenURL: " + url);
        return;
    }
    if (!Opener()(url)) Debug::Log("OpenURL: the system could not open " + url);
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) { Opener() = std::move(opener); }

void Application::UseSystemBrowser() {
    SetUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
}
void Application::SetFullScreen(bool fullScreen) {
    FullScreenState& s = FullScreen();
    // Set before the handler runs, so a handler that reads fullScreen() sees the new state.
    s.on = fullScreen;
    if (s.handler) s.handler(fullScreen);
}

bool Application::fullScreen() { return FullScreen().on; }

void Application::SetFullScreenHandler(std::function<void(bool)> handler) {
    FullScreenState& s = FullScreen();
    s.handler = std::move(handler);
    // Applies the remembered state at once, so a request made before the handler was installed is
    // not lost.
    if (s.handler) s.handler(s.on);
}

// Only raises a flag for quitRequested to report; nothing here lowers it again.
void Application::Quit() { QuitFlag() = true; }
bool Application::quitRequested() { return QuitFlag(); }

}  // namespace af

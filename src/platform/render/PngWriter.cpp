#include "platform/render/PngWriter.h"

#include <SDL.h>

#if !ASTROFRAY_NO_SDL_IMAGE
#include <SDL_image.h>
#include <dlfcn.h>

#include <mutex>
#endif

namespace af {

#if ASTROFRAY_NO_SDL_IMAGE
bool WritePng(SDL_Surface*, const std::string& path, std::string& error) {
    // The browser build has no PNG writer; its pictures are taken by the browser.
    error = "this build cannot write " + path + " (no PNG support)";
    return false;
}
#else
namespace {

constexpr const char* kLibrary = "libSDL2_image-2.0.so.0";

struct ImageLibrary {
    decltype(&IMG_SavePNG) savePng = nullptr;
    std::string error;  // why it could not be loaded; empty once it is
};

ImageLibrary Load() {
    ImageLibrary library;
    // Never closed: a program that took one screenshot may take another.
    void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        library.error = std::string("the image library could not be loaded (") + (why ? why : kLibrary) + ")";
        return library;
    }
    library.savePng = reinterpret_cast<decltype(&IMG_SavePNG)>(dlsym(handle, "IMG_SavePNG"));
    if (!library.savePng) library.error = std::string("the image library ") + kLibrary + " has no PNG writer";
    return library;
}

const ImageLibrary& Library() {
    static std::once_flag once;
    static ImageLibrary library;
    std::call_once(once, [] { library = Load(); });
    return library;
}

}  // namespace

bool WritePng(SDL_Surface* picture, const std::string& path, std::string& error) {
    const ImageLibrary& library = Library();
    if (!library.savePng) {
        error = "could not write " + path + ": " + library.error;
        return false;
    }
    // SDL_image reports through SDL's error string.
    if (library.savePng(picture, path.c_str()) == 0) return true;
    error = "could not write " + path + ": " + SDL_GetError();
    return false;
}
#endif

}  // namespace af

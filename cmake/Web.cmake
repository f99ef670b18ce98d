# The browser build (emscripten): the runtime's libraries come from build/web-deps (made from Debian's
# sources by scripts/setup-web) as imported targets under the names the native build's packages give
# them, so the layers link the same way. There are no threads; OpenAL is emscripten's own.
set(ASTROFRAY_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Libraries built by scripts/setup-web")
foreach(lib SDL2 SDL2_ttf freetype sqlite3)
  if(NOT EXISTS "${ASTROFRAY_WEB_DEPS}/lib/lib${lib}.a")
    message(FATAL_ERROR "${ASTROFRAY_WEB_DEPS}/lib/lib${lib}.a is missing: run scripts/setup-web first")
  endif()
endforeach()

# Exceptions are off by default in emscripten; the game reports bad data files through them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# clang 14 and its libc++: the coroutine header's fallback is expected, and the threads' bookkeeping of
# the worker classes is unused where tasks run inline.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-unused-private-field)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE "${ASTROFRAY_WEB_DEPS}/include/SDL2")
target_link_libraries(PkgConfig::SDL2 INTERFACE "${ASTROFRAY_WEB_DEPS}/lib/libSDL2_ttf.a"
  "${ASTROFRAY_WEB_DEPS}/lib/libfreetype.a" "${ASTROFRAY_WEB_DEPS}/lib/libSDL2.a")
# No SDL2_image: the page takes its pictures through the browser.
target_compile_definitions(PkgConfig::SDL2 INTERFACE ASTROFRAY_NO_SDL_IMAGE=1)

add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
target_link_libraries(PkgConfig::OPENAL INTERFACE -lopenal)

add_library(SQLite::SQLite3 INTERFACE IMPORTED)
target_include_directories(SQLite::SQLite3 INTERFACE "${ASTROFRAY_WEB_DEPS}/include")
target_link_libraries(SQLite::SQLite3 INTERFACE "${ASTROFRAY_WEB_DEPS}/lib/libsqlite3.a")

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${ASTROFRAY_WEB_DEPS}/include")

add_library(Threads::Threads INTERFACE IMPORTED)
# No libcurl: the online leaderboard is left out of the browser build.
add_library(CURL::libcurl INTERFACE IMPORTED)

# The program: our page, the data files and the font preloaded at the root of the file system (where
# the game looks for them in the browser), saves on IndexedDB, runnable by node for headless runs.
set(CMAKE_EXECUTABLE_SUFFIX ".html")
set(ASTROFRAY_WEB_SHELL "${CMAKE_SOURCE_DIR}/web/shell.html")
add_link_options(
  "--shell-file=${ASTROFRAY_WEB_SHELL}" "--js-library=${CMAKE_SOURCE_DIR}/web/webgl_fast.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/data@/assets/data"
  "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf@/DejaVuSans-Bold.ttf"
  -lidbfs.js -sFORCE_FILESYSTEM=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sEXIT_RUNTIME=1
  -sENVIRONMENT=web,node -sMINIFY_HTML=0 "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']")

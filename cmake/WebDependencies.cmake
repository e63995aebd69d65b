# The libraries of the WebAssembly build, under the same target names the
# desktop build finds on the system: SDL2, SQLite and Dear ImGui built for
# WebAssembly by scripts/setup-web into build/web-deps/prefix, the header-only
# libraries through that prefix, OpenGL ES 3 (WebGL 2) from Emscripten.
set(STRATUM_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Where scripts/setup-web installs the WebAssembly libraries")
set(web_prefix "${STRATUM_WEB_PREFIX}")
foreach(lib SDL2 sqlite3 imgui)
  if(NOT EXISTS "${web_prefix}/lib/lib${lib}.a")
    message(FATAL_ERROR "${web_prefix}/lib/lib${lib}.a is missing: run scripts/setup-web first")
  endif()
endforeach()

add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION "${web_prefix}/lib/libSDL2.a"
  INTERFACE_INCLUDE_DIRECTORIES "${web_prefix}/include/SDL2")
add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${web_prefix}/lib/libsqlite3.a"
  INTERFACE_INCLUDE_DIRECTORIES "${web_prefix}/include")
add_library(imgui STATIC IMPORTED)
set_target_properties(imgui PROPERTIES IMPORTED_LOCATION "${web_prefix}/lib/libimgui.a"
  INTERFACE_INCLUDE_DIRECTORIES "${web_prefix}/include/imgui")

add_library(stratum_web_headers INTERFACE)
target_include_directories(stratum_web_headers INTERFACE "${web_prefix}/include")
# fmt and spdlog header-only, as Debian's spdlog is built on the external fmt.
target_compile_definitions(stratum_web_headers INTERFACE FMT_HEADER_ONLY SPDLOG_FMT_EXTERNAL)
foreach(target glm::glm fmt::fmt nlohmann_json::nlohmann_json spdlog::spdlog CLI11::CLI11)
  add_library(${target} ALIAS stratum_web_headers)
endforeach()
# The page runs on the browser's one thread; nothing links pthreads.
add_library(Threads::Threads INTERFACE IMPORTED)
# libepoxy's header name, answered by Emscripten's OpenGL ES 3 headers.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
set_target_properties(PkgConfig::EPOXY PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${PROJECT_SOURCE_DIR}/cmake/web/include")
# stb's implementations are compiled by the engine's web sources.
set(STB_LIBRARY "")

# Exceptions are caught at the component and driver boundaries, as on the desktop.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Routines resume one another by tail calls (symmetric transfer), which
# WebAssembly has as a feature every current browser runs.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
# This clang finds the coroutine types through <coroutine>'s names for the
# experimental ones (cmake/web/include/coroutine) and says so each time.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The browser build: targets for the libraries the game links, made from the
# WebAssembly prefix that scripts/web/deps.sh builds from Debian's sources
# (QV_WEB_PREFIX), with the same names the desktop build finds, so that the
# modules below need no branch of their own. Header-only libraries are copied
# into the prefix by the same script.
set(QV_WEB ON)
set(QV_BENCH OFF)
set(QV_HEADLESS_ONLY OFF)
if(NOT QV_WEB_PREFIX)
  message(FATAL_ERROR "QV_WEB_PREFIX: the WebAssembly library prefix (build-web/deps/prefix)")
endif()
set(_p ${QV_WEB_PREFIX})

function(qv_web_lib target)
  set(_libs)
  foreach(_name ${ARGN})
    set(_f ${_p}/lib/lib${_name}.a)
    if(NOT EXISTS ${_f})
      message(FATAL_ERROR "web: ${_f} is missing; run scripts/web/deps.sh")
    endif()
    list(APPEND _libs ${_f})
  endforeach()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${_libs}"
                                             INTERFACE_INCLUDE_DIRECTORIES "${_p}/include")
endfunction()

qv_web_lib(box2d::box2d box2d)
qv_web_lib(libzip::zip zip z)
qv_web_lib(ZLIB::ZLIB z)
qv_web_lib(OpenSSL::Crypto crypto)
qv_web_lib(qv_web_sleef sleef)
qv_web_lib(qv_web_recast Recast)
qv_web_lib(qv_web_detour Detour)
# SDL2 and its libraries as the desktop's pkg-config target; SDL's headers sit
# in include/SDL2 and are included as <SDL.h>.
qv_web_lib(PkgConfig::SDL2 SDL2_ttf freetype SDL2_image SDL2_mixer SDL2)
set_property(TARGET PkgConfig::SDL2 APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${_p}/include/SDL2)
# Header-only.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_p}/include)
# The page has no threads (no shared memory without special headers), no
# curl (requests go through the browser's fetch) and no OpenGL library
# (WebGL2 comes with the runtime).
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
add_library(CURL::libcurl INTERFACE IMPORTED GLOBAL)
add_library(OpenGL::GL INTERFACE IMPORTED GLOBAL)

set(RECAST_INCLUDE_DIR ${_p}/include/recastnavigation)
set(RECAST_LIB qv_web_recast)
set(DETOUR_LIB qv_web_detour)
set(SLEEF_INCLUDE_DIR ${_p}/include)
set(SLEEF_LIB qv_web_sleef)

# The game catches its table, save and network errors: C++ exceptions on.
# Its routines hand over from one coroutine to the next by a tail call
# (symmetric transfer), which WebAssembly has as its tail-call feature
# (Chrome and Android's WebView 112, Firefox 121, Safari 18.2).
add_compile_options(-fexceptions -mtail-call)
add_link_options(-fexceptions -mtail-call)

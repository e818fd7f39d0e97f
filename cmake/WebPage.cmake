# The page: quivra.js and quivra.wasm beside the shell page (index.html). The
# resources and fonts are packed into quivra.data by scripts/web.sh.
set(_page ${CMAKE_SOURCE_DIR}/src/platform/web/page)
add_executable(quivra ${CMAKE_SOURCE_DIR}/src/app/main_web.cpp)
target_link_libraries(quivra PRIVATE qv_app qv_platform_sdl qv_platform_web)
set_target_properties(quivra PROPERTIES SUFFIX ".js")
target_link_options(quivra PRIVATE
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
  -sTOTAL_STACK=1MB
  # SDL's audio resumes the page's audio context on the first touch or key
  # with a runtime helper that the linker must be told to keep.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_page}/library_funcs.json
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=FS
  -sUSE_SDL=0
  -fexceptions
  --pre-js ${_page}/pre.js)
set_property(TARGET quivra APPEND PROPERTY LINK_DEPENDS ${_page}/pre.js)

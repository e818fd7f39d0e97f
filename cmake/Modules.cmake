include(GoogleTest)
# One static library per source folder, its files found by glob so that
# adding a file needs no edit here.
# A sub-folder that is a module of its own (declared earlier) is left out of
# its parent folder's module. A variable <name>_EXCLUDE, when set, is a
# regular expression of the folder's files that this build leaves out.
function(qv_module name dir)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(${name}_EXCLUDE)
    list(FILTER _src EXCLUDE REGEX "${${name}_EXCLUDE}")
  endif()
  get_property(_claimed GLOBAL PROPERTY QV_MODULE_DIRS)
  foreach(_c ${_claimed})
    string(FIND "${_c}" "${dir}/" _at)
    if(_at EQUAL 0)
      list(FILTER _src EXCLUDE REGEX "/${_c}/")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY QV_MODULE_DIRS ${dir})
  if(NOT _src)
    # A folder still without code builds an empty library.
    set(_src ${CMAKE_BINARY_DIR}/qv_empty.cpp)
    if(NOT EXISTS ${_src})
      file(WRITE ${_src} "// intentionally empty\n")
    endif()
  endif()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  if(ARGN)
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# One GoogleTest binary per tests/<folder>, registered with CTest. Tests that
# need a window or the sound mixer (files named window_*_test.cpp and
# mixer_*_test.cpp) are left out of a headless-only build. QV_RUN_PREFIX is what runs one of this build's programs from a test:
# nothing natively, the emulator in a cross build.
function(qv_test_suite name dir)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(QV_HEADLESS_ONLY)
    list(FILTER _src EXCLUDE REGEX "/(window|mixer)_[^/]*_test\\.cpp$")
  endif()
  if(NOT _src)
    return()
  endif()
  set(_run_prefix "")
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " _run_prefix)
    string(APPEND _run_prefix " ")
  endif()
  # The shared main fails a test on an error it did not declare.
  add_executable(${name} ${_src} ${CMAKE_SOURCE_DIR}/tests/support/test_main.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN} qv_platform_core GTest::gtest GTest::gmock)
  # Test code is fixtures and checks: light optimisation with line tables
  # and a shared precompiled GoogleTest header build it in a fraction of the
  # time; the game's libraries it links keep the build's own flags.
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1 -g1>)
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  target_compile_definitions(${name} PRIVATE QV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             QV_RES_DIR="${QV_RES_DIR}"
                                             QV_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
                                             QV_RUN_PREFIX="${_run_prefix}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS ${dir})
endfunction()

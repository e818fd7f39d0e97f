include(GoogleTest)
# One static library per source folder, its files found by glob so that
# adding a file needs no edit here.
# A sub-folder that is a module of its own (declared earlier) is left out of
# its parent folder's module.
function(qv_module name dir)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${dir}/*.cpp)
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

# One GoogleTest binary per tests/<folder>, registered with CTest.
function(qv_test_suite name dir)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE QV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             QV_RES_DIR="${QV_RES_DIR}"
                                             QV_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS ${dir})
endfunction()

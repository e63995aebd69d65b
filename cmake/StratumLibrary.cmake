# One static library per source folder. Sources are globbed so adding a file
# needs no CMake edit; dependencies are declared explicitly so the layering
# (engine below game folders, shell and then run on top) is enforced by the linker.
function(stratum_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # A folder whose first sources have not landed yet: headers only.
    add_library(stratum_${name} INTERFACE)
    target_include_directories(stratum_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(stratum_${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(stratum_${name} STATIC ${sources})
  target_include_directories(stratum_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(stratum_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# One test executable per folder of tests/, registered with CTest case by case.
function(stratum_tests name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  target_include_directories(${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name}_tests PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  # Test programs find the designer data wherever they are started from.
  target_compile_definitions(${name}_tests PRIVATE STRATUM_SOURCE_ASSETS="${PROJECT_SOURCE_DIR}/assets")
  include(GoogleTest)
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60)
endfunction()

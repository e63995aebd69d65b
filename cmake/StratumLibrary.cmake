# One static library per source folder. Sources are globbed so adding a file
# needs no CMake edit; dependencies are declared explicitly so the layering
# (engine below game folders, shell and then run on top) is enforced by the linker.
#
# Each library sees only its own headers and those of the libraries it links:
# its folder reaches the compiler through an include root of its own in the
# build tree (build/include/NAME/FOLDER, a link to src/FOLDER), so including a
# folder the library does not build on fails to compile. The direct links are
# written to build/layering/links.txt for the test that checks every include.
function(stratum_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  endif()
  set(links "")
  foreach(dep ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
    if(dep MATCHES "^stratum_(.+)$")
      list(APPEND links ${CMAKE_MATCH_1})
    endif()
  endforeach()
  list(JOIN links " " links)
  set_property(GLOBAL APPEND PROPERTY STRATUM_LAYER_LINKS "${folder}: ${links}")
  # A web/ folder holds the parts only the browser build has.
  if(NOT EMSCRIPTEN)
    list(FILTER sources EXCLUDE REGEX "/web/[^/]*\\.cpp$")
  endif()
  if(NOT sources)
    # A folder whose first sources have not landed yet: headers only.
    add_library(stratum_${name} INTERFACE)
    target_include_directories(stratum_${name} INTERFACE ${root})
    target_link_libraries(stratum_${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(stratum_${name} STATIC ${sources})
  target_include_directories(stratum_${name} PUBLIC ${root})
  target_link_libraries(stratum_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# Writes the links every stratum_library declared; call once all are declared.
function(stratum_write_layer_links)
  get_property(lines GLOBAL PROPERTY STRATUM_LAYER_LINKS)
  list(JOIN lines "\n" content)
  file(WRITE ${PROJECT_BINARY_DIR}/layering/links.txt.new "${content}\n")
  file(COPY_FILE ${PROJECT_BINARY_DIR}/layering/links.txt.new ${PROJECT_BINARY_DIR}/layering/links.txt ONLY_IF_DIFFERENT)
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

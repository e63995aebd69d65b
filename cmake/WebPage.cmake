# The web page: stratum.js, stratum.wasm and stratum.data (assets/: the
# designer data and the fonts), beside the page's own files from web/, all in
# STRATUM_WEB_OUTPUT (build/web). Emscripten's HTML output is not used: the
# page is ours (web/index.html).
set(STRATUM_WEB_OUTPUT "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Where the web page is written")
add_executable(stratum ${CMAKE_CURRENT_SOURCE_DIR}/web_main.cpp)
target_link_libraries(stratum PRIVATE stratum_run)
set_target_properties(stratum PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${STRATUM_WEB_OUTPUT}")
target_link_options(stratum PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['ccall','FS']"
  # dynCall, through which SDL's Web Audio callback calls the program; in a
  # response file, where its "$" reaches Emscripten untouched by the shell.
  "@${PROJECT_SOURCE_DIR}/cmake/web/link-settings.rsp"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/stratum-pre.js"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets")
set_property(TARGET stratum APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/stratum-pre.js)
# The page's own files, copied whenever they change.
file(GLOB page_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*)
list(FILTER page_files EXCLUDE REGEX "stratum-pre\\.js$")
foreach(file ${page_files})
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${STRATUM_WEB_OUTPUT}/${name} COMMAND ${CMAKE_COMMAND} -E copy ${file} ${STRATUM_WEB_OUTPUT}/${name}
    DEPENDS ${file} VERBATIM)
  list(APPEND page_outputs ${STRATUM_WEB_OUTPUT}/${name})
endforeach()
add_custom_target(stratum_page ALL DEPENDS ${page_outputs})
# Emscripten's JavaScript optimiser needs acorn, which Debian's node-acorn
# puts where Debian's Node looks, not where another Node does.
set_property(TARGET stratum PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

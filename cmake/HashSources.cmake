# Writes OUTPUT: a header defining NAME as the first 16 hex digits of the
# SHA-256 of the files in SOURCES (";"-separated), rewritten only on change,
# so a cache made by code can tell that the code changed.
set(text "")
foreach(source ${SOURCES})
  file(READ ${source} content)
  string(APPEND text "${content}")
endforeach()
string(SHA256 digest "${text}")
string(SUBSTRING ${digest} 0 16 digest)
set(header "// Generated from the sources' hash; do not edit.\n#pragma once\n#define ${NAME} 0x${digest}ull\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT "${old}" STREQUAL "${header}")
  file(WRITE ${OUTPUT} "${header}")
endif()

# Writes OUTPUT: a C++ source defining engine::EmbeddedShaderFiles() with the
# text of every .glsl file in DIRECTORY, by file name, so the game reads no
# shader file at run time. Rewritten only on change.
file(GLOB SOURCES ${DIRECTORY}/*.glsl)
set(entries "")
list(SORT SOURCES)
foreach(source ${SOURCES})
  get_filename_component(name ${source} NAME)
  file(READ ${source} content)
  if(content MATCHES "\\)glsl\"")
    message(FATAL_ERROR "${source} holds the raw string's end marker )glsl\"")
  endif()
  string(APPEND entries "    {\"${name}\", R\"glsl(${content})glsl\"},\n")
endforeach()
set(text "// Generated from src/engine/render/shaders; do not edit.
#include \"engine/render/ShaderSource.h\"

namespace engine {
namespace {
constexpr ShaderFile kFiles[] = {
${entries}};
}  // namespace

std::span<const ShaderFile> EmbeddedShaderFiles() { return kFiles; }

}  // namespace engine
")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT "${old}" STREQUAL "${text}")
  file(WRITE ${OUTPUT} "${text}")
endif()

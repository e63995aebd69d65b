# Writes OUT as a header defining STRATUM_COMMIT, the checkout's short commit
# (with "-dirty" when it has uncommitted changes), or "unknown" outside a git
# checkout. The file is rewritten only when the text changes, so a build that
# changed nothing recompiles nothing. Run at build time: -DSOURCE_DIR= -DOUT=
set(commit "unknown")
if(DEFINED STRATUM_COMMIT AND NOT STRATUM_COMMIT STREQUAL "")
  set(commit "${STRATUM_COMMIT}")
else()
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse --short=10 HEAD
      OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
    if(NOT failed AND NOT head STREQUAL "")
      set(commit "${head}")
      execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" diff --quiet HEAD --
        RESULT_VARIABLE dirty ERROR_QUIET)
      if(dirty)
        set(commit "${commit}-dirty")
      endif()
    endif()
  endif()
endif()
set(text "// Made by cmake/CommitId.cmake at build time.\n#define STRATUM_COMMIT \"${commit}\"\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()

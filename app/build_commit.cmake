# Writes OUTPUT, a header defining SCHOOLRUN_BUILD_COMMIT: the source tree's commit (marked
# when files differ from it), or "" when the tree is not a git checkout or git is missing.
# The file is rewritten only when its text changes, so nothing recompiles for nothing.
set(commit "")
find_program(GIT_EXECUTABLE git)
if(GIT_EXECUTABLE)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE head RESULT_VARIABLE head_failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT head_failed AND head)
    set(commit ${head})
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} status --porcelain --untracked-files=no
                    OUTPUT_VARIABLE changes RESULT_VARIABLE status_failed ERROR_QUIET)
    if(NOT status_failed AND changes)
      string(APPEND commit ", with changes")
    endif()
  endif()
endif()
set(text "#define SCHOOLRUN_BUILD_COMMIT \"${commit}\"\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old_text)
endif()
if(NOT text STREQUAL "${old_text}")
  file(WRITE ${OUTPUT} "${text}")
endif()

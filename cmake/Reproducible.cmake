# Two builds of the same sources give the same package, byte for byte,
# wherever and whenever they run: nothing the build writes may carry the
# folder it ran in or the day it ran.
#
# VELTRANO_SOURCE_DATE_EPOCH is the one date the build writes where a date is
# wanted (the manual pages, the package's file times): $SOURCE_DATE_EPOCH
# when the configuration runs with it set, else the last commit's date in a
# git checkout (configuration runs again when HEAD moves, so it follows
# new commits), else the date of the Debian changelog's latest entry, which a
# release of the sources without git carries.

function(veltrano_source_date_epoch out)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
      message(FATAL_ERROR "SOURCE_DATE_EPOCH is '$ENV{SOURCE_DATE_EPOCH}', not seconds since 1970")
    endif()
    set(${out} $ENV{SOURCE_DATE_EPOCH} PARENT_SCOPE)
    return()
  endif()
  find_package(Git QUIET)
  if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status ERROR_QUIET)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --path-format=absolute --git-path logs/HEAD
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE head_log OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(status EQUAL 0 AND epoch MATCHES "^[0-9]+$")
      if(EXISTS "${head_log}")
        set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${head_log})
      endif()
      set(${out} ${epoch} PARENT_SCOPE)
      return()
    endif()
  endif()
  # " -- name <address>  Mon, 14 Dec 2026 12:00:00 +0000", the entry's signature.
  file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog signature REGEX "^ -- " LIMIT_COUNT 1)
  string(REGEX REPLACE "^ -- .*>  " "" date "${signature}")
  execute_process(COMMAND date -u -d "${date}" +%s
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "no date for the build: set SOURCE_DATE_EPOCH (packaging/changelog's '${date}' is none)")
  endif()
  set(${out} ${epoch} PARENT_SCOPE)
endfunction()

veltrano_source_date_epoch(VELTRANO_SOURCE_DATE_EPOCH)
message(STATUS "veltrano: the build's date is ${VELTRANO_SOURCE_DATE_EPOCH} (SOURCE_DATE_EPOCH)")

# No build folder in what is compiled: __FILE__, debug information and
# assembler file names name the sources from the source folder (".") and
# the build folder ("build"). The build folder comes last: inside the
# source folder (build/, the usual place) it is the longer match, and the
# compilers take the last map that matches.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)

# Folders that an install makes get the same mode whatever the umask of the
# one who builds (the Debian package takes its folders' modes from them).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Adds every direct sub-folder of the current source folder that has its own
# CMakeLists.txt, so a new tool, test area or benchmark needs no edit here.
function(veltrano_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir ${children})
    if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# veltrano_test(NAME SOURCES a.cpp b.cpp [LIBS x y] [GL] [TIMEOUT SECONDS])
# One GoogleTest executable, each test case registered with CTest. GL tests
# link the support library, which opens an off-screen context (or, for the
# window's own tests, a hidden window on a private Xvfb when there is no
# display). Tests run in the run folder, beside the show's data.
# Every case has a time limit (300 s unless TIMEOUT says otherwise), so a
# frame loop that never ends fails instead of stalling the run.
function(veltrano_test name)
  cmake_parse_arguments(ARG "GL" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE veltrano_engine GTest::gtest_main ${ARG_LIBS})
  if(ARG_GL)
    target_link_libraries(${name} PRIVATE veltrano_test_support)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${VELTRANO_RUN_DIR} DISCOVERY_TIMEOUT 120
                       PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()

# veltrano_benchmark(NAME SOURCES a.cpp [LIBS x y])
function(veltrano_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE veltrano_engine benchmark::benchmark ${ARG_LIBS})
endfunction()

# veltrano_install_data(FILES a b ...)
# Installs files of the run folder into the installed data folder, each at
# the same place relative to it (so shaders/x.vsp stays in shaders/).
function(veltrano_install_data)
  cmake_parse_arguments(ARG "" "" "FILES" ${ARGN})
  foreach(file ${ARG_FILES})
    file(RELATIVE_PATH relative ${VELTRANO_RUN_DIR} ${file})
    cmake_path(GET relative PARENT_PATH subfolder)
    install(FILES ${file} DESTINATION ${VELTRANO_INSTALL_DATADIR}/${subfolder})
  endforeach()
endfunction()

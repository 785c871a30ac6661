# Functions every application, stand-in and test folder builds with.

# deskset_add_test(NAME SOURCES ... LIBS ... [ON_PAGES]): a GoogleTest program
# under ctest, run offscreen, with the shared test doubles and fixtures linked
# in. ON_PAGES: a test of pages, whose common layer is the page runtime's own,
# so that the process holds one copy of it.
function(deskset_add_test name)
  cmake_parse_arguments(T "ON_PAGES" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_ON_PAGES)
    target_link_libraries(${name} PRIVATE deskset_testing_pages ${T_LIBS})
  else()
    target_link_libraries(${name} PRIVATE deskset_testing ${T_LIBS})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# deskset_add_app(NAME SOURCES ... LIBS ... [MAIN main.cpp]): a desktop program.
# Its screens and steps go into the static library NAME_screens, which its
# tests link; the program NAME is MAIN over that library.
function(deskset_add_app name)
  cmake_parse_arguments(A "" "MAIN" "SOURCES;LIBS" ${ARGN})
  if(NOT A_MAIN)
    set(A_MAIN main.cpp)
  endif()
  add_library(${name}_screens STATIC ${A_SOURCES})
  target_include_directories(${name}_screens PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name}_screens PUBLIC ${A_LIBS})
  add_executable(${name} ${A_MAIN})
  target_link_libraries(${name} PRIVATE ${name}_screens)
endfunction()

# deskset_add_start_bench(NAME PROGRAMS ...): the start benchmark NAME, built
# from NAME.cpp over bench/startbench.h and run by hand; it times PROGRAMS
# through the shared harness, firstpaint.
function(deskset_add_start_bench name)
  cmake_parse_arguments(B "" "" "PROGRAMS" ${ARGN})
  add_executable(${name} ${name}.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE Qt6::Core)
  target_compile_definitions(${name} PRIVATE
    DESKSET_DATA_DIR="${DESKSET_DATA_DIR}"
    DESKSET_FILES_DIR="${DESKSET_FILES_DIR}"
    DESKSET_FORMS_DIR="${CMAKE_BINARY_DIR}/lib/forms")
  add_dependencies(${name} firstpaint ${B_PROGRAMS})
endfunction()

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

# deskset_add_program(NAME SOURCES ... LIBS ...): a program of the suite, in
# build/bin.
function(deskset_add_program name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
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
  deskset_add_program(${name} SOURCES ${A_MAIN} LIBS ${name}_screens deskset_startahead)
endfunction()

# Where the page host looks for page libraries.
set(DESKSET_PAGE_PLUGIN_DIR ${CMAKE_BINARY_DIR}/lib/pages CACHE INTERNAL "")

# deskset_add_pages(NAME SOURCES ... [LIBS ...]): the pages of an application,
# a static library over the page runtime that its page libraries, programs
# and tests link. Position independent, for the page libraries.
function(deskset_add_pages name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${P_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC deskset_pages ${P_LIBS})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

# deskset_add_page_library(TARGET SOURCES ... LIBS ... [OUTPUT_NAME NAME]): a
# page library that the page host loads, build/lib/pages/NAME.so (TARGET.so
# without OUTPUT_NAME). Its common layer is the page runtime's, so that the
# host and every page library share one copy of it.
function(deskset_add_page_library target)
  cmake_parse_arguments(P "" "OUTPUT_NAME" "SOURCES;LIBS" ${ARGN})
  add_library(${target} MODULE ${P_SOURCES})
  target_link_libraries(${target} PRIVATE ${P_LIBS})
  set_target_properties(${target} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${DESKSET_PAGE_PLUGIN_DIR})
  if(P_OUTPUT_NAME)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME "${P_OUTPUT_NAME}")
  endif()
endfunction()

# deskset_add_control(NAME SOURCES ... LIBS ... DESIGNER ... FORM FORM.ui): a
# control library for any container: the shared library NAME, whose symbols
# stay inside it but for the classes it exports; its Designer plugin
# (lowercase name_designer, from the DESIGNER sources) in build/lib/designer,
# for Designer and QUiLoader; and the form that ./deskset run NAME opens in
# the container, as build/lib/forms/NAME.ui.
function(deskset_add_control name)
  cmake_parse_arguments(C "" "FORM" "SOURCES;LIBS;DESIGNER" ${ARGN})
  find_package(Qt6 REQUIRED COMPONENTS Designer)
  add_library(${name} SHARED ${C_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Widgets PRIVATE ${C_LIBS})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

  string(TOLOWER ${name}_designer plugin)
  add_library(${plugin} MODULE ${C_DESIGNER})
  target_link_libraries(${plugin} PRIVATE ${name} Qt6::Designer)
  set_target_properties(${plugin} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib/designer)

  configure_file(${C_FORM} ${CMAKE_BINARY_DIR}/lib/forms/${name}.ui COPYONLY)
endfunction()

# Where rendered data files go; ./deskset setup-data copies them into the data
# folder like data/files.
set(DESKSET_FILES_DIR ${CMAKE_BINARY_DIR}/files CACHE INTERNAL "")

# deskset_render_pictures(TARGET <target>
#     [PREFIX <resource prefix>] [DESTINATION <folder under build/files>]
#     PICTURES <source.svg>:<W>x<H>:<output.png|bmp> ...)
#
# Renders each SVG (relative to the calling folder) at W x H pixels.
# With PREFIX the pictures are compiled into <target> as resources, read as
# ":<prefix>/<output>". With DESTINATION they land in
# build/files/<folder>/<output>, which setup-data copies into the data folder
# where missing. Either way <target> depends on them.
function(deskset_render_pictures)
  cmake_parse_arguments(P "" "TARGET;PREFIX;DESTINATION" "PICTURES" ${ARGN})
  if(NOT P_TARGET OR NOT P_PICTURES)
    message(FATAL_ERROR "deskset_render_pictures: TARGET and PICTURES are required")
  endif()
  if((P_PREFIX AND P_DESTINATION) OR (NOT P_PREFIX AND NOT P_DESTINATION))
    message(FATAL_ERROR "deskset_render_pictures: give exactly one of PREFIX or DESTINATION")
  endif()

  if(P_PREFIX)
    string(MAKE_C_IDENTIFIER "${P_TARGET}_${P_PREFIX}" name)
    set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/pictures/${name})
  else()
    string(MAKE_C_IDENTIFIER "${P_TARGET}_${P_DESTINATION}" name)
    set(out_dir ${DESKSET_FILES_DIR}/${P_DESTINATION})
  endif()

  set(outputs)
  set(aliases)
  foreach(entry ${P_PICTURES})
    string(REPLACE ":" ";" parts "${entry}")
    list(LENGTH parts count)
    if(NOT count EQUAL 3)
      message(FATAL_ERROR "deskset_render_pictures: '${entry}' is not source.svg:WxH:output")
    endif()
    list(GET parts 0 source)
    list(GET parts 1 size)
    list(GET parts 2 output)
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    add_custom_command(OUTPUT ${out_dir}/${output}
      COMMAND picturetool ${source} ${size} ${out_dir}/${output}
      DEPENDS picturetool ${source}
      COMMENT "Rendering ${output} (${size})"
      VERBATIM)
    list(APPEND outputs ${out_dir}/${output})
    list(APPEND aliases ${output})
  endforeach()

  if(P_DESTINATION)
    add_custom_target(${name}_pictures DEPENDS ${outputs})
    add_dependencies(${P_TARGET} ${name}_pictures)
    return()
  endif()

  # A resource file listing the rendered pictures, rewritten only when it
  # changes so that a new configure does not rebuild it.
  set(qrc "<RCC>\n  <qresource prefix=\"/${P_PREFIX}\">\n")
  # A bitmap is kept uncompressed: read as it stands, it is ready sooner
  # than any compressed picture is unpacked.
  foreach(alias ${aliases})
    if(alias MATCHES "\\.bmp$")
      string(APPEND qrc "    <file compression-algorithm=\"none\">${alias}</file>\n")
    else()
      string(APPEND qrc "    <file>${alias}</file>\n")
    endif()
  endforeach()
  string(APPEND qrc "  </qresource>\n</RCC>\n")
  file(WRITE ${out_dir}.qrc.new "${qrc}")
  configure_file(${out_dir}.qrc.new ${out_dir}/${name}.qrc COPYONLY)

  set(cpp ${CMAKE_CURRENT_BINARY_DIR}/qrc_${name}.cpp)
  add_custom_command(OUTPUT ${cpp}
    COMMAND Qt6::rcc --name ${name} -o ${cpp} ${out_dir}/${name}.qrc
    DEPENDS ${out_dir}/${name}.qrc ${outputs} Qt6::rcc
    COMMENT "Compiling pictures of ${P_TARGET}"
    VERBATIM)

  get_target_property(type ${P_TARGET} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    # Objects of a static archive that nothing calls are dropped at link
    # time; an object library linked into every user keeps the resources.
    add_library(${name}_pictures OBJECT ${cpp})
    set_target_properties(${name}_pictures PROPERTIES AUTOMOC OFF POSITION_INDEPENDENT_CODE ON)
    target_link_libraries(${name}_pictures PRIVATE Qt6::Core)
    target_link_libraries(${P_TARGET} INTERFACE "$<TARGET_OBJECTS:${name}_pictures>")
    add_dependencies(${P_TARGET} ${name}_pictures)
  else()
    set_source_files_properties(${cpp} PROPERTIES SKIP_AUTOMOC ON)
    target_sources(${P_TARGET} PRIVATE ${cpp})
  endif()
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

# Fails when a logic source (src/ outside the ui/ folders and app/main.cpp) builds widgets: it
# includes a header of a Qt widget module in any spelling, or a window header of src/<area>/ui/.
# The compiler does not catch <QtWidgets/QWidget> in a library that does not link Qt Widgets:
# the Qt include root is on every Qt target's path.
#   cmake -DSOURCE_DIR=<src> -DQT_MODULE_DIRS=<dir|dir...> [-DEXPECTED=<file>] -P CheckLogicIncludes.cmake
# EXPECTED (the checker's own test): passes when the findings, one "<path>: <include>" a line
# with paths relative to SOURCE_DIR, are exactly the lines of that file.
cmake_minimum_required(VERSION 3.21)
include("${CMAKE_CURRENT_LIST_DIR}/WidgetIncludes.cmake")

foreach(var SOURCE_DIR QT_MODULE_DIRS)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "CheckLogicIncludes: ${var} not given")
    endif()
endforeach()
string(REPLACE "|" ";" moduleDirs "${QT_MODULE_DIRS}")
rovidud_widget_header_names(headers ${moduleDirs})
if(NOT "QWidget" IN_LIST headers)
    message(FATAL_ERROR "CheckLogicIncludes: no Qt Widgets headers in ${QT_MODULE_DIRS}")
endif()

get_filename_component(src "${SOURCE_DIR}" ABSOLUTE)
rovidud_logic_sources(sources "${src}")
set(findings)
foreach(file IN LISTS sources)
    rovidud_widget_includes(found "${file}" SOURCE_DIR "${src}" HEADERS ${headers})
    string(REPLACE "${src}/" "" found "${found}")
    list(APPEND findings ${found})
endforeach()
list(LENGTH sources count)

if(DEFINED EXPECTED)
    file(STRINGS "${EXPECTED}" expected ENCODING UTF-8 REGEX ".")
    list(SORT expected)
    list(SORT findings)
    if(NOT findings STREQUAL expected)
        string(REPLACE ";" "\n  " e "${expected}")
        string(REPLACE ";" "\n  " f "${findings}")
        message(FATAL_ERROR "expected:\n  ${e}\nfound:\n  ${f}")
    endif()
    message(STATUS "${count} sources, the expected findings")
    return()
endif()

if(findings)
    string(REPLACE ";" "\n  " f "${findings}")
    message(FATAL_ERROR "Logic sources must not build widgets (move the code to a ui/ folder, or "
                        "reach the window through a seam):\n  ${f}")
endif()
message(STATUS "${count} logic sources, none builds widgets")

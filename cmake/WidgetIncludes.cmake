# Which sources build widgets: an include of a header of a Qt widget module in any spelling
# (<QtWidgets/QWidget>, <QtWidgets>, <QWidget>, "QWidget", <qwidget.h>) or of a window header of
# src/<area>/ui/. The header names come from the installed Qt include folders, not from a list
# kept here. Used when configuring (the "gui" label of tests) and by the logic boundary check
# (cmake/CheckLogicIncludes.cmake).

# The Qt folders whose headers build widgets.
set(ROVIDUD_WIDGET_MODULES QtWidgets QtPrintSupport QtCharts QtMultimediaWidgets)

# rovidud_widget_header_names(<out> <module folders...>): the names of the headers in them.
function(rovidud_widget_header_names out)
    set(names)
    foreach(dir IN LISTS ARGN)
        file(GLOB files LIST_DIRECTORIES false RELATIVE "${dir}" "${dir}/*")
        list(APPEND names ${files})
    endforeach()
    set(${out} ${names} PARENT_SCOPE)
endfunction()

# rovidud_widget_includes(<out> <file> SOURCE_DIR <src> HEADERS <names...>
#                         [SEARCH <include folders...>] [FOLLOW <folders...>])
# <out>: "<file>: <include line>" for every include of <file> that builds widgets. A quoted or
# angled name is looked up beside the file, then in SOURCE_DIR and the SEARCH folders; a header
# found under FOLLOW is read in turn. <out>_READ: every file read.
function(rovidud_widget_includes out file)
    cmake_parse_arguments(arg "" "SOURCE_DIR" "HEADERS;SEARCH;FOLLOW" ${ARGN})
    string(REPLACE ";" "|" modules "${ROVIDUD_WIDGET_MODULES}")
    set(found)
    set(read)
    set(queue "${file}")
    while(queue)
        list(POP_FRONT queue current)
        list(APPEND read "${current}")
        get_filename_component(here "${current}" DIRECTORY)
        file(STRINGS "${current}" lines ENCODING UTF-8
             REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]+[>\"]")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"].*$" "\\1;\\2"
                   parts "${line}")
            list(GET parts 0 delimiter)
            list(GET parts 1 name)
            string(STRIP "${line}" shown)
            if(name MATCHES "(^|/)(${modules})(/|$)")
                list(APPEND found "${current}: ${shown}")
                continue()
            endif()
            set(candidates)
            if(delimiter STREQUAL "\"")
                list(APPEND candidates "${here}/${name}")
            endif()
            foreach(dir IN LISTS arg_SOURCE_DIR arg_SEARCH)
                list(APPEND candidates "${dir}/${name}")
            endforeach()
            set(resolved "")
            foreach(candidate IN LISTS candidates)
                if(EXISTS "${candidate}" AND NOT IS_DIRECTORY "${candidate}")
                    get_filename_component(resolved "${candidate}" ABSOLUTE)
                    break()
                endif()
            endforeach()
            if(resolved STREQUAL "")
                if(name IN_LIST arg_HEADERS)
                    list(APPEND found "${current}: ${shown}")
                endif()
                continue()
            endif()
            file(RELATIVE_PATH inSource "${arg_SOURCE_DIR}" "${resolved}")
            if(NOT inSource MATCHES "^\\.\\./" AND inSource MATCHES "(^|/)ui/")
                list(APPEND found "${current}: ${shown}")
                continue()
            endif()
            foreach(dir IN LISTS arg_FOLLOW)
                file(RELATIVE_PATH inFollowed "${dir}" "${resolved}")
                if(NOT inFollowed MATCHES "^\\.\\./" AND NOT resolved IN_LIST read
                   AND NOT resolved IN_LIST queue)
                    list(APPEND queue "${resolved}")
                endif()
            endforeach()
        endforeach()
    endwhile()
    set(${out} ${found} PARENT_SCOPE)
    set(${out}_READ ${read} PARENT_SCOPE)
endfunction()

# rovidud_logic_sources(<out> <src>): the sources that must not build widgets: everything under
# <src> except the ui/ folders and the program's main.cpp.
function(rovidud_logic_sources out src)
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${src}"
         "${src}/*.h" "${src}/*.hpp" "${src}/*.cpp" "${src}/*.cc" "${src}/*.cxx")
    set(logic)
    foreach(f IN LISTS files)
        if(NOT f MATCHES "(^|/)ui/" AND NOT f STREQUAL "app/main.cpp")
            list(APPEND logic "${src}/${f}")
        endif()
    endforeach()
    list(SORT logic)
    set(${out} ${logic} PARENT_SCOPE)
endfunction()

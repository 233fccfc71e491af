include(${CMAKE_CURRENT_LIST_DIR}/WidgetIncludes.cmake)

# The installed include folders of the Qt widget modules, and the names of their headers.
set(ROVIDUD_WIDGET_MODULE_DIRS)
foreach(module IN LISTS ROVIDUD_WIDGET_MODULES)
    string(REGEX REPLACE "^Qt" "Qt6::" target ${module})
    if(TARGET ${target})
        get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
        foreach(dir IN LISTS dirs)
            if(dir MATCHES "/${module}$" AND IS_DIRECTORY "${dir}")
                list(APPEND ROVIDUD_WIDGET_MODULE_DIRS "${dir}")
            endif()
        endforeach()
    endif()
endforeach()
rovidud_widget_header_names(ROVIDUD_WIDGET_HEADERS ${ROVIDUD_WIDGET_MODULE_DIRS})
if(NOT "QWidget" IN_LIST ROVIDUD_WIDGET_HEADERS)
    message(FATAL_ERROR "Qt Widgets headers not found (${ROVIDUD_WIDGET_MODULE_DIRS})")
endif()

# rovidud_builds_widgets(<out> sources...): TRUE when a source (or a test header it includes)
# includes a Qt widget header or a window header of src/<area>/ui/. Configuration runs again
# when one of the files read changes.
function(rovidud_builds_widgets out)
    set(result FALSE)
    foreach(source IN LISTS ARGN)
        get_filename_component(path "${source}" ABSOLUTE)
        rovidud_widget_includes(found "${path}" SOURCE_DIR "${PROJECT_SOURCE_DIR}/src"
            HEADERS ${ROVIDUD_WIDGET_HEADERS} SEARCH "${PROJECT_SOURCE_DIR}/tests/support"
            FOLLOW "${PROJECT_SOURCE_DIR}/tests")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${found_READ})
        if(found)
            set(result TRUE)
        endif()
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# rovidud_add_test(name sources...): a QtTest executable registered with ctest; label "gui"
# when it builds widgets. Each test works in its own folder and database, so tests run in
# parallel (ctest -j).
function(rovidud_add_test name)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE rovidud_testsupport rovidud_ui Qt6::Test)
    # Test code is glue around the code under test: unoptimised it compiles in half the time,
    # and the libraries under test keep the build type's flags.
    target_compile_options(${name} PRIVATE -O0)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ROVIDUD_TEST_ENGINE=sqlite")
    rovidud_builds_widgets(gui ${ARGN})
    if(gui)
        set_property(TEST ${name} APPEND PROPERTY LABELS gui)
    endif()
endfunction()

# rovidud_add_db_test(name sources...): runs once on SQLite and once on PostgreSQL (label "pg";
# skips itself when ROVIDUD_TEST_PG is not set).
function(rovidud_add_db_test name)
    rovidud_add_test(${name} ${ARGN})
    add_test(NAME ${name}_pg COMMAND ${name})
    set(labels pg)
    get_test_property(${name} LABELS more)
    if(more)
        list(APPEND labels ${more})
    endif()
    set_tests_properties(${name}_pg PROPERTIES LABELS "${labels}"
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ROVIDUD_TEST_ENGINE=pg")
endfunction()

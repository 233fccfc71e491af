# Checks that the areas include each other only downwards. The areas are
#   core < session < security < forms < rates < output < comms < reports < sales < members
#        < reservations < app
# and each area's windows (src/<area>/ui/) sit right above its services, except that the window
# bases (forms/ui) sit under every other area's windows, the security windows included:
#   core < session < security < forms < forms/ui < security/ui < rates < rates/ui < output
#        < output/ui < comms < comms/ui < reports < reports/ui < sales < sales/ui < members
#        < members/ui < reservations < reservations/ui < app < app/ui
# A file may include its own layer and the layers below it; a service never includes a window.
# src/app/main.cpp is the program: it counts as a window of app.
#
#   cmake -DSRC=<src folder> [-DDOC=<architecture.md>] -P layers.cmake
# Fails naming every include that crosses upwards. With DOC, the listing between the
# "<!-- layers -->" and "<!-- /layers -->" lines of that file must be the one this tree gives
# (printed on failure, to be pasted there).
cmake_minimum_required(VERSION 3.21)

set(areas core session security forms rates output comms reports sales members reservations app)
set(layers core session security forms forms_ui security_ui rates rates_ui output output_ui
    comms comms_ui reports reports_ui sales sales_ui
    members members_ui reservations reservations_ui app app_ui)
if(NOT SRC)
    message(FATAL_ERROR "SRC (the src folder) is not given")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)

file(GLOB_RECURSE sources RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.cpp)
list(SORT sources)
set(errors 0)
foreach(layer IN LISTS layers)
    set(uses_${layer} "")
endforeach()

foreach(file IN LISTS sources)
    string(REGEX MATCH "^([^/]+)/(ui/)?" _ "${file}")
    set(area "${CMAKE_MATCH_1}")
    list(FIND areas "${area}" rank)
    if(rank EQUAL -1)
        continue()
    endif()
    set(window FALSE)
    if(CMAKE_MATCH_2 OR file STREQUAL "app/main.cpp")
        set(window TRUE)
    endif()
    set(layer ${area})
    if(window)
        set(layer ${area}_ui)
    endif()
    list(FIND layers ${layer} rank)

    file(STRINGS ${SRC}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" target "${line}")
        if(NOT target MATCHES "^([^/]+)/(ui/)?")
            continue()
        endif()
        set(to "${CMAKE_MATCH_1}")
        set(to_window FALSE)
        if(CMAKE_MATCH_2)
            set(to_window TRUE)
        endif()
        list(FIND areas "${to}" to_rank)
        if(to_rank EQUAL -1)
            continue() # a folder beside the file, not an area
        endif()
        set(to_layer ${to})
        if(to_window)
            set(to_layer ${to}_ui)
        endif()
        list(FIND layers ${to_layer} to_rank)
        if(to_rank EQUAL -1 OR to_rank GREATER rank)
            string(REPLACE "_ui" "/ui" shown_to ${to_layer})
            string(REPLACE "_ui" "/ui" shown ${layer})
            message(SEND_ERROR "${file} includes \"${target}\": ${shown_to} is above ${shown}")
            math(EXPR errors "${errors} + 1")
        elseif(to_window AND NOT window)
            message(SEND_ERROR "${file} includes \"${target}\": services never include windows")
            math(EXPR errors "${errors} + 1")
        endif()
        if(NOT to_layer STREQUAL layer)
            list(APPEND uses_${layer} ${to_layer})
        endif()
    endforeach()
endforeach()

# The listing: every layer with the layers it includes, lowest first.
set(listing "")
foreach(layer IN LISTS layers)
    set(used "")
    foreach(l IN LISTS layers)
        if(l IN_LIST uses_${layer})
            string(REPLACE "_ui" "/ui" shown ${l})
            list(APPEND used ${shown})
        endif()
    endforeach()
    if(NOT used)
        set(used "-")
    endif()
    string(REPLACE ";" " " used "${used}")
    string(REPLACE "_ui" "/ui" name ${layer})
    string(LENGTH "${name}" length)
    math(EXPR pad "16 - ${length}")
    string(REPEAT " " ${pad} spaces)
    string(APPEND listing "${name}${spaces}-> ${used}\n")
endforeach()

if(DOC)
    file(READ ${DOC} doc)
    string(REGEX MATCH "<!-- layers -->\n```\n(.*)```\n<!-- /layers -->" _ "${doc}")
    if(NOT CMAKE_MATCH_1 STREQUAL listing)
        message("<!-- layers -->\n```\n${listing}```\n<!-- /layers -->")
        message(SEND_ERROR "the layer listing of ${DOC} is not the tree's (above)")
        math(EXPR errors "${errors} + 1")
    endif()
else()
    message("${listing}")
endif()

if(errors GREATER 0)
    message(FATAL_ERROR "${errors} include(s) break the layers")
endif()

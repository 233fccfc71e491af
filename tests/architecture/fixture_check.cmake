# Runs layers.cmake over the small tree in fixture/, which breaks the layers on purpose, and
# checks that it fails naming exactly the crossing includes (and nothing that is allowed).
cmake_minimum_required(VERSION 3.21)
execute_process(
    COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_CURRENT_LIST_DIR}/fixture
            -P ${CMAKE_CURRENT_LIST_DIR}/layers.cmake
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX REPLACE "[ \t\r\n]+" " " text "${out}${err}")
if(result EQUAL 0)
    message(FATAL_ERROR "the check passed a tree that breaks the layers:\n${out}${err}")
endif()
set(expected
    "forms/ui/Base.cpp includes \"sales/Balances.h\": sales is above forms/ui"
    "sales/Totals.cpp includes \"sales/ui/Entry.h\": sales/ui is above sales"
    "app/Start.cpp includes \"members/ui/Card.h\": services never include windows"
    "3 include(s) break the layers")
foreach(line IN LISTS expected)
    string(FIND "${text}" "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "not reported: ${line}\n${out}${err}")
    endif()
endforeach()

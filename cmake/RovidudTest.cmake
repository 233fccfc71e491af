# rovidud_add_test(name sources...): a QtTest executable registered with ctest.
function(rovidud_add_test name)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE rovidud_testsupport rovidud_ui Qt6::Test)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ROVIDUD_TEST_ENGINE=sqlite")
endfunction()

# rovidud_add_db_test(name sources...): runs once on SQLite and once on PostgreSQL (label "pg";
# skips itself when ROVIDUD_TEST_PG is not set).
function(rovidud_add_db_test name)
    rovidud_add_test(${name} ${ARGN})
    add_test(NAME ${name}_pg COMMAND ${name})
    set_tests_properties(${name}_pg PROPERTIES LABELS pg
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ROVIDUD_TEST_ENGINE=pg")
endfunction()

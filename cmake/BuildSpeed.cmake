# Build time matters on a fresh two-core machine, where the README's test command builds
# everything. The gold linker links the test programs with their debug information in half
# the time of the default one.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=gold" ROVIDUD_HAVE_GOLD)
if(ROVIDUD_HAVE_GOLD)
    add_link_options(-fuse-ld=gold)
endif()

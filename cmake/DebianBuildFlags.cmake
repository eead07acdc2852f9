# Debian's build flags for the packages (scripts/package turns this on):
# the hardening that dpkg-buildflags gives with every feature (stack
# protector, _FORTIFY_SOURCE, relro and bind-now, control-flow protection)
# and its file-prefix map, so that the binaries keep no path of the source
# folder. They come before the build type's flags, whose -O3 stays.
option(PEL_DEBIAN_BUILDFLAGS "Build with Debian's hardening flags (dpkg-buildflags)" OFF)
if(PEL_DEBIAN_BUILDFLAGS)
  foreach(pair IN ITEMS "CXXFLAGS:CMAKE_CXX_FLAGS" "CPPFLAGS:CMAKE_CXX_FLAGS"
                        "LDFLAGS:CMAKE_EXE_LINKER_FLAGS" "LDFLAGS:CMAKE_SHARED_LINKER_FLAGS"
                        "LDFLAGS:CMAKE_MODULE_LINKER_FLAGS")
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 0 debian)
    list(GET pair 1 cmake)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            dpkg-buildflags --get ${debian}
                    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(APPEND ${cmake} " ${flags}")
  endforeach()
endif()

# The release's time, which the manuals, the AppStream data and the
# packages' changelog give: SOURCE_DATE_EPOCH when it is set, else the last
# commit's, so that two builds of one commit agree. A rule whose output
# holds it depends on its file. PEL_RELEASE_DAY and PEL_RELEASE_DATE are
# the day (2026-12-25) and the changelog's date and time of it.
set(PEL_RELEASE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(PEL_RELEASE_EPOCH STREQUAL "")
  execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                  OUTPUT_VARIABLE PEL_RELEASE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT PEL_RELEASE_EPOCH MATCHES "^[0-9]+$")
  string(TIMESTAMP PEL_RELEASE_EPOCH "%s" UTC)
endif()
set(PEL_RELEASE_EPOCH_FILE ${CMAKE_CURRENT_BINARY_DIR}/release-epoch.txt)
file(CONFIGURE OUTPUT ${PEL_RELEASE_EPOCH_FILE} CONTENT "${PEL_RELEASE_EPOCH}\n")
set(epoch_before "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${PEL_RELEASE_EPOCH})
string(TIMESTAMP PEL_RELEASE_DAY "%Y-%m-%d" UTC)
string(TIMESTAMP PEL_RELEASE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${epoch_before}")

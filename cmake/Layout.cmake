# What an install holds and where, each place relative to the prefix, so
# that a tree installed anywhere (cmake --install --prefix DIR, the
# package's /usr) works as it is: a program finds its plug-in and libraries
# from its own folder, never through a path fixed at build time. The rules
# are in packaging/.
include(GNUInstallDirs)
set(PEL_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/pel)
file(RELATIVE_PATH PEL_PRIVATE_LIBDIR_FROM_BINDIR
     ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/pel)

# The programs, installed in bin/.
set(PEL_PROGRAMS pel-desktop pel-cli pel-live)
# The project's shared libraries, which the plug-in and the programs link,
# installed beside the plug-in: a new one is added here.
set(PEL_SHARED_LIBRARIES pel_platform pel_drivers pel_core)

# The application's id names its desktop entry, icon, file type and
# AppStream data; the record type is the one the entry opens.
set(PEL_APP_ID org.pel_analyser.pel)
set(PEL_RECORD_MIME_TYPE application/x-pel-test-record)
# The project's home page and licence (an SPDX name), which the packages and
# the AppStream data give.
set(PEL_HOMEPAGE https://pel-analyser.org)
set(PEL_LICENSE MIT)
# The icon theme's sizes of the application's icon.
set(PEL_ICON_SIZES 16 22 24 32 48 64 128 256)

# The two Debian packages that scripts/package makes from the install's
# components: pel-cli (component cli) and pel (component desktop). Here are
# what each package carries beside the install: its control file, with the
# fields that only the packaging knows left as ${...} for scripts/package
# (the architecture, the size, and the libraries that dpkg-shlibdeps finds
# the programs linked against); its /usr/share/doc: the machine-readable
# copyright and a changelog of this version.
#
# Depends beyond what the links show: libpulse0 and libsndfile1, which the
# framework opens with dlopen when a run first records or plays, or an audio
# file is read (PulseLibrary.cpp, SoundFileLibrary.cpp); libsndfile reads
# MP3 files, one of the audio files taken, from 1.1.0 on; libfontconfig1,
# opened when the faces remembered from an earlier run no longer hold
# (FontconfigLibrary.cpp), from the version that has every function called
# (its symbols file says 2.12.6); libfftw3-double3, opened when an analysis
# beyond the classic picture first transforms (RealTransform.cpp), from the
# version dpkg-shlibdeps gave while it was linked; fonts-arphic-uming,
# the serif face with CJK glyphs that the picture's texts are drawn in
# (fontconfig finds it by name). The desktop recommends Qt's Chinese
# translations for Qt's own dialogs and Qt's Wayland platform, without which
# a Wayland-only session has no display for it.

# The packages' maintainer, in the control files, the changelog and the
# copyright: one setting.
set(PEL_MAINTAINER "pel maintainers <maintainers@pel-analyser.org>" CACHE STRING
    "Maintainer of the Debian packages: name <address>")
if(NOT PEL_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+\\.[^<>@ ]+>$")
  message(FATAL_ERROR "PEL_MAINTAINER must read 'Name <address@host.domain>', not '${PEL_MAINTAINER}'")
endif()
set(deb_folder ${CMAKE_CURRENT_BINARY_DIR}/deb)
foreach(package_component IN ITEMS "pel-cli:cli" "pel:desktop")
  string(REPLACE ":" ";" pair ${package_component})
  list(GET pair 0 package)
  list(GET pair 1 component)
  configure_file(debian/${package}.control.in ${deb_folder}/${package}.control @ONLY)
  install(FILES ${deb_folder}/copyright ${deb_folder}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
endforeach()
configure_file(debian/copyright.in ${deb_folder}/copyright @ONLY)
configure_file(debian/changelog.in ${deb_folder}/changelog @ONLY)
add_custom_command(OUTPUT ${deb_folder}/changelog.gz
  COMMAND gzip -9nkf ${deb_folder}/changelog
  DEPENDS ${deb_folder}/changelog
  COMMENT "The packages' changelog")
add_custom_target(pel-package-docs ALL DEPENDS ${deb_folder}/changelog.gz)

# The Debian package, made by CPack from the install (scripts/package).
# Its Depends line is what dpkg-shlibdeps finds the programs and libraries
# linked against, and the libraries and data that no link shows:
# - libpulse0 and libsndfile1, which the framework opens with dlopen when a
#   run first records or plays, or an audio file is read (PulseLibrary.cpp,
#   SoundFileLibrary.cpp): the sound card, playback and every audio file,
#   which the desktop entry offers to open. libsndfile reads MP3 files, one
#   of the audio files taken, from 1.1.0 on;
# - fonts-arphic-uming, the serif face with CJK glyphs that the picture's
#   texts are drawn in (fontconfig finds it by name).
# Recommended: Qt's Chinese translations for Qt's own dialogs and buttons in
# the Chinese interface. Suggested: an audio server, which the sound card
# and playback need and a desktop machine already runs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "spectrogram analyser for sound and vibration signals (语图分析)")
set(CPACK_PACKAGE_DESCRIPTION
  "Shows a signal from the sound card, an A/D card or the built-in signal generator as a
scrolling spectrogram of 500 time columns by 407 frequency lines, loads and saves test
records, opens audio files, reads levels off a cursor, plays a stretch back and exports
the picture. pel is the Qt desktop; pel-cli runs scripts and makes pictures of many
records without a display; pel-live shows a live run as text.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "pel maintainers <root@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libpulse0, libsndfile1 (>= 1.1.0), fonts-arphic-uming")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "pulseaudio | pipewire-pulse")
include(CPack)

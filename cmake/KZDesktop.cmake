# The program on the Linux desktop: the bundle layout in the build tree and below the install prefix.
#
# Build tree:  ${KZ_BUNDLE_ROOT} = <build>/bundle, holding "KZ-500 Librarian.app", Script/ and Manual/.
# Installed:   <prefix>/${KZ_INSTALL_BUNDLE_DIR} (lib/kz500-librarian) holds the same three; besides it
#              bin/kz500-librarian (the launcher), share/applications/kz500-librarian.desktop,
#              share/icons/hicolor/<size>/apps/kz500-librarian.png and share/mime/packages/kz500-librarian.xml.
set(KZ_BUNDLE_ROOT "${PROJECT_BINARY_DIR}/bundle" CACHE INTERNAL "")
set(KZ_APP_BUNDLE_NAME "KZ-500 Librarian.app" CACHE INTERNAL "")
set(KZ_APP_BUNDLE "${KZ_BUNDLE_ROOT}/${KZ_APP_BUNDLE_NAME}" CACHE INTERNAL "")
set(KZ_PROGRAM_NAME "KZ-500 Librarian" CACHE INTERNAL "")
set(KZ_INSTALL_BUNDLE_DIR "lib/kz500-librarian" CACHE STRING
  "The folder of the program's bundle below the install prefix")

# kz_install_application(<target>): makes the executable target the program: named "KZ-500 Librarian",
# built into the build tree's bundle (so that it runs from there and finds its resources) and installed into
# the installed bundle, which the launcher bin/kz500-librarian starts.
function(kz_install_application target)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME "${KZ_PROGRAM_NAME}"
    RUNTIME_OUTPUT_DIRECTORY "${KZ_APP_BUNDLE}")
  install(TARGETS ${target} RUNTIME DESTINATION "${KZ_INSTALL_BUNDLE_DIR}/${KZ_APP_BUNDLE_NAME}")
  set_property(GLOBAL PROPERTY KZ_APPLICATION_TARGET ${target})
endfunction()

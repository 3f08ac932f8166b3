# kz_test_bundle(<target> <bundle name> <define prefix> [RDEFS <files>...])
# Compiles the program's resources (Resources/*.rdef) together with the *.rdef of the calling folder (or the
# files given) into a bundle of the target's own, in English and Japanese, and tells the target where it
# lies: <prefix>_TEST_BUNDLE (the .app folder) and <prefix>_TEST_OUTPUT (the calling folder's build folder).
function(kz_test_bundle target bundle_name prefix)
  cmake_parse_arguments(ARG "" "" "RDEFS" ${ARGN})
  if(NOT TARGET ${target})
    return()
  endif()
  set(bundle "${CMAKE_CURRENT_BINARY_DIR}/TestBundle/${bundle_name}.app")
  file(GLOB program_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/Resources/*.rdef")
  if(ARG_RDEFS)
    set(test_sources ${ARG_RDEFS})
  else()
    file(GLOB test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.rdef")
  endif()
  list(SORT program_sources)
  list(SORT test_sources)
  set(compiled)
  foreach(localization English Japanese)
    set(folder "${bundle}/Resources/${localization}.lproj")
    set(file "${folder}/Localized.rsrc")
    add_custom_command(OUTPUT "${file}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${folder}"
      COMMAND rezc --localization ${localization} --output "${file}" ${program_sources} ${test_sources}
      DEPENDS rezc ${program_sources} ${test_sources}
      COMMENT "Compiling the resources of ${bundle_name} (${localization})"
      VERBATIM)
    list(APPEND compiled "${file}")
  endforeach()
  add_custom_target(${target}_resources DEPENDS ${compiled})
  add_dependencies(${target} ${target}_resources)
  target_compile_definitions(${target} PRIVATE
    ${prefix}_TEST_BUNDLE="${bundle}"
    ${prefix}_TEST_OUTPUT="${CMAKE_CURRENT_BINARY_DIR}")
endfunction()

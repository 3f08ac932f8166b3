# Which targets a binary links, all the way down, and a test that keeps the window layer out of what draws
# nothing.

# The targets and libraries that <target> links, directly or through the targets it links; into <out>.
function(kz_link_closure target out)
  set(seen)
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(type ${current} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      # $<LINK_ONLY:x> and the like: the library inside.
      string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" link "${link}")
      if(link STREQUAL "" OR link MATCHES "^\\$<" OR link IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${link})
      list(APPEND pending ${link})
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# kz_test_link_closure(<target> FORBID <targets>...)
# A test, LinkClosure.<target> (when the target is built at all), that fails when a forbidden target is in the
# target's link closure, or (with Ninja) when an object or archive of one is among the binary's inputs in the
# build graph.
function(kz_test_link_closure target)
  cmake_parse_arguments(ARG "" "" "FORBID" ${ARGN})
  # Every target is known only once the whole tree is configured.
  cmake_language(EVAL CODE "
    cmake_language(DEFER DIRECTORY \"${PROJECT_SOURCE_DIR}\" CALL kz_write_link_closure_test
      \"${target}\" \"${ARG_FORBID}\")")
endfunction()

function(kz_write_link_closure_test target forbid)
  if(NOT TARGET ${target})
    return()
  endif()
  kz_link_closure(${target} closure)
  set(file "${PROJECT_BINARY_DIR}/link-closure/${target}.txt")
  list(JOIN closure "\n" text)
  file(WRITE "${file}" "${text}\n")
  set(inputs)
  foreach(forbidden IN LISTS forbid)
    if(TARGET ${forbidden})
      get_target_property(type ${forbidden} TYPE)
      if(type STREQUAL "STATIC_LIBRARY")
        list(APPEND inputs "/${forbidden}.dir/" "lib${forbidden}.a")
      endif()
    endif()
  endforeach()
  if(CMAKE_GENERATOR MATCHES "Ninja")
    set(ninja "${CMAKE_MAKE_PROGRAM}")
  else()
    set(ninja "")
  endif()
  # Lists travel to the script joined with "|": a ";" would split the command's arguments.
  list(APPEND inputs libQt6)
  list(JOIN forbid "|" forbid)
  list(JOIN inputs "|" inputs)
  add_test(NAME LinkClosure.${target}
    COMMAND "${CMAKE_COMMAND}" "-DCLOSURE=${file}" "-DFORBID=${forbid}" "-DINPUTS=${inputs}"
      "-DNINJA=${ninja}" "-DBUILD=${PROJECT_BINARY_DIR}" "-DOUTPUT=$<TARGET_FILE:${target}>"
      -P "${PROJECT_SOURCE_DIR}/cmake/CheckLinkClosure.cmake")
  set_tests_properties(LinkClosure.${target} PROPERTIES TIMEOUT 60)
endfunction()

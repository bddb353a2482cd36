# Compares the generated assets with their manifest, or rewrites it:
#   cmake -DMODE=check|write -DMANIFEST=file -DROOT=build-dir -DLIST=names-file -P CheckAssetManifest.cmake
# LIST names the files (relative to ROOT, one a line) that the builders write.
# A manifest line is "path bytes sha256"; lines starting with # are comments.
cmake_minimum_required(VERSION 3.25)

file(STRINGS ${LIST} names)
list(SORT names)
set(lines "")
foreach(name ${names})
  if(NOT EXISTS ${ROOT}/${name})
    message(FATAL_ERROR "${name} was not generated: build the target generated_assets first")
  endif()
  file(SIZE ${ROOT}/${name} bytes)
  file(SHA256 ${ROOT}/${name} sum)
  set("have_${name}" "${bytes} ${sum}")
  list(APPEND lines "${name} ${bytes} ${sum}")
endforeach()

if(MODE STREQUAL "write")
  string(JOIN "\n" body ${lines})
  file(WRITE ${MANIFEST}
    "# The generated assets: path in the build folder, bytes, SHA-256. Every\n"
    "# compiler and build type must produce exactly these (CTest: asset_manifest).\n"
    "# Rewritten by scripts/update-asset-manifest after an intended change.\n"
    "${body}\n")
  list(LENGTH lines count)
  message(STATUS "${MANIFEST}: ${count} assets written")
  return()
elseif(NOT MODE STREQUAL "check")
  message(FATAL_ERROR "MODE must be check or write, not \"${MODE}\"")
endif()

if(NOT EXISTS ${MANIFEST})
  message(FATAL_ERROR "${MANIFEST} is missing: write it with scripts/update-asset-manifest")
endif()
file(STRINGS ${MANIFEST} entries REGEX "^[^#]")
set(problems "")
set(listed "")
foreach(entry ${entries})
  string(REGEX MATCH "^([^ ]+) ([0-9]+) ([0-9a-f]+)$" parsed "${entry}")
  if(NOT parsed)
    list(APPEND problems "unreadable manifest line \"${entry}\"")
    continue()
  endif()
  set(name ${CMAKE_MATCH_1})
  set(want "${CMAKE_MATCH_2} ${CMAKE_MATCH_3}")
  list(APPEND listed ${name})
  if(NOT DEFINED "have_${name}")
    list(APPEND problems "${name}: listed, but no builder writes it")
  elseif(NOT "${have_${name}}" STREQUAL "${want}")
    list(APPEND problems "${name}: ${have_${name}} (bytes, SHA-256) where the manifest has ${want}")
  endif()
endforeach()
foreach(name ${names})
  if(NOT name IN_LIST listed)
    list(APPEND problems "${name}: generated, but not in the manifest")
  endif()
endforeach()

if(problems)
  string(JOIN "\n  " report ${problems})
  message(FATAL_ERROR "generated assets differ from ${MANIFEST}:\n  ${report}\n"
    "After an intended change, review the pictures and run scripts/update-asset-manifest.")
endif()
list(LENGTH names count)
message(STATUS "all ${count} generated assets match the manifest")

# The manifest of the generated assets: every file an asset builder writes,
# with its size and SHA-256, kept in tests/golden/generated-assets.txt. The
# CTest test asset_manifest compares the files of this build with it, so a
# compiler, a build type or a code change that moves one byte of an asset
# shows up by name. After an intended change to an asset, rewrite it with
# scripts/update-asset-manifest and commit it with the reviewed pictures.

set(VELTRANO_ASSET_MANIFEST ${CMAKE_SOURCE_DIR}/tests/golden/generated-assets.txt)

# veltrano_generated_asset(TARGET builder FILES a b ...)
# Declares files that the custom target `builder` writes.
function(veltrano_generated_asset)
  cmake_parse_arguments(ARG "" "TARGET" "FILES" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY VELTRANO_ASSET_TARGETS ${ARG_TARGET})
  set_property(GLOBAL APPEND PROPERTY VELTRANO_ASSET_FILES ${ARG_FILES})
endfunction()

# Called once every builder has declared its files: the target
# generated_assets (part of the default build), the asset_manifest test and
# the target asset_manifest_update, which rewrites the manifest.
function(veltrano_asset_manifest)
  get_property(targets GLOBAL PROPERTY VELTRANO_ASSET_TARGETS)
  get_property(files GLOBAL PROPERTY VELTRANO_ASSET_FILES)
  set(names "")
  foreach(file ${files})
    file(RELATIVE_PATH name ${CMAKE_BINARY_DIR} ${file})
    string(APPEND names "${name}\n")
  endforeach()
  set(list_file ${CMAKE_BINARY_DIR}/generated-assets.list)
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${names}")

  add_custom_target(generated_assets ALL)
  add_dependencies(generated_assets ${targets})
  set(run ${CMAKE_COMMAND} -DMANIFEST=${VELTRANO_ASSET_MANIFEST} -DROOT=${CMAKE_BINARY_DIR} -DLIST=${list_file})
  set(script ${CMAKE_SOURCE_DIR}/cmake/CheckAssetManifest.cmake)
  add_test(NAME asset_manifest COMMAND ${run} -DMODE=check -P ${script})
  add_custom_target(asset_manifest_update COMMAND ${run} -DMODE=write -P ${script} VERBATIM)
  add_dependencies(asset_manifest_update generated_assets)
endfunction()

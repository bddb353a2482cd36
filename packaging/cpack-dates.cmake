# Read by cpack before it packs: the package's dates are the build's
# (CPACK_VELTRANO_SOURCE_DATE_EPOCH, from CPackConfig.cmake) unless
# SOURCE_DATE_EPOCH is set already. CPack's DEB generator reads the variable
# from the environment.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_VELTRANO_SOURCE_DATE_EPOCH})
endif()

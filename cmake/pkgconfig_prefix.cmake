# Where a pkg-config file finds its prefix: from where it lies (${pcfiledir}),
# so that an install works from any prefix, and moved elsewhere.
set(QPW_PC_DIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
if(IS_ABSOLUTE "${QPW_PC_DIR}")
  set(QPW_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH QPW_PC_UP "/prefix/${QPW_PC_DIR}" "/prefix")
  set(QPW_PC_PREFIX "\${pcfiledir}/${QPW_PC_UP}")
endif()

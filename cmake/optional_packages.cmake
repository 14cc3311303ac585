# The optional writers' libraries: PNG pictures where librsvg and cairo are
# found, the xlsx workbook (whose graphs are those pictures) where
# libxlsxwriter is too (with zlib, which rewrites its worksheets).
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(QPW_RSVG QUIET IMPORTED_TARGET librsvg-2.0 cairo)
  pkg_check_modules(QPW_XLSXWRITER QUIET IMPORTED_TARGET xlsxwriter zlib)
endif()
if(QPW_RSVG_FOUND)
  set(QPW_HAVE_PNG ON)
else()
  set(QPW_HAVE_PNG OFF)
endif()
if(QPW_RSVG_FOUND AND QPW_XLSXWRITER_FOUND)
  set(QPW_HAVE_XLSX ON)
else()
  set(QPW_HAVE_XLSX OFF)
endif()
message(STATUS "qpwview --png: ${QPW_HAVE_PNG}; --xlsx: ${QPW_HAVE_XLSX}")

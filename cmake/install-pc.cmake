# Run when installing: puts one of the two forms of sarn.pc configured in
# SARN_PC_FORMS into the install's pkgconfig directory. The form with
# -isystem, unless the headers' directory is one the compiler searches by
# itself (SARN_PC_IMPLICIT, the compiler's own list), where the file gives no
# include flag at all. The prefix is only known here: `cmake --install
# --prefix` may name another than the one configured.
foreach(dir INCLUDEDIR PKGCONFIGDIR)
  set(path "${SARN_PC_${dir}}")
  if(NOT IS_ABSOLUTE "${path}")
    set(path "${CMAKE_INSTALL_PREFIX}/${path}")
  endif()
  get_filename_component(sarn_pc_${dir} "${path}" ABSOLUTE)
endforeach()
list(FIND SARN_PC_IMPLICIT "${sarn_pc_INCLUDEDIR}" implicit)
if(implicit EQUAL -1)
  set(form sarn.pc)
else()
  set(form sarn-implicit-include.pc)
endif()
file(INSTALL DESTINATION "${sarn_pc_PKGCONFIGDIR}" TYPE FILE RENAME sarn.pc FILES "${SARN_PC_FORMS}/${form}")

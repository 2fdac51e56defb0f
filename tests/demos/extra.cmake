# The program's own tests run the sarn executable.
foreach(t sarn_program_x11_test sarn_failure_test)
  if(TARGET ${t} AND TARGET sarn)
    target_compile_definitions(${t} PRIVATE SARN_EXE="$<TARGET_FILE:sarn>")
    add_dependencies(${t} sarn)
  endif()
endforeach()

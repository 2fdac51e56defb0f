# The program's own tests run the sarn executable.
foreach(t sarn_program_x11_test sarn_failure_test)
  if(TARGET ${t} AND TARGET sarn)
    target_compile_definitions(${t} PRIVATE SARN_EXE="$<TARGET_FILE:sarn>")
    add_dependencies(${t} sarn)
  endif()
endforeach()
# The examples' tests run the programs in build/examples/, when they are built.
foreach(t examples_x11_test examples_failure_test)
  if(TARGET ${t} AND TARGET sarn_example_still_regions)
    target_compile_definitions(${t} PRIVATE
                               SARN_EXAMPLES_DIR="$<TARGET_FILE_DIR:sarn_example_still_regions>")
    add_dependencies(${t} sarn_example_still_regions sarn_example_reactive_disc
                     sarn_example_turning_square)
  endif()
endforeach()

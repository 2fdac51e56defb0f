# A user's program linking the toolkit, run by the process tests of the
# failure path and of the floating-point environment's warning.
add_executable(sarn_test_user_program ${CMAKE_CURRENT_SOURCE_DIR}/graphics/user_program.cpp)
set_target_properties(sarn_test_user_program PROPERTIES OUTPUT_NAME user_program)
target_link_libraries(sarn_test_user_program PRIVATE sarn::graphics)

# A user's program built with -ffast-math on its compile and its link line.
# The toolkit's own flags still follow on the compile line (-fno-fast-math),
# but the link takes in crtfastmath.o, which sets flush-to-zero at start-up:
# the case the warning is for.
add_executable(sarn_test_fast_math_program ${CMAKE_CURRENT_SOURCE_DIR}/graphics/fast_math_program.cpp)
set_target_properties(sarn_test_fast_math_program PROPERTIES OUTPUT_NAME fast_math_program)
target_compile_options(sarn_test_fast_math_program PRIVATE -ffast-math)
target_link_options(sarn_test_fast_math_program PRIVATE -ffast-math)
target_link_libraries(sarn_test_fast_math_program PRIVATE sarn::geometry)

foreach(test fail_process_test float_env_test window_process_x11_test)
  if(TARGET ${test})
    target_compile_definitions(${test} PRIVATE
                               USER_PROGRAM_EXE="$<TARGET_FILE:sarn_test_user_program>"
                               FAST_MATH_PROGRAM_EXE="$<TARGET_FILE:sarn_test_fast_math_program>")
    add_dependencies(${test} sarn_test_user_program sarn_test_fast_math_program)
  endif()
endforeach()

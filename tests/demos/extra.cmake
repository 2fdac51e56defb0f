# The program's own tests run the sarn executable and read its window back
# through Xlib, with the helpers of the graphics and geometry tests.
if(TARGET sarn_program_x11_test)
  target_link_libraries(sarn_program_x11_test PRIVATE sarn_geo_ximage sarn_xwindows)
  target_include_directories(sarn_program_x11_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/graphics
                             ${CMAKE_CURRENT_SOURCE_DIR}/geometry)
  if(TARGET sarn)
    target_compile_definitions(sarn_program_x11_test PRIVATE SARN_EXE="$<TARGET_FILE:sarn>")
    add_dependencies(sarn_program_x11_test sarn)
  endif()
endif()

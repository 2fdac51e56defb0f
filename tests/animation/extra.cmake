# The frame-loop test reads window pixels back and closes windows through
# Xlib, with the helpers of the graphics and geometry tests.
if(TARGET animation_frame_x11_test)
  target_link_libraries(animation_frame_x11_test PRIVATE sarn_geo_ximage sarn_xwindows)
  target_include_directories(animation_frame_x11_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/graphics
                             ${CMAKE_CURRENT_SOURCE_DIR}/geometry)
endif()

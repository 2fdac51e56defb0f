# Xlib requests (window titles, close requests) for the window tests.
find_package(X11 REQUIRED)
add_library(sarn_xwindows STATIC ${CMAKE_CURRENT_SOURCE_DIR}/graphics/xwindows.cpp)
target_link_libraries(sarn_xwindows PUBLIC X11::X11)
if(TARGET window_x11_test)
  target_link_libraries(window_x11_test PRIVATE sarn_xwindows)
endif()

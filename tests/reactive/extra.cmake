# The case tables that several tests run, compiled once.
add_library(sarn_reactive_cases STATIC ${CMAKE_CURRENT_SOURCE_DIR}/reactive/case_tables.cpp)
target_link_libraries(sarn_reactive_cases PUBLIC sarn_reactive sarn_testsupport GTest::gtest)
foreach(t demand_test demand_reach_test switch_test fusion_switch_test)
  target_link_libraries(${t} PRIVATE sarn_reactive_cases)
endforeach()
# Every operator nested a million levels deep (deep_structures_cases.cpp): a
# table too slow for one test's time limit, run in shards of one structure
# each, at most two at a time (each takes up to a few GB).
add_executable(deep_structures_test ${CMAKE_CURRENT_SOURCE_DIR}/reactive/deep_structures_cases.cpp)
target_link_libraries(deep_structures_test PRIVATE sarn_reactive GTest::gtest GTest::gtest_main
                      sarn_testsupport)
set(deep_shards 19)
math(EXPR last_shard "${deep_shards} - 1")
foreach(k RANGE ${last_shard})
  math(EXPR lane "${k} % 2")
  add_test(NAME deep_structures_test.${k} COMMAND deep_structures_test)
  set_tests_properties(deep_structures_test.${k} PROPERTIES TIMEOUT 900
                       RESOURCE_LOCK deep_memory_${lane}
                       ENVIRONMENT "GTEST_TOTAL_SHARDS=${deep_shards};GTEST_SHARD_INDEX=${k}")
endforeach()

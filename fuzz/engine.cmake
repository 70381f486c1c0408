# Every case the case-file reader accepts, on a small network, run through the Run
# command's engine, with the test dictionary the seeds were written with.
limnova_add_fuzzer(engine_run_fuzz
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/engine_run_fuzz.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/test_dictionary.cpp
  LIBS limnova_engine)
target_include_directories(engine_run_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)

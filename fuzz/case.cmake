# The case-file reader and the version-5 import under libFuzzer, with the test dictionary
# so that the seeds (the test fixtures) read to the end.
limnova_add_fuzzer(case_reader_fuzz
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/case_reader_fuzz.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/same_case.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/test_dictionary.cpp
  LIBS limnova_case)
target_include_directories(case_reader_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)

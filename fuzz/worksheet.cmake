# The input-worksheet reader over any .xlsx bytes, with the test dictionary for the
# option and coefficient counts the seeds were written with.
limnova_add_fuzzer(worksheet_reader_fuzz
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/worksheet_reader_fuzz.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/same_case.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/test_dictionary.cpp
  LIBS limnova_workbook)
target_include_directories(worksheet_reader_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)

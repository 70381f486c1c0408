limnova_add_fuzzer(sheets_reader_fuzz
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/sheets_reader_fuzz.cpp
  LIBS limnova_sheets)

# A library made of every .cpp/.h of its folder (and subfolders when RECURSE is given).
#   qtr_glob_library(name STATIC|SHARED [RECURSE] [PUBLIC lib...] [PRIVATE lib...])
# PUBLIC: what the library's own headers include; PRIVATE: what only its sources use.
# Headers are included from the source root ("core/Model.h"), so that is the include folder.
function(qtr_glob_library name kind)
  cmake_parse_arguments(A "RECURSE" "" "PUBLIC;PRIVATE" ${ARGN})
  set(d ${CMAKE_CURRENT_SOURCE_DIR})
  if(A_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.h ${d}/*.qrc)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.h ${d}/*.qrc)
  endif()
  add_library(${name} ${kind} ${srcs})
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  target_link_libraries(${name} PUBLIC ${A_PUBLIC} PRIVATE ${A_PRIVATE})
endfunction()

# One Qt Test executable per suite, run headless. Each suite isolates its own HOME and XDG
# folders before main() (tests/support/IsolatedFolders), so it never touches the user's
# settings or data, whether ctest or a person starts it.
#   qtr_add_test(tst_name SOURCES a.cpp [b.cpp] LIBS lib... [LABELS sim] [TIMEOUT s])
function(qtr_add_test name)
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE qtr_isolatedfolders Qt6::Test ${A_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  if(QTR_SANITIZE)
    # Instrumented code runs a few times slower; the tests' own waits stay as they are.
    math(EXPR A_TIMEOUT "${A_TIMEOUT} * 3")
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${A_TIMEOUT}
    LABELS "${A_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTR_SIM=$<TARGET_FILE:qtr-sim>;QTR_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output;LANG=C.UTF-8"
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

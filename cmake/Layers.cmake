# One static library per folder under src/. Sources are the folder's .cpp/.h
# files (subfolders included); DEPS are the layers below it plus outside libraries.
function(sv_add_layer name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(cpp_sources ${sources})
  list(FILTER cpp_sources INCLUDE REGEX "\\.cpp$")
  if(cpp_sources)
    add_library(sv_${name} STATIC ${sources})
    target_include_directories(sv_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(sv_${name} PUBLIC ${ARG_DEPS} PRIVATE sviewer_common)
  else()
    # A layer without sources yet still stands in the chain for those above it.
    add_library(sv_${name} INTERFACE)
    target_include_directories(sv_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(sv_${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One test executable per layer: every .cpp in tests/<layer>/.
function(sv_add_test_suite layer)
  cmake_parse_arguments(ARG "" "" "LIBS;LABELS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    return()
  endif()
  set(target test_${layer})
  add_executable(${target} ${sources})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} sv_testcommon GTest::gtest GTest::gmock sviewer_common)
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      LABELS "${layer};${ARG_LABELS}"
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# The layers from the bottom up: a layer may only use those before it, and none
# before "ui" may use a widget. src/ adds them in this order and the include check of
# the tests reads the same list; a new layer is one more name here.
set(SV_LAYERS support i18n config data presentation refresh feed publish core update ui app
  CACHE INTERNAL "layers of src/, lowest first")

# One static library per folder under src/. Sources are the folder's .cpp/.h
# files (subfolders included). PUBLIC: what the layer's headers show (a lower layer,
# Qt); PRIVATE: what only its sources use, outside libraries always. DEPS sorts by
# itself: our layers and Qt public, every other (outside) library private.
function(sv_add_layer name)
  cmake_parse_arguments(ARG "" "" "DEPS;PUBLIC;PRIVATE" ${ARGN})
  set(public_deps ${ARG_PUBLIC})
  set(private_deps ${ARG_PRIVATE})
  foreach(dep ${ARG_DEPS})
    if(dep MATCHES "^(sv_|Qt6::)")
      list(APPEND public_deps ${dep})
    else()
      list(APPEND private_deps ${dep})
    endif()
  endforeach()
  list(FIND SV_LAYERS ${name} position)
  list(FIND SV_LAYERS ui ui_position)
  if(position GREATER_EQUAL 0 AND position LESS ui_position)
    if("Qt6::Widgets" IN_LIST public_deps OR "Qt6::Widgets" IN_LIST private_deps)
      message(FATAL_ERROR "Layer ${name} lies below ui and must not link Qt6::Widgets")
    endif()
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(cpp_sources ${sources})
  list(FILTER cpp_sources INCLUDE REGEX "\\.cpp$")
  if(cpp_sources)
    add_library(sv_${name} STATIC ${sources})
    target_include_directories(sv_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(sv_${name} PUBLIC ${public_deps} PRIVATE ${private_deps} sviewer_common)
    if("Qt6::Widgets" IN_LIST public_deps OR "Qt6::Widgets" IN_LIST private_deps)
      sv_precompile(sv_${name} WIDGETS)
    else()
      sv_precompile(sv_${name})
    endif()
  else()
    # A layer without sources yet still stands in the chain for those above it.
    add_library(sv_${name} INTERFACE)
    target_include_directories(sv_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(sv_${name} INTERFACE ${public_deps} ${private_deps})
  endif()
endfunction()

# One test executable per layer: every .cpp in tests/<layer>/. WIDGETS: the suite tests
# widgets and runs under a QApplication; the others are built without Widgets.
function(sv_add_test_suite layer)
  cmake_parse_arguments(ARG "WIDGETS" "" "LIBS;LABELS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    return()
  endif()
  set(target test_${layer})
  add_executable(${target} ${sources})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
  if(ARG_WIDGETS)
    set(test_main sv_testmain_widgets)
  else()
    set(test_main sv_testmain)
    if("Qt6::Widgets" IN_LIST ARG_LIBS OR "sv_ui" IN_LIST ARG_LIBS)
      message(FATAL_ERROR "Test suite ${layer} links widgets without WIDGETS")
    endif()
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} ${test_main} sv_testcommon GTest::gtest GTest::gmock
    sviewer_common)
  # A test's own code is compiled once and runs briefly: unoptimised, it compiles in
  # about half the time, while the code under test keeps the build's optimisation.
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0>)
  if(ARG_WIDGETS)
    sv_precompile(${target} TESTS WIDGETS)
  else()
    sv_precompile(${target} TESTS)
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      LABELS "${layer};${ARG_LABELS}"
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

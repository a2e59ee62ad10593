# Flags every target of ours shares; library code links this privately.
add_library(sviewer_common INTERFACE)
target_compile_features(sviewer_common INTERFACE cxx_std_20)
target_compile_options(sviewer_common INTERFACE -Wall -Wextra -Wpedantic)
target_compile_definitions(sviewer_common INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_USE_QSTRINGBUILDER
  SVIEWER_VERSION="${PROJECT_VERSION}")

if(SVIEWER_SANITIZE)
  set(sv_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${sv_san})
  add_link_options(${sv_san})
endif()

if(SVIEWER_FUZZ)
  # Coverage for libFuzzer in every object; only the fuzz targets link its main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

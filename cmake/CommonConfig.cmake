# Flags every target of ours shares; library code links this privately.
add_library(sviewer_common INTERFACE)
target_compile_features(sviewer_common INTERFACE cxx_std_20)
target_compile_options(sviewer_common INTERFACE -Wall -Wextra -Wpedantic)
target_compile_definitions(sviewer_common INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_USE_QSTRINGBUILDER)

if(SVIEWER_SANITIZE)
  set(sv_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${sv_san})
  add_link_options(${sv_san})
endif()

if(SVIEWER_FUZZ)
  # Coverage for libFuzzer in every object; only the fuzz targets link its main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Qt's headers (and the test framework's) take most of a source's compile time: each
# target parses them once, into a precompiled header, instead of once per source.
option(SVIEWER_PCH "Precompile the Qt and test framework headers of each target" ON)
set(SV_PCH_CORE <algorithm> <functional> <memory> <optional> <vector>
  <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QJsonArray>
  <QJsonDocument> <QJsonObject> <QList> <QMap> <QObject> <QRegularExpression> <QSet> <QString>
  <QStringList> <QTimer> <QVariant>)
# WIDGETS: the target builds widgets (the headers of Widgets never reach a target below
# the ui layer); TESTS: a test suite.
function(sv_precompile target)
  cmake_parse_arguments(ARG "WIDGETS;TESTS" "" "" ${ARGN})
  if(NOT SVIEWER_PCH)
    return()
  endif()
  set(headers ${SV_PCH_CORE})
  if(ARG_WIDGETS)
    list(APPEND headers <QApplication> <QLabel> <QLayout> <QPainter> <QWidget>)
  endif()
  if(ARG_TESTS)
    list(APPEND headers <gtest/gtest.h>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

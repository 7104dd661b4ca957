# Precompiled headers: the Qt, standard and GoogleTest headers most files
# include are parsed once per kind of target instead of once per file. Parsing
# them is most of the time a small file takes to compile.
#
# Each kind has one target that builds its precompiled header and nothing
# else; the others reuse it (target_precompile_headers REUSE_FROM). GCC uses
# it only with the same compile options and the same value of each macro
# defined when it was built, so these targets link nothing but the libraries
# whose headers they hold (another program's path or a test folder's
# QT_TESTCASE_BUILDDIR would differ):
#   zqp3_pch_core        engines and tools: Qt Core
#   zqp3_pch_widgets     windows and the program: Qt Core and Widgets
#   zqp3_pch_core_tests, zqp3_pch_gui_tests (tests/CMakeLists.txt): the same
#                        and GoogleTest, for the test programs
# A file still includes what it uses, as it must compile without them:
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON.

set(ZQP3_PCH_CORE_HEADERS
  <algorithm> <array> <cstdint> <functional> <memory> <optional> <string> <vector>
  <QByteArray> <QCoreApplication> <QDir> <QFile> <QFileInfo> <QList> <QObject> <QRegularExpression>
  <QString> <QStringList> <QTimer>)
set(ZQP3_PCH_WIDGETS_HEADERS
  ${ZQP3_PCH_CORE_HEADERS}
  <QApplication> <QCheckBox> <QComboBox> <QDialog> <QGridLayout> <QHBoxLayout> <QKeyEvent> <QLabel>
  <QLineEdit> <QMainWindow> <QMdiArea> <QMdiSubWindow> <QMessageBox> <QMouseEvent> <QPainter>
  <QPushButton> <QScreen> <QScrollBar> <QStyle> <QTableView> <QVBoxLayout> <QWidget>)
set(ZQP3_PCH_TEST_HEADERS <gtest/gtest.h> <QElapsedTimer> <QProcess> <QTemporaryDir>)

# zqp3_add_precompiled_header(<name> LINKS <targets...> HEADERS <headers...>)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/zqp3_pch.cpp CONTENT "// Builds a precompiled header.\n")
function(zqp3_add_precompiled_header name)
  cmake_parse_arguments(ARG "" "" "LINKS;HEADERS" ${ARGN})
  add_library(${name} STATIC ${CMAKE_BINARY_DIR}/zqp3_pch.cpp)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()
zqp3_add_precompiled_header(zqp3_pch_core LINKS Qt6::Core HEADERS ${ZQP3_PCH_CORE_HEADERS})
zqp3_add_precompiled_header(zqp3_pch_widgets LINKS Qt6::Widgets HEADERS ${ZQP3_PCH_WIDGETS_HEADERS})

# zqp3_reaches_widgets(<out-var> <target>): the first widget library <target>
# links, directly or through the libraries it links; empty when none.
function(zqp3_reaches_widgets out target)
  set(pending ${target})
  set(seen "")
  set(found "")
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    if(current MATCHES "Widgets|Gui$")
      set(found ${current})
      break()
    endif()
    get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
    if(links)
      list(APPEND pending ${links})
    endif()
    get_target_property(type ${current} TYPE)
    if(current STREQUAL target AND NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${current} LINK_LIBRARIES)
      if(links)
        list(APPEND pending ${links})
      endif()
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# zqp3_precompile_headers(<target>): the engines' or the windows' precompiled
# header, by what <target> links (call it after its target_link_libraries).
function(zqp3_precompile_headers target)
  zqp3_reaches_widgets(widgets ${target})
  if(widgets)
    target_precompile_headers(${target} REUSE_FROM zqp3_pch_widgets)
  else()
    target_precompile_headers(${target} REUSE_FROM zqp3_pch_core)
  endif()
endfunction()

// The main window's toolbar: each button's objectName, caption, place,
// glyph and the command it runs. The window builds its toolbar from this
// table, and the tests read the same table.
#pragma once

#include <QPoint>
#include <QSize>

#include "ui/widgets/object_names.h"
#include "ui/main_window/main_window.h"

namespace kestrova::ui {

struct ToolbarButton {
  const char* name;
  const char* caption;
  QPoint topLeft;
  const char* glyph;
  void (MainWindow::*command)();
};

inline constexpr QSize kToolButtonSize{97, 38};
inline constexpr QSize kToolButtonGlyphSize{32, 32};

inline constexpr ToolbarButton kToolbarButtons[] = {
    {names::kSignInButton, "登陆QQ号", {8, 8}, ":/resources/login.bmp", &MainWindow::signIn},
    {names::kExtractButton, "提取成员", {112, 8}, ":/resources/extract.bmp", &MainWindow::extractMembers},
    {names::kExportButton, "导出保存", {216, 8}, ":/resources/export.bmp", &MainWindow::exportAll},
    {names::kClearButton, "清空数据", {320, 7}, ":/resources/clear.bmp", &MainWindow::clearResults},
    {names::kAboutButton, "关于软件", {528, 8}, ":/resources/about.bmp", &MainWindow::showAbout},
};

}  // namespace kestrova::ui

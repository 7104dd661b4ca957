#pragma once

#include <QIcon>

// The program's icon, a handheld radio, drawn at the usual icon sizes. The
// main window and every child and dialog window show it.
QIcon ProgramIcon();

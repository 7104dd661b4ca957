#pragma once

#include <QString>

#include <vector>

// The one place that says which tools sit in which band of the main window's
// command bar, in which order, and what the layout itself supplies: the
// fixed captions of miModel and miBatchEdit, the toolbar icons and the
// keyboard shortcuts. Captions and tooltips that follow the language are
// set later by the main window's RefreshMainFace.
//
// Bands: "Menu Bar" (the menu bar), one drop-down band per menu, named after
// the tool that opens it (miFile, miProgram, miClone, miSetup, miHelp,
// miCommunicationPort, miLanguage), and the toolbar "tlbAction". Bands are
// listed before any tool that opens them is placed.
enum class ToolKind {
    Command,   // raises the click event with its name
    DropDown,  // opens the band of the same name
    Separator, // a line between tools; may be named so it can be hidden
};

enum class ToolIcon { None, New, Open, Save, Print, Read, Write, About };

struct ToolPlacement {
    const char *band;
    const char *tool;
    ToolKind kind = ToolKind::Command;
    const char *fixedCaption = nullptr; // only where the layout supplies it
    ToolIcon icon = ToolIcon::None;
    const char *shortcut = nullptr;
};

inline constexpr char MenuBarBand[] = "Menu Bar";
inline constexpr char ToolbarBand[] = "tlbAction";

const std::vector<ToolPlacement> &CommandBarLayout();

#pragma once

#include <QString>

#include <vector>

// The one place that says which tools sit in which band of the main window's
// command bar, in which order, and what each shows: the string ids of the
// captions and tooltips that follow the language (set by the main window's
// RefreshMainFace), the fixed captions of miModel, miBatchEdit and the ports,
// the toolbar icons and the keyboard shortcuts.
//
// Bands: "Menu Bar" (the menu bar), one drop-down band per menu, named after
// the tool that opens it (miFile, miProgram, miClone, miSetup, miHelp,
// miCommunicationPort, miLanguage, miEdit, miSortChannels), and the toolbar "tlbAction". Bands are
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
    int captionId = 0;                  // string id of the caption; 0: none
    int toolTipId = 0;                  // string id of the tooltip; 0: none
    const char *fixedCaption = nullptr; // only where the layout supplies it
    ToolIcon icon = ToolIcon::None;
    const char *shortcut = nullptr; // one or more key sequences, separated by "; "
};

inline constexpr char MenuBarBand[] = "Menu Bar";
inline constexpr char ToolbarBand[] = "tlbAction";

const std::vector<ToolPlacement> &CommandBarLayout();

/*
 * Holds the whole menu and toolbar structure as one constant table, one row for each placement of
 * a tool. CommandBar reads the rows from top to bottom and creates a menu, separator or action for
 * each, so the order of rows within a band is the order on screen. The first column names the band
 * a row goes into, the second the tool itself; a drop-down's tool name serves in turn as the band
 * name of its entries. Clicks are reported by tool name alone, so rows that share a name in
 * different bands stand for the same command.
 */
#include "shell/CommandBarLayout.h"

#include "texts/StringIds.h"

// The table is built on the first call and then shared by every caller through a const reference.
// Band names, tool names and shortcuts are read as Latin-1 by CommandBar, while fixed captions are
// read as UTF-8, so a name or shortcut must keep to Latin-1 characters. To add a command, put its
// row at the wanted place in its band and give it a name not yet used there.
const std::vector<ToolPlacement> &CommandBarLayout()
{
    using K = ToolKind;
    using I = ToolIcon;
    namespace T = TextId;
    // After band, name and kind, a row gives the caption's text id, the tooltip's text id, a fixed
    // caption, an icon and a shortcut; columns left off the end take their defaults, and 0 or
    // nullptr fills a skipped one. A drop-down's row must stand above its entries:
    // "miSortChannels" is placed in "miEdit" before the sort commands name it as their band.
    // Shortcuts appear on menu rows only. Ctrl+S on the toolbar's miSave as well would make the
    // key ambiguous in Qt, and neither action would be triggered. Separators that must be
    // addressed later, such as "miRecentSeparator", need a name.
    static const std::vector<ToolPlacement> layout = {
        {MenuBarBand, "miFile", K::DropDown, T::MenuFile},
        {MenuBarBand, "miEdit", K::DropDown, T::MenuEdit},
        {MenuBarBand, "miProgram", K::DropDown, T::MenuProgram},
        {MenuBarBand, "miClone", K::DropDown, T::CloneMenu},
        {MenuBarBand, "miSetup", K::DropDown, T::MenuSetup},
        {MenuBarBand, "miHelp", K::DropDown, T::MenuHelp},

        {"miFile", "miNew", K::Command, T::New, 0, nullptr, I::New, "Ctrl+N"},
        {"miFile", "miOpen", K::Command, T::Open, 0, nullptr, I::Open, "Ctrl+O"},
        {"miFile", "miOpenBackup", K::Command, T::OpenBackupCommand},
        {"miFile", "miSave", K::Command, T::Save, 0, nullptr, I::Save, "Ctrl+S"},
        {"miFile", "miSaveAs", K::Command, T::SaveAs, 0, nullptr, I::None, "Ctrl+Shift+S"},
        {"miFile", "", K::Separator},
        {"miFile", "miExportChannels", K::Command, T::ExportChannels},
        {"miFile", "miImportChannels", K::Command, T::ImportChannels},
        {"miFile", "miCompare", K::Command, T::CompareCommand},
        {"miFile", "", K::Separator},
        {"miFile", "miPrint", K::Command, T::Print, 0, nullptr, I::Print, "Ctrl+P"},
        {"miFile", "miPrintPreview", K::Command, T::PrintPreview},
        // The recent files; captions and visibility follow the list.
        {"miFile", "miRecentSeparator", K::Separator},
        {"miFile", "miRecent1", K::Command},
        {"miFile", "miRecent2", K::Command},
        {"miFile", "miRecent3", K::Command},
        {"miFile", "miRecent4", K::Command},
        {"miFile", "miRecent5", K::Command},
        {"miFile", "miRecent6", K::Command},
        {"miFile", "miRecent7", K::Command},
        {"miFile", "miRecent8", K::Command},
        {"miFile", "", K::Separator},
        {"miFile", "miExit", K::Command, T::Exit, 0, nullptr, I::None, "Ctrl+Q"},

        // Undo and Redo name their step; captions and enabled states follow
        // the history.
        {"miEdit", "miUndo", K::Command, T::UndoCommand, 0, nullptr, I::None, "Ctrl+Z"},
        {"miEdit", "miRedo", K::Command, T::RedoCommand, 0, nullptr, I::None, "Ctrl+Shift+Z; Ctrl+Y"},
        // The channel grid's spreadsheet commands; enabled while the channel
        // editor is the active window.
        {"miEdit", "", K::Separator},
        {"miEdit", "miCut", K::Command, T::CutCommand, 0, nullptr, I::None, "Ctrl+X"},
        {"miEdit", "miCopy", K::Command, T::CopyCommand, 0, nullptr, I::None, "Ctrl+C"},
        {"miEdit", "miPaste", K::Command, T::PasteCommand, 0, nullptr, I::None, "Ctrl+V"},
        {"miEdit", "miFillDown", K::Command, T::FillDownCommand, 0, nullptr, I::None, "Ctrl+D"},
        {"miEdit", "miSelectAllChannels", K::Command, T::SelectAllChannelsCommand, 0, nullptr, I::None,
         "Ctrl+A"},
        {"miEdit", "", K::Separator},
        {"miEdit", "miInsertChannel", K::Command, T::InsertChannelCommand, 0, nullptr, I::None, "Ins"},
        {"miEdit", "miDeleteChannels", K::Command, T::DeleteChannelsCommand, 0, nullptr, I::None, "Ctrl+Del"},
        {"miEdit", "miDeleteMovesUp", K::Command, T::DeleteMovesUpCommand},
        {"miEdit", "miSortChannels", K::DropDown, T::SortChannelsMenu},
        {"miEdit", "", K::Separator},
        {"miEdit", "miFind", K::Command, T::FindCommand, 0, nullptr, I::None, "Ctrl+F"},
        {"miEdit", "miFindNext", K::Command, T::FindNextCommand, 0, nullptr, I::None, "F3"},
        {"miEdit", "miFindPrevious", K::Command, T::FindPreviousCommand, 0, nullptr, I::None, "Shift+F3"},

        {"miSortChannels", "miSortByFrequency", K::Command, T::SortByFrequencyCommand},
        {"miSortChannels", "miSortByName", K::Command, T::SortByNameCommand},
        {"miSortChannels", "miSortByTone", K::Command, T::SortByToneCommand},

        {"miProgram", "miCH-Information", K::Command, T::ChannelInformation},
        {"miProgram", "miFunctionSet", K::Command, T::OptionalFeaturesCommand},
        {"miProgram", "miBatchEdit", K::Command, 0, 0, "&BatchEdit"},
        {"miProgram", "", K::Separator},
        {"miProgram", "miModel", K::Command, 0, 0, "&Model"},

        {"miClone", "miRead", K::Command, T::ReadFromRadio, 0, nullptr, I::Read},
        {"miClone", "miWrite", K::Command, T::WriteToRadio, 0, nullptr, I::Write},
        {"miClone", "", K::Separator},
        {"miClone", "miFleetWrite", K::Command, T::FleetWriteCommand},
        {"miClone", "miOpenLogFolder", K::Command, T::OpenLogFolderCommand},

        {"miSetup", "miCommunicationPort", K::DropDown, T::CommunicationPort},
        {"miSetup", "miPortDevices", K::Command, T::PortDevicesCommand},
        {"miSetup", "miLanguage", K::DropDown, T::LanguageSetup},
        {"miSetup", "miSeparator", K::Separator},
        {"miSetup", "miTestMode", K::Command, T::TestModeCommand},

        {"miCommunicationPort", "miPort1", K::Command, 0, 0, "COM&1"},
        {"miCommunicationPort", "miPort2", K::Command, 0, 0, "COM&2"},
        {"miCommunicationPort", "miPort3", K::Command, 0, 0, "COM&3"},
        {"miCommunicationPort", "miPort4", K::Command, 0, 0, "COM&4"},

        {"miLanguage", "miChinese", K::Command, T::ChineseCommand},
        {"miLanguage", "miEnglish", K::Command, T::EnglishCommand},

        {"miHelp", "miUserGuide", K::Command, T::UserGuideCommand, 0, nullptr, I::None, "F1"},
        {"miHelp", "miAbout", K::Command, T::AboutCommand},

        {ToolbarBand, "miNew", K::Command, 0, T::TipNew, nullptr, I::New},
        {ToolbarBand, "miOpen", K::Command, 0, T::TipOpen, nullptr, I::Open},
        {ToolbarBand, "miSave", K::Command, 0, T::TipSave, nullptr, I::Save},
        {ToolbarBand, "", K::Separator},
        {ToolbarBand, "miPrint", K::Command, 0, T::TipPrint, nullptr, I::Print},
        {ToolbarBand, "", K::Separator},
        {ToolbarBand, "miRead", K::Command, 0, T::TipRead, nullptr, I::Read},
        {ToolbarBand, "miWrite", K::Command, 0, T::TipWrite, nullptr, I::Write},
        {ToolbarBand, "", K::Separator},
        {ToolbarBand, "miAbout", K::Command, 0, T::TipAbout, nullptr, I::About},
    };
    // The vector is static and const, so the reference and the rows in it stay valid until the
    // program ends, and a caller may keep pointers to them.
    return layout;
}

#include "shell/CommandBarLayout.h"

const std::vector<ToolPlacement> &CommandBarLayout()
{
    using K = ToolKind;
    using I = ToolIcon;
    static const std::vector<ToolPlacement> layout = {
        {MenuBarBand, "miFile", K::DropDown},
        {MenuBarBand, "miProgram", K::DropDown},
        {MenuBarBand, "miClone", K::DropDown},
        {MenuBarBand, "miSetup", K::DropDown},
        {MenuBarBand, "miHelp", K::DropDown},

        {"miFile", "miNew", K::Command, nullptr, I::New, "Ctrl+N"},
        {"miFile", "miOpen", K::Command, nullptr, I::Open, "Ctrl+O"},
        {"miFile", "miSave", K::Command, nullptr, I::Save, "Ctrl+S"},
        {"miFile", "miSaveAs", K::Command},
        {"miFile", "", K::Separator},
        {"miFile", "miPrint", K::Command, nullptr, I::Print},
        {"miFile", "miPrintPreview", K::Command},
        {"miFile", "", K::Separator},
        {"miFile", "miExit", K::Command},

        {"miProgram", "miCH-Information", K::Command},
        {"miProgram", "miFunctionSet", K::Command},
        {"miProgram", "miBatchEdit", K::Command, "&BatchEdit"},
        {"miProgram", "", K::Separator},
        {"miProgram", "miModel", K::Command, "&Model"},

        {"miClone", "miRead", K::Command, nullptr, I::Read},
        {"miClone", "miWrite", K::Command, nullptr, I::Write},

        {"miSetup", "miCommunicationPort", K::DropDown},
        {"miSetup", "miLanguage", K::DropDown},
        {"miSetup", "miSeparator", K::Separator},
        {"miSetup", "miTestMode", K::Command},

        {"miCommunicationPort", "miPort1", K::Command, "COM1"},
        {"miCommunicationPort", "miPort2", K::Command, "COM2"},
        {"miCommunicationPort", "miPort3", K::Command, "COM3"},
        {"miCommunicationPort", "miPort4", K::Command, "COM4"},

        {"miLanguage", "miChinese", K::Command},
        {"miLanguage", "miEnglish", K::Command},

        {"miHelp", "miAbout", K::Command},

        {ToolbarBand, "miNew", K::Command, nullptr, I::New},
        {ToolbarBand, "miOpen", K::Command, nullptr, I::Open},
        {ToolbarBand, "miSave", K::Command, nullptr, I::Save},
        {ToolbarBand, "", K::Separator},
        {ToolbarBand, "miPrint", K::Command, nullptr, I::Print},
        {ToolbarBand, "", K::Separator},
        {ToolbarBand, "miRead", K::Command, nullptr, I::Read},
        {ToolbarBand, "miWrite", K::Command, nullptr, I::Write},
        {ToolbarBand, "", K::Separator},
        {ToolbarBand, "miAbout", K::Command, nullptr, I::About},
    };
    return layout;
}

#pragma once

#include <QString>

#include <optional>

// What the file commands need from the windows: message boxes, the open and
// save dialogs, and the two window-side effects of a command (reloading the
// channel grid from the image, showing a new title). The main window
// implements it with QMessageBox, QFileDialog and the channel editor; tests
// implement it with a scripted fake.
class FileCommandUi {
public:
    enum class Icon { Exclamation, Critical, Information };
    enum class Buttons { Ok, OkCancel, YesNoCancel };
    enum class Answer { Ok, Cancel, Yes, No };

    struct Message {
        QString text;
        QString caption; // "ZQ-P3", "Alert!" or "Error"
        Icon icon = Icon::Exclamation;
        Buttons buttons = Buttons::Ok;
        Answer defaultButton = Answer::Ok; // one of the buttons shown
    };

    virtual ~FileCommandUi() = default;

    // Shows a modal message box and returns the button pressed. Closing the
    // box without a button (Esc, close box) answers Cancel when Cancel is
    // shown, else Ok.
    virtual Answer ShowMessage(const Message &message) = 0;

    // The open dialog: empty preset name, the given filter, only an existing
    // file may be chosen, no read-only check box. nullopt when cancelled.
    virtual std::optional<QString> ChooseOpenFile(const QString &filter) = 0;

    // The save dialog: the name preset with presetName, the given filter, a
    // question before an existing file is overwritten; no default extension
    // is added. nullopt when cancelled.
    virtual std::optional<QString> ChooseSaveFile(const QString &presetName, const QString &filter) = 0;

    // The channel editor's RefreshChannel: reload the grid from RadioImage.
    virtual void RefreshChannel() = 0;

    // Shows a new caption on the main window (the text of BuildTitle).
    virtual void SetTitle(const QString &title) = 0;

    // The image was just loaded from, or written to, the data file at path.
    virtual void FileOpened(const QString & /*path*/) { }
    virtual void FileWritten(const QString & /*path*/) { }
};

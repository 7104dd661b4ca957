#pragma once

#include <QString>
#include <QStringList>
#include "childwindow/ChildWindow.h"

#include <optional>

class QPushButton;
class QTextBrowser;

// The user guide in a child window of the workspace: the guide's HTML pages
// in the current language, with their links and pictures, and Back, Forward,
// Contents and Close. When no folder holds the guide, the window says where
// it was looked for. Closing it releases it (ChildWindow).
class frmGuide : public ChildWindow {
    Q_OBJECT

public:
    // folders: where the guide is looked for, in order (GuideSearchFolders).
    frmGuide(int languageIndex, const QStringList &folders, QWidget *parent = nullptr);

    // Captions in the language, and the page shown in it (the start page
    // when the language changed).
    void RefreshFace(int languageIndex);
    // Shows the start page of the current language.
    void ShowContents();

    QTextBrowser *browser() const { return txtGuide; }
    // The folder the guide was found in, if any.
    const std::optional<QString> &folder() const { return folder_; }

protected:
    void RefreshLanguage(int languageIndex) override { RefreshFace(languageIndex); }
    QSize DesignedSize() const override;
    QWidget *FirstFocus() const override;

private:
    int language_ = 0;
    QStringList folders_;
    std::optional<QString> folder_;
    QTextBrowser *txtGuide = nullptr;
    QPushButton *CmdBack = nullptr;
    QPushButton *CmdForward = nullptr;
    QPushButton *CmdContents = nullptr;
    QPushButton *CmdClose = nullptr;
};

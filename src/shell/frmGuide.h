#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QMdiArea;
class QMdiSubWindow;
class QPushButton;
class QTextBrowser;

// The user guide in a child window of the workspace: the guide's HTML pages
// in the current language, with their links and pictures, and Back, Forward
// and Contents. When no folder holds the guide, the window says where it was
// looked for. Closing it by any path emits Unloaded() once and releases it.
class frmGuide : public QWidget {
    Q_OBJECT

public:
    // folders: where the guide is looked for, in order (GuideSearchFolders).
    frmGuide(int languageIndex, const QStringList &folders, QWidget *parent = nullptr);

    QMdiSubWindow *ShowIn(QMdiArea &area);
    // Captions in the language, and the page shown in it (the start page
    // when the language changed).
    void RefreshFace(int languageIndex);
    // Shows the start page of the current language.
    void ShowContents();

    QTextBrowser *browser() const { return txtGuide; }
    // The folder the guide was found in, if any.
    const std::optional<QString> &folder() const { return folder_; }

signals:
    void Unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    int language_ = 0;
    QStringList folders_;
    std::optional<QString> folder_;
    QTextBrowser *txtGuide = nullptr;
    QPushButton *CmdBack = nullptr;
    QPushButton *CmdForward = nullptr;
    QPushButton *CmdContents = nullptr;
    bool unloaded_ = false;
};

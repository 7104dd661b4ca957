#pragma once

#include <QHash>
#include <QSize>
#include <QWidget>

class QLabel;
class QMdiArea;
class QMdiSubWindow;

// A child window of the main window's workspace. It owns the life every
// such window shares, so a window holds only its controls, captions and
// rules:
// - ShowIn adds it to the workspace in a QMdiSubWindow with the frame it
//   asks for, at its designed size, fitted and placed inside the workspace,
//   brought to the front with its first control focused;
// - Escape (once no control inside took it: an open cell or field editor
//   cancels itself first) and Ctrl+W close it; a window that shows the
//   document itself (the channel editor) asks for EscapeKey::Stays and then
//   only Ctrl+W closes it;
// - every close, by any path, emits Unloaded() once (a window that only
//   hides on close, ignoring the close event, emits nothing);
// - Retranslate(language) is the one call for a language switch: the
//   window's captions (RefreshLanguage), then the names screen readers get
//   (NameControlsForScreenReaders).
class ChildWindow : public QWidget {
    Q_OBJECT

public:
    enum class Frame {
        Fixed,    // a fixed single border, no minimise or maximise box
        Sizable,  // a sizable border with minimise and maximise boxes
        Document, // the workspace's default frame
    };
    enum class EscapeKey { Closes, Stays };

    // Names the controls for screen readers, then adds the window to the
    // area, sizes, shows, fits and focuses it as said above. Call once.
    QMdiSubWindow *ShowIn(QMdiArea &area);
    // Shows it again (a minimised or hidden window as a window) and makes it
    // the active window of the workspace.
    void BringToFront();
    // Fits and places the window inside the workspace now, and once more
    // when its controls have been polished.
    void FitInsideWorkspace();
    // Closes the window by its outer window, as its close box does.
    void Unload();
    // The QMdiSubWindow holding the window, or the window itself.
    QWidget *OuterWindow();
    QMdiSubWindow *subWindow() const;

    // The language changed: captions, then accessible names.
    void Retranslate(int languageIndex);

signals:
    void Unloaded();

protected:
    ChildWindow(Frame frame, EscapeKey escape, QWidget *parent = nullptr);

    // Captions in the language. Runs in Retranslate before the names.
    virtual void RefreshLanguage(int languageIndex) = 0;
    // The outer size the window is designed for, in pixels (an invalid size
    // keeps the workspace's choice).
    virtual QSize DesignedSize() const { return {}; }
    // The control that has the focus when the window opens.
    virtual QWidget *FirstFocus() const { return nullptr; }
    // Names the window's controls for screen readers from their labels and
    // groups; see AccessibleNames.h. ShowIn and Retranslate call it; a
    // window whose captions change otherwise calls it after them.
    void NameControlsForScreenReaders();
    // A frame whose caption is a label rather than a group box's title (the
    // group named before a control's own name where two share one).
    void SetGroupCaption(QWidget *frame, const QLabel *caption) { groupCaptions_.insert(frame, caption); }

    bool IsUnloaded() const { return unloaded_; }

    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Frame frame_;
    EscapeKey escape_;
    bool unloaded_ = false;
    QHash<const QWidget *, const QLabel *> groupCaptions_;
};

// For a dialog that stands for a child window: claims Ctrl+W when the main
// window's menus would take it as a shortcut, so it reaches the dialog as a
// key press. Call it first in the dialog's event(); true when it claimed it.
bool ClaimCloseKey(QEvent *event);

#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolBar;

// The main window's menu bar, drop-down menus and toolbar as one component:
// named bands holding tools addressed by band and tool name, each with a
// caption, a tooltip, a check mark, an enabled and a visible state. The same
// tool name may sit in several bands; each placement is its own tool. Every
// click on a command tool raises ToolClicked with the tool's name. The bands
// and tools come from CommandBarLayout().
//
// Check marks belong to the program, not to the click: a click never changes
// a mark by itself; the handler of ToolClicked sets it.
class CommandBar : public QObject {
    Q_OBJECT

public:
    // Builds the layout into the window's menu bar and a toolbar.
    explicit CommandBar(QMainWindow &window);

    // The tool, or nullptr when the band holds no tool of that name. For a
    // drop-down tool this is the entry that opens its band.
    QAction *Tool(const QString &band, const QString &tool) const;
    // A drop-down band (not "Menu Bar" or the toolbar); nullptr if unknown.
    QMenu *Band(const QString &band) const;
    QMenuBar *MenuBar() const { return menuBar_; }
    QToolBar *ToolBar() const { return toolBar_; }

    void SetCaption(const QString &band, const QString &tool, const QString &caption);
    QString Caption(const QString &band, const QString &tool) const;
    void SetToolTip(const QString &band, const QString &tool, const QString &tip);
    QString ToolTip(const QString &band, const QString &tool) const;
    void SetChecked(const QString &band, const QString &tool, bool checked);
    bool IsChecked(const QString &band, const QString &tool) const;
    void SetEnabled(const QString &band, const QString &tool, bool enabled);
    bool IsEnabled(const QString &band, const QString &tool) const;
    void SetVisible(const QString &band, const QString &tool, bool visible);
    bool IsVisible(const QString &band, const QString &tool) const;

signals:
    void ToolClicked(const QString &toolName);

private:
    QAction *require(const QString &band, const QString &tool) const;
    static QString key(const QString &band, const QString &tool);

    QMenuBar *menuBar_ = nullptr;
    QToolBar *toolBar_ = nullptr;
    QHash<QString, QMenu *> bands_;
    QHash<QString, QAction *> tools_; // key(band, tool)
    QHash<QAction *, bool> marks_;    // the check mark the program set
};

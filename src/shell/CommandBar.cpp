/*
 * Turns the rows of CommandBarLayout() into the menus, toolbar buttons and actions of a main
 * window, then lets the program change them by band and tool name. The constructor walks the rows
 * once, in order, filling bands_ with the drop-down menus and tools_ with the named actions. The
 * setters and getters find their action through require(), which ends the program on an unknown
 * name. A click on a command passes through a lambda that restores the check mark held in marks_
 * and then emits ToolClicked. The layout's text ids are not used here; captions and tooltips
 * arrive through SetCaption and SetToolTip.
 */
#include "shell/CommandBar.h"

#include "shell/CommandBarLayout.h"
#include "shell/SizedFilesIcon.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

namespace {
// A toolbar icon: the style's standard icon, and the name of the files Qt's
// own style draws it from when no desktop icon theme is set (NAME-16.png,
// NAME-32.png and NAME-128.png among Qt's resources; none for About).
struct StyleIcon {
    QStyle::StandardPixmap pixmap;
    // Null when there are no such files; iconFor then asks the style for the icon.
    const char *files;
};

StyleIcon StyleIconOf(ToolIcon icon)
{
    switch (icon) {
    case ToolIcon::New: return {QStyle::SP_FileIcon, "file"};
    case ToolIcon::Open: return {QStyle::SP_DialogOpenButton, "standardbutton-open"};
    case ToolIcon::Save: return {QStyle::SP_DialogSaveButton, "standardbutton-save"};
    case ToolIcon::Print: return {QStyle::SP_FileDialogDetailedView, "viewdetailed"};
    case ToolIcon::Read: return {QStyle::SP_ArrowDown, "down"};
    case ToolIcon::Write: return {QStyle::SP_ArrowUp, "up"};
    case ToolIcon::About: return {QStyle::SP_MessageBoxInformation, nullptr};
    case ToolIcon::None: break;
    }
    // Reached for None only, which iconFor handles before it gets here, so this value is never
    // looked up as a picture.
    return {QStyle::SP_CustomBase, nullptr};
}

// The style's icon, with its files decoded only at the sizes drawn (see
// SizedFilesIcon). Under a desktop icon theme, or where the files are not
// found, the style's icon as the style makes it.
QIcon iconFor(ToolIcon icon)
{
    if (icon == ToolIcon::None)
        return {};
    const StyleIcon style = StyleIconOf(icon);
    // With a desktop theme set, the style's own icon is used, so the toolbar matches the rest of
    // the desktop.
    if (style.files && QIcon::themeName().isEmpty()) {
        QList<SizedFile> files;
        for (int size : {16, 32, 128}) {
            const QString path = QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                                     .arg(QLatin1String(style.files))
                                     .arg(size);
            if (QFile::exists(path))
                files.append({size, path});
        }
        // All three sizes or none: if one file is absent, the partial list is dropped and the
        // style supplies the icon.
        if (files.size() == 3)
            return SizedFilesIcon(files);
    }
    return QApplication::style()->standardIcon(style.pixmap);
}
} // namespace

CommandBar::CommandBar(QMainWindow &window) : QObject(&window)
{
    menuBar_ = window.menuBar();
    toolBar_ = window.addToolBar(QString::fromLatin1(ToolbarBand));
    toolBar_->setObjectName(QString::fromLatin1(ToolbarBand));
    toolBar_->setMovable(false);
    // The toolbar is always shown: no right-click menu that could hide it
    // (and would show its internal name).
    menuBar_->setContextMenuPolicy(Qt::PreventContextMenu);
    // PreventContextMenu, unlike NoContextMenu, does not hand the right click on to the parent,
    // the main window, whose own menu lists its toolbars.
    toolBar_->setContextMenuPolicy(Qt::PreventContextMenu);

    for (const ToolPlacement &place : CommandBarLayout()) {
        const QString band = QString::fromLatin1(place.band);
        const QString name = QString::fromLatin1(place.tool);
        const bool onMenuBar = band == QLatin1String(MenuBarBand);
        const bool onToolBar = band == QLatin1String(ToolbarBand);
        // Null for the menu bar and the toolbar, and also for a drop-down whose own row has not
        // been reached yet. A drop-down's row must therefore come before the rows placed in it.
        QMenu *menu = bands_.value(band);
        Q_ASSERT(onMenuBar || onToolBar || menu);

        QAction *action = nullptr;
        switch (place.kind) {
        case ToolKind::DropDown: {
            auto *dropDown = new QMenu(&window);
            dropDown->setObjectName(name);
            // Later rows that give this name as their band find the menu here. The entry that
            // opens it goes into tools_ below, under the band that holds it.
            bands_.insert(name, dropDown);
            action = dropDown->menuAction();
            if (onMenuBar)
                menuBar_->addMenu(dropDown);
            else
                menu->addMenu(dropDown);
            break;
        }
        // A separator belongs on the toolbar or in a drop-down, since menu is null for the menu
        // bar.
        case ToolKind::Separator: action = onToolBar ? toolBar_->addSeparator() : menu->addSeparator(); break;
        case ToolKind::Command:
            action = new QAction(this);
            if (onToolBar)
                toolBar_->addAction(action);
            else if (onMenuBar)
                menuBar_->addAction(action);
            else
                menu->addAction(action);
            // The mark is put back before the signal goes out, so a handler that calls IsChecked
            // sees the state the program last set, not the click's toggle. setChecked emits
            // toggled but not triggered, so this does not call itself again. The signal carries no
            // band: a menu entry and a toolbar button of the same name look alike to the handler.
            connect(action, &QAction::triggered, this, [this, action, name] {
                // Undo the toggle Qt makes on a click: the program sets marks.
                if (action->isCheckable())
                    action->setChecked(marks_.value(action));
                emit ToolClicked(name);
            });
            break;
        }
        action->setObjectName(name);
        if (place.fixedCaption)
            action->setText(QString::fromUtf8(place.fixedCaption));
        if (place.icon != ToolIcon::None)
            action->setIcon(iconFor(place.icon));
        // One string may hold several keys split by semicolons: "Ctrl+Shift+Z; Ctrl+Y" gives two
        // shortcuts for the same action.
        if (place.shortcut)
            action->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(place.shortcut)));
        // Unnamed separators cannot be addressed later. A name must be unique within its band,
        // because a second insert under the same key would replace the first action.
        if (!name.isEmpty())
            tools_.insert(key(band, name), action);
    }
}

// The line break keeps the two parts apart, so "ab" with "c" and "a" with "bc" give different
// keys.
QString CommandBar::key(const QString &band, const QString &tool) { return band + QLatin1Char('\n') + tool; }

QAction *CommandBar::Tool(const QString &band, const QString &tool) const
{
    return tools_.value(key(band, tool));
}

// For callers that cannot go on without the tool: qFatal ends the program, so the result is never
// null. Use Tool() where a name may be absent.
QAction *CommandBar::require(const QString &band, const QString &tool) const
{
    QAction *action = Tool(band, tool);
    if (!action)
        qFatal("command bar: no tool %s in band %s", qPrintable(tool), qPrintable(band));
    return action;
}

QMenu *CommandBar::Band(const QString &band) const { return bands_.value(band); }

void CommandBar::SetCaption(const QString &band, const QString &tool, const QString &caption)
{
    require(band, tool)->setText(caption);
}

QString CommandBar::Caption(const QString &band, const QString &tool) const
{
    return require(band, tool)->text();
}

void CommandBar::SetToolTip(const QString &band, const QString &tool, const QString &tip)
{
    QAction *action = require(band, tool);
    action->setToolTip(tip);
    // A toolbar button shows only its icon: a screen reader reads its tooltip.
    if (band == QLatin1String(ToolbarBand)) {
        // The button exists only for actions placed on the toolbar, so the name is set on the
        // widget, not on the action.
        if (QWidget *button = toolBar_->widgetForAction(action))
            button->setAccessibleName(tip);
    }
}

QString CommandBar::ToolTip(const QString &band, const QString &tool) const
{
    return require(band, tool)->toolTip();
}

// The first call makes the tool checkable for good, even when checked is false. The value also
// goes into marks_, which the click handler restores from; calling setChecked on the action
// directly would leave marks_ behind, and the next click would undo it.
void CommandBar::SetChecked(const QString &band, const QString &tool, bool checked)
{
    QAction *action = require(band, tool);
    action->setCheckable(true);
    marks_.insert(action, checked);
    action->setChecked(checked);
}

bool CommandBar::IsChecked(const QString &band, const QString &tool) const
{
    QAction *action = require(band, tool);
    return action->isCheckable() && action->isChecked();
}

void CommandBar::SetEnabled(const QString &band, const QString &tool, bool enabled)
{
    require(band, tool)->setEnabled(enabled);
}

bool CommandBar::IsEnabled(const QString &band, const QString &tool) const
{
    return require(band, tool)->isEnabled();
}

void CommandBar::SetVisible(const QString &band, const QString &tool, bool visible)
{
    require(band, tool)->setVisible(visible);
}

// Tells the action's own state, so an entry can be visible while the menu holding it is closed.
bool CommandBar::IsVisible(const QString &band, const QString &tool) const
{
    return require(band, tool)->isVisible();
}

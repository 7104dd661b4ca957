#pragma once

#include "channelblocks/CellEntry.h"
#include "channelblocks/ChannelBlocks.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class ChannelFindBar;
class ChannelForm;
class ChannelGrid;
class ChannelSheet;
class ProgramState;
class QAction;
class QMenu;
class QWidget;

// The channel editor's spreadsheet commands over the rules of
// channelblocks: Cut, Copy and Paste of whole channels (the channel list as
// tab-separated text and as an HTML table) and of blocks of cells, Fill Down,
// Select All, Insert and Delete Channels, the Delete key, the drag of row
// headers, Sort and Find, with their questions, messages, the context menu
// and the find bar. The main window's
// command bar runs them (after committing an open cell editor) and names the
// steps they report for undo.
class ChannelGridCommands : public QObject {
    Q_OBJECT

public:
    // Clipboard format of a block of cells: the grid column of its left edge.
    static constexpr char CellsMimeType[] = "application/x-zqp3-channel-cells";

    // window: the parent of the questions and messages.
    ChannelGridCommands(ProgramState &state, ChannelForm &form, QWidget &window);

    // The grid's context menu: these actions in this order, nullptr for a
    // line between them.
    void SetContextMenu(const QList<QAction *> &actions);
    QMenu *ContextMenu() const { return contextMenu_; }
    // Opens the context menu over the current cell (as the Menu key does).
    void ShowContextMenu();

    // Whether whole channels are selected (Cut takes only those).
    bool HasSelectedChannels() const;
    // Whether Delete Channels moves the following channels up, as the user
    // answered the first time (false before that).
    bool DeleteMovesUp() const;

    void Cut();
    void Copy();
    void Paste();
    void FillDown();
    void SelectAllChannels();
    void InsertChannel();
    void DeleteChannels();
    // The Delete key: Delete Channels on whole selected channels; on cells,
    // empties those that may be empty and says in the status bar which were
    // left and why.
    void DeleteKey();
    void ToggleDeleteMovesUp();
    void Sort(SortKey key);
    void ShowFind();
    void FindNext();
    void FindPrevious();

    ChannelFindBar *findBar() const { return findBar_; }

signals:
    // The grid rows changed; only the grid has (a paste also wrote the
    // filled channels into the image). textId and argument name the step.
    void Edited(int textId, const QString &argument, const QList<int> &rows);
    // The selection or the delete mode changed: tools may change state.
    void StateChanged();
    // A note for the status bar.
    void StatusMessage(const QString &text);

private:
    ChannelGrid &Grid() const;
    ChannelSheet &Sheet() const;
    // The channels a command works on: the selected whole channels, else the
    // rows of the selected cells, else the current row.
    QList<int> TargetRows() const;
    // The first row a paste fills.
    int PasteRow() const;
    void PasteCells(const QString &text, int top, int left, const QList<GridCell> &selected);
    void PasteChannels(const QString &text);
    bool AskPastEnd(int rows, int first);
    void Report(int textId, const QList<int> &named, const QList<int> &changed);
    void Drop(const QList<int> &rows, int before);
    void Find(bool next);
    void ShowProblems(int headlineId, const QStringList &problems);
    void PlaceFindBar();

    ProgramState &state_;
    ChannelForm &form_;
    QWidget &window_;
    QMenu *contextMenu_;
    ChannelFindBar *findBar_;
};

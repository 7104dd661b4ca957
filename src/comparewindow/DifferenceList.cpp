/*
 * Fills a tree with the differences between two images: a bold top-level item for each difference
 * group, with the rows of that group below it. ShowDifferences rebuilds the whole tree on each
 * call and stores the channel and grid column of a channel row in the item's data. The activation
 * handler set up in the constructor reads them back and emits ChannelCellChosen.
 */
#include "comparewindow/DifferenceList.h"

#include "imagecompare/DifferenceTexts.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QHeaderView>

DifferenceList::DifferenceList(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("lstDifferences"));
    setColumnCount(3);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        // Group items and rows without a channel have no ChannelRole data, so toInt() gives 0 and
        // activating them emits nothing.
        const int channel = item->data(0, ChannelRole).toInt();
        if (channel > 0)
            emit ChannelCellChosen(channel, item->data(0, ColumnRole).toInt());
    });
}

void DifferenceList::Clear() { clear(); }

void DifferenceList::ShowDifferences(const ImageDifferences &differences, int languageIndex,
                                     const QString &firstCaption, const QString &secondCaption)
{
    clear();
    setHeaderLabels({LoadText(languageIndex, TextId::CompareDifference), firstCaption, secondCaption});
    const QList<DifferenceRow> rows = DifferenceRows(differences, languageIndex);
    for (int g = 0; g < DifferenceGroupCount; ++g) {
        const auto group = static_cast<DifferenceGroup>(g);
        // The group item is made even if no row belongs to it, so top-level item g stays group g,
        // as groupItem() expects.
        auto *groupItem = new QTreeWidgetItem(this);
        int count = 0;
        for (const DifferenceRow &row : rows) {
            if (row.group != group)
                continue;
            ++count;
            auto *item = new QTreeWidgetItem(groupItem, {row.what, row.first, row.second});
            if (row.channel > 0) {
                item->setData(0, ChannelRole, row.channel);
                item->setData(0, ColumnRole, row.column);
            }
            // A channel whose texts are the same has no values to show.
            if (row.first.isEmpty() && row.second.isEmpty())
                item->setFirstColumnSpanned(true);
        }
        // The caption takes the count, so it can be set only after the rows have been gone
        // through.
        groupItem->setText(0, DifferenceGroupCaption(group, count, languageIndex));
        groupItem->setFirstColumnSpanned(true);
        QFont font = groupItem->font(0);
        font.setBold(true);
        groupItem->setFont(0, font);
        groupItem->setExpanded(true);
    }
}

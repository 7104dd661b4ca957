#pragma once

#include "imagecompare/ImageCompare.h"

#include <QTreeWidget>

// The differences between two images as a list in three groups (channels,
// optional features, other bytes), each row with what differs and the value
// in each image. Activating a channel row (a double click, or Enter) emits
// ChannelCellChosen with its channel and grid column.
class DifferenceList : public QTreeWidget {
    Q_OBJECT

public:
    explicit DifferenceList(QWidget *parent = nullptr);

    // Shows the differences in languageIndex; the value columns are headed
    // firstCaption and secondCaption ("This image", "Radio").
    void ShowDifferences(const ImageDifferences &differences, int languageIndex, const QString &firstCaption,
                         const QString &secondCaption);
    // No groups, no rows; the headers stay.
    void Clear();

    // The group items, in DifferenceGroup order (none after Clear).
    QTreeWidgetItem *groupItem(int group) const
    {
        return group < topLevelItemCount() ? topLevelItem(group) : nullptr;
    }

    static constexpr int ChannelRole = Qt::UserRole;    // channel rows: the channel
    static constexpr int ColumnRole = Qt::UserRole + 1; // channel rows: the grid column

signals:
    void ChannelCellChosen(int channel, int column);
};

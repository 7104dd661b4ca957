#pragma once

#include "batch/BatchGrid.h"
#include "channels/ChannelSheet.h"

// The batch fill's view of a channel grid, over a plain sheet with a current
// cell and a language of its own.
class SheetGrid : public BatchGrid {
public:
    QString ReceiveText(int row) const override { return sheet.ReceiveText(row); }
    QString TransmitText(int row) const override { return sheet.TransmitText(row); }
    void SetTextMatrix(int row, int col, const QString &text) override
    {
        sheet.SetTextMatrix(row, col, text);
    }
    int CurrentRow() const override { return currentRow; }
    int CurrentCol() const override { return currentCol; }
    int LanguageIndex() const override { return languageIndex; }

    ChannelSheet sheet;
    int currentRow = 1;
    int currentCol = 1;
    int languageIndex = 0;
};

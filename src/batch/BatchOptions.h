#pragma once

#include <QString>
#include <QStringList>

// The seven per-channel option lists of the batch edit, in the order the fill
// writes them (grid columns 6, 7, 5, 9, 8, 10, 11). Their entries are the
// channel grid's own texts for those columns, so what the fill writes reads
// back through the grid's store unchanged.
namespace BatchOption {
enum : int {
    Bandwidth,        // CboBatch6(0), "W/N"
    ScanAdd,          // CboBatch6(1), "Scan Add"
    Power,            // CboBatch6(2), "TX Power"
    BusyLockout,      // CboBatch6(3), "BCL"
    BeatShift,        // CboBatch6(6), "Beat Shift"
    Vox,              // CboBatch6(7), "VOX"
    OptionSignalling, // CboBatch6(8), "OPTION"
    Count
};
}

// The index of the option's list among the dialog's CboBatch6 controls.
int BatchOptionControl(int option);
// The channel grid column the option fills.
int BatchOptionColumn(int option);
// The string id of the option's label.
int BatchOptionLabelId(int option);
// The entry selected when the dialog opens.
int BatchOptionDefault(int option);
// The list entries in the given language.
QStringList BatchOptionEntries(int option, int languageIndex);

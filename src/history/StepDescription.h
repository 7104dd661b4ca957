#pragma once

#include <QString>

// What an undoable step did, kept as a string id and its argument so that it
// is shown in the language of the moment ("Edit channel 5", "编辑信道 5").
struct StepDescription {
    int textId = 0;   // English id; its text may hold %1
    QString argument; // fills %1: a channel number, a file name

    QString Text(int languageIndex) const;
    bool operator==(const StepDescription &) const = default;
};

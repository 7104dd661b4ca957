#pragma once

#include <QStringList>

class ProgramState;

// The choices of the list that edits channel grid column col, in list order
// and in state's language: power (5), beat shift (8) and option signalling
// (11) have three, bandwidth (6), scan add (7), busy lockout (9) and VOX (10)
// two. Any other column gives none (the tone columns list ToneList).
QStringList ChannelChoices(const ProgramState &state, int col);

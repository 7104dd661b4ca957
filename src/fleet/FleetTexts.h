#pragma once

#include "fleet/FleetCheck.h"
#include "fleet/FleetWrite.h"

#include <QString>

// What a window shows of a radio of a fleet, in the language given
// (0 English, 1 Chinese).

// "Waiting", "Writing", "Verifying", "Written", "Failed", "Stopped".
QString FleetStateText(FleetRadio::State state, int languageIndex);

// One line on what came of the radio; empty while it is being written.
QString FleetResultLine(const FleetRadio &radio, int languageIndex);

// All that is known about a radio that failed: the whole message of its
// session, the channels outside its band that kept it from being written,
// and for a failed line the likely cause and what to do. Empty otherwise.
QString FleetResultDetails(FleetWrite &fleet, int index, int languageIndex);

// A radio of a check: "Waiting", "Reading", "Same", "Differs", "Failed",
// "Stopped".
QString FleetCheckStateText(FleetCheckRadio::State state, int languageIndex);

// One line on what came of the check of the radio; empty while it is read.
QString FleetCheckResultLine(const FleetCheckRadio &radio, int languageIndex);

// For a radio whose check failed: its whole message, and for a failed line
// the likely cause and what to do. Empty otherwise.
QString FleetCheckResultDetails(FleetCheck &check, int index, int languageIndex);

#pragma once

// The end frame of a clone session: the radio leaves its clone state.
inline constexpr char CloneEndWord[] = "DONE";

#include <QByteArray>
#include <QString>

// The six capital letters that open a clone or test-mode session on the radio.
// Kept in the settings store under HandshakeSettingName so a user whose radio
// expects other letters can change them; this is the value used when unset.
inline constexpr char DefaultHandshake[] = "ZQPGMX";
inline constexpr char HandshakeSettingName[] = "Link/Handshake";
inline constexpr int HandshakeLength = 6;

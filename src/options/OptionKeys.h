#pragma once

#include "options/OptionalFeatures.h"

#include <QString>
#include <QStringList>

// The optional features as "key=value" words, for the command line. Each
// setting has a key and one value name per entry of its list:
//   squelch=0..9  battery-save=off|on  tot=off|1..7 (minutes)
//   scan-mode=carrier|time  beep=off|on  roger=on|off  apo=off|1..15 (hours)
//   work-mode=vfo|frequency|channel  vox-gain=1..8  vox-delay=1..4 (seconds)
//   channel-display=alias|frequency  vox-inhibit-rx=off|on (on = checked)

QString OptionKey(int setting);

// The keys of the settings kept in the byte at the image offset, in setting
// order ("squelch" for 0xAE95 and its copy at 0xAE96; "tot", "apo" for
// 0xAE98); empty for a byte that holds none.
QStringList OptionKeysAtOffset(int offset);

// The value names of the setting, index 0 first.
QStringList OptionValueNames(int setting);

// One "key=value" line per setting, in setting order.
QStringList FormatOptionAssignments(const OptionIndexes &indexes);

// Sets the setting named by a "key=value" word in indexes; keys and values
// are matched without regard to case. On an unknown key or value, or a word
// without "=", returns false, leaves indexes alone and puts a message naming
// the accepted keys or values into *error. *setting gets the setting named.
bool ApplyOptionAssignment(const QString &word, OptionIndexes &indexes, int *setting, QString *error);

// Every key with its values, one line each ("  squelch=0|1|...|9"), for a
// usage text.
QString OptionAssignmentsHelp();

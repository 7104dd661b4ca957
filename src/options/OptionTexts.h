#pragma once

#include <QString>
#include <QStringList>

// The captions of the optional features window, from the string table in the
// language languageIndex (0 English, 1 Chinese). Settings are numbered as in
// OptionSetting.

// The label of the setting's list, or the check box's caption for
// VoxInhibitOnReceive.
QString OptionLabel(int setting, int languageIndex);

// The entries of the setting's list in list order; empty for the check box.
// Where an entry is a number and a word, the word follows without a space
// ("1m", "15H", "2s").
QStringList OptionEntries(int setting, int languageIndex);

// False for the lists of bare numbers (squelch level, VOX gain), whose
// entries are the same in every language.
bool OptionEntriesFollowLanguage(int setting);

// The window's caption, its frame around the VOX settings and its buttons.
QString OptionsWindowCaption(int languageIndex);
QString OptionsVoxFrameCaption(int languageIndex);
QString OptionsOkCaption(int languageIndex);
QString OptionsCancelCaption(int languageIndex);

#pragma once

#include <QChar>

// The characters the channel grid's text cells take as they are typed.

// An alias character: a digit, a letter (either case), space, "*", "+", "-"
// or "_".
bool IsAliasCharacter(QChar ch);

// A frequency character: a digit or ".".
bool IsFrequencyCharacter(QChar ch);

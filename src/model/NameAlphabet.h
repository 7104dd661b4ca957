#pragma once

#include <QChar>
#include <QString>

#include <array>
#include <cstdint>

// The 41 symbols a channel alias is written in, code 0 ... 40:
// "0"-"9", "-", "A"-"Z", "*", "+", "_", space.
QString NameAlphabet();

constexpr int NameAliasLength = 5;
constexpr int NameCodeEmpty = 63;

// Code of symbol c, NameCodeEmpty when c is not in the alphabet (case-sensitive).
int NameCodeOf(QChar c);

// Record bytes 10 ... 13 of an alias. "" gives four 0xFF bytes; otherwise each
// of the first five characters becomes its code (63 when it is no symbol) and
// the five 6-bit codes are packed big-endian from bit 7 of byte 10.
std::array<uint8_t, 4> PackAlias(const QString &alias);

// The alias held in record bytes 10 ... 13: "" when byte 10 is 0xFF; code 63
// and the codes 41 ... 62, which this system never writes, contribute nothing.
QString UnpackAlias(const std::array<uint8_t, 4> &bytes);

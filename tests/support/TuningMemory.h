#pragma once

#include <QByteArray>

// A radio memory for the test-mode tests: a byte pattern everywhere, with a
// different stored value for each of the fifteen tuning codes, written as
// the radio keeps them.
struct StoredTuning {
    int item;
    bool high;
    bool narrow;
    int code;
    int address; // radio address
    int value;   // what a read shows
};

// Every option pair that changes an item's code, once per code.
inline constexpr StoredTuning StoredTunings[] = {
    {1, false, false, 0, 0xAEE2, 40},  {2, false, false, 1, 0xAEE3, 53},  {3, false, false, 2, 0xAEE4, 66},
    {4, false, false, 3, 0xAEE6, 500}, {4, true, false, 4, 0xAEE8, 463},  {4, false, true, 5, 0xAEEA, 426},
    {4, true, true, 6, 0xAEEC, 389},   {5, false, false, 7, 0xAEEE, 131}, {5, true, false, 8, 0xAEEF, 144},
    {5, false, true, 9, 0xAEF0, 157},  {5, true, true, 10, 0xAEF1, 170},  {6, false, false, 11, 0xAEF2, 183},
    {6, true, false, 12, 0xAEF3, 196}, {6, false, true, 13, 0xAEF4, 209}, {6, true, true, 14, 0xAEF5, 222},
};

inline QByteArray TuningMemory()
{
    QByteArray memory(4096, '\0');
    for (int i = 0; i < memory.size(); ++i)
        memory[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    for (const StoredTuning &t : StoredTunings)
        memory[t.address - 0xA000] = static_cast<char>(t.value);
    // Max Deviation: x = 511 - value, top six bits first, low three in bits 7-5.
    const struct {
        int address;
        unsigned char d1, d2;
    } deviation[] = {{0xAEE6, 0x01, 0x60}, {0xAEE8, 0x06, 0x00}, {0xAEEA, 0x0A, 0xA0}, {0xAEEC, 0x0F, 0x40}};
    for (const auto &d : deviation) {
        memory[d.address - 0xA000] = static_cast<char>(d.d1);
        memory[d.address - 0xA000 + 1] = static_cast<char>(d.d2);
    }
    return memory;
}

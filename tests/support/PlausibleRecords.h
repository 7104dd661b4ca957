#pragma once

#include "model/ToneList.h"
#include "support/ChannelRecords.h"

#include <random>

// Channel records as a radio may hold them, set from its own keypad: receive
// 100 to 550 MHz on the record's raster (any StepCode), a transmit offset under
// 10 MHz in any direction, tones in range for the tone mode, and every flag,
// kept bit and alias code (alphabet symbols or 63) at random. One in ten is
// empty (byte 0 = 0xFF, the rest at random).
class PlausibleRecords {
public:
    explicit PlausibleRecords(uint32_t seed) : rng_(seed) { }

    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(rng_); }

    RecordBytes next()
    {
        RecordBytes r;
        for (uint8_t &b : r)
            b = static_cast<uint8_t>(pick(256));
        if (pick(10) == 0) {
            r[0] = 0xFF;
            return r;
        }
        const int stepCode = pick(8);
        const bool fine = stepCode == 0 || stepCode == 2 || stepCode == 4;
        const int fineSteps = fine ? 16 : 20; // 6.25 kHz or 5 kHz steps in 100 kHz

        const int coarse = 1000 + pick(4500); // 100.0 ... 549.9 MHz
        r[0] = static_cast<uint8_t>(coarse >> 8);
        r[1] = static_cast<uint8_t>(coarse & 0xFF);
        r[2] = static_cast<uint8_t>((r[2] & 0xE0) | pick(fineSteps));

        const int offset = pick(100); // under 10 MHz
        r[3] = static_cast<uint8_t>(offset >> 8);
        r[4] = static_cast<uint8_t>(offset & 0xFF);
        r[5] = static_cast<uint8_t>((r[5] & 0xE0) | pick(fineSteps));

        const int toneMode = pick(8);
        const bool decodeDcs = toneMode == 3 || toneMode == 4;
        const bool encodeDcs = toneMode == 2 || toneMode == 3 || toneMode == 5;
        r[6] = static_cast<uint8_t>(pick((decodeDcs ? ToneDcsByteMax : ToneCtcssByteMax) + 1));
        r[7] = static_cast<uint8_t>(pick((encodeDcs ? ToneDcsByteMax : ToneCtcssByteMax) + 1));
        r[9] = static_cast<uint8_t>((stepCode << 5) | (r[9] & 0x18) | toneMode);

        if (pick(4) != 0) {
            int codes[5];
            for (int &c : codes)
                c = pick(5) == 0 ? 63 : pick(41);
            r[10] = static_cast<uint8_t>(codes[0] * 4 + codes[1] / 16);
            r[11] = static_cast<uint8_t>((codes[1] % 16) * 16 + codes[2] / 4);
            r[12] = static_cast<uint8_t>((codes[2] % 4) * 64 + codes[3]);
            r[13] = static_cast<uint8_t>(codes[4] * 4 + pick(4));
        } else {
            r[10] = 0xFF;
        }
        return r;
    }

private:
    std::mt19937 rng_;
};

#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>

// The radio's 4096 bytes of memory, addresses 0xA000 to 0xAFFF, as 256 rows of
// 16 bytes. Byte (row, col) holds address 0xA000 + 16 * row + col; its offset
// is 16 * row + col.
class MemoryImage {
public:
    static constexpr int Rows = 256;
    static constexpr int Cols = 16;
    static constexpr int Size = Rows * Cols;
    static constexpr int BaseAddress = 0xA000;
    // The radio-wide settings (0xAE90 ...) and their second copy (0xAEB0 ...).
    static constexpr int SettingsRow = 233;
    static constexpr int SecondSettingsRow = 235;

    uint8_t &at(int row, int col) { return bytes_[static_cast<size_t>(row * Cols + col)]; }
    uint8_t at(int row, int col) const { return bytes_[static_cast<size_t>(row * Cols + col)]; }
    uint8_t &operator[](int offset) { return bytes_[static_cast<size_t>(offset)]; }
    uint8_t operator[](int offset) const { return bytes_[static_cast<size_t>(offset)]; }

    uint8_t *data() { return bytes_.data(); }
    const uint8_t *data() const { return bytes_.data(); }

    void fill(uint8_t value) { bytes_.fill(value); }

    // The image in address order, as the data file and the raw dumps hold it.
    QByteArray toByteArray() const { return QByteArray(reinterpret_cast<const char *>(bytes_.data()), Size); }
    // Takes exactly Size bytes; anything else leaves the image unchanged.
    bool assign(const QByteArray &bytes)
    {
        if (bytes.size() != Size)
            return false;
        std::copy(bytes.begin(), bytes.end(), bytes_.begin());
        return true;
    }

    bool operator==(const MemoryImage &) const = default;

private:
    std::array<uint8_t, Size> bytes_{};
};

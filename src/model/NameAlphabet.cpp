/*
 * Packs an alias into four record bytes and back, using each symbol's position in one string as
 * its 6-bit code, so reordering that string would change the meaning of stored aliases.
 */
#include "model/NameAlphabet.h"

namespace {
const QString &alphabet()
{
    static const QString symbols = QStringLiteral("0123456789-ABCDEFGHIJKLMNOPQRSTUVWXYZ*+_ ");
    return symbols;
}
} // namespace

QString NameAlphabet() { return alphabet(); }

int NameCodeOf(QChar c)
{
    const qsizetype code = alphabet().indexOf(c, 0, Qt::CaseSensitive);
    return code < 0 ? NameCodeEmpty : static_cast<int>(code);
}

std::array<uint8_t, 4> PackAlias(const QString &alias)
{
    if (alias.isEmpty())
        return {0xFF, 0xFF, 0xFF, 0xFF};
    int c[NameAliasLength];
    for (int k = 0; k < NameAliasLength; ++k)
        c[k] = k < alias.size() ? NameCodeOf(alias.at(k)) : NameCodeEmpty;
    // "A1" has codes 11, 1, 63, 63, 63 and packs to 0x2C 0x1F 0xFF 0xFC; the last two bits stay 0.
    return {static_cast<uint8_t>(c[0] * 4 + c[1] / 16), static_cast<uint8_t>((c[1] % 16) * 16 + c[2] / 4),
            static_cast<uint8_t>((c[2] % 4) * 64 + c[3]), static_cast<uint8_t>(c[4] * 4)};
}

QString UnpackAlias(const std::array<uint8_t, 4> &b)
{
    if (b[0] == 0xFF)
        return {};
    const int c[NameAliasLength] = {b[0] / 4, (b[0] % 4) * 16 + b[1] / 16, (b[1] % 16) * 4 + b[2] / 64,
                                    b[2] % 64, b[3] / 4};
    const QString &symbols = alphabet();
    QString text;
    for (int code : c) {
        // A skipped code leaves no gap, so later characters move left.
        if (code < symbols.size())
            text.append(symbols.at(code));
    }
    return text;
}

/*
 * Picks the handshake letters, taking the stored value only if it passes the check and the
 * built-in ones otherwise.
 */
#include "link/HandshakeSetting.h"

#include "link/Handshake.h"
#include "settings/SettingsStore.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

bool IsValidHandshake(const QString &text)
{
    if (text.size() != HandshakeLength)
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            return false;
    return true;
}

HandshakeChoice LoadHandshake(int languageIndex)
{
    const auto settings = OpenSettings();
    const QString key = QString::fromLatin1(HandshakeSettingName);
    // A key stored with an empty value counts as set: it fails the length check and brings the
    // warning.
    if (!settings->contains(key))
        return {QByteArray(DefaultHandshake), {}};
    const QString value = settings->value(key).toString();
    if (IsValidHandshake(value))
        return {value.toLatin1(), {}};
    // One arg() call fills its places in a single pass, so a "%1" inside value stays literal.
    return {QByteArray(DefaultHandshake),
            LoadText(languageIndex, TextId::HandshakeSettingIgnored)
                .arg(key, value, QString::fromLatin1(DefaultHandshake))};
}

#include "link/HandshakeSetting.h"

#include "link/Handshake.h"
#include "settings/SettingsStore.h"

bool IsValidHandshake(const QString &text)
{
    if (text.size() != HandshakeLength)
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            return false;
    return true;
}

HandshakeChoice LoadHandshake()
{
    const auto settings = OpenSettings();
    const QString key = QString::fromLatin1(HandshakeSettingName);
    if (!settings->contains(key))
        return {QByteArray(DefaultHandshake), {}};
    const QString value = settings->value(key).toString();
    if (IsValidHandshake(value))
        return {value.toLatin1(), {}};
    return {QByteArray(DefaultHandshake),
            QStringLiteral("The setting \"%1\" is \"%2\", which is not six capital letters A-Z; "
                           "the handshake \"%3\" is used instead.")
                .arg(key, value, QString::fromLatin1(DefaultHandshake))};
}

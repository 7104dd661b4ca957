#pragma once

#include <QByteArray>
#include <QString>

// The handshake letters in use: the settings store's value under
// HandshakeSettingName when it is six capital letters A-Z, else DefaultHandshake
// with a warning that says why.
struct HandshakeChoice {
    QByteArray letters;
    QString warning; // empty when the setting was used as it stands or unset
};

// The warning is in the language languageIndex (0 English, 1 Chinese).
HandshakeChoice LoadHandshake(int languageIndex = 0);

// Whether text is usable as handshake letters (exactly six of A-Z).
bool IsValidHandshake(const QString &text);

#include "channels/CellCharacters.h"

bool IsAliasCharacter(QChar ch)
{
    const char16_t c = ch.unicode();
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u' '
        || c == u'*' || c == u'+' || c == u'-' || c == u'_';
}

bool IsFrequencyCharacter(QChar ch) { return (ch >= u'0' && ch <= u'9') || ch == u'.'; }

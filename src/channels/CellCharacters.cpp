#include "channels/CellCharacters.h"

#include "model/NameAlphabet.h"

bool IsAliasCharacter(QChar ch)
{
    // Lower-case letters are taken too: the alias is stored in upper case.
    const QChar upper = (ch >= u'a' && ch <= u'z') ? QChar(ch.unicode() - u'a' + u'A') : ch;
    return NameCodeOf(upper) != NameCodeEmpty;
}

bool IsFrequencyCharacter(QChar ch) { return (ch >= u'0' && ch <= u'9') || ch == u'.'; }

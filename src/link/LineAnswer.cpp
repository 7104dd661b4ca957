#include "link/LineAnswer.h"

LineAnswer ClassifyLineAnswer(const QByteArray &sent, const QByteArray &received)
{
    if (received.isEmpty())
        return LineAnswer::Nothing;
    // An echo may be cut short by the wait for it, or come more than once when
    // the frame went out again; either way it holds nothing but the frame.
    if (!sent.isEmpty()) {
        bool onlyEcho = true;
        for (qsizetype at = 0; at < received.size() && onlyEcho; at += sent.size())
            onlyEcho = sent.startsWith(received.mid(at, sent.size()));
        if (onlyEcho)
            return LineAnswer::EchoOnly;
    }
    return LineAnswer::OtherBytes;
}

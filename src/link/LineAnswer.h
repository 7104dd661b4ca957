#pragma once

#include <QByteArray>

// What came back on the line for a frame, as far as the bytes alone tell:
// nothing; exactly the frame (or the first part of it), which is what a cable
// that loops back or echoes without a radio behind it sends; or other bytes.
// Whether "other bytes" were a valid answer is the protocol's to decide.
enum class LineAnswer {
    Nothing,
    EchoOnly,
    OtherBytes,
};

LineAnswer ClassifyLineAnswer(const QByteArray &sent, const QByteArray &received);

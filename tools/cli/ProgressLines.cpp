/*
 * Redraws a block of status lines in place with terminal escape sequences. setLine and note both
 * go through draw, and drawn_ records whether the cursor must first climb back to the top of the
 * block.
 */
#include "ProgressLines.h"

#include <QTextStream>

#include <algorithm>

#include <unistd.h>

namespace {
const char *const kClearToLineEnd = "\x1b[K";
const char *const kClearToScreenEnd = "\x1b[J";
} // namespace

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

ProgressLines::ProgressLines(QTextStream &err, int count, bool terminal)
    : err_(err), lines_(std::max(count, 1)), terminal_(terminal)
{
}

void ProgressLines::moveToFirstLine()
{
    // The cursor rests on the last line, so three lines need a move of two. A single line needs
    // none, and a count of 0 would still move up by one on common terminals.
    if (lines_.size() > 1)
        err_ << "\x1b[" << lines_.size() - 1 << 'A';
    err_ << '\r';
}

void ProgressLines::draw()
{
    if (drawn_)
        moveToFirstLine();
    for (int i = 0; i < lines_.size(); ++i)
        err_ << (i > 0 ? "\n\r" : "\r") << lines_[i] << kClearToLineEnd;
    err_ << Qt::flush;
    drawn_ = true;
}

void ProgressLines::setLine(int index, const QString &text)
{
    // Unchanged text is skipped, which spares a redraw of the whole block.
    if (!terminal_ || index < 0 || index >= lines_.size() || lines_[index] == text)
        return;
    lines_[index] = text;
    draw();
}

void ProgressLines::note(const QString &text)
{
    if (!drawn_) {
        err_ << text << Qt::endl;
        return;
    }
    moveToFirstLine();
    err_ << kClearToScreenEnd << text << '\n';
    // The old block has been erased, so draw must start at the cursor and not climb over the note.
    drawn_ = false;
    draw();
}

void ProgressLines::finish()
{
    if (drawn_)
        err_ << '\n' << Qt::flush;
    drawn_ = false;
}

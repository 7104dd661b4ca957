#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// The progress of one or more radios on standard error. On a terminal each
// radio has one line that is drawn again in place ("write: 42%"), and notes
// are printed above the lines. When standard error is not a terminal (a file,
// a pipe, a script reading it) no progress is printed at all, only the notes.
class ProgressLines {
public:
    ProgressLines(QTextStream &err, int count, bool terminal);

    void setLine(int index, const QString &text);
    void note(const QString &text);
    // Ends the lines where they stand: what is printed next starts below them.
    void finish();

private:
    void draw();
    void moveToFirstLine();

    QTextStream &err_;
    QStringList lines_;
    bool terminal_ = false;
    bool drawn_ = false; // the lines are on the screen, the cursor at the end of the last
};

// Whether standard error is a terminal.
bool StandardErrorIsTerminal();

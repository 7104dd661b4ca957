#pragma once

#include <QString>

// What the codec and the clone need from the channel grid: the texts the user
// sees in a channel row (row n = channel n, 1 ... 128). The channel editor
// implements it over its grid; the command-line tool over texts decoded from
// the image.
class GridTexts {
public:
    virtual ~GridTexts() = default;
    virtual QString ReceiveText(int row) const = 0;  // grid column 1
    virtual QString TransmitText(int row) const = 0; // grid column 2
};

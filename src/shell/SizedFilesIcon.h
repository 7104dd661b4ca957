#pragma once

#include <QIcon>
#include <QList>
#include <QString>

// An icon drawn from image files of several sizes, each file decoded only
// when a size it serves is first asked for. QIcon::addFile decodes every file
// as it is added: the toolbar's seven standard icons come in 16, 32 and 128
// pixels, and decoding the 128-pixel ones took a tenth of the start-up's work
// though only the 24-pixel toolbar size is ever drawn there.
struct SizedFile {
    int size; // the square image's side in pixels
    QString path;
};

// files: from the smallest to the largest. A size is drawn from the smallest
// file at least as large, or from the largest, scaled as QIcon scales.
QIcon SizedFilesIcon(const QList<SizedFile> &files);

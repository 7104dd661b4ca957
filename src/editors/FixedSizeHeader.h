#pragma once

#include <QHeaderView>

// A header whose thickness is set (setFixedWidth on a column of row headers,
// setFixedHeight on a row of column headers). The table view asks a header
// for its size hint every time it lays itself out, and QHeaderView measures
// the text of every section for it: 128 row numbers, many times while the
// channel grid is built. A header of fixed thickness answers with that
// thickness and measures nothing; one that is not fixed measures as before.
class FixedSizeHeader : public QHeaderView {
    Q_OBJECT

public:
    explicit FixedSizeHeader(Qt::Orientation orientation, QWidget *parent = nullptr);

    QSize sizeHint() const override;
};

#pragma once

struct ChannelListPrintout;
class QPrinter;
class QString;

// Lays the printout out on the printer's pages and paints them: on every
// page a header line (the data file, the model, "Page i of n") and, where
// channels continue, the grid's column headers; the channel rows in channel
// order; then the optional features. The columns share the page's width; the
// font shrinks when the widest texts would not fit. Returns the number of
// pages painted, 0 when the printer could not be opened or a PDF file could
// not be written, with the system's reason in *error. A PDF file is replaced
// only once the whole document is on the disk.
int PaintPrintout(const ChannelListPrintout &printout, QPrinter &printer, QString *error = nullptr);

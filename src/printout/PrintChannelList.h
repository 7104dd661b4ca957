#pragma once

class ProgramState;
class QPrinter;
class QString;
class QWidget;

// The Print command: the system print dialog (where a PDF file can be chosen
// instead of a printer), then the printout of the image on what was chosen.
// A printer or file that cannot be opened or written is reported; nothing
// printed is never shown as success. Cancelling the dialog prints nothing,
// silently.
void PrintChannelList(const ProgramState &state, QWidget *parent);

// The message that nothing was printed on printer: the printer that could
// not be opened, or the PDF file and the system's reason (error).
void ShowPrintFailure(int languageIndex, const QPrinter &printer, const QString &error, QWidget *parent);

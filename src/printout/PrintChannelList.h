#pragma once

class ProgramState;
class QWidget;

// The Print command: the system print dialog (where a PDF file can be chosen
// instead of a printer), then the printout of the image on what was chosen.
// A printer or file that cannot be opened is reported; nothing printed is
// never shown as success. Cancelling the dialog prints nothing, silently.
void PrintChannelList(const ProgramState &state, QWidget *parent);

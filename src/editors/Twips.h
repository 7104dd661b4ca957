#pragma once

class QWidget;

// Window layouts are given in twips (1440 to the inch); on screen they take
// the widget's logical DPI, so a larger font setting scales them with the text.
int TwipsToPixels(const QWidget *widget, int twips);

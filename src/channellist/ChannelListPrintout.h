#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class ProgramState;

// What a printout of the image holds, as texts in the current language: the
// header line of every page (the data file and the radio model), the channel
// grid's columns with one row per programmed channel, and the optional
// features. How it is laid out on pages is the printing window's matter.
struct ChannelListPrintout {
    int languageIndex = 0;
    QString fileLine;                        // "File: radio.dat"
    QString modelLine;                       // "Model: ZQ-P3(UHF) 400 - 470(MHz)"
    QStringList headers;                     // the grid's 13 column headers
    QList<QStringList> rows;                 // a programmed channel: its number and its 12 grid texts
    QString featuresTitle;                   // "Optional Features"
    QList<QPair<QString, QString>> features; // label, value, as the optional features window shows them
};

ChannelListPrintout BuildChannelListPrintout(const ProgramState &state);

// "Page 2 of 3" in the printout's language.
QString PrintoutPageLine(const ChannelListPrintout &printout, int page, int pageCount);

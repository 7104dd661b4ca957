#pragma once

#include "channels/ChannelSheet.h"
#include "model/ChannelCodec.h"
#include "model/ProgramState.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

// A sheet loaded from an image whose channels are told apart by their
// receive frequency: channel "k" receives on 400 + k MHz. A layout is written
// as the labels of the first rows, "." for an empty channel: "1 2 . 3".
class SheetLayout : public ::testing::Test {
protected:
    static ChannelTexts Texts(const QString &rx, const QString &alias = {}, const QString &dec = "None",
                              const QString &enc = "None")
    {
        return {QString(), rx, rx, dec, enc, "High", "Wide", "Yes", "Off", "Off", "Off", "Off", alias};
    }
    static QString Frequency(int label) { return FormatFreq(400 + label); }

    // Row i + 1 gets labels[i]; "." leaves it empty.
    void Load(const QString &layout)
    {
        state_.BuildDefaultImage();
        const QStringList labels = layout.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < labels.size(); ++i) {
            if (labels.at(i) != QLatin1String("."))
                EncodeChannel(state_, static_cast<int>(i) + 1, Texts(Frequency(labels.at(i).toInt())));
        }
        sheet_.Load(state_);
    }

    // The labels of rows 1 ... rows.
    QString Layout(int rows) const
    {
        QStringList labels;
        for (int row = 1; row <= rows; ++row) {
            const QString rx = sheet_.TextMatrix(row, ChannelColumn::Receive);
            labels.append(rx.isEmpty() ? QStringLiteral(".")
                                       : QString::number(FreqUnitsOf(rx) / 100000 - 400));
        }
        return labels.join(QLatin1Char(' '));
    }

    ProgramState state_;
    ChannelSheet sheet_;
};

#pragma once

#include "batch/BatchOptions.h"

#include <QPoint>
#include <QRect>

#include <array>

namespace BatchLayout {
// The layout in twips. Controls are placed relative to their group; groups
// and the buttons relative to the panel Picture1.
inline constexpr QRect kPanel(120, 120, 9255, 5535);
inline constexpr int kWindowExtraWidth = 480;
inline constexpr int kWindowExtraHeight = 600;
inline constexpr QRect kRangeFrame(240, 0, 8775, 375);
inline constexpr int kRuleY = 480;
inline constexpr int kRuleX = 6600;
inline constexpr int kColumnX = 240;
inline constexpr int kColumnTop = 600;
inline constexpr int kGroupWidth = kRuleX - kColumnX - 60;
inline constexpr int kTitleX = 120;
inline constexpr int kTitleWidth = 1060;
inline constexpr int kOptionX = 1200;
inline constexpr int kOptionWidth = 1660;
inline constexpr int kLabelX = 1440;
inline constexpr int kLabelWidth = 1420;
inline constexpr int kFieldX = 2880;
inline constexpr int kFieldWidth = 1095;
inline constexpr int kRandomX = 4200;
inline constexpr int kRandomWidth = 1500;
inline constexpr int kPairX = 4080;
inline constexpr int kPairWidth = 2100;
inline constexpr int kPairSecondX = 1080;
inline constexpr int kRangeLabelX = 600;
inline constexpr int kRangeLabelWidth = 820;
inline constexpr QPoint kOptionsAt(6720, 600);
inline constexpr int kOptionsLabelWidth = 1060;
inline constexpr int kOptionsListX = 1200;
inline constexpr int kOptionsPitch = 480;
inline constexpr int kRowPitch = 360;
inline constexpr QRect kApply(6840, 4920, 855, 375);
inline constexpr QRect kClose(8160, 4920, 855, 375);

inline constexpr qreal kSmallestPointSize = 7;

// The option lists from top to bottom: TX Power, W/N, Scan Add, Beat Shift,
// BCL, VOX, OPTION.
inline constexpr std::array<int, BatchOption::Count> kOptionRows = {
    BatchOption::Power,       BatchOption::Bandwidth, BatchOption::ScanAdd,         BatchOption::BeatShift,
    BatchOption::BusyLockout, BatchOption::Vox,       BatchOption::OptionSignalling};
} // namespace BatchLayout

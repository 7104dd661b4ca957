#include "channels/ChannelChoices.h"

#include "model/ChannelCodec.h"
#include "model/ProgramState.h"

QStringList ChannelChoices(const ProgramState &state, int col)
{
    using namespace ChannelColumn;
    const QString off = state.LoadText(1150);
    switch (col) {
    case Power:
        return {state.LoadText(1147), state.LoadText(1399), state.LoadText(1148)};
    case BeatShift:
        return {off, state.LoadText(1131) + QLatin1Char('1'), state.LoadText(1131) + QLatin1Char('2')};
    case OptionSignalling:
        return {off, state.LoadText(1384), state.LoadText(1385)};
    case Bandwidth:
        return {state.LoadText(1145), state.LoadText(1146)};
    case ScanAdd:
        return {state.LoadText(1152), state.LoadText(1151)};
    case BusyLockout:
    case Vox:
        return {off, state.LoadText(1149)};
    default:
        return {};
    }
}

/*
 * Builds the entries for one column's list from texts looked up in the current language; nothing
 * is cached, so a call after a language change returns the new texts.
 */
#include "channels/ChannelChoices.h"

#include "model/ChannelCodec.h"
#include "model/ProgramState.h"
#include "texts/StringIds.h"

QStringList ChannelChoices(const ProgramState &state, int col)
{
    using namespace ChannelColumn;
    const QString off = state.LoadText(TextId::Off);
    switch (col) {
    case Power:
        return {state.LoadText(TextId::High), state.LoadText(TextId::Mid), state.LoadText(TextId::Low)};
    // One language text serves both settings, told apart by the digit put directly after it.
    case BeatShift:
        return {off, state.LoadText(TextId::BeatShift) + QLatin1Char('1'),
                state.LoadText(TextId::BeatShift) + QLatin1Char('2')};
    case OptionSignalling: return {off, state.LoadText(TextId::Compand), state.LoadText(TextId::Scramble)};
    case Bandwidth: return {state.LoadText(TextId::Wide), state.LoadText(TextId::Narrow)};
    case ScanAdd: return {state.LoadText(TextId::No), state.LoadText(TextId::Yes)};
    case BusyLockout:
    case Vox: return {off, state.LoadText(TextId::On)};
    default: return {};
    }
}

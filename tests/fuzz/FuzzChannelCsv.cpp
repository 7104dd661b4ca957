// Channel list import on any bytes, into the new image and into one with
// channels. A list that is refused leaves the image untouched and says why.
// What is accepted exports to a list that, imported into the same image,
// changes no byte, and imported into a new image exports to the same list.
#include "FuzzCheck.h"
#include "FuzzImages.h"
#include "FuzzTargets.h"

#include "channellist/ChannelCsvExport.h"
#include "channellist/ChannelCsvImport.h"
#include "model/ProgramState.h"

#include <algorithm>
#include <string>

using fuzzcheck::require;

namespace {

// A full list of 128 channels is about 15 KiB.
constexpr size_t kMaxInput = 32 * 1024;

std::string firstDifference(const QByteArray &a, const QByteArray &b)
{
    const QList<QByteArray> linesA = a.split('\n');
    const QList<QByteArray> linesB = b.split('\n');
    for (qsizetype i = 0; i < std::max(linesA.size(), linesB.size()); ++i) {
        const QByteArray lineA = linesA.value(i);
        const QByteArray lineB = linesB.value(i);
        if (lineA != lineB)
            return "\"" + lineA.toStdString() + "\" became \"" + lineB.toStdString() + "\"";
    }
    return {};
}

void importInto(const MemoryImage &base, const QByteArray &bytes)
{
    ProgramState state;
    state.RadioImage = base;
    const ChannelCsvImport result = ImportChannelCsv(state, bytes);
    if (!result.imported) {
        require(state.RadioImage == base, "a refused list leaves the image untouched");
        require(!result.problems.isEmpty(), "a refused list says why");
        return;
    }
    require(result.problems.isEmpty() && !result.moreProblems, "an accepted list has no problem");
    require(result.channels <= ProgramState::ChannelMax, "an accepted list has at most 128 rows");
    const MemoryImage imported = state.RadioImage;
    const QByteArray exported = ExportChannelCsv(imported);

    const ChannelCsvImport same = ImportChannelCsv(state, exported);
    require(same.imported, "an exported list imports");
    require(same.warnings.isEmpty(), "an exported list imports without changing a value");
    require(state.RadioImage == imported, "an exported list imported into its own image changes no byte");

    ProgramState fresh;
    require(ImportChannelCsv(fresh, exported).imported, "an exported list imports into a new image");
    const QByteArray again = ExportChannelCsv(fresh.RadioImage);
    if (again != exported)
        fuzzcheck::fail("an exported list imported into a new image exports another list: "
                        + firstDifference(exported, again));
}

} // namespace

void fuzzChannelCsv(const uint8_t *data, size_t size)
{
    if (size > kMaxInput)
        return;
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    static const MemoryImage newImage = NewFuzzImage();
    static const MemoryImage withChannels = FuzzImageWithChannels();
    importInto(newImage, bytes);
    importInto(withChannels, bytes);
}

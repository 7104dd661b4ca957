// Data file read: any bytes either are refused or give an image that is
// written and read back as the same image. The file read itself is
// datafile::ReadDataFile, which hands the bytes to DecodeImage.
#include "FuzzCheck.h"
#include "FuzzTargets.h"

#include "files/DataFile.h"

using fuzzcheck::require;

namespace {
// A data file of this program is about 1 KiB; bigger inputs only slow the
// fuzzer down on the compressor's own bound (fuzz_compressor covers that).
constexpr size_t kMaxInput = 16 * 1024;
} // namespace

void fuzzDataFile(const uint8_t *data, size_t size)
{
    if (size > kMaxInput)
        return;
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const std::optional<MemoryImage> image = datafile::DecodeImage(bytes);
    if (!image)
        return;

    const std::optional<QByteArray> written = datafile::EncodeImage(*image);
    require(written.has_value(), "an image the data file gave can be written");
    require(written->size() <= datafile::MaxFileSize, "a written data file is within the read limit");
    const std::optional<MemoryImage> reread = datafile::DecodeImage(*written);
    require(reread.has_value(), "a written data file reads again");
    require(*reread == *image, "a written data file reads as the image written");
    require(datafile::EncodeImage(*reread) == written, "writing the same image gives the same file");
}

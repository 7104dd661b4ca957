/*
 * Turns a memory image into the bytes of a data file and back. Writing goes from image to plain
 * form to compressed bytes to an atomic replace; reading runs the steps backwards and turns each
 * way of failing into a status. The functions share no state, and an image is handed out only
 * after the length and signature of its plain form have been checked.
 */
#include "files/DataFile.h"

#include "files/AtomicWrite.h"
#include "files/Zivavevava.h"

#include <QFile>

#include <cstring>

namespace datafile {

namespace {

constexpr char kFiller = static_cast<char>(0xFF);

// Reads six bytes without looking at the size, so the caller must make sure that plain holds at
// least that many.
bool hasKnownSignature(const zivavevava::Bytes &plain)
{
    const auto *head = reinterpret_cast<const char *>(plain.data());
    return std::memcmp(head, Signature, SignatureSize) == 0
        || std::memcmp(head, EarlierSignature, SignatureSize) == 0;
}

} // namespace

QByteArray BuildPlainForm(const MemoryImage &image)
{
    QByteArray plain;
    plain.reserve(PlainFormSize);
    plain.append(Signature, SignatureSize);
    plain.append(10, kFiller);
    plain.append(image.toByteArray());
    return plain;
}

std::optional<QByteArray> EncodeImage(const MemoryImage &image)
{
    const QByteArray plain = BuildPlainForm(image);
    zivavevava::Bytes work(plain.begin(), plain.end());
    if (!zivavevava::EncodeData(work))
        return std::nullopt;
    return QByteArray(reinterpret_cast<const char *>(work.data()), static_cast<qsizetype>(work.size()));
}

std::optional<MemoryImage> DecodeImage(const QByteArray &fileBytes)
{
    if (fileBytes.size() > MaxFileSize)
        return std::nullopt;
    zivavevava::Bytes work(fileBytes.begin(), fileBytes.end());
    if (!zivavevava::DecodeData(work, MaxDecodedPass))
        return std::nullopt;
    // The length test comes first and short-circuits, so the signature check cannot read past a
    // short buffer. The ten filler bytes are not compared.
    if (work.size() != static_cast<size_t>(PlainFormSize) || !hasKnownSignature(work))
        return std::nullopt;
    MemoryImage image;
    std::memcpy(image.data(), work.data() + 16, MemoryImage::Size);
    return image;
}

ReadResult ReadDataFile(const QString &path)
{
    // status starts as IoError, so the failure paths that fill only errorText are already
    // classified.
    ReadResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.errorText = file.errorString();
        return result;
    }
    // Only regular files report a size; anything else is read up to the
    // limit and judged by what came.
    if (file.size() > MaxFileSize) {
        result.status = ReadResult::Status::WrongType;
        return result;
    }
    // One byte beyond the limit is requested: a source that reports no size and is too long then
    // yields 1048577 bytes, which DecodeImage refuses, instead of being cut to an acceptable
    // length.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        result.errorText = file.errorString();
        return result;
    }
    if (bytes.isEmpty()) {
        result.status = ReadResult::Status::Empty;
        return result;
    }
    const std::optional<MemoryImage> image = DecodeImage(bytes);
    if (!image) {
        result.status = ReadResult::Status::WrongType;
        return result;
    }
    result.status = ReadResult::Status::Ok;
    result.image = *image;
    return result;
}

QString WriteDataFile(const MemoryImage &image, const QString &path)
{
    const std::optional<QByteArray> bytes = EncodeImage(image);
    if (!bytes)
        return QStringLiteral("The image could not be compressed.");
    return WriteFileAtomically(path, *bytes);
}

} // namespace datafile

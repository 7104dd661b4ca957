#pragma once

#include "model/MemoryImage.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The data file: the 4112-byte plain form ("VUREVU", ten bytes 0xFF, the
// image in address order) encoded with the Zivavevava compression, nothing
// before or after it.
namespace datafile {

constexpr int PlainFormSize = 16 + MemoryImage::Size;
constexpr int SignatureSize = 6;
inline constexpr char Signature[] = "VUREVU";
// Files made by earlier releases carry this signature; they keep opening.
inline constexpr char EarlierSignature[] = "SLQFEO";

// No data file of this program comes near this size (the plain form is 4112
// bytes and compression never grows it by more than its pass count); larger
// files are refused before they are read into memory.
constexpr qint64 MaxFileSize = 1024 * 1024;

// No stage of a real data file's decoding comes near 64 KiB: every stage of
// this program's encoding of the 4112-byte plain form stays within a few
// hundred bytes of it. Refusing any pass that would produce more keeps the
// work a hostile file can cause to 255 passes of at most 64 KiB of copying,
// a few milliseconds, where the codec's general bound would allow 255 MiB.
constexpr size_t MaxDecodedPass = 64 * 1024;

QByteArray BuildPlainForm(const MemoryImage &image);

// The encoded file contents; nullopt only if the compressor fails.
std::optional<QByteArray> EncodeImage(const MemoryImage &image);

// Decodes file contents and checks the plain form's length and signature.
// nullopt when the bytes are not a data file.
std::optional<MemoryImage> DecodeImage(const QByteArray &fileBytes);

struct ReadResult {
    enum class Status { Ok, Empty, IoError, WrongType };
    Status status = Status::IoError;
    MemoryImage image;
    QString errorText; // the system's description, for IoError
};

// Reads and decodes the data file at path.
ReadResult ReadDataFile(const QString &path);

// Encodes image and replaces the file at path atomically. Returns an empty
// string on success, else the error text to show.
QString WriteDataFile(const MemoryImage &image, const QString &path);

} // namespace datafile

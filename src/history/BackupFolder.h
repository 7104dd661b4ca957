#pragma once

#include "model/MemoryImage.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// The folder of automatic backups: data files named by date, time, what made
// them and the radio model, e.g. "2024-05-01_14-03-22_read_UHF_400-470MHz.dat"
// ("_2", "_3" ... added when a name is taken). Only the newest Kept backups
// stay; files of other names in the folder are never touched.
class BackupFolder {
public:
    static constexpr int Kept = 100;

    enum class Kind {
        Read,     // a completed read from the radio
        Write,    // the image about to be written to the radio
        Recovery, // unsaved changes of an earlier session the user did not restore
    };

    explicit BackupFolder(QString path) : path_(std::move(path)) { }
    QString path() const { return path_; }

    struct Result {
        QString file;  // the backup's path, when it was written
        QString error; // the system's description, when it was not
        bool ok() const { return error.isEmpty(); }
    };

    // Writes image as a data file (creating the folder when needed) and
    // reads it back; only once it holds the image are the oldest backups
    // beyond Kept removed. A backup that could not be written whole leaves
    // no file and every earlier backup in place.
    Result Save(const MemoryImage &image, Kind kind, const QDateTime &when);

    // The backups in the folder, oldest first, as full paths.
    QStringList Backups() const;

    // The part of a backup's name that tells the model from the image's model
    // byte: "VHF_136-150MHz", "UHF_400-470MHz", or "unknown-model".
    static QString ModelName(const MemoryImage &image);

private:
    void RemoveOldest();

    QString path_;
};

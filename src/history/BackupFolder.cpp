/*
 * Keeps a bounded set of image backups whose file names carry their order. Save composes a free
 * name, writes the file, reads it back and then has RemoveOldest trim the folder. Backups finds
 * the files through the name pattern, so the names Save composes must keep matching it; otherwise
 * they would be neither listed nor trimmed.
 */
#include "history/BackupFolder.h"

#include "files/DataFile.h"
#include "model/ModelCodes.h"
#include "model/ProgramState.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The fields run from year to second at fixed width, so comparing two stamps as text compares
// their times. Backups sorts by this.
const QString kStampFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss");

// date_time_kind_model[_n].dat
const QRegularExpression &BackupNamePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d)_(read|write|recovery)_"
                       "([A-Za-z0-9-]+_[0-9]+-[0-9]+MHz|unknown-model)(?:_(\\d+))?\\.dat$"));
    return pattern;
}

QString KindName(BackupFolder::Kind kind)
{
    switch (kind) {
    case BackupFolder::Kind::Read: return QStringLiteral("read");
    case BackupFolder::Kind::Write: return QStringLiteral("write");
    case BackupFolder::Kind::Recovery: return QStringLiteral("recovery");
    }
    return {};
}

struct Found {
    QString name;
    QString stamp;
    int counter = 1;
};

} // namespace

QString BackupFolder::ModelName(const MemoryImage &image)
{
    const std::optional<int> code = ImageModelCode(image);
    if (!code)
        return QStringLiteral("unknown-model");
    const ModelSelection selection = SelectionForModelCode(*code);
    // The band lists are numbered from 1, those of variant 0 first: position 0 asks for list 1
    // there and for 1 + VhfBandCount otherwise.
    const int bandIndex = (selection.variant == 0 ? 1 : 1 + VhfBandCount) + selection.bandPosition;
    QString band = ProgramState().BandList(bandIndex); // "400 - 470(MHz)"
    // Turns "400 - 470(MHz)" into "400-470MHz", the form the name pattern accepts.
    band.remove(QLatin1Char(' ')).remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    return (selection.variant == 0 ? QStringLiteral("VHF_") : QStringLiteral("UHF_")) + band;
}

BackupFolder::Result BackupFolder::Save(const MemoryImage &image, Kind kind, const QDateTime &when)
{
    Result result;
    QDir folder(path_);
    if (!folder.mkpath(QStringLiteral("."))) {
        result.error = QStringLiteral("cannot create the folder %1").arg(QDir::toNativeSeparators(path_));
        return result;
    }
    const QString stem =
        when.toString(kStampFormat) + QLatin1Char('_') + KindName(kind) + QLatin1Char('_') + ModelName(image);
    QString name = stem + QStringLiteral(".dat");
    // A second backup of the same second, kind and model gets "_2", the next "_3", so an existing
    // backup is not overwritten.
    for (int counter = 2; folder.exists(name); ++counter)
        name = stem + QStringLiteral("_%1.dat").arg(counter);
    const QString file = folder.filePath(name);
    result.error = datafile::WriteDataFile(image, file);
    if (!result.ok())
        return result;
    // A backup counts once it reads back as the image; only then may the
    // oldest one go for it.
    const datafile::ReadResult check = datafile::ReadDataFile(file);
    if (check.status != datafile::ReadResult::Status::Ok || check.image != image) {
        // Left in place, the bad file would match the pattern, count toward Kept and in time push
        // out a good backup.
        QFile::remove(file);
        result.error = check.status == datafile::ReadResult::Status::IoError
            ? check.errorText
            : QStringLiteral("the backup %1 did not read back whole").arg(QDir::toNativeSeparators(file));
        return result;
    }
    result.file = file;
    RemoveOldest();
    return result;
}

QStringList BackupFolder::Backups() const
{
    std::vector<Found> found;
    const QStringList names = QDir(path_).entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = BackupNamePattern().match(name);
        if (!match.hasMatch())
            continue;
        const QString counter = match.captured(4);
        found.push_back({name, match.captured(1), counter.isEmpty() ? 1 : counter.toInt()});
    }
    // Counters compare as numbers, since as text "_10" would come before "_2". Backups equal in
    // both stamp and counter stay in name order.
    std::stable_sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        if (a.stamp != b.stamp)
            return a.stamp < b.stamp;
        return a.counter < b.counter;
    });
    QStringList paths;
    const QDir folder(path_);
    for (const Found &backup : found)
        paths.append(folder.filePath(backup.name));
    return paths;
}

void BackupFolder::RemoveOldest()
{
    const QStringList backups = Backups();
    // With 102 backups, i + 100 < 102 holds for 0 and 1, so the two oldest go; with 100 or fewer
    // nothing does.
    for (qsizetype i = 0; i + Kept < backups.size(); ++i)
        QFile::remove(backups.at(i));
}

#pragma once
// Files that are written whole (chart settings, setting data, the help copy): the new
// contents land complete or not at all. They go to a temporary file beside the target;
// every write is checked for its full length, the data is synced to the disk and the
// file closed and checked before it is renamed over the target. On any failure the
// temporary file is removed and the old file stays byte for byte as it was.
#include <QByteArray>
#include <QString>

namespace platform {

// Replaces the file at path (its target when path is a symbolic link) with bytes. A new
// file gets the permissions any new file would get; an existing one keeps its own, and
// one the user may not write is left alone.
// False with the system's reason (e.g. "No space left on device") in *reason.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *reason = nullptr);

// Removes what writes of path cut short by a kill or a power cut left beside it: plain
// files named as writeWholeFile names its temporaries (path, ".", six letters or digits),
// and nothing else. Returns how many were removed.
int removeLeftoverTemporaries(const QString &path);

} // namespace platform

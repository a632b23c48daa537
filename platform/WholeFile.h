#pragma once
// Files that are written whole (chart settings, setting data, the help copy): the new
// contents land complete or not at all. They go to a temporary file beside the target;
// every write is checked for its full length, the data is synced to the disk and the
// file closed and checked before it is renamed over the target. On any failure the
// temporary file is removed and the old file stays byte for byte as it was. The
// temporary is named "<target>.qtrtmp-XXXXXX": in the target's folder, so the rename
// stays on one file system, and with a mark no person writes, so what a kill leaves can
// be told from the operator's files.
#include <QByteArray>
#include <QString>

namespace platform {

// Replaces the file at path (its target when path is a symbolic link) with bytes. A new
// file gets the permissions any new file would get; an existing one keeps its own, and
// one the user may not write is left alone.
// False with the system's reason (e.g. "No space left on device") in *reason.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *reason = nullptr);

// Removes what writes of path cut short by a kill or a power cut left beside it (beside
// its target when path is a symbolic link): plain files named as writeWholeFile names its
// temporaries, the target's name, ".qtrtmp-" and six letters or digits. The mark keeps
// the operator's own copies ("<name>.backup", "<name>.202612") out of the sweep. Returns
// how many were removed.
int removeLeftoverTemporaries(const QString &path);

} // namespace platform

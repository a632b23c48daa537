#pragma once
// A limit on file size (ulimit -f, a service's LimitFSIZE=) ends a process with SIGXFSZ at
// the first write that crosses it: no report, no exit save, a torn last line. Ignored, the
// write fails with EFBIG ("File too large") and goes the way of any failed write.
namespace platform {

// Called once at start, before the first file is written.
void failWritesPastFileSizeLimit();

} // namespace platform

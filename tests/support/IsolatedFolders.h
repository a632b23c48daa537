#pragma once
// Every test executable runs in folders of its own, however it is started (ctest or the
// binary by hand): before main(), and so before QApplication, QSettings or QStandardPaths
// read anything, HOME and the XDG folders (config, data, cache, state, runtime) are set
// to a fresh temporary folder, removed again at exit. Children a suite starts (the
// program, the simulator) inherit them. It is linked into every suite by qtr_add_test().
#include <QString>

namespace testsupport {

// The temporary folder this process runs in; HOME and the XDG folders lie inside it.
QString isolatedRoot();

} // namespace testsupport

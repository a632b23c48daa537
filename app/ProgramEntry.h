#pragma once
#include <QString>

class MainDisp;
struct Model;
namespace platform {
class Clock;
}

// This run's alarm history file name in the History folder: His_<y>_<m>_<d>_<h>_<min>.txt,
// numbers without leading zeros.
QString historyFileName(const QString &programFolder, const platform::Clock &clock);

// Folders and this run's alarm history file, in start-up order. Returns the paths that
// could not be created (empty when all is well); never throws.
QStringList prepareProgramFolder(Model &model, const platform::Clock &clock);

// The program entry: brings up the main window hidden, prepares the folders and the
// history file, shows the opening window, restores settings, loads the chart files and
// runs the program until it ends. Returns the process exit code.
int Main();

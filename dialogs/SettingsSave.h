#pragma once
// Writing the settings store when the operator confirms (the windows that store what they
// set, the exit save): a store that cannot be written is said at once, with the file and
// the system's reason. Not for a scheduler job or a timer, which never wait for the
// operator.
#include <QString>

namespace platform {
class Settings;
}

// What a failed write says: string 901, the store's file and the system's reason, one to
// a line.
QString settingsNotSavedText(const platform::Settings &settings);

// Writes the store's pending changes now; false, after the message, when they could not be.
bool syncSettingsOrSay(platform::Settings &settings);

/*
 * Writes the settings store out through sync() and, only when that fails, shows a warning built
 * from a fixed string, the file path in the platform's own separators and the store's last error.
 */
#include "dialogs/SettingsSave.h"

#include "platform/ui/Messages.h"
#include "platform/Settings.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QDir>

QString settingsNotSavedText(const platform::Settings &settings)
{
    return LoadResString(str::SettingsNotSaved) + QLatin1Char('\n') + QDir::toNativeSeparators(settings.fileName())
           + QLatin1Char('\n') + settings.lastError();
}

bool syncSettingsOrSay(platform::Settings &settings)
{
    if (settings.sync())
        return true;
    platform::messages().show(settingsNotSavedText(settings), LoadResString(str::ProgramName), platform::MsgButtons::Ok,
                              platform::MsgIcon::Warning);
    return false;
}

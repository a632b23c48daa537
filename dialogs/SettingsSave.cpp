#include "dialogs/SettingsSave.h"

#include "platform/Messages.h"
#include "platform/Settings.h"
#include "resources/StringTable.h"

#include <QDir>

namespace {
constexpr int MsgSettingsNotSaved = 901;
}

QString settingsNotSavedText(const platform::Settings &settings)
{
    return LoadResString(MsgSettingsNotSaved) + QLatin1Char('\n') + QDir::toNativeSeparators(settings.fileName()) +
           QLatin1Char('\n') + settings.lastError();
}

bool syncSettingsOrSay(platform::Settings &settings)
{
    if (settings.sync())
        return true;
    platform::messages().show(settingsNotSavedText(settings), LoadResString(1), platform::MsgButtons::Ok,
                              platform::MsgIcon::Warning);
    return false;
}

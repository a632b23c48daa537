#pragma once
#include <QString>

namespace platform {

inline constexpr const char *OrganizationName = "VARKEL MERIDOX";
inline constexpr const char *ApplicationName = "KDV-QTR01M_R102";
inline constexpr const char *SettingsSection = "QTR-100 Monitor";

// Sets the organisation and application names the data folder and settings store derive from.
void initApplicationIdentity();

// The program folder of the original: the per-user data folder (XDG_DATA_HOME honoured),
// created when missing. Every file path is built from it explicitly.
QString programFolder();

} // namespace platform

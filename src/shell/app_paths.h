#pragma once
// Per-user folders of the application, named after its identifier "com.zorv.ai".
// XDG_CONFIG_HOME / XDG_DATA_HOME redirect them, as everywhere on a Linux desktop.
#include <filesystem>

namespace zorv {

inline constexpr const char* kAppIdentifier = "com.zorv.ai";

// $XDG_CONFIG_HOME/com.zorv.ai, else $HOME/.config/com.zorv.ai. Not created here.
std::filesystem::path app_config_dir();
// $XDG_DATA_HOME/com.zorv.ai, else $HOME/.local/share/com.zorv.ai. Not created here.
std::filesystem::path app_data_dir();

}  // namespace zorv

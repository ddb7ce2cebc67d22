#pragma once
// The setup log in the application folder, "SETUP_<product>.LOG": one line a
// message, with the local date and time, appended and closed each time.
#include <string>

namespace deploy {

std::string setupLogPath(const std::string& appFolder, const std::string& productName);
// Appends one line; when the file cannot be opened the line is dropped.
void WriteSetupLog(const std::string& message);

}  // namespace deploy

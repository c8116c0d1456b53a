// ShowPreview with the preview form and the system's windows.
#pragma once

#include <string>

// The set-up of Orvanel_B_preview.h for the command line `cmdline`; the
// program's own command line is forms::Command().
void ShowPreview(const std::string& cmdline);

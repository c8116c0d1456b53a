// music_choice.exe PATH: the settings dialog's music choice and save, for the
// end-to-end tests: the chosen file (its full path as the file dialog gives
// it, wide) becomes BgmFile, and mode 2 with that file is written to the
// settings file beside this program. Prints the stored text (ANSI bytes);
// exits 3 when the file cannot be used from its folder, and writes nothing.
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>

#include "Orvanel_B.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: music_choice PATH\n");
        return 2;
    }
    std::optional<std::string> stored = BgmFileFor(argv[1]);
    if (!stored) {
        std::printf("unusable\n");
        return 3;
    }
    BgmMode = 2;
    BgmFile = *stored;
    WriteSetting(kSettingsSection, kKeyBgmMode, " 2", SettingsFilePath());
    WriteSetting(kSettingsSection, kKeyBgmRepeat, " 0", SettingsFilePath());
    WriteSetting(kSettingsSection, kKeyBgmFile, BgmFile, SettingsFilePath());
    std::fwrite(BgmFile.data(), 1, BgmFile.size(), stdout);
    std::printf("\n");
    return 0;
}

// The entry of Orvanel.scr: it only starts the forms layer, which runs Main.
#include <windows.h>

#include "Orvanel_B.h"
#include "Orvanel_B_preview_win32.h"
#include "Orvanel_B_start.h"
#include "Orvanel_P_win32.h"
#include "Orvanel_S_win32.h"
#include "app.h"
#include "com_win32.h"
#include "wide_win32.h"

namespace {

// Binds each start-up step to the forms layer and the system. The dialog and the run form are
// function-local statics, so each is made on first use and kept for the rest of the process.
class SystemStartup : public StartupPlatform {
  public:
    std::string CommandLine() override { return forms::Command(); }
    // The folder comes back wide from the system and goes to Main as UTF-8, whatever characters it
    // holds. FileExists widens it back before testing it.
    std::string AppPath() override { return forms::NarrowUtf8(forms::AppPathW()); }
    bool WindowExists(const char* title) override { return FindWindowA(nullptr, title) != nullptr; }
    // Reads the command line again instead of taking Main's copy.
    void ShowPreview() override { ::ShowPreview(forms::Command()); }
    void LoadSettings() override { ::LoadSettings(); }
    bool FileExists(const std::string& utf8Path) override {
        return ::FileExists(forms::WidenUtf8(utf8Path));
    }
    void MsgBox(const std::string& utf8Text) override { forms::MsgBox(forms::WidenUtf8(utf8Text)); }
    void ShowSettingsDialog() override {
        static Orvanel_P dialog;
        dialog.ShowModal();
    }
    std::int32_t ShowCursor(bool show) override { return ::ShowCursor(show ? TRUE : FALSE); }
    void LoadRunForm() override {
        static Orvanel_S runForm;
        runForm.Load();
    }
    [[noreturn]] void End() override { forms::End(); }
};

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Screen readers reach the dialog's controls through COM on this thread.
    forms::ComApartment com;
    SystemStartup startup;
    Main(startup);
    forms::Run();
    return 0;
}

// Command, the control itself: a user control with its caption label, its
// hover poll and six skins, over CommandController (Command.h).
//
//   auto skins = CommandSkins::FromResources();      // the program's own bitmaps
//   Command Cmd_Set{panel, layout.Read("Cmd_Set"), skins};
//   Cmd_Set.MoveTwips(4200, 3360, 1095, 375);
//   Cmd_Set.Click = [this] { OnSave(); };
//   ...
//   Cmd_Set.Initialize();                            // in the form's load
//
// Its properties are the control's own: Enabled is not the window's enabled
// state (a disabled Command still takes focus and mouse and ignores them),
// and Visible switches its background between opaque and transparent.
//
// A screen reader hears a push button named by its caption, or by the name
// given with SetAccessibleName where the caption says little ("...").
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Command.h"
#include "label_win32.h"
#include "picture_win32.h"
#include "property_bag.h"
#include "timer_win32.h"
#include "user_control_win32.h"

// The six pictures a button paints itself from, shared by all the buttons of
// a program. A missing picture leaves its faces without a frame.
class CommandSkins {
  public:
    explicit CommandSkins(std::array<forms::PicturePtr, kCommandSkinCount> pictures)
        : pictures_(std::move(pictures)) {}

    const forms::PicturePtr& Get(CommandSkin skin) const {
        return pictures_[static_cast<std::size_t>(skin)];
    }

    // The bitmap resources of the running program.
    static std::shared_ptr<const CommandSkins> FromResources();
    // skin_normal.bmp, skin_highlight.bmp, ... skin_disable.bmp in a folder.
    static std::shared_ptr<const CommandSkins> FromFolder(const std::wstring& folder);

  private:
    std::array<forms::PicturePtr, kCommandSkinCount> pictures_;
};

// File name of a skin in a folder of pictures: "skin_highlightselect.bmp".
std::wstring CommandSkinFileName(CommandSkin skin);

class Command : public forms::UserControl {
  public:
    Command(forms::Container& parent, std::optional<forms::PropertyBag> stored,
            std::shared_ptr<const CommandSkins> skins);
    ~Command() override;

    // Starts hover tracking and the 100 ms poll; the form calls it once.
    void Initialize() { controller_.Initialize(); }

    // Properties (getters have the side effects of their rules: they repaint).
    std::uint8_t Visible() { return controller_.GetVisible(); }
    void SetVisible(std::uint8_t value) { controller_.SetVisible(value); }
    std::int32_t FontColour() { return controller_.GetFontColour(); }
    void SetFontColour(std::int32_t colour) { controller_.SetFontColour(colour); }
    Bool16 Enabled() { return controller_.GetEnabled(); }
    void SetEnabled(Bool16 value) { controller_.SetEnabled(value); }
    std::wstring Caption() { return LblMsg.Caption(); }
    void SetCaption(const std::wstring& caption);
    forms::FontDescription Font() { return controller_.GetFont(); }
    void SetFont(const forms::FontDescription& font) { controller_.SetFont(font); }

    // What a screen reader calls the button in place of its caption.
    void SetAccessibleName(const std::wstring& name) { accessibleName_ = name; }

    // Event.
    std::function<void()> Click;

    // The instance state, for tests.
    const CommandController& State() const { return controller_; }

  protected:
    void OnReadProperties(const forms::PropertyBag& bag) override;
    void OnWriteProperties(forms::PropertyBag& bag) override;
    void OnResize() override;
    void OnGotFocus() override;
    void OnLostFocus() override;
    void OnMouseDown(const forms::MouseArgs& args) override;
    void OnMouseMove(const forms::MouseArgs& args) override;
    void OnMouseUp(const forms::MouseArgs& args) override;
    void OnButtonPressed() override;
    void OnKeyDown(forms::Key key) override;
    void OnKeyUp(forms::Key key) override;
    // A push button: Enter goes to the form (it is never the default button).
    UINT DialogCode() const override { return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON; }

  private:
    class Surface;

    forms::Label LblMsg{*this};
    forms::Timer TmrMouse{*this};
    std::shared_ptr<const CommandSkins> skins_;
    std::int32_t captionColour_ = 0; // as given; the label takes it resolved
    std::wstring accessibleName_;
    std::unique_ptr<Surface> surface_;
    CommandController controller_;
};

/*
 * Binds the platform-neutral CommandController to a Win32 user control. The control passes its
 * focus, mouse, key, resize and property events to the controller. The controller acts on the
 * window through the nested Surface, which paints the gradient and skin pieces, moves and
 * recolours the caption label, runs the hover timer and raises Click. Skins come either from the
 * program's bitmap resources, loaded once and shared, or from a folder of files named after each
 * skin. The controller is built over Surface in the constructor's initializer list, so surface_
 * must stay declared before controller_.
 */
#include "Command_win32.h"

#include <cwctype>

#include "drawing_win32.h"
#include "resource_ids.h"
#include "wide_win32.h"

namespace {

// Indexed by CommandSkin value, so the order must match the enum's: FromResources loads entry i as
// skin i, and Get reads slot i back for that skin.
const int kSkinResources[kCommandSkinCount] = {
    IDB_SKIN_NORMAL,   IDB_SKIN_HIGHLIGHT, IDB_SKIN_HIGHLIGHTSELECT,
    IDB_SKIN_SELECTED, IDB_SKIN_PRESSED,   IDB_SKIN_DISABLE,
};

// The label takes plain colours; a system colour is looked up now.
COLORREF Resolve(std::int32_t colour) {
    // A set top bit marks a system colour whose index is the low byte. For example, 0x80000012
    // resolves to GetSysColor(0x12), while any value without that bit passes through as a COLORREF
    // unchanged.
    const auto value = static_cast<std::uint32_t>(colour);
    if (value & 0x80000000u) {
        return GetSysColor(static_cast<int>(value & 0xFFu));
    }
    return static_cast<COLORREF>(value);
}

} // namespace

// ---- Skins -------------------------------------------------------------------

std::wstring CommandSkinFileName(CommandSkin skin) {
    // The name is widened from UTF-8 and lowercased character by character, so a name such as
    // HighlightSelect becomes skin_highlightselect.bmp.
    std::wstring name = forms::WidenUtf8(CommandSkinName(skin));
    for (wchar_t& c : name) {
        c = static_cast<wchar_t>(std::towlower(c));
    }
    return L"skin_" + name + L".bmp";
}

// The function-local static is initialised on the first call only, which the language makes
// thread-safe; every later call returns the same object.
std::shared_ptr<const CommandSkins> CommandSkins::FromResources() {
    // Loaded once and shared by every button of the program.
    static const std::shared_ptr<const CommandSkins> skins = [] {
        std::array<forms::PicturePtr, kCommandSkinCount> pictures;
        for (int i = 0; i < kCommandSkinCount; ++i) {
            pictures[static_cast<std::size_t>(i)] = forms::Picture::FromResource(kSkinResources[i]);
        }
        return std::make_shared<const CommandSkins>(std::move(pictures));
    }();
    return skins;
}

// Each call reads the six files anew and builds a separate set; a path is the folder, a backslash,
// then CommandSkinFileName of the slot's skin.
std::shared_ptr<const CommandSkins> CommandSkins::FromFolder(const std::wstring& folder) {
    std::array<forms::PicturePtr, kCommandSkinCount> pictures;
    for (int i = 0; i < kCommandSkinCount; ++i) {
        pictures[static_cast<std::size_t>(i)] = forms::Picture::FromFile(
            folder + L"\\" + CommandSkinFileName(static_cast<CommandSkin>(i)));
    }
    return std::make_shared<const CommandSkins>(std::move(pictures));
}

// ---- The controller's platform ---------------------------------------------------

class Command::Surface final : public CommandPlatform {
  public:
    // Holds a reference to its Command, which owns it through surface_, so it cannot outlive the
    // control.
    explicit Surface(Command& c) : c_(c) {}

    // Read fresh on every call, so the controller always lays out against the control's current
    // size and the label's current height.
    CommandGeometry Geometry() override {
        CommandGeometry g;
        g.widthTwips = c_.WidthTwips();
        g.heightTwips = c_.HeightTwips();
        g.twipsPerPixel = c_.TwipsPerPixelX();
        g.widthPixels = c_.ScaleWidth();
        g.heightPixels = c_.ScaleHeight();
        g.captionHeightTwips = c_.LblMsg.HeightTwips();
        return g;
    }

    // Clears the control, fills the gradient, then copies each piece of the chosen skin from its
    // source rectangle to its destination. Returns true only when a skin picture existed, so a
    // missing device context, a null skin set or a missing picture all report false.
    bool PaintFace(const CommandFace& face) override {
        HDC dc = c_.Dc();
        if (!dc) {
            return false;
        }
        c_.Cls();
        forms::GradientVertical(dc, face.gradient[0], face.gradient[1]);

        const forms::PicturePtr& picture = c_.skins_ ? c_.skins_->Get(face.skin) : nullptr;
        if (picture) {
            for (const SkinPiecePixels& p : face.pieces) {
                // A control too small for its frame gets no mirrored pieces.
                if (p.dest.width <= 0 || p.dest.height <= 0) {
                    continue;
                }
                // Pieces are x/y/width/height while RECT wants right and bottom: x 6 with width 10
                // gives left 6, right 16.
                const RECT dest{p.dest.x, p.dest.y, p.dest.x + p.dest.width,
                                p.dest.y + p.dest.height};
                const RECT part{p.source.x, p.source.y, p.source.x + p.source.width,
                                p.source.y + p.source.height};
                picture->DrawPart(dc, dest, part);
            }
        }
        // Refresh runs even when no picture was drawn, so the gradient alone still shows.
        c_.Refresh();
        return picture != nullptr;
    }

    // The controller works in 16-bit flags: opaque reads as 1, transparent as 0, and any nonzero
    // style set here means opaque.
    std::int16_t BackStyle() override {
        return c_.GetBackStyle() == forms::BackStyle::Opaque ? 1 : 0;
    }
    void SetBackStyle(std::int16_t style) override {
        c_.SetBackStyle(style != 0 ? forms::BackStyle::Opaque : forms::BackStyle::Transparent);
    }
    forms::FontDescription AmbientFont() override { return c_.AmbientFont(); }

    std::string Caption() override { return forms::NarrowUtf8(c_.LblMsg.Caption()); }
    void SetCaption(const std::string& caption) override {
        c_.LblMsg.SetCaption(forms::WidenUtf8(caption));
    }
    // The colour is kept as given, so a system-colour value such as 0x80000012 reads back
    // unchanged while the label holds its resolved COLORREF.
    std::int32_t CaptionColour() override { return c_.captionColour_; }
    void SetCaptionColour(std::int32_t colour) override {
        c_.captionColour_ = colour;
        c_.LblMsg.SetForeColor(Resolve(colour));
    }
    forms::FontDescription CaptionFont() override { return c_.LblMsg.Font(); }
    void SetCaptionFont(const forms::FontDescription& font) override { c_.LblMsg.SetFont(font); }
    void SetCaptionEnabled(bool enabled) override { c_.LblMsg.SetEnabled(enabled); }
    void PlaceCaption(const CaptionPlace& place) override {
        // Only left, top and width come from the controller; the label keeps its own height.
        c_.LblMsg.MoveTwips(place.left, place.top, place.width, c_.LblMsg.HeightTwips());
    }

    // Re-arms the hover timer at the controller's interval; each tick reaches OnPollTick through
    // the handler set in the constructor.
    void StartPoll(int intervalMs) override {
        c_.TmrMouse.SetInterval(static_cast<unsigned>(intervalMs));
        c_.TmrMouse.SetEnabled(true);
    }
    bool CursorOverControl() override {
        POINT p{};
        if (!GetCursorPos(&p)) {
            return true; // no answer: leave the state as it is
        }
        // Compares the topmost window under the cursor with the control's own, so another window
        // lying over the control reads as the cursor being outside.
        return WindowFromPoint(p) == c_.Hwnd();
    }

    void SetTabStop(bool on) override { c_.SetTabStop(on); }

    // No layout is saved while the program runs: no one needs to hear of it.
    void PropertyChanged(const char*) override {}
    void RaiseClick() override { c_.RaiseEvent(c_.Click); }

  private:
    Command& c_;
};

// ---- The control ---------------------------------------------------------------

Command::Command(forms::Container& parent, std::optional<forms::PropertyBag> stored,
                 std::shared_ptr<const CommandSkins> skins)
    : UserControl(parent, std::move(stored)), skins_(std::move(skins)),
      surface_(std::make_unique<Surface>(*this)), controller_(*surface_) {
    // The control's design.
    SetDrawingFont({"\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83"
                    "\xE3\x82\xAF", // ＭＳ Ｐゴシック
                    9.75, false, 128});
    // Design size 1755 by 420 twips, with the caption label placed 90 twips down, 1635 wide and
    // 195 high.
    MoveTwips(0, 0, 1755, 420);
    LblMsg.SetCaption(L"Command");
    LblMsg.SetForeColor(RGB(0, 0, 0));
    LblMsg.SetAlignment(forms::Alignment::Center);
    LblMsg.SetWordWrap(true);
    LblMsg.SetBackStyle(forms::BackStyle::Transparent);
    LblMsg.MoveTwips(0, 90, 1635, 195);
    // The caption's mouse is the control's: the same events, the same arguments.
    ForwardMouse(LblMsg);
    TmrMouse.SetInterval(kCommandPollMs);
    // The timer stays off until the controller calls StartPoll.
    TmrMouse.SetEnabled(false);
    TmrMouse.onTick = [this] { controller_.OnPollTick(); };
    // The description is built on each query, so the name follows the current caption and
    // availability follows the controller's Enabled flag, not the window's enabled state.
    SetAccessible(std::make_shared<forms::AccessibleControl>(
        [this] {
            forms::AccessibleDescription d;
            d.role = forms::AccessibleRole::PushButton;
            d.name = accessibleName_.empty() ? LblMsg.Caption() : accessibleName_;
            d.defaultAction = L"押す";
            d.unavailable = controller_.EnabledFlag() == kFalse16;
            return d;
        },
        [this] { controller_.OnDefaultAction(); }));
    // Comes last so the window is created only after fonts, label, timer and accessibility are all
    // set.
    CreateIfParentReady();
}

// Defined here, where Surface is a complete type, as the unique_ptr member requires.
Command::~Command() = default;

void Command::SetCaption(const std::wstring& caption) {
    // Setting goes through the controller so its rules apply, while the getter in the header reads
    // the label directly.
    controller_.SetCaption(forms::NarrowUtf8(caption));
}

void Command::OnReadProperties(const forms::PropertyBag& bag) {
    controller_.ReadProperties(bag);
}

void Command::OnWriteProperties(forms::PropertyBag& bag) {
    controller_.WriteProperties(bag);
}

void Command::OnResize() {
    controller_.OnResize();
}

void Command::OnGotFocus() {
    controller_.OnGotFocus();
}

void Command::OnLostFocus() {
    controller_.OnLostFocus();
}

void Command::OnButtonPressed() {
    // Only a left press takes the focus (in OnMouseDown, before the press
    // itself): a right or middle press leaves the state as it is.
}

void Command::OnMouseDown(const forms::MouseArgs& args) {
    // Only a left press takes the focus, and only when the control lacks it; the controller then
    // sees every button.
    if (args.button == kMouseLeft && !HasFocus()) {
        SetFocus();
    }
    controller_.OnMouseDown(args.button);
}

void Command::OnKeyDown(forms::Key key) {
    controller_.OnKeyDown(key);
}

void Command::OnKeyUp(forms::Key key) {
    controller_.OnKeyUp(key);
}

void Command::OnMouseMove(const forms::MouseArgs& args) {
    controller_.OnMouseMove(args.button);
}

void Command::OnMouseUp(const forms::MouseArgs& args) {
    controller_.OnMouseUp(args.button);
}

#include "Command.h"

#include "text.h"
#include "twips.h"

const char* CommandSkinName(CommandSkin skin) {
    switch (skin) {
    case CommandSkin::Normal:
        return "Normal";
    case CommandSkin::HighLight:
        return "HighLight";
    case CommandSkin::HighLightSelect:
        return "HighLightSelect";
    case CommandSkin::Selected:
        return "Selected";
    case CommandSkin::Pressed:
        return "Pressed";
    case CommandSkin::Disable:
        return "Disable";
    }
    return "?";
}

// ---- Face geometry -------------------------------------------------------

std::array<SkinPiece, 8> SkinPieces(double widthTwips, double heightTwips) {
    // A middle that does not fit 16 bits leaves the step undone: 0.
    const int mw = forms::RoundToInt16(widthTwips - 120).value_or(0);
    const int mh = forms::RoundToInt16(heightTwips - 120).value_or(0);
    // The 1-twip offsets are below a pixel at every usual resolution.
    return {{
        {{1, 1, 60, 60}, {0, 0, 60, 60}},                 // top-left corner
        {{60, 1, mw, 60}, {60, 1, 840, 60}},              // top edge
        {{60 + mw, 1, 60, 60}, {900, 1, 60, 60}},         // top-right corner
        {{60 + mw, 60, 60, mh}, {900, 60, 60, 255}},      // right edge
        {{60 + mw, 60 + mh, 60, 60}, {900, 315, 60, 60}}, // bottom-right corner
        {{60, 60 + mh, mw, 60}, {60, 315, 840, 60}},      // bottom edge
        {{1, 60 + mh, 60, 60}, {0, 315, 60, 60}},         // bottom-left corner
        {{1, 60, 60, mh}, {1, 60, 60, 255}},              // left edge
    }};
}

namespace {

// Both edges to the nearest pixel, so that pieces that meet in twips meet in
// pixels.
PixelRect ToPixels(const TwipRect& r, double twipsPerPixel) {
    const int x0 = forms::TwipsToPixels(r.x, twipsPerPixel);
    const int y0 = forms::TwipsToPixels(r.y, twipsPerPixel);
    const int x1 = forms::TwipsToPixels(static_cast<double>(r.x) + r.width, twipsPerPixel);
    const int y1 = forms::TwipsToPixels(static_cast<double>(r.y) + r.height, twipsPerPixel);
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace

std::array<SkinPiecePixels, 8> SkinPiecesInPixels(double widthTwips, double heightTwips,
                                                  double twipsPerPixel) {
    std::array<SkinPiecePixels, 8> out{};
    const auto pieces = SkinPieces(widthTwips, heightTwips);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        out[i].dest = ToPixels(pieces[i].dest, twipsPerPixel);
        out[i].source = ToPixels(pieces[i].source, kSkinTwipsPerPixel);
    }
    return out;
}

// ---- Gradient ------------------------------------------------------------

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

} // namespace

std::optional<Channels16> ColourTextChannels(std::string_view text) {
    if (text.size() != 8 || text[0] != '&' || (text[1] != 'H' && text[1] != 'h')) {
        return std::nullopt;
    }
    std::uint16_t channel[3];
    for (int i = 0; i < 3; ++i) {
        const int high = HexDigit(text[2 + 2 * i]);
        const int low = HexDigit(text[3 + 2 * i]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // The pair followed by "00".
        channel[i] = static_cast<std::uint16_t>((high * 16 + low) << 8);
    }
    return Channels16{channel[0], channel[1], channel[2]};
}

std::array<GradientVertex, 2> FaceGradient(int widthPixels, int heightPixels, bool hover) {
    const Channels16 light = *ColourTextChannels(kGradientLight);
    const Channels16 shade = *ColourTextChannels(kGradientShade);
    const Channels16& top = hover ? shade : light;
    const Channels16& bottom = hover ? light : shade;
    return {{
        {0, 0, top.red, top.green, top.blue, 0},
        {widthPixels - 1, heightPixels - 1, bottom.red, bottom.green, bottom.blue, 0},
    }};
}

// ---- Caption ---------------------------------------------------------------

bool IsCaptionColour(std::int32_t colour) {
    const auto value = static_cast<std::uint32_t>(colour);
    return value <= 0xFFFFFFu || (value >= 0x80000000u && value <= 0x80000018u);
}

CaptionPlace CaptionPlacement(double widthTwips, double heightTwips, double captionHeightTwips) {
    return {(heightTwips - captionHeightTwips - 20) / 2, 0, widthTwips};
}

// ---- The control -----------------------------------------------------------

void CommandController::Initialize() {
    buttonState_ = kStateNormal;
    platform_.StartPoll(kCommandPollMs);
}

std::uint8_t CommandController::GetVisible() {
    if (platform_.BackStyle() == 1) {
        RepaintNormal();
        return 255;
    }
    return 0;
}

void CommandController::SetVisible(std::uint8_t value) {
    if (value != 0) {
        platform_.SetBackStyle(1);
        RepaintNormal();
    } else {
        platform_.SetBackStyle(0);
    }
    platform_.PropertyChanged("Visible");
}

std::int32_t CommandController::GetFontColour() {
    const std::int32_t colour = platform_.CaptionColour();
    RepaintNormal();
    return colour;
}

void CommandController::SetFontColour(std::int32_t colour) {
    if (!IsCaptionColour(colour)) {
        // The label refuses it: repaint, and the property is not changed.
        RepaintNormal();
        return;
    }
    platform_.SetCaptionColour(colour);
    RepaintNormal();
    platform_.PropertyChanged("FontColour");
}

Bool16 CommandController::GetEnabled() {
    if (firstRun_ == 0) {
        // First use of a fresh control: the repaint finds it still disabled
        // and does nothing; from here on the control is enabled.
        RepaintNormal();
        firstRun_ = 1;
        enabled_ = kTrue16;
    }
    const Bool16 value = enabled_;
    ApplyEnabled();
    return value;
}

void CommandController::SetEnabled(Bool16 value) {
    enabled_ = value != 0 ? kTrue16 : kFalse16;
    platform_.PropertyChanged("Enabled");
    ApplyEnabled();
}

std::string CommandController::GetCaption() {
    return platform_.Caption();
}

void CommandController::SetCaption(const std::string& caption) {
    platform_.SetCaption(caption);
    platform_.PropertyChanged("Caption");
}

forms::FontDescription CommandController::GetFont() {
    return platform_.CaptionFont();
}

void CommandController::SetFont(const forms::FontDescription& font) {
    platform_.SetCaptionFont(font);
    platform_.PropertyChanged("Font");
}

// A stored value that the target cannot take leaves the target as it was.
void CommandController::ReadProperties(const forms::PropertyBag& stored) {
    enabled_ = stored.ReadBool("Enabled", true) ? kTrue16 : kFalse16;
    platform_.SetCaption(stored.Read("Caption", "Command1"));
    const forms::FontDescription ambient = platform_.AmbientFont();
    if (auto font = forms::FontFromText(stored.Read("Font", forms::FontToText(ambient)))) {
        platform_.SetCaptionFont(*font);
    }
    if (auto firstRun = forms::TextToLong(stored.Read("FirstRun", "1"));
        firstRun && *firstRun >= 0 && *firstRun <= 255) {
        firstRun_ = static_cast<std::uint8_t>(*firstRun);
    }
    if (auto colour = forms::TextToLong(stored.Read("FontColour", "0"));
        colour && IsCaptionColour(*colour)) {
        platform_.SetCaptionColour(*colour);
    }
    if (auto style = forms::TextToLong(stored.Read("Visible", "1"));
        style && (*style == 0 || *style == 1)) {
        platform_.SetBackStyle(static_cast<std::int16_t>(*style));
    }
    RepaintNormal();
}

void CommandController::WriteProperties(forms::PropertyBag& bag) {
    bag.WriteBool("Enabled", enabled_ != 0, true);
    bag.Write("Caption", platform_.Caption(), "Command");
    bag.WriteLong("FirstRun", firstRun_, 1);
    const std::string ambient = forms::FontToText(platform_.AmbientFont());
    bag.Write("Font", forms::FontToText(platform_.CaptionFont()), ambient);
    bag.WriteLong("FontColour", platform_.CaptionColour(), 0);
    bag.WriteLong("Visible", platform_.BackStyle(), 1);
    RepaintNormal();
}

// ---- Input -----------------------------------------------------------------

void CommandController::OnGotFocus() {
    if (enabled_ == kFalse16) {
        return;
    }
    if (buttonState_ != kStateHighLight) {
        buttonState_ = kStateSelected;
        PaintSkin(CommandSkin::Selected);
    } else {
        // Focus that a press over the hovered control brings.
        buttonState_ = kStateHighLightSelect;
        PaintSkin(CommandSkin::Pressed);
    }
}

void CommandController::OnLostFocus() {
    // A Space held as the focus leaves is no press any more.
    spaceHeld_ = false;
    if (enabled_ == kFalse16) {
        return;
    }
    if (buttonState_ != kStateNormal) {
        buttonState_ = kStateNormal;
        PaintSkin(CommandSkin::Normal);
    }
}

void CommandController::OnMouseDown(int button) {
    if (enabled_ == kFalse16) {
        return;
    }
    if (button == kMouseLeft) {
        mouseHeld_ = true;
        PaintSkin(CommandSkin::Pressed);
    }
}

void CommandController::OnMouseMove(int /*button*/) {
    if (enabled_ == kFalse16) {
        return;
    }
    if (buttonState_ == kStateNormal) {
        buttonState_ = kStateHighLight;
        PaintSkin(CommandSkin::HighLight);
    }
    // While the left button is held after a drag off the control, coming back
    // shows no hover: the release there is not a click.
    if (buttonState_ == kStateSelected && !mouseHeld_) {
        buttonState_ = kStateHighLightSelect;
        PaintSkin(CommandSkin::HighLightSelect);
    }
}

void CommandController::OnMouseUp(int button) {
    if (enabled_ == kFalse16) {
        return;
    }
    if (button == kMouseLeft) {
        mouseHeld_ = false;
        if (buttonState_ == kStateHighLight) {
            PaintSkin(CommandSkin::Normal);
        }
        if (buttonState_ == kStateHighLightSelect) {
            PaintSkin(CommandSkin::HighLightSelect);
        }
    }
    if (buttonState_ != kStateSelected && enabled_ == kTrue16) {
        platform_.RaiseClick();
    }
}

void CommandController::OnPollTick() {
    // The caption label has no window of its own: over it is over the control.
    if (!platform_.CursorOverControl()) {
        MouseLeft();
    }
}

void CommandController::OnResize() {
    ApplyEnabled();
}

void CommandController::OnKeyDown(forms::Key key) {
    if (enabled_ == kFalse16 || key != forms::Key::Space || spaceHeld_) {
        return;
    }
    spaceHeld_ = true;
    PaintSkin(CommandSkin::Pressed);
}

void CommandController::OnKeyUp(forms::Key key) {
    if (key != forms::Key::Space || !spaceHeld_) {
        return;
    }
    spaceHeld_ = false;
    if (enabled_ == kFalse16) {
        return;
    }
    // Back to the look of the focus, hovered or not, as a mouse release shows.
    PaintSkin(buttonState_ == kStateHighLightSelect ? CommandSkin::HighLightSelect
                                                    : CommandSkin::Selected);
    platform_.RaiseClick();
}

void CommandController::OnDefaultAction() {
    if (enabled_ == kTrue16) {
        platform_.RaiseClick();
    }
}

// ---- Internal operations -------------------------------------------------------

void CommandController::MouseLeft() {
    if (enabled_ == kFalse16) {
        return;
    }
    // Only a change of state repaints, so the poll costs nothing at rest.
    if (buttonState_ == kStateHighLight) {
        buttonState_ = kStateNormal;
        PaintSkin(CommandSkin::Normal);
    } else if (buttonState_ == kStateHighLightSelect) {
        buttonState_ = kStateSelected;
        PaintSkin(CommandSkin::Selected);
    }
}

void CommandController::ApplyEnabled() {
    if (enabled_ != kFalse16) {
        PaintSkin(CommandSkin::Normal);
        platform_.SetCaptionEnabled(true);
    } else {
        PaintSkin(CommandSkin::Disable);
        platform_.SetCaptionEnabled(false);
    }
    platform_.SetTabStop(enabled_ != kFalse16);
}

void CommandController::RepaintNormal() {
    if (enabled_ == kFalse16) {
        return;
    }
    platform_.SetCaptionEnabled(true);
    if (firstRun_ == 0) {
        platform_.SetCaptionColour(0);
    }
    if (!PaintSkin(CommandSkin::Normal)) {
        // A failing step leaves a black caption.
        platform_.SetCaptionColour(0);
    }
}

bool CommandController::PaintSkin(CommandSkin skin) {
    // State 4 keeps the direction of the paint before it: reversed when it
    // came from hover, normal when it came from focus.
    if (buttonState_ == kStateNormal || buttonState_ == kStateSelected) {
        hoverGradient_ = false;
    } else if (buttonState_ == kStateHighLight) {
        hoverGradient_ = true;
    }
    const CommandGeometry g = platform_.Geometry();
    CommandFace face;
    face.skin = skin;
    face.gradient = FaceGradient(g.widthPixels, g.heightPixels, hoverGradient_);
    face.pieces = SkinPiecesInPixels(g.widthTwips, g.heightTwips, g.twipsPerPixel);
    const bool painted = platform_.PaintFace(face);
    platform_.PlaceCaption(CaptionPlacement(g.widthTwips, g.heightTwips, g.captionHeightTwips));
    return painted;
}

// Command: the host's own push button, painted from six small skins.
//
// The control paints the frame of one skin around its face (eight pieces; the
// skin's centre is never used) over a vertical two-colour gradient, and shows
// its caption in a transparent label, LblMsg, laid over the face. Hover comes
// from mouse moves and a 100 ms cursor poll, focus from focus events; the one
// event is Click. With the focus, Space shows Pressed while it is held and
// clicks on its release (Enter is the form's); a screen reader's default
// action clicks too.
//
// The handlers' logic is here, over CommandPlatform; Command_win32.cpp is the
// control itself:
//   LblMsg    label, windowless: the cursor over it is over the control, and
//             its mouse events are the control's, with the same arguments
//   TmrMouse  100 ms, off until Initialize: the hover poll
//   Normal, HighLight, HighLightSelect, Selected, Pressed, Disable: the skins
//
// All places and sizes are in twips, the control's own unit. Texts (caption,
// font name) are UTF-8.
//
// Enabled is the control's own flag, apart from the platform's enabled state:
// a control with Enabled false still gets focus, mouse events and keys and
// ignores them, while its poll keeps running; it leaves the form's Tab order.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "font_description.h"
#include "gradient.h"
#include "host_types.h"
#include "keys.h"
#include "property_bag.h"

enum class CommandSkin { Normal, HighLight, HighLightSelect, Selected, Pressed, Disable };
inline constexpr int kCommandSkinCount = 6;
const char* CommandSkinName(CommandSkin skin);

// ButtonState values.
inline constexpr std::uint8_t kStateNew = 0; // before Initialize
inline constexpr std::uint8_t kStateNormal = 1;
inline constexpr std::uint8_t kStateHighLight = 2;       // hover, no focus
inline constexpr std::uint8_t kStateSelected = 3;        // focus, no hover
inline constexpr std::uint8_t kStateHighLightSelect = 4; // hover and focus

inline constexpr int kCommandPollMs = 100;
inline constexpr int kMouseLeft = 1; // button code of the left button

// ---- Face geometry -------------------------------------------------------

struct TwipRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const TwipRect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

struct SkinPiece {
    TwipRect dest;   // on the control
    TwipRect source; // on the skin
};
struct SkinPiecePixels {
    PixelRect dest;   // pixels of the control's client area
    PixelRect source; // pixels of the skin bitmap
};

// The skins are 64 x 25 pixels drawn for 15 twips per pixel: 960 x 375 twips,
// a frame 60 twips (4 pixels) wide.
inline constexpr int kSkinWidthPixels = 64;
inline constexpr int kSkinHeightPixels = 25;
inline constexpr double kSkinTwipsPerPixel = 15.0;

// The eight frame pieces of a control W x H twips, in drawing order: the four
// corners at their size, the four edges stretched along the control. The
// middle width and height (W - 120, H - 120) are rounded halves to even and
// held in 16 bits; a size whose middle does not fit gives a middle of 0.
std::array<SkinPiece, 8> SkinPieces(double widthTwips, double heightTwips);

// The pieces in pixels. A destination takes the control's twips per pixel,
// each edge rounded to the nearest pixel, so that neighbouring pieces meet
// without a gap. A source takes the skin's own 15 twips per pixel whatever the
// screen, so the pieces stay inside the 64 x 25 bitmap at any resolution.
std::array<SkinPiecePixels, 8> SkinPiecesInPixels(double widthTwips, double heightTwips,
                                                  double twipsPerPixel);

// ---- Gradient ------------------------------------------------------------

// A colour as 16-bit channels, as the gradient fill takes it.
struct Channels16 {
    std::uint16_t red = 0, green = 0, blue = 0;
    bool operator==(const Channels16& o) const {
        return red == o.red && green == o.green && blue == o.blue;
    }
};

// Reads a colour text "&HRRGGBB": the six hex digits in pairs, in order, as
// red, green and blue; each pair becomes the high byte of its 16-bit channel
// ("&HC6C5D7" gives C600, C500, D700). "&H" may be in either case; anything
// else fails.
std::optional<Channels16> ColourTextChannels(std::string_view text);

inline constexpr char kGradientLight[] = "&HFFFFFF";
inline constexpr char kGradientShade[] = "&HC6C5D7";

using forms::GradientVertex;

// A vertical gradient over a client area of the given pixels: the first
// vertex at (0, 0) colours the top, the second at (width - 1, height - 1) the
// bottom. Not hovered: light at the top, shade at the bottom; hovered: the
// reverse.
std::array<GradientVertex, 2> FaceGradient(int widthPixels, int heightPixels, bool hover);

// ---- Caption ---------------------------------------------------------------

// Colours the caption label takes: 0x00BBGGRR, or a system colour
// (0x80000000 with a colour index up to 0x18).
bool IsCaptionColour(std::int32_t colour);

struct CaptionPlace {
    double top = 0, left = 0, width = 0; // twips
};
// The caption across the whole control, a little above the middle.
CaptionPlace CaptionPlacement(double widthTwips, double heightTwips, double captionHeightTwips);

// ---- The control -----------------------------------------------------------

struct CommandGeometry {
    double widthTwips = 0, heightTwips = 0;
    double twipsPerPixel = 15; // of the control's drawing surface
    int widthPixels = 0, heightPixels = 0;
    double captionHeightTwips = 0;
};

// One painting of the face: clear to the background, the gradient, the eight
// pieces of the skin, then show it.
struct CommandFace {
    CommandSkin skin = CommandSkin::Normal;
    std::array<GradientVertex, 2> gradient{};
    std::array<SkinPiecePixels, 8> pieces{};
};

struct CommandPlatform {
    virtual ~CommandPlatform() = default;

    virtual CommandGeometry Geometry() = 0;
    // Paints the face; false when the skin's picture is missing (the face is
    // then cleared and has its gradient, without a frame).
    virtual bool PaintFace(const CommandFace& face) = 0;
    // Background style: 1 opaque, 0 transparent.
    virtual std::int16_t BackStyle() = 0;
    virtual void SetBackStyle(std::int16_t style) = 0;
    virtual forms::FontDescription AmbientFont() = 0;

    // LblMsg.
    virtual std::string Caption() = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual std::int32_t CaptionColour() = 0;
    virtual void SetCaptionColour(std::int32_t colour) = 0; // IsCaptionColour holds
    virtual forms::FontDescription CaptionFont() = 0;
    virtual void SetCaptionFont(const forms::FontDescription& font) = 0;
    virtual void SetCaptionEnabled(bool enabled) = 0; // disabled: greyed text
    virtual void PlaceCaption(const CaptionPlace& place) = 0;

    // TmrMouse: on with the interval, for good.
    virtual void StartPoll(int intervalMs) = 0;
    // Is the window under the cursor the control's own window?
    virtual bool CursorOverControl() = 0;

    // Whether the form's Tab stops at the control.
    virtual void SetTabStop(bool on) = 0;

    // Notes a property as changed for the layout.
    virtual void PropertyChanged(const char* name) = 0;
    virtual void RaiseClick() = 0;
};

class CommandController {
  public:
    explicit CommandController(CommandPlatform& platform) : platform_(platform) {}

    // Public method: starts hover tracking and the poll. The container calls
    // it once; the control never does.
    void Initialize();

    // Properties.
    std::uint8_t GetVisible();
    void SetVisible(std::uint8_t value);
    std::int32_t GetFontColour();
    void SetFontColour(std::int32_t colour);
    Bool16 GetEnabled();
    void SetEnabled(Bool16 value);
    std::string GetCaption();
    void SetCaption(const std::string& caption);
    forms::FontDescription GetFont();
    void SetFont(const forms::FontDescription& font);

    // Persistence. `stored` is what the layout kept.
    void ReadProperties(const forms::PropertyBag& stored);
    void WriteProperties(forms::PropertyBag& bag);

    // Events of the control and of LblMsg. Button codes: 1 left, 2 right, 4 middle.
    void OnGotFocus();
    void OnLostFocus();
    void OnMouseDown(int button);
    void OnMouseMove(int button);
    void OnMouseUp(int button);
    void OnPollTick();
    void OnResize();
    // Keys while the control has the focus, and a screen reader's default action.
    void OnKeyDown(forms::Key key);
    void OnKeyUp(forms::Key key);
    void OnDefaultAction();

    // Instance state, for the tests and the form's probes.
    std::uint8_t ButtonState() const { return buttonState_; }
    bool MouseHeld() const { return mouseHeld_; }
    bool HoverGradient() const { return hoverGradient_; }
    Bool16 EnabledFlag() const { return enabled_; }
    std::uint8_t FirstRun() const { return firstRun_; }

  private:
    void MouseLeft();
    void ApplyEnabled();
    void RepaintNormal();
    bool PaintSkin(CommandSkin skin);

    CommandPlatform& platform_;
    std::uint8_t buttonState_ = kStateNew;
    bool mouseHeld_ = false;
    bool spaceHeld_ = false; // from a Space press until its release
    bool hoverGradient_ = false;
    Bool16 enabled_ = kFalse16;
    std::uint8_t firstRun_ = 0;
};

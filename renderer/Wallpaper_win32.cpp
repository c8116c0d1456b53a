#include "Wallpaper_win32.h"

#include <shobjidl.h>
#include <wincodec.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <new>
#include <optional>
#include <vector>

#include "com_ref_win32.h"
#include "handles_win32.h"

namespace Kelbrin {

namespace {

using orvanel::ComRef;

constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";

// A codec's frame decoded at another size as it reads it
// (IWICBitmapSourceTransform), which MinGW's headers do not declare.
struct SourceTransform : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect* rect, UINT width, UINT height,
                                                 WICPixelFormatGUID* format,
                                                 WICBitmapTransformOptions transform, UINT stride,
                                                 UINT bufferSize, BYTE* buffer) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClosestSize(UINT* width, UINT* height) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClosestPixelFormat(WICPixelFormatGUID* format) = 0;
    virtual HRESULT STDMETHODCALLTYPE DoesSupportTransform(WICBitmapTransformOptions transform,
                                                           BOOL* supported) = 0;
};
constexpr IID kSourceTransform = {
    0x3B16811B, 0x6A43, 0x4EC9, {0xB7, 0x13, 0x3D, 0x5A, 0x0C, 0x13, 0xB9, 0x40}};

// A string the system allocated with CoTaskMemAlloc, freed at scope end.
class TaskString {
  public:
    TaskString() = default;
    TaskString(const TaskString&) = delete;
    TaskString& operator=(const TaskString&) = delete;
    ~TaskString() { ::CoTaskMemFree(p_); }
    LPWSTR* Put() {
        ::CoTaskMemFree(p_);
        p_ = nullptr;
        return &p_;
    }
    std::wstring Text() const { return p_ ? std::wstring(p_) : std::wstring(); }

  private:
    LPWSTR p_ = nullptr;
};

std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) {
        return {};
    }
    const int length =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
    if (length > 0) {
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                              length);
    }
    return wide;
}

std::string Utf8(const std::wstring& wide) {
    if (wide.empty()) {
        return {};
    }
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                             nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(std::max(length, 0)), '\0');
    if (length > 0) {
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(),
                              length, nullptr, nullptr);
    }
    return utf8;
}

// A string value under HKCU\Control Panel\Desktop; null when it is absent or
// of another type. Only its digits and blanks matter, so other characters
// read as '?'.
std::optional<std::string> DesktopString(const wchar_t* name) {
    DWORD bytes = 0;
    if (::RegGetValueW(HKEY_CURRENT_USER, kDesktopKey, name, RRF_RT_REG_SZ, nullptr, nullptr,
                       &bytes) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // Room for the value and a terminating zero, even where the value has none.
    std::vector<wchar_t> text(bytes / sizeof(wchar_t) + 2, L'\0');
    bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (::RegGetValueW(HKEY_CURRENT_USER, kDesktopKey, name, RRF_RT_REG_SZ, nullptr, text.data(),
                       &bytes) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::string narrow;
    for (const wchar_t c : text) {
        if (c == L'\0') {
            break;
        }
        narrow += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return narrow;
}

bool Openable(const std::wstring& path) {
    const orvanel::KernelHandle file(::CreateFileW(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, 0, nullptr));
    return file.get() != INVALID_HANDLE_VALUE && file.get() != nullptr;
}

// The system's own copy of the current wallpaper, kept beside the user's
// themes; empty where the system does not say where that is.
std::wstring TranscodedWallpaper() {
    const DWORD length = ::GetEnvironmentVariableW(L"APPDATA", nullptr, 0);
    if (length == 0) {
        return {};
    }
    std::wstring folder(length, L'\0');
    const DWORD written = ::GetEnvironmentVariableW(L"APPDATA", folder.data(), length);
    if (written == 0 || written >= length) {
        return {};
    }
    folder.resize(written);
    return folder + L"\\Microsoft\\Windows\\Themes\\TranscodedWallpaper";
}

// The monitor's own wallpaper where the system keeps one per monitor
// (Windows 8 on); empty where it does not, or names none for the monitor.
std::wstring MonitorsOwnWallpaper(const std::string& monitorName, const Rect& area) {
    ComRef<IDesktopWallpaper> desktop;
    if (FAILED(::CoCreateInstance(CLSID_DesktopWallpaper, nullptr, CLSCTX_ALL,
                                  IID_IDesktopWallpaper, desktop.PutVoid()))) {
        return {};
    }
    // The shell knows monitors by the device path of their interface; the
    // display device (\\.\DISPLAY1) lists the interfaces of its monitors.
    std::vector<std::wstring> paths;
    const std::wstring device = Wide(monitorName);
    DISPLAY_DEVICEW display{};
    display.cb = sizeof display;
    for (DWORD i = 0; !device.empty() && ::EnumDisplayDevicesW(device.c_str(), i, &display,
                                                               EDD_GET_DEVICE_INTERFACE_NAME);
         ++i) {
        paths.emplace_back(display.DeviceID);
        display.cb = sizeof display;
    }
    UINT count = 0;
    if (FAILED(desktop->GetMonitorDevicePathCount(&count))) {
        return {};
    }
    std::optional<std::wstring> byPlace;
    for (UINT i = 0; i < count; ++i) {
        TaskString id;
        if (FAILED(desktop->GetMonitorDevicePathAt(i, id.Put()))) {
            continue;
        }
        const std::wstring path = id.Text();
        bool named = false;
        for (const std::wstring& p : paths) {
            named = named ||
                    ::CompareStringOrdinal(p.c_str(), -1, path.c_str(), -1, TRUE) == CSTR_EQUAL;
        }
        RECT place{};
        const bool placed = SUCCEEDED(desktop->GetMonitorRECT(path.c_str(), &place)) &&
                            place.left == area.left && place.top == area.top &&
                            place.right == area.right && place.bottom == area.bottom;
        if (!named && !placed) {
            continue;
        }
        TaskString file;
        if (FAILED(desktop->GetWallpaper(path.c_str(), file.Put()))) {
            continue;
        }
        if (named) {
            return file.Text();
        }
        if (!byPlace) {
            byPlace = file.Text();
        }
    }
    return byPlace.value_or(std::wstring());
}

// The pixels of a WIC source, read straight into the canvas.
class WicPicture final : public ScaledPicture {
  public:
    WicPicture(IWICBitmapSource* source, const std::uint8_t* canvasEnd)
        : source_(source), canvasEnd_(canvasEnd) {}
    bool Copy(const Rect& part, std::uint8_t* to, std::size_t stride) override {
        const WICRect rect{part.left, part.top, part.Width(), part.Height()};
        const auto room = static_cast<std::size_t>(canvasEnd_ - to);
        return SUCCEEDED(
            source_->CopyPixels(&rect, static_cast<UINT>(stride), static_cast<UINT>(room), to));
    }

  private:
    IWICBitmapSource* source_;
    const std::uint8_t* canvasEnd_;
};

ComRef<IWICImagingFactory> ImagingFactory() {
    ComRef<IWICImagingFactory> factory;
    if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IWICImagingFactory, factory.PutVoid()))) {
        return {};
    }
    return factory;
}

// The frame decoded by its codec at the least size it offers that is no
// smaller than `needed`; null where it offers none (most codecs, and every one
// under Wine), or none smaller than the whole.
ComRef<IWICBitmap> DecodeReduced(IWICImagingFactory& factory, IWICBitmapFrameDecode& frame,
                                 PictureSize needed) {
    ComRef<SourceTransform> transform;
    UINT width = 0, height = 0;
    if (needed.width <= 0 || needed.height <= 0 || FAILED(frame.GetSize(&width, &height)) ||
        FAILED(frame.QueryInterface(kSourceTransform, transform.PutVoid()))) {
        return {};
    }
    UINT w = static_cast<UINT>(needed.width), h = static_cast<UINT>(needed.height);
    if (w >= width || h >= height || FAILED(transform->GetClosestSize(&w, &h)) ||
        w < static_cast<UINT>(needed.width) || h < static_cast<UINT>(needed.height) ||
        (w >= width && h >= height)) {
        return {};
    }
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
    if (FAILED(transform->GetClosestPixelFormat(&format))) {
        return {};
    }
    ComRef<IWICBitmap> reduced;
    if (FAILED(factory.CreateBitmap(w, h, format, WICBitmapCacheOnLoad, reduced.Put()))) {
        return {};
    }
    const WICRect all{0, 0, static_cast<INT>(w), static_cast<INT>(h)};
    ComRef<IWICBitmapLock> lock;
    UINT stride = 0, size = 0;
    BYTE* pixels = nullptr;
    if (FAILED(reduced->Lock(&all, WICBitmapLockWrite, lock.Put())) ||
        FAILED(lock->GetStride(&stride)) || FAILED(lock->GetDataPointer(&size, &pixels)) ||
        FAILED(transform->CopyPixels(nullptr, w, h, &format, WICBitmapTransformRotate0, stride,
                                     size, pixels))) {
        return {};
    }
    return reduced;
}

// The first frame of the decoder's picture onto the canvas.
bool DrawDecoded(IWICImagingFactory& factory, IWICBitmapDecoder& decoder,
                 const WallpaperRequest& request, DibBitmap& canvas) {
    ComRef<IWICBitmapFrameDecode> frame;
    UINT width = 0, height = 0;
    if (FAILED(decoder.GetFrame(0, frame.Put())) || FAILED(frame->GetSize(&width, &height)) ||
        width == 0 || height == 0) {
        return false;
    }
    // Decoders hold the whole picture once they read it: a picture larger
    // than the budget is never read at all, whatever its format.
    if (static_cast<std::uint64_t>(width) * height * 4 > request.budget) {
        return false;
    }
    constexpr UINT kLargest = std::numeric_limits<std::int32_t>::max();
    const PictureSize picture{static_cast<std::int32_t>(std::min(width, kLargest)),
                              static_cast<std::int32_t>(std::min(height, kLargest))};
    const WallpaperPlacement placement =
        PlaceWallpaper(request.style, picture, request.monitor, request.allMonitors);

    // Where the codec can decode at a smaller size (JPEG's eighths), it does
    // so to the least it has that still covers what shows.
    const ComRef<IWICBitmap> reduced = DecodeReduced(factory, *frame.get(), placement.scaled);
    IWICBitmapSource* decoded =
        reduced ? static_cast<IWICBitmapSource*>(reduced.get()) : frame.get();

    ComRef<IWICFormatConverter> converter;
    if (FAILED(factory.CreateFormatConverter(converter.Put())) ||
        FAILED(converter->Initialize(decoded, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                     nullptr, 0.0, WICBitmapPaletteTypeCustom))) {
        return false;
    }
    IWICBitmapSource* source = converter.get();
    ComRef<IWICBitmapScaler> scaler;
    UINT decodedWidth = 0, decodedHeight = 0;
    if (FAILED(decoded->GetSize(&decodedWidth, &decodedHeight))) {
        return false;
    }
    if (placement.scaled.width > 0 &&
        (static_cast<UINT>(placement.scaled.width) != decodedWidth ||
         static_cast<UINT>(placement.scaled.height) != decodedHeight)) {
        // Only the part that shows is ever scaled: the scaler reads what it
        // is asked for.
        if (FAILED(factory.CreateBitmapScaler(scaler.Put())) ||
            FAILED(scaler->Initialize(converter.get(), static_cast<UINT>(placement.scaled.width),
                                      static_cast<UINT>(placement.scaled.height),
                                      WICBitmapInterpolationModeFant))) {
            return false;
        }
        source = scaler.get();
    }
    const PictureSize size{canvas.Width(), canvas.Height()};
    const std::size_t stride = 4 * static_cast<std::size_t>(size.width);
    std::uint8_t* pixels = canvas.Pixels();
    WicPicture read(source, pixels + stride * static_cast<std::size_t>(size.height));
    return ComposeWallpaper(placement, size, request.background, read, pixels, stride);
}

void Fill(DibBitmap& canvas, std::uint32_t colour) {
    FillCanvas({canvas.Width(), canvas.Height()}, colour, canvas.Pixels(),
               4 * static_cast<std::size_t>(canvas.Width()));
}

// A bitmap of width x height in the desktop's background colour.
std::unique_ptr<DibBitmap> BackgroundCanvas(int width, int height) {
    auto canvas = std::make_unique<DibBitmap>(width, height);
    Fill(*canvas, BackgroundColour());
    return canvas;
}

} // namespace

std::string ThreadDesktopName() {
    // The thread's desktop handle is the system's to close.
    HDESK desktop = ::GetThreadDesktop(::GetCurrentThreadId());
    DWORD bytes = 0;
    if (!desktop) {
        return {};
    }
    ::GetUserObjectInformationW(desktop, UOI_NAME, nullptr, 0, &bytes);
    if (bytes == 0) {
        return {};
    }
    std::vector<wchar_t> name(bytes / sizeof(wchar_t) + 1, L'\0');
    if (!::GetUserObjectInformationW(desktop, UOI_NAME, name.data(),
                                     static_cast<DWORD>(name.size() * sizeof(wchar_t)), &bytes)) {
        return {};
    }
    return Utf8(name.data());
}

std::uint32_t BackgroundColour() {
    const COLORREF colour = ::GetSysColor(COLOR_DESKTOP);
    return (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

WallpaperStyle ReadWallpaperStyle() {
    return ToWallpaperStyle(DesktopString(L"WallpaperStyle"), DesktopString(L"TileWallpaper"));
}

std::wstring WallpaperFile(const std::string& monitorName, const Rect& area, WallpaperStyle style) {
    // One picture over all monitors has no monitor of its own.
    std::wstring file =
        style == WallpaperStyle::Span ? std::wstring() : MonitorsOwnWallpaper(monitorName, area);
    if (file.empty()) {
        // The longest path the system may hand out, and its end.
        std::vector<wchar_t> path(32768, L'\0');
        if (::SystemParametersInfoW(SPI_GETDESKWALLPAPER, static_cast<UINT>(path.size() - 1),
                                    path.data(), 0)) {
            file = path.data();
        }
    }
    return UsableWallpaperFile(file);
}

std::wstring UsableWallpaperFile(const std::wstring& file) {
    if (file.empty()) {
        return {};
    }
    if (!Openable(file)) {
        const std::wstring transcoded = TranscodedWallpaper();
        if (!transcoded.empty() && Openable(transcoded)) {
            return transcoded;
        }
    }
    return file;
}

bool DrawWallpaperFile(const std::wstring& file, const WallpaperRequest& request,
                       DibBitmap& canvas) {
    Fill(canvas, request.background);
    // Read whole, so that its header is checked before a codec sees it; a
    // file larger than the budget would not decode within it either.
    const orvanel::KernelHandle handle(::CreateFileW(
        file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, 0, nullptr));
    LARGE_INTEGER size{};
    if (handle.get() == INVALID_HANDLE_VALUE || !handle.get() ||
        !::GetFileSizeEx(handle.get(), &size) || size.QuadPart <= 0 ||
        static_cast<std::uint64_t>(size.QuadPart) > request.budget) {
        return false;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD read = 0;
        const auto want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        if (!::ReadFile(handle.get(), bytes.data() + done, want, &read, nullptr) || read == 0) {
            return false;
        }
        done += read;
    }
    return DrawWallpaperBytes(bytes.data(), bytes.size(), request, canvas);
}

bool DrawWallpaperBytes(const std::uint8_t* bytes, std::size_t size,
                        const WallpaperRequest& request, DibBitmap& canvas) {
    Fill(canvas, request.background);
    // Codecs may take the whole room a header claims as soon as they look at
    // the first frame: a claim beyond the budget never reaches them.
    if (size > std::numeric_limits<DWORD>::max() ||
        !DecodableWithin(ReadDeclaredSize(bytes, size), request.budget)) {
        return false;
    }
    const ComRef<IWICImagingFactory> factory = ImagingFactory();
    ComRef<IWICStream> stream;
    ComRef<IWICBitmapDecoder> decoder;
    if (!factory || FAILED(factory->CreateStream(stream.Put())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes), static_cast<DWORD>(size))) ||
        FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr,
                                                WICDecodeMetadataCacheOnDemand, decoder.Put()))) {
        return false;
    }
    return DrawDecoded(*factory.get(), *decoder.get(), request, canvas);
}

void DrawUsersWallpaper(const ScreenLayout& screen, const Monitor& monitor, DibBitmap& canvas) {
    WallpaperRequest request;
    request.style = ReadWallpaperStyle();
    request.background = BackgroundColour();
    request.monitor = monitor.area;
    request.allMonitors = screen.virtualScreen.Width() > 0 ? screen.virtualScreen : monitor.area;
    request.budget = DecodeBudget(screen);
    Fill(canvas, request.background);
    // The thread has no apartment otherwise; it has one just for this.
    const orvanel::ComApartment com;
    const std::wstring file = WallpaperFile(monitor.name, monitor.area, request.style);
    if (!file.empty()) {
        DrawWallpaperFile(file, request, canvas);
    }
}

std::unique_ptr<DibBitmap> UsersWallpaper(const ScreenLayout& screen, const Monitor& monitor) {
    auto canvas = std::make_unique<DibBitmap>(monitor.area.Width(), monitor.area.Height());
    DrawUsersWallpaper(screen, monitor, *canvas);
    return canvas;
}

// What the thread works on; it lives as long as either side holds it.
struct PendingWallpaper::Job {
    ScreenLayout screen;
    Monitor monitor;
    std::unique_ptr<DibBitmap> canvas;
    orvanel::KernelHandle after; // the thread of the wallpaper asked for before, if any
    double milliseconds = 0.0;
};

namespace {

double Now() {
    LARGE_INTEGER counter, frequency;
    ::QueryPerformanceCounter(&counter);
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

} // namespace

PendingWallpaper::PendingWallpaper(const ScreenLayout& screen, const Monitor& monitor,
                                   std::function<void(double)> ready, HANDLE after)
    : job_(std::make_shared<Job>()), ready_(std::move(ready)) {
    job_->screen = screen;
    job_->monitor = monitor;
    job_->after = Duplicate(after);
    // Made here, so that running out of room shows where it was asked for.
    job_->canvas = BackgroundCanvas(monitor.area.Width(), monitor.area.Height());
    auto* shared = new std::shared_ptr<Job>(job_);
    thread_.reset(::CreateThread(nullptr, 0, &PendingWallpaper::Work, shared, 0, nullptr));
    if (!thread_) {
        // No thread to be had: made here and now instead.
        delete shared;
        Run(*job_);
    }
}

orvanel::KernelHandle PendingWallpaper::Duplicate(HANDLE handle) {
    HANDLE copy = nullptr;
    if (!handle || !::DuplicateHandle(::GetCurrentProcess(), handle, ::GetCurrentProcess(), &copy,
                                      SYNCHRONIZE, FALSE, 0)) {
        return orvanel::KernelHandle();
    }
    return orvanel::KernelHandle(copy);
}

orvanel::KernelHandle PendingWallpaper::Thread() const {
    return Duplicate(thread_.get());
}

PendingWallpaper::~PendingWallpaper() {
    // The thread may still draw into its canvas; the job is its own to end
    // with, whoever lets go of it last.
}

void PendingWallpaper::Run(Job& job) {
    // One wallpaper at a time, so that only one picture is decoded at once.
    if (job.after) {
        ::WaitForSingleObject(job.after.get(), INFINITE);
        job.after.reset();
    }
    const double start = Now();
    try {
        DrawUsersWallpaper(job.screen, job.monitor, *job.canvas);
    } catch (...) {
        // Out of room while decoding: the background colour, as drawn first.
    }
    job.milliseconds = Now() - start;
}

DWORD WINAPI PendingWallpaper::Work(void* data) {
    const std::unique_ptr<std::shared_ptr<Job>> job(static_cast<std::shared_ptr<Job>*>(data));
    Run(**job);
    return 0;
}

void PendingWallpaper::ConvertTo32Bits() {
    if (waited_) {
        return;
    }
    waited_ = true;
    // Bounded, so that no picture can keep the screensaver from showing: a
    // wallpaper not ready by then leaves the monitor its background colour.
    if (thread_ && ::WaitForSingleObject(thread_.get(), kLongestWait) != WAIT_OBJECT_0) {
        late_ = BackgroundCanvas(Width(), Height());
    }
    if (ready_) {
        ready_(late_ ? 0.0 : job_->milliseconds);
    }
}

int PendingWallpaper::Width() const {
    return job_->canvas->Width();
}

int PendingWallpaper::Height() const {
    return job_->canvas->Height();
}

const std::uint8_t* PendingWallpaper::ScanLine(int row) const {
    return late_ ? late_->ScanLine(row) : job_->canvas->ScanLine(row);
}

} // namespace Kelbrin

// Prints what one banner frame costs under Wine: the median time of DrawFrame
// over 1,000 frames (composition and the copy to a shown strip), and the GDI
// objects and allocations each frame adds. Figures only; nothing is judged.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Banner.h"
#include "Banner_win32.h"
#include "sprite_files_win32.h"
#include "allocation_count.h"
#include "test_form_win32.h"
#include "gdi_handle_probe_win32.h"

namespace {

// Busy blocks of the process heap, where the C run time and the system allocate.
long HeapBlocks() {
    // HeapLock keeps other threads off the heap during the walk; when it fails the count is given
    // as -1.
    HANDLE heap = GetProcessHeap();
    if (!HeapLock(heap)) {
        return -1;
    }
    long busy = 0;
    PROCESS_HEAP_ENTRY entry{};
    // HeapWalk starts from the zeroed entry and returns FALSE after the last one, so the loop
    // visits each entry once.
    while (HeapWalk(heap, &entry)) {
        busy += (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0;
    }
    HeapUnlock(heap);
    return busy;
}

// Gives the banner the picture box and timer it draws with, the box sized to the banner strip.
class BenchForm : public TestForm {
  public:
    BenchForm() : TestForm(L"Banner bench", 340, 60) {
        picDisplay.Move(10, 10, kBannerWidth, kBannerHeight);
    }
    forms::PictureBox picDisplay{*this};
    forms::Timer Timer1{*this};
};

} // namespace

int main() {
    BenchForm form;
    Banner banner(form, form.picDisplay, form.Timer1, SpritesFromFiles());
    form.Show();
    banner.Prepare();
    // With the timer stopped, only the loop's own calls draw frames, so none land between the
    // counter readings.
    banner.Stop(); // frames by hand, back to back
    // One frame is drawn before any counter is read, so the measured frames all follow a frame
    // already drawn.
    banner.DrawFrame();

    constexpr int kFrames = 1000;
    std::vector<double> ms(kFrames);
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    const DWORD gdiBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    const std::uintptr_t probeBefore = ProbeGdiHandle();
    const long heapBefore = HeapBlocks();
    const long newsBefore = AllocationCount();
    for (int i = 0; i < kFrames; ++i) {
        QueryPerformanceCounter(&start);
        banner.DrawFrame();
        // GdiFlush makes batched GDI calls finish before the end time is read, so their cost falls
        // inside the frame.
        GdiFlush();
        QueryPerformanceCounter(&end);
        // Ticks to milliseconds, e.g. 2,500 ticks at 10,000,000 ticks per second give 0.25 ms.
        ms[i] = 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
                static_cast<double>(frequency.QuadPart);
    }
    const long news = AllocationCount() - newsBefore;
    const long heapAfter = HeapBlocks();
    const std::uintptr_t probeAfter = ProbeGdiHandle();
    const DWORD gdiAfter = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());

    // With 1,000 sorted times, index 500 is the median (the upper middle value) and index 900 the
    // 90th percentile.
    std::printf("banner DrawFrame over %d frames: median %.3f ms, 90th percentile %.3f ms, "
                "max %.3f ms (period %d ms)\n",
                kFrames, sorted[kFrames / 2], sorted[kFrames * 9 / 10], sorted.back(), kFrameMs);
    std::printf("banner blend: %s\n",
                banner.UsesPlatformBlend() ? "the platform's" : "saturating sum on the pixels");
    // Subtracting as long lets a lower count after the loop show as negative instead of wrapping
    // as unsigned.
    std::printf("banner GDI objects per frame: %.3f (%lu before, %lu after)\n",
                static_cast<double>(static_cast<long>(gdiAfter) - static_cast<long>(gdiBefore)) /
                    kFrames,
                gdiBefore, gdiAfter);
    // Negative when the second probe got another handle table entry, meaning some objects were
    // still alive.
    const int made = GdiObjectsMadeBetween(probeBefore, probeAfter);
    if (made >= 0) {
        std::printf("banner GDI objects made per frame (handle reuses, modulo 256): %.3f\n",
                    static_cast<double>(made) / kFrames);
    } else {
        std::printf("banner GDI objects made per frame: some kept (handle table entry moved)\n");
    }
    std::printf("banner allocations per frame: operator new %.3f, process heap blocks %.3f "
                "(%ld before, %ld after)\n",
                static_cast<double>(news) / kFrames,
                static_cast<double>(heapAfter - heapBefore) / kFrames, heapBefore, heapAfter);
    form.Unload();
    return 0;
}

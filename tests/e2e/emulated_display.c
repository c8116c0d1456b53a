/* A display that waits, for the renderer under Wine on Xvfb, which never
 * does; and a count of the pictures put on the screen.
 *
 * Preloaded into a Windows program's process (LD_PRELOAD, which Wine passes
 * on), it wraps the two calls through which Mesa's software renderer puts
 * each swapped frame on the window, XShmPutImage and XPutImage, and returns
 * from them as a display with vertical sync would:
 *
 *   ORVANEL_DISPLAY_WAIT=retrace  at the next retrace: a swap that waits
 *   ORVANEL_DISPLAY_WAIT=queue    at once while fewer than
 *                                 ORVANEL_DISPLAY_QUEUE frames (default 2) wait
 *                                 to be shown, one a retrace; else at the
 *                                 retrace that frees a place: a flip queue
 *   otherwise                     at once, as Xvfb does
 *   ORVANEL_DISPLAY_HZ            retraces a second (default 60)
 *
 * With ORVANEL_DISPLAY_COUNTS naming a file, it keeps there, rewritten after
 * every picture put,
 *   puts N changes M
 * the pictures put and how many of them differ from the one before (by a
 * hash of the image's bytes): counted the same way for any build.
 *
 * A plain native library: built without sanitizers, which a program under
 * Wine cannot have preloaded.
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef int (*PutImageFn)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int,
                          unsigned int);
typedef Bool (*ShmPutImageFn)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int,
                              unsigned int, Bool);

enum Wait { kNone, kRetrace, kQueue };
enum { kLongestQueue = 8 };

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static int configured;
static enum Wait wait_kind = kNone;
static int64_t period_ns = 1000000000 / 60;
static int queue_depth = 2;
static int counts_fd = -1;
static unsigned long puts_count, changes_count;
static uint64_t last_hash;
static int64_t shown_at[kLongestQueue]; /* when each waiting frame will be shown */
static int waiting;

static int64_t Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

static void SleepUntil(int64_t when) {
    struct timespec t = {(time_t)(when / 1000000000), (long)(when % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, NULL) == EINTR) {
    }
}

static void Configure(void) {
    const char* kind = getenv("ORVANEL_DISPLAY_WAIT");
    const char* hz = getenv("ORVANEL_DISPLAY_HZ");
    const char* depth = getenv("ORVANEL_DISPLAY_QUEUE");
    const char* counts = getenv("ORVANEL_DISPLAY_COUNTS");
    if (kind && strcmp(kind, "retrace") == 0) {
        wait_kind = kRetrace;
    } else if (kind && strcmp(kind, "queue") == 0) {
        wait_kind = kQueue;
    }
    if (hz && atof(hz) > 0) {
        period_ns = (int64_t)(1e9 / atof(hz));
    }
    if (depth && atoi(depth) > 0) {
        queue_depth = atoi(depth) < kLongestQueue ? atoi(depth) : kLongestQueue;
    }
    if (counts && *counts) {
        counts_fd = open(counts, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    configured = 1;
}

static uint64_t Hash(const XImage* image, int x, int y, unsigned int width, unsigned int height) {
    uint64_t h = 1469598103934665603ull;
    const int bytes_per_pixel = image->bits_per_pixel / 8;
    const size_t row_bytes = (size_t)width * (size_t)bytes_per_pixel;
    for (unsigned int row = 0; row < height; ++row) {
        const unsigned char* p = (const unsigned char*)image->data +
                                 (size_t)(y + (int)row) * (size_t)image->bytes_per_line +
                                 (size_t)x * (size_t)bytes_per_pixel;
        size_t i = 0;
        for (; i + 8 <= row_bytes; i += 8) {
            uint64_t word;
            memcpy(&word, p + i, 8);
            h = (h ^ word) * 1099511628211ull;
            h ^= h >> 29;
        }
        for (; i < row_bytes; ++i) {
            h = (h ^ p[i]) * 1099511628211ull;
        }
    }
    return h;
}

/* Counts the picture, then waits as the display would; under the lock. */
static void Put(const XImage* image, int x, int y, unsigned int width, unsigned int height) {
    if (!configured) {
        Configure();
    }
    if (image && image->data && image->bits_per_pixel >= 8) {
        const uint64_t h = Hash(image, x, y, width, height);
        if (puts_count == 0 || h != last_hash) {
            ++changes_count;
        }
        last_hash = h;
    }
    ++puts_count;
    if (counts_fd >= 0) {
        char line[64];
        const int n =
            snprintf(line, sizeof line, "puts %12lu changes %12lu\n", puts_count, changes_count);
        if (n > 0 && pwrite(counts_fd, line, (size_t)n, 0) < 0) {
            /* Nothing to be done: the counts stay as they were. */
        }
    }

    const int64_t now = Now();
    const int64_t next_retrace = (now / period_ns + 1) * period_ns;
    if (wait_kind == kRetrace) {
        SleepUntil(next_retrace);
    } else if (wait_kind == kQueue) {
        int shown = 0;
        while (shown < waiting && shown_at[shown] <= now) {
            ++shown;
        }
        memmove(shown_at, shown_at + shown, (size_t)(waiting - shown) * sizeof shown_at[0]);
        waiting -= shown;
        int64_t queued_at = now;
        if (waiting >= queue_depth) {
            queued_at = shown_at[0];
            SleepUntil(queued_at);
            memmove(shown_at, shown_at + 1, (size_t)(waiting - 1) * sizeof shown_at[0]);
            --waiting;
        }
        int64_t at = (queued_at / period_ns + 1) * period_ns;
        if (waiting > 0 && shown_at[waiting - 1] + period_ns > at) {
            at = shown_at[waiting - 1] + period_ns;
        }
        shown_at[waiting++] = at;
    }
}

int XPutImage(Display* display, Drawable drawable, GC gc, XImage* image, int src_x, int src_y,
              int dest_x, int dest_y, unsigned int width, unsigned int height) {
    static PutImageFn real;
    if (!real) {
        real = (PutImageFn)dlsym(RTLD_NEXT, "XPutImage");
    }
    const int result =
        real ? real(display, drawable, gc, image, src_x, src_y, dest_x, dest_y, width, height) : 0;
    pthread_mutex_lock(&lock);
    Put(image, src_x, src_y, width, height);
    pthread_mutex_unlock(&lock);
    return result;
}

Bool XShmPutImage(Display* display, Drawable drawable, GC gc, XImage* image, int src_x, int src_y,
                  int dest_x, int dest_y, unsigned int width, unsigned int height,
                  Bool send_event) {
    static ShmPutImageFn real;
    if (!real) {
        real = (ShmPutImageFn)dlsym(RTLD_NEXT, "XShmPutImage");
    }
    const Bool result = real ? real(display, drawable, gc, image, src_x, src_y, dest_x, dest_y,
                                    width, height, send_event)
                             : False;
    pthread_mutex_lock(&lock);
    Put(image, src_x, src_y, width, height);
    pthread_mutex_unlock(&lock);
    return result;
}

// A platform for the button's controller that keeps the label, background
// and timer as plain values and writes what the controller does into a log:
// "paint Pressed", "Click", "caption greyed", "colour 0", "back 1", ...
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Command.h"

// Implements the controller's platform calls on plain fields. A test sets what the controller
// reads (geometry, skinsPresent, cursorOver, backStyle, ambient) and then checks what it did
// through log, lastFace, place, tabStop and changed.
struct RecordingCommand : CommandPlatform {
    std::vector<std::string> log;

    // A 1095 x 375 twip control at 15 twips per pixel, its caption 195 high.
    CommandGeometry geometry{1095, 375, 15, 73, 25, 195};
    // PaintFace returns this flag, so setting it false makes each paint report failure to the
    // controller.
    bool skinsPresent = true;
    bool cursorOver = false;
    // Counts each CursorOverControl call, so a test can tell whether the controller asked about
    // the cursor at all.
    int cursorQueries = 0;
    std::optional<int> pollMs; // the poll's interval once started

    std::int16_t backStyle = 1;
    forms::FontDescription ambient{"\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7"
                                   "\xE3\x83\x83\xE3\x82\xAF",
                                   9.75, false, 128}; // ＭＳ Ｐゴシック
    std::string caption = "Command";
    std::int32_t colour = 0;
    // The caption font starts as a copy of the ambient font, so a controller that never sets a
    // font leaves the two equal.
    forms::FontDescription font = ambient;
    bool captionEnabled = true;
    bool tabStop = true;
    std::optional<CaptionPlace> place;
    std::optional<CommandFace> lastFace;
    std::vector<std::string> changed;

    CommandGeometry Geometry() override { return geometry; }
    // The skin's name is logged and the face kept before the result is returned, so a failed paint
    // still shows in log and lastFace.
    bool PaintFace(const CommandFace& face) override {
        log.push_back(std::string("paint ") + CommandSkinName(face.skin));
        lastFace = face;
        return skinsPresent;
    }
    std::int16_t BackStyle() override { return backStyle; }
    void SetBackStyle(std::int16_t style) override {
        backStyle = style;
        log.push_back("back " + std::to_string(style));
    }
    forms::FontDescription AmbientFont() override { return ambient; }
    std::string Caption() override { return caption; }
    void SetCaption(const std::string& text) override {
        caption = text;
        log.push_back("caption " + text);
    }
    std::int32_t CaptionColour() override { return colour; }
    void SetCaptionColour(std::int32_t value) override {
        colour = value;
        log.push_back("colour " + std::to_string(value));
    }
    forms::FontDescription CaptionFont() override { return font; }
    void SetCaptionFont(const forms::FontDescription& value) override {
        font = value;
        log.push_back("font " + value.name);
    }
    void SetCaptionEnabled(bool enabled) override {
        captionEnabled = enabled;
        log.push_back(enabled ? "caption enabled" : "caption greyed");
    }
    // Only stored, never logged: caption placement is checked through place, not log.
    void PlaceCaption(const CaptionPlace& where) override { place = where; }
    void StartPoll(int intervalMs) override {
        pollMs = intervalMs;
        log.push_back("poll " + std::to_string(intervalMs));
    }
    bool CursorOverControl() override {
        ++cursorQueries;
        return cursorOver;
    }
    void SetTabStop(bool on) override { tabStop = on; }
    // Property names go to their own list rather than log, so they do not shift the order of the
    // paint, caption and Click entries.
    void PropertyChanged(const char* name) override { changed.push_back(name); }
    void RaiseClick() override { log.push_back("Click"); }
};

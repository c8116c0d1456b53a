/*
 * Builds every picture in memory as named, encoded files and writes them out. MakeAllPictures
 * draws the desktop once and reuses it as the texture of both stills and the icons, and as
 * desktop.bmp; the cursor and the icon file have their own encoders. WritePictures writes the list
 * in order.
 */
#include "pictures.h"

#include "cursor.h"
#include "desktop.h"
#include "glyphs.h"
#include "icon.h"
#include "scene_still.h"
#include "skins.h"
#include "sprites.h"

namespace pictures {

std::vector<PictureFile> MakeAllPictures() {
    const Image desktop = MakeDesktop();
    std::vector<PictureFile> files;
    // Every .bmp entry goes through EncodeBmp24, so alpha in these images is not kept.
    auto bmp = [&](const std::string& name, const Image& image) {
        files.push_back({name, EncodeBmp24(image)});
    };
    bmp("preview_still.bmp", MakeStill(desktop, 152, 112));
    bmp("dialog_still.bmp", MakeStill(desktop, 120, 90));
    bmp("skin_normal.bmp", MakeSkin(Skin::Normal));
    bmp("skin_highlight.bmp", MakeSkin(Skin::HighLight));
    bmp("skin_highlightselect.bmp", MakeSkin(Skin::HighLightSelect));
    bmp("skin_selected.bmp", MakeSkin(Skin::Selected));
    bmp("skin_pressed.bmp", MakeSkin(Skin::Pressed));
    bmp("skin_disable.bmp", MakeSkin(Skin::Disable));
    bmp("box_empty.bmp", MakeBoxGlyph(false));
    bmp("box_filled.bmp", MakeBoxGlyph(true));
    bmp("band.bmp", MakeBand());
    for (int i = 0; i < kSparkleCount; ++i) {
        bmp("star" + std::to_string(i) + ".bmp", MakeSparkle(i));
    }
    files.push_back({"hand.cur", EncodeCur(MakeHandCursor(), kHandHotX, kHandHotY)});
    files.push_back({"orvanel.ico", EncodeIco(MakeIcons(desktop))});
    bmp("desktop.bmp", desktop);
    return files;
}

bool WritePictures(const std::string& folder, const std::vector<PictureFile>& files,
                   std::string& failed) {
    for (const PictureFile& file : files) {
        // Files written before the failing one are left in place.
        if (!WriteFile(folder + "/" + file.name, file.bytes)) {
            failed = file.name;
            return false;
        }
    }
    return true;
}

} // namespace pictures

// Every picture the programs show, by the file name the build gives it.
#pragma once

#include <string>
#include <vector>

#include "bitmap_files.h"

namespace pictures {

struct PictureFile {
    std::string name;
    Bytes bytes;
};

// All pictures, encoded; the order is the order they are listed here.
std::vector<PictureFile> MakeAllPictures();

// Writes the files into `folder` (which must exist); false on the first file
// that cannot be written, with its name in `failed`.
bool WritePictures(const std::string& folder, const std::vector<PictureFile>& files,
                   std::string& failed);

} // namespace pictures

// orvanel_pictures OUTDIR: writes every picture of Orvanel.scr into OUTDIR.
#include <cstdio>
#include <filesystem>
#include <string>

#include "pictures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvanel_pictures OUTDIR\n");
        return 2;
    }
    // The error from create_directories is not checked; a folder that cannot be made shows up as a
    // failure of the first write, with exit code 1.
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    std::string failed;
    if (!pictures::WritePictures(argv[1], pictures::MakeAllPictures(), failed)) {
        std::fprintf(stderr, "orvanel_pictures: cannot write %s/%s\n", argv[1], failed.c_str());
        return 1;
    }
    return 0;
}

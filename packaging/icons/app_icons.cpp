// pel-app-icons FOLDER NAME SIZE...: the application's icon for the
// desktop's icon theme, made from the analysis window's own icon at each
// size the theme has, as FOLDER/SIZExSIZE/apps/NAME.png.

#include "packaging/icons/IconScale.h"

#include "platform/text/NumberText.h"
#include "platform/gfx/PngImage.h"
#include "resources/ModuleResources.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    // At least one size must follow the folder and the name, which with the program's own name
    // makes four arguments.
    if (argc < 4) {
        std::fprintf(stderr, "usage: pel-app-icons FOLDER NAME SIZE...\n");
        return 2;
    }
    const platform::Bitmap icon = resources::ModuleIcons().at(resources::kChineseTemplate);
    for (int i = 3; i < argc; ++i) {
        // Text that ParseInt gives no value for becomes 0, so one test refuses it together with 0
        // and negatives; ScaledSquare divides by the size. Icons of sizes earlier in the list are
        // already written by then.
        const int size = platform::ParseInt(argv[i]).value_or(0);
        if (size <= 0) {
            std::fprintf(stderr, "pel-app-icons: not a size: %s\n", argv[i]);
            return 2;
        }
        std::string error;
        const auto png = platform::EncodePng(packaging::ScaledSquare(icon, size), &error);
        const std::string dimensions = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / dimensions / "apps";
        // With an error code the call does not throw; a folder that could not be made shows below,
        // when the file in it fails to open.
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        const std::filesystem::path file = folder / (std::string(argv[2]) + ".png");
        std::ofstream out(file, std::ios::binary);
        if (png)
            out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
        // The flush pushes out buffered bytes, so a failed write counts here, as does a failed
        // open.
        if (!png || !out.flush()) {
            std::fprintf(stderr, "pel-app-icons: %s not written: %s\n", file.c_str(),
                         png ? "cannot write it" : error.c_str());
            return 1;
        }
    }
    return 0;
}

#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// A face within a font file.
struct FaceFile {
    std::string path;
    int index = 0;   // face within a collection file
    auto operator<=>(const FaceFile&) const = default;
};

// The faces fontconfig chose for font families, remembered between runs.
// Reading fontconfig's configuration costs some 4 ms at every start;
// checking a remembered choice costs a few dozen file times. A choice
// stands while every file and folder it rested on (fontconfig's
// configuration files and their folders, the user's configuration places,
// the font folders, the face's own file) and the variables that steer
// fontconfig are as they were when it was made.
class FaceCache {
public:
    // The cache kept in that file; an empty name keeps nothing.
    explicit FaceCache(std::string file);

    // "pel/faces" in the user's cache folder ($XDG_CACHE_HOME, else
    // ~/.cache); empty when the environment names neither.
    static std::string DefaultFile();

    // The face remembered for family, while what it rested on is unchanged.
    std::optional<FaceFile> Find(const std::string& family) const;

    // Remembers family's face, found while the files and folders watched
    // were as they are now. Faces remembered under other conditions are
    // forgotten. Failing to write the cache changes nothing else.
    void Remember(const std::string& family, const FaceFile& face, std::vector<std::string> watched) const;

private:
    struct Contents {
        std::string stamp;
        std::vector<std::pair<std::string, FaceFile>> faces;
    };
    std::optional<Contents> Read() const;

    std::string m_file;
};

} // namespace platform

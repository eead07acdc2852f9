#pragma once

#include "platform/window/View.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <utility>

namespace desktop {

// The tiles an analysis window made for the spans it showed, kept for when
// it shows them again, within a bound of memory: the least recently used
// go first. The tiles belong to one context (the file as it is on the
// disk, the view's analysis choice); another context drops them all. A
// tile holds levels before they are coloured, so that a change of colours
// or of the display range keeps them.
class TileCache {
public:
    struct Context {
        std::string path;
        std::int64_t size = -1;       // -1: no such file
        std::int64_t modified = 0;    // ms since the epoch
        std::string choice;           // the view's analysis choice

        bool operator==(const Context&) const = default;
    };

    explicit TileCache(std::size_t boundBytes) : m_bound(boundBytes) {}

    // The context the tiles asked for from now on belong to.
    void Depend(const Context& context);
    // A kept tile alike, now the most recently used; null where none is kept.
    std::shared_ptr<const platform::MadeTile> Find(const platform::ColumnTile& tile);
    // Kept unless it failed; older tiles go while the bound is passed.
    void Keep(const platform::ColumnTile& tile, std::shared_ptr<const platform::MadeTile> made);

    std::size_t Bytes() const { return m_bytes; }
    int Count() const { return static_cast<int>(m_tiles.size()); }

private:
    std::size_t m_bound;
    std::size_t m_bytes = 0;
    Context m_context;
    // The most recently used first.
    std::list<std::pair<platform::ColumnTile, std::shared_ptr<const platform::MadeTile>>> m_tiles;
};

} // namespace desktop

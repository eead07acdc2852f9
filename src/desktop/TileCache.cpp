/*
 * Keeps finished tiles in a list ordered by use, with a running byte total beside it; a lookup
 * moves its tile to the front, and an insert evicts from the back until the total fits the bound.
 */
#include "desktop/TileCache.h"

#include <algorithm>

namespace desktop {

void TileCache::Depend(const Context& context)
{
    if (context == m_context)
        return;
    m_context = context;
    m_tiles.clear();
    m_bytes = 0;
}

std::shared_ptr<const platform::MadeTile> TileCache::Find(const platform::ColumnTile& tile)
{
    const auto kept = std::find_if(m_tiles.begin(), m_tiles.end(), [&](const auto& entry) { return entry.first == tile; });
    if (kept == m_tiles.end())
        return nullptr;
    // splice relinks the node without copying it, so kept stays valid for the return.
    m_tiles.splice(m_tiles.begin(), m_tiles, kept);
    return kept->second;
}

void TileCache::Keep(const platform::ColumnTile& tile, std::shared_ptr<const platform::MadeTile> made)
{
    // Find also moves a tile already kept to the front, so a duplicate counts as a use and its
    // bytes are not added twice.
    if (!made || made->Failed() || Find(tile))
        return;
    m_bytes += made->Bytes();
    m_tiles.emplace_front(tile, std::move(made));
    // A tile larger than the whole bound pushes out all others and then itself.
    while (m_bytes > m_bound && !m_tiles.empty()) {
        m_bytes -= m_tiles.back().second->Bytes();
        m_tiles.pop_back();
    }
}

} // namespace desktop

#pragma once

// What the card's capability code tells. Its bits are those of
// caps / 200 (integer division): 4 coupling per channel, 0xF8 the input
// type per channel, of which 8 "ICP", 0x10 "电荷", 0x20 "应变".
inline constexpr int kCapsCoupling = 0x04;
inline constexpr int kCapsInputTypes = 0xF8;

inline bool HasCapability(int caps, int bits) { return ((caps / 200) & bits) != 0; }
inline bool HasCoupling(int caps) { return HasCapability(caps, kCapsCoupling); }
inline bool HasInputTypes(int caps) { return HasCapability(caps, kCapsInputTypes); }

// A code that is nonzero and below 100: the card is started without the
// channel table, so the table's gains are not its business.
inline bool UsesChannelTable(int caps) { return caps == 0 || caps >= 100; }

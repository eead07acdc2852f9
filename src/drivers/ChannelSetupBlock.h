#pragma once

// The per-channel table exchanged with the card driver by address: 6144
// bytes, three arrays of 256 doubles, channel index 0..255.
inline constexpr int kChannelSetupEntries = 256;

struct ChannelSetupBlock {
    double m_dGain[kChannelSetupEntries];
    double m_dCoupling[kChannelSetupEntries];   // 0.0 DC, 1.0 AC
    double m_dInputType[kChannelSetupEntries];  // 0.0 voltage, 1.0 ICP, 2.0 charge, 4.0 strain
};
static_assert(sizeof(ChannelSetupBlock) == 6144);

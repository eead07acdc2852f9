#pragma once

#include "state/PictureShape.h"

#include <algorithm>
#include <cassert>
#include <span>

// The time samples in mV behind the picture. After a live run they are a
// ring of 500 slots of 1024 (slot s from sample s * 1024), the block index
// naming the slot the next block overwrites; after a load they are the
// record's samples from sample 0. Either way column k's frame starts at
// sample hop * ((k + block index) mod 500), which the cursor, the time panel
// and the playback use. One fixed array: nothing is allocated per block.
class SampleBuffer {
public:
    using FrameSpan = std::span<double, kFrame>;
    using ConstFrameSpan = std::span<const double, kFrame>;

    int m_nBlockIndex = 0;   // ring slot 0..499 that receives the next block
    int m_nHop = kFrame;     // samples between the starts of two columns' frames

    // All 512000 samples in buffer order.
    std::span<double, kSampleCapacity> All()
    {
        return std::span<double, kSampleCapacity>{m_dValues, kSampleCapacity};
    }
    std::span<const double, kSampleCapacity> All() const
    {
        return std::span<const double, kSampleCapacity>{m_dValues, kSampleCapacity};
    }

    // First sample of column k's frame.
    int FrameStart(int k) const { return m_nHop * ((m_nBlockIndex + k) % kRingFrames); }

    // The 1024 samples of column k's frame.
    ConstFrameSpan Frame(int k) const { return FrameAt(FrameStart(k)); }

    // Ring slot s, 0 <= s < 500.
    ConstFrameSpan Slot(int s) const
    {
        assert(s >= 0 && s < kRingFrames);
        return FrameAt(s * kFrame);
    }

    // Where a live block goes: slot m_nBlockIndex (the hop is 1024 during a
    // run). Advance() then names the next slot, after 499 slot 0 again.
    FrameSpan NextSlot()
    {
        const int start = m_nHop * m_nBlockIndex;
        assert(start >= 0 && start <= kSampleCapacity - kFrame);
        return FrameSpan{m_dValues + start, kFrame};
    }
    void Advance() { m_nBlockIndex = (m_nBlockIndex + 1) % kRingFrames; }

    // A loaded record's frame from sample `start`, of the first `available`
    // samples only: those at or past it count as zeros, so a record shorter
    // than a frame reads no stale samples.
    void CopyLoadedFrame(int start, int available, FrameSpan out) const
    {
        const int copied = std::clamp(available - start, 0, kFrame);
        assert(copied == 0 || (start >= 0 && start + copied <= kSampleCapacity));
        std::copy_n(m_dValues + start, copied, out.begin());
        std::fill(out.begin() + copied, out.end(), 0.0);
    }

    // Every sample from `first` on to 0.0; Clear() all of them.
    void ZeroFrom(int first)
    {
        assert(first >= 0 && first <= kSampleCapacity);
        std::fill(m_dValues + first, m_dValues + kSampleCapacity, 0.0);
    }
    void Clear() { ZeroFrom(0); }

private:
    ConstFrameSpan FrameAt(int start) const
    {
        assert(start >= 0 && start <= kSampleCapacity - kFrame);
        return ConstFrameSpan{m_dValues + start, kFrame};
    }

    double m_dValues[kSampleCapacity] = {};
};

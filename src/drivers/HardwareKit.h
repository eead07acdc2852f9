#pragma once

#include <cstdint>

namespace drivers {

// The hardware-access kit: I/O ports and interrupt delivery for a card on
// the bus, one virtual per operation the module calls; the comment gives
// the kit's number of the operation.
class HardwareKit {
public:
    // Called once per interrupt, on the kit's own thread.
    using InterruptHandler = void (*)();

    virtual ~HardwareKit() = default;
    virtual bool IsOpen() = 0;                   // 19
    virtual int Open() = 0;                      // 1
    virtual int EnableDirectAccess(int on) = 0;  // 21
    // 11: makes a port reachable: 0x21 (the interrupt controller's mask)
    // and 0x300 (the card's base).
    virtual int AcquirePort(int port) = 0;
    // 5: installs the handler of an interrupt line, masked.
    virtual int InstallInterrupt(int line, InterruptHandler handler) = 0;
    // 20: true while the installed interrupt is masked.
    virtual bool IsInterruptMasked() = 0;
    virtual int UnmaskInterrupt() = 0;           // 6
    // 7: once it returns the handler is not called any more.
    virtual int MaskInterrupt() = 0;
    virtual int RemoveInterrupt() = 0;           // 8

    // A byte out to a port; a 16-bit word in, the port's byte low and the
    // next port's byte high.
    virtual void WritePort(std::uint16_t port, std::uint8_t value) = 0;
    virtual std::uint16_t ReadPortWord(std::uint16_t port) = 0;
};

} // namespace drivers

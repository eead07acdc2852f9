#pragma once

#include "drivers/HardwareKit.h"
#include "drivers/SimulatedAdCard.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace drivers {

// The hardware-access kit without hardware: the A/D card (SimulatedAdCard)
// sits at its ports, and a thread of the kit delivers the card's interrupt
// on line 3 once per conversion at the pacer rate, catching up in bursts
// when it was held up, as pending conversions would. Interrupts come while
// the handler is installed and unmasked and the card converts.
//
// Ports reach the card once direct access is enabled; before that writes
// are dropped and reads answer 0xFFFF, as on a bus with nothing behind it.
// Every operation's number goes to CallLog() and every port write to
// PortWrites().
class SimulatedKit : public HardwareKit {
public:
    static constexpr int kCardLine = adcard::kInterruptLine;

    SimulatedKit() = default;
    ~SimulatedKit() override;
    SimulatedKit(const SimulatedKit&) = delete;
    SimulatedKit& operator=(const SimulatedKit&) = delete;

    bool IsOpen() override;
    int Open() override;
    int EnableDirectAccess(int on) override;
    int AcquirePort(int port) override;
    int InstallInterrupt(int line, InterruptHandler handler) override;
    bool IsInterruptMasked() override;
    int UnmaskInterrupt() override;
    int MaskInterrupt() override;
    int RemoveInterrupt() override;
    void WritePort(std::uint16_t port, std::uint8_t value) override;
    std::uint16_t ReadPortWord(std::uint16_t port) override;

    // --- For tests ---
    bool DirectAccess() const { return m_directAccess; }
    // Operation numbers, in call order (the operations, not the port access).
    const std::vector<int>& CallLog() const { return m_callLog; }
    const std::vector<int>& AcquiredPorts() const { return m_acquiredPorts; }
    struct PortWrite {
        std::uint16_t port;
        std::uint8_t value;
        friend bool operator==(const PortWrite&, const PortWrite&) = default;
    };
    std::vector<PortWrite> PortWrites() const;
    std::int64_t InterruptsDelivered() const { return m_delivered.load(); }
    // Every data read answers this word.
    void SetDataWord(std::optional<std::uint16_t> word);
    // No conversion is made while `hold` answers true, as if the pacer
    // stopped meanwhile: the time held is not caught up afterwards. For runs
    // that must not overrun whatever the speed of the build.
    void HoldConversionsWhile(std::function<bool()> hold);

private:
    void DeliverInterrupts();   // the kit's thread
    bool Delivering() const;    // card mutex held

    std::vector<int> m_callLog;
    std::vector<int> m_acquiredPorts;
    bool m_open = false;
    bool m_directAccess = false;

    mutable std::mutex m_cardMutex;   // the card, the interrupt's state and the port log
    SimulatedAdCard m_card;
    std::vector<PortWrite> m_portWrites;
    InterruptHandler m_handler = nullptr;
    std::function<bool()> m_hold;
    int m_line = 0;
    bool m_masked = true;

    // Held by the kit's thread while it calls the handler, so that masking
    // waits until a call in progress has returned.
    std::mutex m_deliveryMutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    std::atomic<std::int64_t> m_delivered{0};   // conversions since the card started
    std::atomic<std::int64_t> m_current{0};     // the conversion being delivered
};

} // namespace drivers

/*
 * Logs the calls made to it, passes port accesses to the simulated card and calls the installed
 * handler at the pacer rate from a thread of its own. Delivery needs a handler on the card's line,
 * unmasked, and a card that is converting with a count in counter 0. m_cardMutex guards the card
 * and the interrupt settings; the thread holds m_deliveryMutex while a handler runs, and where
 * both are needed m_deliveryMutex is taken first.
 */
#include "drivers/SimulatedKit.h"

#include <chrono>
#include <cmath>
#include <utility>

namespace drivers {

namespace {

using Clock = std::chrono::steady_clock;
// How often the kit's thread looks whether interrupts are due.
constexpr auto kTick = std::chrono::microseconds(500);

} // namespace

SimulatedKit::~SimulatedKit()
{
    // Set before the wake-up so that the thread sees it on waking; should the notification fall
    // between two waits, the tick ends the next one anyway.
    m_stopping = true;
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool SimulatedKit::IsOpen()
{
    m_callLog.push_back(19);
    return m_open;
}

int SimulatedKit::Open()
{
    m_callLog.push_back(1);
    m_open = true;
    return 1;
}

int SimulatedKit::EnableDirectAccess(int on)
{
    m_callLog.push_back(21);
    m_directAccess = on != 0;
    return 1;
}

int SimulatedKit::AcquirePort(int port)
{
    m_callLog.push_back(11);
    m_acquiredPorts.push_back(port);
    return 1;
}

int SimulatedKit::InstallInterrupt(int line, InterruptHandler handler)
{
    m_callLog.push_back(5);
    {
        std::lock_guard lock(m_cardMutex);
        m_line = line;
        m_handler = handler;
        // A new handler starts masked and gets nothing until UnmaskInterrupt.
        m_masked = true;
    }
    if (!m_thread.joinable())
        m_thread = std::thread([this] { DeliverInterrupts(); });
    return 1;
}

bool SimulatedKit::IsInterruptMasked()
{
    m_callLog.push_back(20);
    std::lock_guard lock(m_cardMutex);
    return m_masked;
}

int SimulatedKit::UnmaskInterrupt()
{
    m_callLog.push_back(6);
    std::lock_guard lock(m_cardMutex);
    m_masked = false;
    return 1;
}

int SimulatedKit::MaskInterrupt()
{
    m_callLog.push_back(7);
    // Waits for a running burst of handler calls to end, so that once this returns the handler is
    // not running and is not called again until unmasked.
    std::lock_guard delivery(m_deliveryMutex);
    std::lock_guard lock(m_cardMutex);
    m_masked = true;
    return 1;
}

int SimulatedKit::RemoveInterrupt()
{
    m_callLog.push_back(8);
    std::lock_guard delivery(m_deliveryMutex);
    std::lock_guard lock(m_cardMutex);
    m_masked = true;
    m_handler = nullptr;
    return 1;
}

void SimulatedKit::WritePort(std::uint16_t port, std::uint8_t value)
{
    std::lock_guard lock(m_cardMutex);
    m_portWrites.push_back({port, value});
    if (!m_directAccess)
        return;
    const bool wasConverting = m_card.IsConverting();
    m_card.Write(port, value);
    // Only the step from stopped to converting restarts the numbering; a further start write, such
    // as one that changes the channel, keeps it.
    if (m_card.IsConverting() && !wasConverting)
        m_delivered = 0;
}

std::uint16_t SimulatedKit::ReadPortWord(std::uint16_t port)
{
    std::lock_guard lock(m_cardMutex);
    if (!m_directAccess)
        return 0xFFFF;
    // The index is that of the interrupt being handled, so both data ports read within one handler
    // call belong to the same conversion.
    return m_card.ReadWord(port, m_current.load());
}

std::vector<SimulatedKit::PortWrite> SimulatedKit::PortWrites() const
{
    std::lock_guard lock(m_cardMutex);
    return m_portWrites;
}

void SimulatedKit::SetDataWord(std::optional<std::uint16_t> word)
{
    std::lock_guard lock(m_cardMutex);
    m_card.SetDataWord(word);
}

void SimulatedKit::HoldConversionsWhile(std::function<bool()> hold)
{
    std::lock_guard lock(m_cardMutex);
    m_hold = std::move(hold);
}

// Reads card and interrupt state together, so the caller must hold m_cardMutex.
bool SimulatedKit::Delivering() const
{
    return m_handler && !m_masked && m_line == kCardLine && m_card.IsConverting()
        && m_card.PacerRate() > 0.0;
}

// Interrupts are due at the pacer rate from the moment they could first be
// delivered; each one the handler has taken counts one conversion.
void SimulatedKit::DeliverInterrupts()
{
    std::unique_lock delivery(m_deliveryMutex);
    bool active = false;
    Clock::time_point origin;
    std::int64_t first = 0;
    while (!m_stopping) {
        InterruptHandler handler = nullptr;
        double rate = 0.0;
        {
            std::lock_guard lock(m_cardMutex);
            if (Delivering()) {
                handler = m_handler;
                rate = m_card.PacerRate();
            }
        }
        if (!handler) {
            active = false;
        } else {
            if (!active) {
                active = true;
                origin = Clock::now();
                // Time spent masked or stopped is not made up for: with 300 already delivered,
                // counting goes on from 300 at the new origin.
                first = m_delivered.load();
            }
            const double seconds = std::chrono::duration<double>(Clock::now() - origin).count();
            // Counted from the origin rather than per tick, so a late wake-up loses nothing: at
            // 100 kHz, 0.5 ms makes 50 calls due in one burst.
            const std::int64_t due = first + static_cast<std::int64_t>(seconds * rate);
            while (m_delivered.load() < due && !m_stopping) {
                {
                    // Checked again before each call, and released before the handler runs,
                    // because the handler's own port accesses take this mutex.
                    std::lock_guard lock(m_cardMutex);
                    if (!Delivering())
                        break;   // the handler stopped the card
                    if (m_hold && m_hold()) {
                        active = false;   // the pacer starts afresh after the hold
                        break;
                    }
                }
                // Set before the call and counted after it, so the first handler call reads index
                // 0.
                m_current = m_delivered.load();
                handler();
                ++m_delivered;
            }
        }
        // The wait gives up m_deliveryMutex, which is what lets MaskInterrupt and RemoveInterrupt
        // in between bursts.
        m_wake.wait_for(delivery, kTick);
    }
}

} // namespace drivers

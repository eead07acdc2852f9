/*
 * Exercises the simulated card first at its registers and then through the kit, which puts port
 * access and interrupts in front of it. Interrupt tests follow one order: open, enable direct
 * access, install the handler, program the card, unmask. The handler only bumps g_interrupts,
 * which the tests share, so each of them zeroes it before installing. Most checks then compare
 * that count with what the pacer rate would have produced in the time slept.
 */
#include "drivers/SimulatedKit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

TEST(SimulatedKit, OpensOnceAskedAndRecordsTheCalls)
{
    drivers::SimulatedKit kit;
    EXPECT_FALSE(kit.IsOpen());
    EXPECT_EQ(kit.Open(), 1);
    EXPECT_EQ(kit.EnableDirectAccess(1), 1);
    EXPECT_TRUE(kit.IsOpen());
    EXPECT_TRUE(kit.DirectAccess());
    // IsOpen logs 19 both times, Open 1 and EnableDirectAccess 21; the DirectAccess query leaves
    // no entry.
    EXPECT_EQ(kit.CallLog(), (std::vector<int>{19, 1, 21, 19}));
}

namespace {

using drivers::SimulatedAdCard;
using drivers::SimulatedKit;

// Atomic because the test thread polls it while interrupts are still being counted.
std::atomic<int> g_interrupts{0};
void CountInterrupt() { ++g_interrupts; }

// The card's registers as the direct way of acquisition programs them:
// pacer count 40 (50000 Hz), channel code 0x20 (channel 5, an odd one).
void ProgramCard(SimulatedKit& kit, std::uint8_t control)
{
    // Order matters: the count goes in low byte first (40 + 0 x 256), and the control byte comes
    // last so that conversion starts with the count complete.
    const std::pair<std::uint16_t, std::uint8_t> writes[] = {
        {0x303, 0x34}, {0x303, 0x52}, {0x303, 0x92}, {0x301, 6}, {0x302, 6},
        {0x308, 0xFF}, {0x30C, 0xFF}, {0x300, 40}, {0x300, 0}, {0x304, control}};
    for (const auto& [port, value] : writes)
        kit.WritePort(port, value);
}

} // namespace

TEST(SimulatedAdCard, ConvertsMillivoltsToTheNearestOf4096Codes)
{
    EXPECT_EQ(SimulatedAdCard::CodeFor(5000.0), 0);
    // A step is 10000 / 4096 = 2.44140625 mV, counted down from +5000: (5000 + 1396.484375) /
    // 2.44140625 = 2620 = 0xA3C. Levels outside the range clamp to 0 or 4095.
    EXPECT_EQ(SimulatedAdCard::CodeFor(-1396.484375), 0xA3C);
    EXPECT_EQ(SimulatedAdCard::CodeFor(-4997.55859375), 4095);
    EXPECT_EQ(SimulatedAdCard::CodeFor(-6000.0), 4095);
    EXPECT_EQ(SimulatedAdCard::CodeFor(6000.0), 0);
    EXPECT_EQ(SimulatedAdCard::CodeFor(5000.0 - 1.2), 0);   // under half a step
    EXPECT_EQ(SimulatedAdCard::CodeFor(5000.0 - 1.3), 1);
}

TEST(SimulatedAdCard, TakesThePacerCountLowByteFirstAndTheChannelFromTheControlByte)
{
    SimulatedAdCard card;
    EXPECT_EQ(card.PacerRate(), 0.0);
    card.Write(0x303, 0x34);
    card.Write(0x300, 0x90);
    EXPECT_EQ(card.PacerRate(), 0.0);   // the high byte is still to come
    card.Write(0x300, 0x01);
    EXPECT_EQ(card.PacerCount(), 0x190);
    // 0x190 is 400, and the rate is 2000000 / 400.
    EXPECT_EQ(card.PacerRate(), 5000.0);
    EXPECT_FALSE(card.IsConverting());
    card.Write(0x304, 0x80 + 0x20);
    EXPECT_TRUE(card.IsConverting());
    card.SetDataWord(std::nullopt);
    // Channel 5 on the odd port: its number in the low byte's high nibble.
    EXPECT_EQ(card.ReadWord(0x302, 0) & 0xF0, 0x50);
    card.Write(0x304, 0);
    EXPECT_FALSE(card.IsConverting());
}

TEST(SimulatedKit, PortsAnswerOnlyWithDirectAccess)
{
    SimulatedKit kit;
    kit.SetDataWord(0x3C1A);
    // Without direct access the read gives all ones, although a data word is set.
    EXPECT_EQ(kit.ReadPortWord(0x300), 0xFFFF);
    kit.Open();
    kit.EnableDirectAccess(1);
    EXPECT_EQ(kit.ReadPortWord(0x300), 0x3C1A);
}

TEST(SimulatedKit, InterruptsComeWhileUnmaskedAndConvertingAndNotAfterMasking)
{
    SimulatedKit kit;
    kit.Open();
    kit.EnableDirectAccess(1);
    g_interrupts = 0;
    EXPECT_EQ(kit.InstallInterrupt(SimulatedKit::kCardLine, CountInterrupt), 1);
    EXPECT_TRUE(kit.IsInterruptMasked());
    ProgramCard(kit, 0x80 + 0x20);
    // Unmasked, 20 ms at 50000 Hz would bring about 1000 interrupts, so a zero count shows the
    // mask at work.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(g_interrupts.load(), 0);   // masked

    kit.UnmaskInterrupt();
    while (g_interrupts.load() < 1000)
        std::this_thread::yield();
    kit.MaskInterrupt();
    // Read after masking: the count can stand still only if MaskInterrupt lets no later handler
    // call through.
    const int counted = g_interrupts.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(g_interrupts.load(), counted);
    EXPECT_EQ(kit.InterruptsDelivered(), counted);

    // A stopped card converts nothing.
    kit.WritePort(0x304, 0);
    // Unmasked again, so the cleared control byte alone keeps interrupts away.
    kit.UnmaskInterrupt();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(g_interrupts.load(), counted);
    kit.RemoveInterrupt();
    // InstallInterrupt logs 5, IsInterruptMasked 20, unmasking 6, masking 7 and removal 8; port
    // writes are not logged.
    EXPECT_EQ(kit.CallLog(), (std::vector<int>{1, 21, 5, 20, 6, 7, 6, 8}));
}

TEST(SimulatedKit, AnotherLineGetsNoInterrupts)
{
    SimulatedKit kit;
    kit.Open();
    kit.EnableDirectAccess(1);
    g_interrupts = 0;
    kit.InstallInterrupt(5, CountInterrupt);
    ProgramCard(kit, 0x80);
    kit.UnmaskInterrupt();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(g_interrupts.load(), 0);
}

// A held card converts nothing, and once let go it converts at the pacer
// rate from then on: the 200 ms held (10000 conversions at 50000 Hz) do not
// come in a burst.
TEST(SimulatedKit, AHeldCardConvertsNothingAndCatchesNothingUpAfterwards)
{
    SimulatedKit kit;
    kit.Open();
    kit.EnableDirectAccess(1);
    g_interrupts = 0;
    std::atomic<bool> held{true};
    kit.HoldConversionsWhile([&held] { return held.load(); });
    kit.InstallInterrupt(SimulatedKit::kCardLine, CountInterrupt);
    ProgramCard(kit, 0x80);
    kit.UnmaskInterrupt();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(g_interrupts.load(), 0);

    held = false;
    while (g_interrupts.load() < 1)
        std::this_thread::yield();
    // Half the 10000 missed conversions: room for a late wake-up of this thread, yet a burst would
    // exceed it.
    EXPECT_LT(g_interrupts.load(), 5000);
    kit.MaskInterrupt();
    kit.RemoveInterrupt();
}

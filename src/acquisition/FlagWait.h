#pragma once

#include <atomic>
#include <chrono>

// A flag that one thread raises and another waits for, asleep: the waiter
// sleeps in the kernel on the flag's word until the raiser wakes it or the
// time is up, and uses no processor meanwhile.

// Waits until `flag` is nonzero, at most `limit` of time the program was
// able to wait (WaitAllowance.h); true when it is. Reading the flag
// acquires what was written before it was raised.
bool WaitUntilRaised(const std::atomic<int>& flag, std::chrono::steady_clock::duration limit);

// Raises `flag` (to 1, releasing what was written before) and wakes the
// thread that waits for it.
void Raise(std::atomic<int>& flag);

#pragma once

// While one lives, SIGINT and SIGTERM only note that the work is to end:
// the work looks between its files and stops there, so that every file is
// either whole or, with its temporary file, not there at all. The handlers
// that were there before are put back at its end.
class Interruption {
public:
    Interruption();
    ~Interruption();
    Interruption(const Interruption&) = delete;
    Interruption& operator=(const Interruption&) = delete;

    // The signal that came, 0 while none did; safe from any thread.
    static int Signal();
};

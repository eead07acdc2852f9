#pragma once

#include "drivers/CardDriver.h"

#include <vector>

namespace drivers {

// The hardware-access kit without hardware: it remembers whether it was
// opened and whether direct access was enabled, and logs every operation
// by its number.
class SimulatedKit : public HardwareKit {
public:
    bool IsOpen() override;
    int Open() override;
    int EnableDirectAccess(int on) override;

    bool DirectAccess() const { return m_directAccess; }
    const std::vector<int>& CallLog() const { return m_callLog; }

private:
    bool m_open = false;
    bool m_directAccess = false;
    std::vector<int> m_callLog;
};

} // namespace drivers

#include "drivers/SimulatedKit.h"

namespace drivers {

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

} // namespace drivers

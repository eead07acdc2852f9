#pragma once

#include "ScratchDirectory.h"

#include "drivers/SimulatedCard.h"
#include "drivers/SimulatedKit.h"
#include "host/HostApp.h"
#include "view/PELView.h"

#include <memory>

namespace bench {

// A view in a scratch current directory, where its settings file lands;
// the directory goes when the view has been closed.
class ScratchView {
public:
    ScratchView() : m_card(m_directory.Path().string())
    {
        m_host.SetDevices(&m_card, &m_kit);
        m_view = std::make_unique<CPELView>(m_host);
    }
    ~ScratchView() { m_view.reset(); }
    ScratchView(const ScratchView&) = delete;
    ScratchView& operator=(const ScratchView&) = delete;

    CPELView& View() { return *m_view; }
    host::HostApp& Host() { return m_host; }
    drivers::SimulatedCard& Card() { return m_card; }

private:
    ScratchDirectory m_directory;
    host::HostApp m_host;
    drivers::SimulatedCard m_card;
    drivers::SimulatedKit m_kit;
    std::unique_ptr<CPELView> m_view;
};

} // namespace bench

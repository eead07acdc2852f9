#pragma once

#include "host/HostApp.h"
#include "state/PELView.h"
#include "support/FakeCard.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

// A fresh view, made and closed in a temporary current directory so that its
// settings file "pel.dat" lands there.
class ViewTest : public testing::Test {
protected:
    CPELView& View() { return *m_view; }

private:
    TempCurrentDir m_dir;
    host::HostApp m_host;
    FakeCard m_card;
    FakeKit m_kit;
    std::unique_ptr<CPELView> m_view = [this] {
        m_host.SetDevices(&m_card, &m_kit);
        return std::make_unique<CPELView>(m_host);
    }();
};

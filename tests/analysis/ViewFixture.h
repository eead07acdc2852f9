#pragma once

#include "support/HostedView.h"

#include <gtest/gtest.h>

#include <memory>

// A fresh view, made and closed in a temporary current directory so that its
// settings file "pel.dat" lands there.
class ViewTest : public testing::Test, private HostedView<> {
protected:
    CPELView& View() { return *m_view; }

private:
    std::unique_ptr<CPELView> m_view = MakeView();
};

// The view's state as text, for the headless host and for diagnostics.

#include "view/PELView.h"

#include "platform/text/Text.h"

#include <cstdio>
#include <ostream>

namespace {

// Formats with six decimals whatever precision or flags the output stream carries, so 1.5 gives
// 1.500000.
std::string Fixed(double v)
{
    // The largest double has 309 digits before the point; with sign, point, six decimals and the
    // terminator that is 318 characters, so no value is cut short.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%f", v);
    return buffer;
}

} // namespace

void CPELView::Dump(std::ostream& out) const
{
    // One name=value pair to a line, in a fixed order. The unit is held in GBK and is converted so
    // that it comes out as UTF-8; the other strings are written as they are held.
    out << "m_dSampleRate=" << Fixed(m_dSampleRate) << '\n'
        << "m_nHop=" << m_nHop << '\n'
        << "m_nBlockIndex=" << m_nBlockIndex << '\n'
        << "m_nDataState=" << m_nDataState << '\n'
        << "m_nCursorCol=" << m_nCursorCol << '\n'
        << "m_nCursorLine=" << m_nCursorLine << '\n'
        << "m_dDbLow=" << Fixed(m_settings.m_dDbLow) << '\n'
        << "m_dDbHigh=" << Fixed(m_settings.m_dDbHigh) << '\n'
        << "m_nColorMode=" << m_settings.m_nColorMode << '\n'
        << "m_bShowTimeDomain=" << m_settings.m_bShowTimeDomain << '\n'
        << "m_szUnit=" << platform::GbkToUtf8(m_szUnit) << '\n'
        << "m_strDataPath=" << m_settings.m_strDataPath << '\n'
        << "m_strTestName=" << m_settings.m_strTestName << '\n'
        << "m_strTestNo=" << m_settings.m_strTestNo << '\n'
        << "m_strPointNo=" << m_settings.m_strPointNo << '\n'
        << "m_dCalibration=" << Fixed(m_settings.m_dCalibration) << '\n'
        << "m_nRateIndex=" << m_settings.m_nRateIndex << '\n'
        << "m_nGainIndex=" << m_settings.m_nGainIndex << '\n'
        << "m_nChannel=" << m_settings.m_nChannel << '\n'
        << "m_bPlayback=" << m_bPlayback << '\n'
        << "m_nPlaySeconds=" << m_nPlaySeconds << '\n'
        << "m_dRequestedRate=" << Fixed(m_dRequestedRate) << '\n'
        << "m_nCardCaps=" << m_nCardCaps << '\n';
    // The channel table's entries of the selected channel.
    if (m_settings.m_nChannel >= 0 && m_settings.m_nChannel < kChannelSetupEntries) {
        // The channel indexes the setup arrays, so a negative one or one past the table leaves
        // these three lines out. For channel 2 the first reads m_ChannelSetup.m_dGain[2]= and its
        // value.
        const int c = m_settings.m_nChannel;
        out << "m_ChannelSetup.m_dGain[" << c << "]=" << Fixed(m_ChannelSetup.m_dGain[c]) << '\n'
            << "m_ChannelSetup.m_dCoupling[" << c << "]=" << Fixed(m_ChannelSetup.m_dCoupling[c]) << '\n'
            << "m_ChannelSetup.m_dInputType[" << c << "]=" << Fixed(m_ChannelSetup.m_dInputType[c])
            << '\n';
    }
}

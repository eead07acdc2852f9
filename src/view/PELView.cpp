/*
 * Builds the view's starting state from the host's context, the card driver and the settings, and
 * writes the lasting parts back when the view goes. The card is queried before the channel table
 * is loaded, because the capability bits it returns decide which parts of the table the card has.
 * The destructor tests the same bits when storing.
 */
#include "view/PELView.h"

#include "state/CardCaps.h"

#include "platform/gfx/DrawContext.h"

#include <cstring>

CPELView::CPELView(host::HostApplication& hostApp, std::optional<AnalysisSettings> settings)
    : m_driver(hostApp.CardDriver()), m_kit(hostApp.HardwareKit())
{
    m_bPlayback = 1;
    m_nPlaySeconds = 2;
    std::strcpy(m_szUnit, kUnitMicroPascal);

    m_pMemDC = new platform::DrawContext();

    m_nBlockIndex = 0;
    m_bExportDraw = 0;
    g_bRunning = 0;
    m_nDataState = DATA_NONE;
    m_nHop = kFrame;
    m_nLiveColumn = kColumns;

    hostApp.SetStatusPaneText(1, "语图分析");

    m_pHostApp = &hostApp;
    const host::HostAppContext& host = hostApp.Context();
    m_clrBk = host.colors[0];
    m_clrWaveBk = host.colors[1];
    m_clrWaveLine = host.colors[2];
    m_clrGrid = host.colors[3];
    m_clrText = host.colors[4];
    m_clrCursor = host.colors[5];
    m_nCursorCol = kStartCursorColumn;
    m_nCursorLine = kStartCursorLine;
    m_nCardType = host.deviceCode;

    // The A/D card driven directly needs the hardware-access kit open.
    if (!m_kit.IsOpen() && m_nCardType == drivers::kDeviceAdCard && host.accessMode == 0) {
        m_kit.Open();
        m_kit.EnableDirectAccess(1);
    }

    m_driver.QueryCard(m_nCardType, &m_nCardInfo1, m_dGainTable, &m_nGainCount, &m_nCardInfo2,
                       &m_nCardInfo3, &m_nCardCaps, &m_dMaxSampleRate, &m_dCardInfo4,
                       &m_nInputRangeMv);
    if (HasCoupling(m_nCardCaps))
        m_driver.LoadCoupling(&m_ChannelSetup);
    if (HasInputTypes(m_nCardCaps))
        m_driver.LoadInputTypes(&m_ChannelSetup);

    m_strHostDir = host.hostDir;
    m_nTraceRangeMv = m_nInputRangeMv;

    // The flag has to be cleared before LoadSettings, which is called in both cases.
    if (settings) {
        m_settings = std::move(*settings);
        m_bSettingsFile = false;
    }
    LoadSettings();

    m_dSpectrogram.Clear();
    ClearExtremes(m_dColMax);
    ClearExtremes(m_dColMin);
    m_dSamples.Clear();
}

CPELView::~CPELView()
{
    delete m_pMemDC;
    m_pMemDC = nullptr;

    // The channel table is stored only when the settings could be written.
    if (SaveSettings()) {
        // Tested as in the constructor, so a part of the table that was not loaded does not
        // overwrite what the driver has stored.
        if (HasCoupling(m_nCardCaps))
            m_driver.StoreCoupling(&m_ChannelSetup);
        if (HasInputTypes(m_nCardCaps))
            m_driver.StoreInputTypes(&m_ChannelSetup);
    }
}

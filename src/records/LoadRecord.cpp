// "调入": the record that the identification names becomes the picture.

#include "records/RecordReader.h"
#include "records/ViewAccess.h"
#include "view/PELView.h"

#include "platform/window/Window.h"

#include <cstring>

void CPELView::OnLoadRecord()
{
    const TestRecordId id = RecordIdOf(*this);
    OpenedRecord record = OpenRecord(id, m_driver);
    for (const std::string& notice : record.notices)
        ShowMessage(*this, notice);
    if (record.outcome == OpenedRecord::Outcome::Refused) {
        if (!record.message.empty())
            ShowMessage(*this, record.message);
        return;
    }

    // A record without its samples still gives its rate and unit, and no
    // samples; the picture stays as it was.
    m_dSampleRate = record.parameters.sampleRate;
    std::memcpy(m_szUnit, record.unit.c_str(), record.unit.size() + 1);
    if (record.outcome == OpenedRecord::Outcome::NoSampleFile) {
        m_dSamples.Clear();
        return;
    }

    // The buffer holds the record's samples, then zeros.
    PutRecordSamples(record, m_driver, m_dSamples);
    RecomputeSpectrogram(record.sampleCount, record.ref);
    m_shown = {platform::ShownData::Kind::Record, id.BaseName(), id.ParameterPath()};
    m_nTraceRangeMv = m_nInputRangeMv;

    m_nDataState = DATA_READY;
    if (platform::Window* window = GetWindow())
        window->Invalidate();
}

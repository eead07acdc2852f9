// "调入": the record that the identification names becomes the picture.

#include "records/RecordReader.h"
#include "records/SignalLoad.h"
#include "view/PELView.h"
#include "view/records/ViewAccess.h"

#include "platform/window/Window.h"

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
    if (record.outcome == OpenedRecord::Outcome::NoSampleFile) {
        m_dSampleRate = record.parameters.sampleRate;
        m_signal.SetUnit(record.unit);
        m_dSamples.Clear();
        return;
    }

    TakeRecordSignal(record, m_driver, m_signal, {m_dBlock, m_dImag}, ColumnsToLoad());
    m_shown = {platform::ShownData::Kind::Record, id.BaseName(), id.ParameterPath()};
    m_nTraceRangeMv = m_nInputRangeMv;

    m_nDataState = DATA_READY;
    AnalyseAsChosen();
    if (platform::Window* window = GetWindow())
        window->Invalidate();
}

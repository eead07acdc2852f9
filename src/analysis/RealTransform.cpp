#include "analysis/RealTransform.h"

#include <fftw3.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace analysis {

namespace {

// FFTW's planner is not thread-safe; executing a plan is.
std::mutex g_planning;

// One length's plan with the arrays it was made for.
class Plan {
public:
    explicit Plan(int n)
        : m_n(n), m_in(fftw_alloc_real(static_cast<std::size_t>(n))),
          m_out(fftw_alloc_complex(static_cast<std::size_t>(n / 2 + 1)))
    {
        const std::lock_guard lock(g_planning);
        // Estimated, not measured: a measured plan of 65536 points takes seconds to make.
        m_plan = fftw_plan_dft_r2c_1d(n, m_in, m_out, FFTW_ESTIMATE | FFTW_DESTROY_INPUT);
    }
    ~Plan()
    {
        {
            const std::lock_guard lock(g_planning);
            fftw_destroy_plan(m_plan);
        }
        fftw_free(m_in);
        fftw_free(m_out);
    }
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;

    std::span<const std::complex<double>> Run(std::span<const double> frame)
    {
        std::copy(frame.begin(), frame.end(), m_in);
        fftw_execute(m_plan);
        return {reinterpret_cast<const std::complex<double>*>(m_out), static_cast<std::size_t>(m_n / 2 + 1)};
    }

private:
    int m_n;
    double* m_in;
    fftw_complex* m_out;
    fftw_plan m_plan;
};

} // namespace

std::span<const std::complex<double>> RealSpectrum(std::span<const double> frame)
{
    thread_local std::map<int, std::unique_ptr<Plan>> plans;
    const int n = static_cast<int>(frame.size());
    std::unique_ptr<Plan>& plan = plans[n];
    if (!plan)
        plan = std::make_unique<Plan>(n);
    return plan->Run(frame);
}

} // namespace analysis

#include "analysis/RealTransform.h"

#include "platform/system/LibraryLoader.h"

#include <fftw3.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace analysis {

namespace {

// Every function of FFTW that the transform calls.
#define PEL_FFTW_FUNCTIONS(X) \
    X(fftw_alloc_complex)     \
    X(fftw_alloc_real)        \
    X(fftw_destroy_plan)      \
    X(fftw_execute)           \
    X(fftw_free)              \
    X(fftw_plan_dft_r2c_1d)

struct FftwFunctions {
    PEL_LIBRARY_TABLE(PEL_FFTW_FUNCTIONS)
};

constexpr char kFftwLibrary[] = "libfftw3.so.3";
constexpr char kWhat[] = "做傅里叶变换的函数库";

// FFTW, loaded on the first call from any thread; null with *error set.
const FftwFunctions* Fftw(std::string* error)
{
    static const platform::LazyLibrary<FftwFunctions> library(kFftwLibrary, kWhat);
    return library.Get(error);
}

const FftwFunctions& FftwOrThrow()
{
    std::string error;
    const FftwFunctions* fftw = Fftw(&error);
    if (!fftw)
        throw std::runtime_error(error);
    return *fftw;
}

// FFTW's planner is not thread-safe; executing a plan is.
std::mutex g_planning;

// One length's plan with the arrays it was made for.
class Plan {
public:
    Plan(const FftwFunctions& fftw, int n)
        : m_fftw(fftw), m_n(n), m_in(fftw.fftw_alloc_real(static_cast<std::size_t>(n))),
          m_out(fftw.fftw_alloc_complex(static_cast<std::size_t>(n / 2 + 1)))
    {
        const std::lock_guard lock(g_planning);
        // Estimated, not measured: a measured plan of 65536 points takes seconds to make.
        m_plan = fftw.fftw_plan_dft_r2c_1d(n, m_in, m_out, FFTW_ESTIMATE | FFTW_DESTROY_INPUT);
    }
    ~Plan()
    {
        {
            const std::lock_guard lock(g_planning);
            m_fftw.fftw_destroy_plan(m_plan);
        }
        m_fftw.fftw_free(m_in);
        m_fftw.fftw_free(m_out);
    }
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;

    std::span<const std::complex<double>> Run(std::span<const double> frame)
    {
        std::copy(frame.begin(), frame.end(), m_in);
        m_fftw.fftw_execute(m_plan);
        return {reinterpret_cast<const std::complex<double>*>(m_out), static_cast<std::size_t>(m_n / 2 + 1)};
    }

private:
    const FftwFunctions& m_fftw;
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
        plan = std::make_unique<Plan>(FftwOrThrow(), n);
    return plan->Run(frame);
}

bool LoadRealTransform(std::string* error)
{
    return Fftw(error) != nullptr;
}

} // namespace analysis

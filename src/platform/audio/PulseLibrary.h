#pragma once

#include "platform/system/LibraryLoader.h"

#include <pulse/pulseaudio.h>

#include <string>

namespace platform::audio {

// Every function of the audio server's client library that the program calls.
#define PEL_PULSE_FUNCTIONS(X)            \
    X(pa_context_connect)                 \
    X(pa_context_disconnect)              \
    X(pa_context_errno)                   \
    X(pa_context_get_server_info)         \
    X(pa_context_get_sink_info_by_name)   \
    X(pa_context_get_source_info_list)    \
    X(pa_context_get_source_info_by_name) \
    X(pa_context_get_state)               \
    X(pa_context_new)                     \
    X(pa_context_unref)                   \
    X(pa_operation_cancel)                \
    X(pa_operation_get_state)             \
    X(pa_operation_unref)                 \
    X(pa_proplist_gets)                   \
    X(pa_strerror)                        \
    X(pa_stream_connect_playback)         \
    X(pa_stream_connect_record)           \
    X(pa_stream_cork)                     \
    X(pa_stream_disconnect)               \
    X(pa_stream_drain)                    \
    X(pa_stream_drop)                     \
    X(pa_stream_flush)                    \
    X(pa_stream_get_state)                \
    X(pa_stream_new)                      \
    X(pa_stream_peek)                     \
    X(pa_stream_set_moved_callback)       \
    X(pa_stream_set_read_callback)        \
    X(pa_stream_set_state_callback)       \
    X(pa_stream_unref)                    \
    X(pa_stream_writable_size)            \
    X(pa_stream_write)                    \
    X(pa_threaded_mainloop_free)          \
    X(pa_threaded_mainloop_get_api)       \
    X(pa_threaded_mainloop_lock)          \
    X(pa_threaded_mainloop_new)           \
    X(pa_threaded_mainloop_start)         \
    X(pa_threaded_mainloop_stop)          \
    X(pa_threaded_mainloop_unlock)        \
    X(pa_usec_to_bytes)

// Those functions as found in the loaded library, under their own names.
struct PulseFunctions {
    PEL_LIBRARY_TABLE(PEL_PULSE_FUNCTIONS)
};

// The client library, loaded on the first call from any thread; null with
// *error set when it or one of its functions is missing.
const PulseFunctions* LoadPulse(std::string* error);

// Fills *functions from the library of that name; false with *error set
// (naming the library) when it or a function is missing.
bool LoadPulseFunctions(const char* soname, PulseFunctions* functions, std::string* error);

} // namespace platform::audio

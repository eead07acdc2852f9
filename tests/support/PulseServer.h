#pragma once

#include "platform/audio/PulseConnection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// A private audio server for the tests that need one: a PulseAudio daemon
// in a directory of its own (its runtime directory, home and socket), with
// one null sink "null" (mono, 44100 Hz, 16 bits) whose monitor is remapped
// as the source "mic", the server's default source. While it runs, this
// process's audio clients reach this server only (PULSE_SERVER), never the
// user's, and never start one (autospawn is off in its client config).
class PulseServer {
public:
    static constexpr const char* kSink = "null";
    static constexpr const char* kMonitor = "null.monitor";
    static constexpr const char* kSource = "mic";
    static constexpr unsigned kRate = 44100;

    PulseServer()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pel-pulse-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            m_failure = "no temporary directory for the audio server";
            return;
        }
        m_dir = pattern;
        std::filesystem::create_directories(m_dir / "run");
        std::filesystem::create_directories(m_dir / "home");
        std::filesystem::permissions(m_dir / "run", std::filesystem::perms::owner_all);
        std::ofstream(m_dir / "client.conf") << "autospawn = no\n";
        m_socket = (m_dir / "native").string();
        Start();
    }

    ~PulseServer()
    {
        for (pid_t keeper : m_keepers) {
            kill(keeper, SIGTERM);
            Wait(keeper);
        }
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            kill(m_pid, SIGCONT);   // a frozen one too
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
        for (const auto& [name, value] : m_savedEnvironment) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::error_code ignored;
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir, ignored);
    }

    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    bool IsRunning() const { return m_failure.empty(); }
    // Why the server is not running, for the skip message.
    const std::string& Failure() const { return m_failure; }
    const std::filesystem::path& Directory() const { return m_dir; }

    // Runs a program of the server's tools (pacat, pactl) with this server;
    // its standard input comes from inputPath when given, its standard output
    // goes to outputPath when given. Returns the process id, or -1.
    pid_t Spawn(const std::vector<std::string>& args, const std::string& inputPath = {},
                const std::string& outputPath = {}) const
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!inputPath.empty())
            posix_spawn_file_actions_addopen(&actions, 0, inputPath.c_str(), O_RDONLY, 0);
        if (!outputPath.empty())
            posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_t pid = -1;
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // One more null sink, mono at its own rate, for the rest of the server's
    // life; false when the server refused it.
    bool AddNullSink(const std::string& name, unsigned rate)
    {
        const pid_t pactl = Spawn({"pactl", "load-module", "module-null-sink", "sink_name=" + name,
                                   "rate=" + std::to_string(rate), "channels=1", "format=s16le"}, {}, "/dev/null");
        return Wait(pactl) == 0;
    }

    // Loads a module of the server with its arguments, for the rest of the
    // server's life; false when the server refused it.
    bool LoadModule(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> args = {"pactl", "load-module"};
        args.insert(args.end(), arguments.begin(), arguments.end());
        return Wait(Spawn(args, {}, "/dev/null")) == 0;
    }

    // Plays the raw mono 16-bit 44100 Hz samples of the file into the sink
    // as a player does by default, with the server's default latency of
    // about two seconds; the player's process id, or -1.
    pid_t PlayAtDefaultLatency(const std::string& sink, const std::string& rawPath) const
    {
        return Spawn({"pacat", "--playback", "--device=" + sink, "--format=s16le", "--rate=44100",
                      "--channels=1", "--raw"}, rawPath);
    }

    // Not how a user's server runs: a null sink renders ahead by its
    // configured latency, two seconds while it is idle or only a player of
    // default latency is on it, and its monitor gets data only at render
    // time; a shorter latency asked for takes effect after the current
    // stretch. This keeps a recorder asking 10 ms on the sink's monitor
    // and starts the sink anew at that pace, so that every stream on it
    // gets its data within milliseconds. For tests that need a quick start
    // for a reason of their own; they say which.
    void KeepQuick(const std::string& sink)
    {
        if (!IsRunning())
            return;
        m_keepers.push_back(Spawn({"pacat", "--record", "--device=" + sink + ".monitor", "--latency-msec=10",
                                   "--raw"}, {}, "/dev/null"));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Wait(Spawn({"pactl", "suspend-sink", sink, "1"}));
        Wait(Spawn({"pactl", "suspend-sink", sink, "0"}));
    }

    // Stops the server's process where it is, as a hung server is, until Thaw.
    void Freeze() { kill(m_pid, SIGSTOP); }
    void Thaw() { kill(m_pid, SIGCONT); }

    // The numbers of the record streams of clients that call themselves
    // `application`, as the server lists them.
    std::vector<unsigned> SourceOutputsOf(const std::string& application) const
    {
        const std::string listing = (m_dir / "source-outputs.txt").string();
        if (Wait(Spawn({"pactl", "list", "source-outputs"}, {}, listing)) != 0)
            return {};
        std::ifstream in(listing);
        std::vector<unsigned> found;
        unsigned current = 0;
        const std::string header = "Source Output #";
        const std::string named = "application.name = \"" + application + "\"";
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(header, 0) == 0)
                current = static_cast<unsigned>(std::stoul(line.substr(header.size())));
            else if (line.find(named) != std::string::npos)
                found.push_back(current);
        }
        return found;
    }

    // Moves a record stream to another source, as a mixer does; false when
    // the server refused.
    bool MoveSourceOutput(unsigned stream, const std::string& source) const
    {
        return Wait(Spawn({"pactl", "move-source-output", std::to_string(stream), source})) == 0;
    }

    // Ends the server at once, as a crash or a kill by its user does.
    void Kill()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

    // Waits for a spawned program; its exit status, or -1.
    static int Wait(pid_t pid)
    {
        int status = 0;
        if (pid <= 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

private:
    void Start()
    {
        SaveAndSet("PULSE_SERVER", "unix:" + m_socket);
        SaveAndSet("PULSE_CLIENTCONFIG", (m_dir / "client.conf").string());
        SaveAndSet("PULSE_COOKIE", (m_dir / "cookie").string());
        SaveAndSet("PEL_SOUND_SOURCE", std::nullopt);
        SaveAndSet("PEL_SOUND_SINK", std::nullopt);

        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("XDG_RUNTIME_DIR=", 0) != 0 && entry.rfind("HOME=", 0) != 0)
                environment.push_back(entry);
        }
        environment.push_back("XDG_RUNTIME_DIR=" + (m_dir / "run").string());
        environment.push_back("HOME=" + (m_dir / "home").string());
        std::vector<char*> envp;
        for (std::string& e : environment)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        std::vector<std::string> args = {
            "pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n", "--use-pid-file=no",
            "--log-target=stderr", "--disable-shm=yes",
            "--load=module-null-sink sink_name=null rate=44100 channels=1 format=s16le",
            "--load=module-remap-source master=null.monitor source_name=mic",
            "--load=module-native-protocol-unix auth-anonymous=1 socket=" + m_socket,
        };
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);

        const std::string log = (m_dir / "server.log").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int spawned = posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            m_pid = -1;
            m_failure = "the program pulseaudio cannot be started (is the package pulseaudio installed?)";
            return;
        }
        WaitUntilReady(log);
    }

    void WaitUntilReady(const std::string& log)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                m_failure = "pulseaudio ended at once: " + Tail(log);
                return;
            }
            platform::audio::PulseConnection connection;
            std::string error;
            if (std::filesystem::exists(m_socket) && connection.Connect(std::chrono::milliseconds(500), &error))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        m_failure = "pulseaudio did not answer within 10 s: " + Tail(log);
    }

    static std::string Tail(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        const std::string all = text.str();
        return all.size() > 600 ? all.substr(all.size() - 600) : all;
    }

    void SaveAndSet(const std::string& name, const std::optional<std::string>& value)
    {
        const char* old = std::getenv(name.c_str());
        m_savedEnvironment.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }

    std::filesystem::path m_dir;
    std::string m_socket;
    pid_t m_pid = -1;
    std::vector<pid_t> m_keepers;
    std::string m_failure;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_savedEnvironment;
};

// Tests that need the private server: it starts once for the test program's
// suite and stops after it; without it the tests are skipped, saying why.
// Base is the fixture the tests need besides the server.
template <class Base = testing::Test>
class AudioServerTestOn : public Base {
protected:
    static void SetUpTestSuite() { s_server = std::make_unique<PulseServer>(); }
    static void TearDownTestSuite() { s_server.reset(); }

    void SetUp() override
    {
        Base::SetUp();
        if (!s_server->IsRunning())
            GTEST_SKIP() << "no private audio server could be started: " << s_server->Failure();
    }

    static PulseServer& Server() { return *s_server; }

private:
    static inline std::unique_ptr<PulseServer> s_server;
};

using AudioServerTest = AudioServerTestOn<>;

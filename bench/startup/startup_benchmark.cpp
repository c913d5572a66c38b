// Starts two programs in turn under an X server, again and again, and measures how
// long each takes until its top-level window is mapped and how much memory it holds
// then; reports the medians and the first program's ratios to the second's.
//
//   startup_benchmark [--runs N] [--warmup N] [--settle MS] [--pause MS] [--timeout MS]
//                     PROGRAM REFERENCE
//
// The X server named by DISPLAY must run without a window manager: a program's
// top-level window is then a child of the root window, and mapping it sends the
// root's listeners a MapNotify at once, with no window manager's delay in between.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// Passed to posix_spawn, so each program inherits this process's environment, DISPLAY included.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

// The defaults when no option is given. runs and warmup count rounds, and each round starts both
// programs. timeout bounds the wait for the map and, separately, the wait for the window's
// destruction.
struct Options {
    int runs = 15;
    // The first runs fill the page cache and the font cache: they are not counted.
    int warmup = 1;
    Milliseconds settle{200};
    Milliseconds pause{100};
    Milliseconds timeout{10000};
    std::vector<std::string> programs;
};

// Sizes in KiB, as /proc/PID/status gives them in its VmRSS, RssAnon and RssFile lines.
struct Memory {
    long rssKiB = 0;
    long anonKiB = 0;
    long fileKiB = 0;
};

// startupMs runs from just before the spawn to the moment the MapNotify is seen. cpuMs, queuedMs
// and mapped are read right after that, and settled is read after the settle delay.
struct Sample {
    double startupMs = 0;
    double cpuMs = 0;
    double queuedMs = 0;
    Memory mapped;
    Memory settled;
};

// Throws instead of exiting, so the destructors of Child and XDisplay run during unwinding and the
// started program is killed before main prints the message.
[[noreturn]] void Fail(const std::string& message) {
    throw std::runtime_error(message);
}

// xcb hands out its events, replies and errors as malloc'd memory that the caller frees with free.
struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T>
using XcbPointer = std::unique_ptr<T, FreeDeleter>;

// One connection to the X server, listening on the root window for its children's map and destroy
// notifications.
class XDisplay {
  public:
    XDisplay() {
        int screenNumber = 0;
        // screenNumber comes from DISPLAY; the loop below walks the setup's screens up to that
        // one.
        m_connection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(m_connection) != 0) {
            xcb_disconnect(m_connection);
            Fail("cannot connect to the X server named by DISPLAY");
        }
        xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < screenNumber; ++i) {
            xcb_screen_next(&screen);
        }
        m_root = screen.data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        // The checked form with xcb_request_check makes a refusal surface here, as an error reply,
        // and not later as an error event in the queue.
        XcbPointer<xcb_generic_error_t> error(xcb_request_check(
            m_connection,
            xcb_change_window_attributes_checked(m_connection, m_root, XCB_CW_EVENT_MASK, &mask)));
        if (error != nullptr) {
            Fail("cannot watch the root window's children");
        }
        // Interned once; PidOf reads this property on every mapped window.
        m_pidAtom = InternAtom("_NET_WM_PID");
    }
    ~XDisplay() { xcb_disconnect(m_connection); }
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // The top-level window that the process maps, or nothing if it exits first or
    // the deadline passes. Qt names its process on each window before mapping it.
    std::optional<xcb_window_t> WaitForMap(pid_t pid, Clock::time_point deadline) {
        while (Clock::now() < deadline) {
            XcbPointer<xcb_generic_event_t> event = NextEvent();
            // No event in this slice. A nonzero waitpid means the child has exited (or cannot be
            // waited on), and then no window will come.
            if (event == nullptr) {
                if (::waitpid(pid, nullptr, WNOHANG) != 0) {
                    return std::nullopt;
                }
                continue;
            }
            // Masking with 0x7f drops the bit that marks events sent with SendEvent, so those are
            // matched as well.
            if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY) {
                continue;
            }
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
            // Only a window reported through the root (a child of the root), not override-redirect
            // like menus and tooltips, and carrying this process's pid counts. An empty PidOf
            // never equals pid, so windows of other clients are skipped.
            if (map->event == m_root && map->override_redirect == 0 && PidOf(map->window) == pid) {
                return map->window;
            }
        }
        return std::nullopt;
    }

    // Waits until the server has destroyed the window, so that tearing down one run
    // does not overlap the next.
    void WaitForDestroy(xcb_window_t window, Clock::time_point deadline) {
        // Other events are dropped. At the deadline it returns without failing.
        while (Clock::now() < deadline) {
            XcbPointer<xcb_generic_event_t> event = NextEvent();
            if (event != nullptr && (event->response_type & 0x7f) == XCB_DESTROY_NOTIFY &&
                reinterpret_cast<const xcb_destroy_notify_event_t*>(event.get())->window ==
                    window) {
                return;
            }
        }
    }

  private:
    // The next event, or nothing after a short wait: the caller checks its deadline
    // and its process in between.
    XcbPointer<xcb_generic_event_t> NextEvent() {
        constexpr int kSliceMs = 50;
        // Queued events return at once. Otherwise it blocks on the socket for at most 50 ms and
        // then polls again, which can still yield nothing.
        XcbPointer<xcb_generic_event_t> event(xcb_poll_for_event(m_connection));
        if (event == nullptr) {
            if (xcb_connection_has_error(m_connection) != 0) {
                Fail("lost the connection to the X server");
            }
            pollfd descriptor{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            ::poll(&descriptor, 1, kSliceMs);
            event.reset(xcb_poll_for_event(m_connection));
        }
        return event;
    }

    xcb_atom_t InternAtom(std::string_view name) {
        xcb_intern_atom_cookie_t cookie =
            xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(name.size()), name.data());
        XcbPointer<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(m_connection, cookie, nullptr));
        if (reply == nullptr) {
            Fail("cannot intern the atom " + std::string(name));
        }
        return reply->atom;
    }

    std::optional<pid_t> PidOf(xcb_window_t window) {
        xcb_get_property_cookie_t cookie =
            xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1);
        xcb_generic_error_t* rawError = nullptr;
        XcbPointer<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(m_connection, cookie, &rawError));
        // The window may already be gone; it is then not the one awaited.
        XcbPointer<xcb_generic_error_t> error(rawError);
        if (reply == nullptr || reply->format != 32 ||
            xcb_get_property_value_length(reply.get()) != sizeof(uint32_t)) {
            return std::nullopt;
        }
        uint32_t pid = 0;
        // Copied rather than cast, so the reply's value needs no particular alignment.
        std::memcpy(&pid, xcb_get_property_value(reply.get()), sizeof pid);
        return static_cast<pid_t>(pid);
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_pidAtom = 0;
};

// A started program, killed and reaped however the run ends.
class Child {
  public:
    // Started with the program path as its only argument. posix_spawn does not search PATH, so
    // `program` must be a path to the file.
    explicit Child(const std::string& program) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The programs' warnings would break up the table; they are alike in every run.
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::string argument0 = program;
        char* argv[] = {argument0.data(), nullptr};
        const int error = ::posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0) {
            Fail("cannot start " + program + ": " + std::strerror(error));
        }
    }
    // Runs on both normal return and unwinding, so no program outlives its run. The SIGKILL and
    // the reaping come in that order.
    ~Child() {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t Pid() const { return m_pid; }

  private:
    pid_t m_pid = 0;
};

std::string ProcPath(pid_t pid, std::string_view leaf) {
    return "/proc/" + std::to_string(pid) + "/" + std::string(leaf);
}

// Each line is split as a name followed by a number, like "VmRSS: 1234 kB". Lines that do not
// parse leave kib at 0 and match no name.
Memory ReadMemory(pid_t pid) {
    std::ifstream status(ProcPath(pid, "status"));
    Memory memory;
    std::string line;
    while (std::getline(status, line)) {
        std::istringstream fields(line);
        std::string name;
        long kib = 0;
        fields >> name >> kib;
        if (name == "VmRSS:") {
            memory.rssKiB = kib;
        } else if (name == "RssAnon:") {
            memory.anonKiB = kib;
        } else if (name == "RssFile:") {
            memory.fileKiB = kib;
        }
    }
    // A file that cannot be opened yields no lines, so a zero VmRSS stands for a failure to read
    // the process.
    if (memory.rssKiB == 0) {
        Fail("cannot read " + ProcPath(pid, "status"));
    }
    return memory;
}

struct Scheduling {
    double cpuMs = 0;
    double queuedMs = 0;
};

// The time that all the process's threads have run so far, and have waited, ready to
// run, for a processor: the first tells the program's own work apart from the
// machine's load, which the second shows.
Scheduling ReadScheduling(pid_t pid) {
    // If the task directory cannot be read, the iterator is empty and both times stay 0.
    std::error_code error;
    std::filesystem::directory_iterator tasks(ProcPath(pid, "task"), error);
    Scheduling scheduling;
    for (const auto& task : tasks) {
        std::ifstream schedstat(task.path() / "schedstat");
        double runningNs = 0;
        double queuedNs = 0;
        // schedstat's first two numbers are nanoseconds running on a processor and nanoseconds
        // waiting in a run queue. They are summed over the threads present when it is read.
        if (schedstat >> runningNs >> queuedNs) {
            scheduling.cpuMs += runningNs / 1e6;
            scheduling.queuedMs += queuedNs / 1e6;
        }
    }
    return scheduling;
}

Sample Measure(XDisplay& display, const std::string& program, const Options& options) {
    // Taken before the spawn, so the cost of starting the process is part of the start-up time.
    const Clock::time_point start = Clock::now();
    Child child(program);
    std::optional<xcb_window_t> window = display.WaitForMap(child.Pid(), start + options.timeout);
    // Taken right after the wait, before /proc is read, so the reading does not count toward the
    // start-up time.
    const Clock::time_point mapped = Clock::now();
    if (!window) {
        Fail(program + " mapped no window within " + std::to_string(options.timeout.count()) +
             " ms, or exited first");
    }
    Sample sample;
    sample.mapped = ReadMemory(child.Pid());
    const Scheduling scheduling = ReadScheduling(child.Pid());
    sample.cpuMs = scheduling.cpuMs;
    sample.queuedMs = scheduling.queuedMs;
    sample.startupMs = std::chrono::duration<double, std::milli>(mapped - start).count();
    std::this_thread::sleep_for(options.settle);
    sample.settled = ReadMemory(child.Pid());
    ::kill(child.Pid(), SIGKILL);
    // Waiting for the destroy keeps this run's teardown out of the next one. Child's destructor
    // then kills again and reaps the process.
    display.WaitForDestroy(*window, Clock::now() + options.timeout);
    return sample;
}

// An even count averages the two middle values: {3, 1, 4, 2} sorts to 1 2 3 4, middle is 2, and
// the result is (2 + 3) / 2 = 2.5. ParseOptions rejects zero runs, so the vector is never empty
// here.
double Median(std::vector<double> values) {
    std::ranges::sort(values);
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// `field` picks one value from each sample; the KiB fields are longs and are converted to double.
template <typename Field>
double MedianOf(const std::vector<Sample>& samples, Field field) {
    std::vector<double> values;
    for (const Sample& sample : samples) {
        values.push_back(static_cast<double>(field(sample)));
    }
    return Median(std::move(values));
}

int ParseCount(std::string_view text, std::string_view option) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a non-negative int: "12ms" fails because end stops before the text's
    // end, and "-1" fails the sign check.
    if (error != std::errc() || end != text.data() + text.size() || value < 0) {
        Fail("bad value for " + std::string(option) + ": " + std::string(text));
    }
    return value;
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with("--")) {
            if (i + 1 == argc) {
                Fail("no value for " + std::string(argument));
            }
            // Any argument starting with "--" takes the next one as its value, and the value is
            // parsed before the name is checked. An unknown option with a non-numeric value
            // therefore reports a bad value.
            const int value = ParseCount(argv[++i], argument);
            if (argument == "--runs") {
                options.runs = value;
            } else if (argument == "--warmup") {
                options.warmup = value;
            } else if (argument == "--settle") {
                options.settle = Milliseconds(value);
            } else if (argument == "--pause") {
                options.pause = Milliseconds(value);
            } else if (argument == "--timeout") {
                options.timeout = Milliseconds(value);
            } else {
                Fail("unknown option " + std::string(argument));
            }
        } else {
            options.programs.emplace_back(argument);
        }
    }
    // Exactly two programs are required: the one measured, then its reference. Zero runs is
    // refused, while zero warm-up rounds is allowed.
    if (options.programs.size() != 2 || options.runs == 0) {
        Fail(
            "usage: startup_benchmark [--runs N] [--warmup N] [--settle MS] [--pause MS] "
            "[--timeout MS] PROGRAM REFERENCE");
    }
    return options;
}

// Only the file name goes into the table, to fit its 16-character column.
std::string NameOf(const std::string& program) {
    return std::filesystem::path(program).filename().string();
}

// Run number 0 marks a warm-up row. The flush makes each row appear as soon as it is measured,
// even when the output is piped.
void PrintSample(int run, const std::string& name, const Sample& sample) {
    std::printf("%5d  %-16s %9.1f %8.1f %8.1f %9ld %9ld %9ld %9ld\n", run, name.c_str(),
                sample.startupMs, sample.cpuMs, sample.queuedMs, sample.mapped.rssKiB,
                sample.mapped.anonKiB, sample.mapped.fileKiB, sample.settled.rssKiB);
    std::fflush(stdout);
}

int Run(const Options& options) {
    XDisplay display;
    const std::string names[] = {NameOf(options.programs[0]), NameOf(options.programs[1])};
    std::vector<Sample> samples[2];
    std::printf(
        "%d runs each, alternating, after %d warm-up run(s) each (run 0); "
        "settled RSS %lld ms after the map\n",
        options.runs, options.warmup, static_cast<long long>(options.settle.count()));
    std::printf("%5s  %-16s %9s %8s %8s %9s %9s %9s %9s\n", "run", "program", "start ms", "cpu ms",
                "queued", "RSS KiB", "anon KiB", "file KiB", "settled");
    // Each round starts the first program and then the second, so any change in the machine's load
    // over time falls on both programs alike. Warm-up rounds are printed but not kept.
    for (int round = 0; round < options.warmup + options.runs; ++round) {
        const bool counted = round >= options.warmup;
        for (int which = 0; which < 2; ++which) {
            const Sample sample = Measure(display, options.programs[which], options);
            if (counted) {
                samples[which].push_back(sample);
            }
            PrintSample(counted ? round - options.warmup + 1 : 0, names[which], sample);
            std::this_thread::sleep_for(options.pause);
        }
    }

    // Only the mapped and settled RSS are summarised; the anonymous and file-backed sizes appear
    // in the per-run rows alone.
    struct Medians {
        double startupMs, cpuMs, queuedMs, rssKiB, settledKiB;
    } medians[2];
    for (int which = 0; which < 2; ++which) {
        const std::vector<Sample>& runs = samples[which];
        medians[which] = {MedianOf(runs, [](const Sample& s) { return s.startupMs; }),
                          MedianOf(runs, [](const Sample& s) { return s.cpuMs; }),
                          MedianOf(runs, [](const Sample& s) { return s.queuedMs; }),
                          MedianOf(runs, [](const Sample& s) { return s.mapped.rssKiB; }),
                          MedianOf(runs, [](const Sample& s) { return s.settled.rssKiB; })};
        std::printf(
            "median %-16s start-up %.1f ms, cpu %.1f ms, queued %.1f ms, RSS %.0f KiB, "
            "settled RSS %.0f KiB\n",
            names[which].c_str(), medians[which].startupMs, medians[which].cpuMs,
            medians[which].queuedMs, medians[which].rssKiB, medians[which].settledKiB);
    }
    // Every ratio is the first program's median over the reference's; queued time is printed as a
    // median but gets no ratio.
    const std::string ratio = names[0] + " / " + names[1];
    std::printf("start-up %s: %.2f\n", ratio.c_str(), medians[0].startupMs / medians[1].startupMs);
    std::printf("cpu %s: %.2f\n", ratio.c_str(), medians[0].cpuMs / medians[1].cpuMs);
    std::printf("RSS %s: %.2f\n", ratio.c_str(), medians[0].rssKiB / medians[1].rssKiB);
    std::printf("settled RSS %s: %.2f\n", ratio.c_str(),
                medians[0].settledKiB / medians[1].settledKiB);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // Any failure, whether connecting, starting a program or a timeout, is printed with the
        // program's name and gives exit status 1.
        return Run(ParseOptions(argc, argv));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "startup_benchmark: %s\n", error.what());
        return 1;
    }
}

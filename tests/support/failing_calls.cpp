#include "support/failing_calls.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>
#include <stdexcept>
#include <type_traits>

#include "engine/os/calls.h"

namespace varnolo::testing {

namespace {

struct State {
    std::vector<std::string> made;
    std::size_t failing = 0; // 0: none
    int failingError = 0;
    std::map<std::string, int> every;
    std::set<std::intptr_t> unflushed; // files written since they were last flushed
};

State* state = nullptr;
os::Calls table;
std::vector<std::string> names;

// Counts a call of `entry` and returns the error it fails with, or 0.
int failureOf(const char* entry)
{
    state->made.push_back(entry);
    if (state->made.size() == state->failing)
        return state->failingError;
    const auto every = state->every.find(entry);
    return every == state->every.end() ? 0 : every->second;
}

template <typename Result>
Result failed()
{
    if constexpr (std::is_same_v<Result, long>)
        return -1;
    else
        return Result{};
}

template <auto entry>
struct Wrapped;

// An entry that fails before the system's call when it is chosen to. Giving
// a folder back, which returns nothing, cannot fail and is not counted.
template <typename Result, typename... Arguments, Result (*os::Calls::*entry)(Arguments...)>
struct Wrapped<entry> {
    static constexpr bool counted = !std::is_void_v<Result>;
    static inline const char* name = nullptr;
    static Result call(Arguments... arguments)
    {
        if constexpr (counted) {
            if (const int error = failureOf(name)) {
                errno = error;
                return failed<Result>();
            }
        }
        return (os::systemCalls().*entry)(arguments...);
    }
};

template <auto entry, typename Pointer>
void wrap(Pointer& slot, const char* name)
{
    Wrapped<entry>::name = name;
    slot = Wrapped<entry>::call;
    if (Wrapped<entry>::counted)
        names.push_back(name);
}

// What is lost of a file that was written since it was last flushed.
void loseUnflushed(std::intptr_t native)
{
    if (state->unflushed.erase(native) == 0)
        return;
    os::File file(native);
    constexpr char lost[] = "\n(lost in a failed close)\n";
    os::systemCalls().writeSome(file, lost, sizeof lost - 1);
    file.release();
}

long writeSome(const os::File& file, const void* data, std::size_t size)
{
    if (const int error = failureOf("writeSome")) {
        errno = error;
        return -1;
    }
    const long put = os::systemCalls().writeSome(file, data, size);
    if (put > 0)
        state->unflushed.insert(file.native());
    return put;
}

// A flush or a sync (`entry`, the system's `call`): one that fails loses
// what was written since the last, but for one that says it cannot be done
// here (EINVAL: a file system that cannot sync), which did nothing.
bool flushOrSync(const char* entry, bool (*call)(const os::File&), const os::File& file)
{
    if (const int error = failureOf(entry)) {
        if (error != EINVAL)
            loseUnflushed(file.native());
        errno = error;
        return false;
    }
    const bool done = call(file);
    if (done)
        state->unflushed.erase(file.native());
    return done;
}

bool flush(const os::File& file)
{
    return flushOrSync("flush", os::systemCalls().flush, file);
}

bool sync(const os::File& file)
{
    return flushOrSync("sync", os::systemCalls().sync, file);
}

bool closeFile(std::intptr_t native)
{
    const int error = failureOf("closeFile");
    if (error)
        loseUnflushed(native);
    state->unflushed.erase(native);
    const bool closed = os::systemCalls().closeFile(native);
    if (error) {
        errno = error;
        return false;
    }
    return closed;
}

#define VARNOLO_WRAP(entry) wrap<&os::Calls::entry>(table.entry, #entry);

void makeTable()
{
    if (!names.empty())
        return;
    VARNOLO_OS_CALLS(VARNOLO_WRAP)
    // Those that lose data when they fail.
    table.writeSome = writeSome;
    table.flush = flush;
    table.sync = sync;
    table.closeFile = closeFile;
}

#undef VARNOLO_WRAP

} // namespace

FailingCalls::FailingCalls()
{
    if (state)
        throw std::logic_error("one FailingCalls at a time");
    makeTable();
    state = new State;
    os::useCalls(table);
}

FailingCalls::~FailingCalls()
{
    os::useCalls(os::systemCalls());
    delete state;
    state = nullptr;
}

void FailingCalls::failCall(std::size_t n, int error)
{
    state->failing = state->made.size() + n;
    state->failingError = error;
}

void FailingCalls::failEvery(const std::string& entry, int error)
{
    if (std::find(names.begin(), names.end(), entry) == names.end())
        throw std::invalid_argument("no entry " + entry);
    state->every[entry] = error;
}

const std::vector<std::string>& FailingCalls::made() const
{
    return state->made;
}

const std::vector<std::string>& failingEntries()
{
    makeTable();
    return names;
}

} // namespace varnolo::testing

#include "support/refused_calls.h"

#ifdef __linux__
#include <cstddef>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#endif

namespace varnolo::testing {

#ifdef __linux__

namespace {

#if defined(__x86_64__)
constexpr unsigned thisArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned thisArchitecture = AUDIT_ARCH_AARCH64;
#else
constexpr unsigned thisArchitecture = 0;
#endif

sock_filter statement(unsigned short code, unsigned value)
{
    return BPF_STMT(code, value);
}

sock_filter jump(unsigned short code, unsigned value, unsigned char ifTrue, unsigned char ifFalse)
{
    return BPF_JUMP(code, value, ifTrue, ifFalse);
}

} // namespace

std::vector<RefusedCall> refusedUnnamedFiles(int error)
{
    // O_TMPFILE's own bit; the flag as a whole holds O_DIRECTORY too.
    const unsigned long unnamed = O_TMPFILE & ~O_DIRECTORY;
    std::vector<RefusedCall> calls{{SYS_openat, 2, unnamed, error}};
#ifdef SYS_open
    calls.push_back({SYS_open, 1, unnamed, error});
#endif
    return calls;
}

bool refuseCalls(const std::vector<RefusedCall>& calls)
{
    if (thisArchitecture == 0)
        return false;
    constexpr unsigned nr = offsetof(seccomp_data, nr);
    std::vector<sock_filter> program{
        statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        jump(BPF_JMP | BPF_JEQ | BPF_K, thisArchitecture, 1, 0),
        statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    // Each call: reload the number, skip the rule unless it matches, test
    // the argument's low 32 bits (every flag used lives there), refuse.
    for (const RefusedCall& call : calls) {
        const unsigned refuse = SECCOMP_RET_ERRNO | (static_cast<unsigned>(call.error) & SECCOMP_RET_DATA);
        program.push_back(statement(BPF_LD | BPF_W | BPF_ABS, nr));
        if (call.argument < 0) {
            program.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(call.number), 0, 1));
            program.push_back(statement(BPF_RET | BPF_K, refuse));
        } else {
            program.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(call.number), 0, 3));
            program.push_back(statement(BPF_LD | BPF_W | BPF_ABS,
                                        static_cast<unsigned>(offsetof(seccomp_data, args) +
                                                              8 * static_cast<unsigned>(call.argument))));
            program.push_back(jump(BPF_JMP | BPF_JSET | BPF_K, static_cast<unsigned>(call.flags), 0, 1));
            program.push_back(statement(BPF_RET | BPF_K, refuse));
        }
    }
    program.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

#else

std::vector<RefusedCall> refusedUnnamedFiles(int)
{
    return {};
}

bool refuseCalls(const std::vector<RefusedCall>&)
{
    return false;
}

#endif

} // namespace varnolo::testing

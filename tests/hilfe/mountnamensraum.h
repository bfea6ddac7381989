#pragma once
// Mounts of a test's own: made in a mount namespace of the calling thread's own, so they never reach
// the machine's namespace and go when the thread (or the test's process) ends.
#include <sched.h>
#include <sys/mount.h>

// Gives the calling thread a mount namespace of its own (unshare() moves this thread only). Private:
// the machine's shared mounts would otherwise pass a mount made here back to its own namespace.
// False where the machine gives the test none (not root, a container).
inline bool EigenerMountNamensraum()
{
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

#pragma once
// Flushes written files to disk on a thread of the running engine's, for writers whose bytes are
// already in the file (so they survive their own process stopping) and who need not wait for the
// disk: an fsync on the loading thread cost a millisecond a record, far more on a busy disk.
// Flushes run in the order queued; every one queued is done before the engine ends.
namespace rs::DiskSync {

// Takes ownership of `fd`, a descriptor of a file whose bytes are written: it is fsynced and
// closed later. Without a running engine, or without a thread to be had, that happens at once.
void Later(int fd);

// Returns once every flush queued before the call is done.
void Wait();

}  // namespace rs::DiskSync

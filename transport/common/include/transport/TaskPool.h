// The thread that drives every socket of a library: one poll() loop with an eventfd wake-up. Socket
// objects register with it and get their callbacks on its thread. It runs while it has users.
#pragma once

#include <cstdint>

#include "win/types.h"

class IPollable {
 public:
  // The descriptor to wait on and the events wanted now; -1 or no events: skip this round.
  // `generation` identifies the descriptor, so events of a closed one are never delivered.
  virtual int PollSpec(short* events, uint64_t* generation, bool* wantsIdle) = 0;
  // Called on the reactor thread with the events that arrived (0 for an idle tick).
  virtual void Dispatch(short revents, uint64_t generation) = 0;

 protected:
  ~IPollable() = default;
};

// Users count: the first user starts the reactor thread, the last one stops it (after its sockets are
// gone). Safe from any thread but the reactor's.
void AcquireTaskPool();
void ReleaseTaskPool();

// Registration. Remove returns only when no callback of `p` runs any more.
void ReactorAdd(IPollable* p);
void ReactorRemove(IPollable* p);
// Makes the reactor look at its sockets again (after a send was queued or a socket changed).
void ReactorWake();

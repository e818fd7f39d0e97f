#pragma once
// Lasting storage of the data folder. On the desktop a file that was written
// durably (see files.h) has already reached the disk, so Persist calls `done`
// at once. In the browser the data folder is an in-memory tree mirrored into
// IndexedDB: Persist starts one mirror of the whole tree (or joins the next
// one when a mirror is under way, so that everything written before the call
// is covered) and calls `done` from a later frame once it is stored.
//
// Lifetime: stateless for callers; `done` is kept until it has been called.
// Threading: main thread only; `done` runs on the main thread (in the
// browser from the event loop between frames, never inside Persist).
#include <functional>

namespace qv::io {

// `ok` is false when the store refused the data (quota, a closed database).
void Persist(std::function<void(bool ok)> done);

// True when files written now reach lasting storage only after Persist.
bool PersistIsAsynchronous();

}  // namespace qv::io

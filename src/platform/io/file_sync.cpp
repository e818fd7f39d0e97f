/*
 * Reports success at once, since durable writes need no later step.
 */
#include "platform/io/file_sync.h"

namespace qv::io {

void Persist(std::function<void(bool ok)> done) {
    if (done) done(true);
}

bool PersistIsAsynchronous() {
    return false;
}

}  // namespace qv::io

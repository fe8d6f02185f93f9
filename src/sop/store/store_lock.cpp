/*
 * Turns a poisoned lock into an error that the holder returns before touching files.
 */
#include "sop/store/store_lock.h"

#include <string>

namespace vantorix::sop {

common::Result<void> lock_sop_store(const SopStoreLock::LockResult& held) {
  if (held.is_poisoned()) return common::AppError::message(std::string(kSopsAreBusy));
  return {};
}

}  // namespace vantorix::sop

#include "platform/thread_name.h"

#include <pthread.h>

#include <string>

namespace vantorix::platform {

void name_current_thread(std::string_view name) {
  // Linux keeps 15 bytes and the terminating NUL; longer names are refused, not cut.
  const std::string kept(name.substr(0, 15));
  pthread_setname_np(pthread_self(), kept.c_str());
}

}  // namespace vantorix::platform

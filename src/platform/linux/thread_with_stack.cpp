/*
 * Runs one piece of work on a new thread with the asked stack size, waits for it and returns its
 * failure as an error.
 */
#include "platform/thread_with_stack.h"

#include <pthread.h>

#include <cstring>
#include <exception>
#include <optional>
#include <string>

namespace vantorix::platform {
namespace {

struct Job {
  const std::function<void()>* work;
  std::optional<std::string> failure;
};

void* run_job(void* raw) {
  auto* job = static_cast<Job*>(raw);
  // An exception leaving a thread's start function would end the process.
  try {
    (*job->work)();
  } catch (const std::exception& error) {
    job->failure = error.what();
  } catch (...) {
    job->failure = "unknown failure";
  }
  return nullptr;
}

}  // namespace

common::Result<void> run_on_thread_with_stack(std::size_t stack_bytes, const std::function<void()>& work) {
  pthread_attr_t attributes;
  if (int error = pthread_attr_init(&attributes); error != 0) return common::AppError::message(std::strerror(error));
  // A size below PTHREAD_STACK_MIN gives EINVAL here, and no thread is started.
  int error = pthread_attr_setstacksize(&attributes, stack_bytes);
  Job job{&work, std::nullopt};
  pthread_t thread;
  if (error == 0) error = pthread_create(&thread, &attributes, &run_job, &job);
  pthread_attr_destroy(&attributes);
  if (error != 0) return common::AppError::file(std::string(std::strerror(error)));
  // The thread reaches job and work by pointer, so both must outlive it.
  pthread_join(thread, nullptr);
  if (job.failure) return common::AppError::message(*job.failure);
  return {};
}

}  // namespace vantorix::platform

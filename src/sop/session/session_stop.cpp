/*
 * Takes a running session out of its slot and winds its threads down from the event source to the
 * last consumer. Stop and exit share stop_session_parts and differ in the drain deadline set
 * beforehand, which tells queued recognition whether to go on. The thread vector must hold the tap
 * first, because its front is stopped and the rest are joined in vector order.
 */
#include "sop/session/session_stop.h"

#include "sop/session/display_streams.h"
#include "sop/session/sop_capture.h"

namespace vantorix::sop {

namespace {

void close_tap_channel(TapShared& tap) {
  auto sender = tap.event_sender.lock_ignoring_poison();
  if (*sender) (*sender)->close();
  sender->reset();
}

void stop_streams(TapShared& tap) {
  std::optional<std::vector<DisplayStream>> streams;
  {
    auto held = tap.display_streams.lock_ignoring_poison();
    streams = std::move(*held);
    held->reset();
  }
  if (streams) stop_display_streams(*streams);
}

std::optional<SopSession> take_session(SopCapture& capture) {
  auto session = capture.session().lock();
  if (session.is_poisoned() || !session->has_value()) return std::nullopt;
  std::optional<SopSession> taken = std::move(*session);
  // A moved-from optional still has a value: without this reset sop_capture_active would keep
  // answering true and a second stop would take an emptied session.
  session->reset();
  return taken;
}

}  // namespace

void stop_session_parts(std::vector<std::jthread>& threads, SessionShared& shared) {
  if (!threads.empty()) {
    threads.front().request_stop();
    if (threads.front().joinable()) threads.front().join();
  }
  close_tap_channel(*shared.tap);
  // These threads get no stop request here; closed channels end them, and the encoder closes the
  // recognition channel on its way out.
  for (std::size_t i = 1; i < threads.size(); ++i) {
    if (threads[i].joinable()) threads[i].join();
  }
  threads.clear();
  stop_streams(*shared.tap);
  auto steps = shared.steps.lock();
  if (!steps.is_poisoned()) steps->forget_context();
}

std::shared_ptr<SessionShared> stop_sop_capture_workers(SopCapture& capture) {
  std::optional<SopSession> session = take_session(capture);
  if (!session) return nullptr;
  {
    auto deadline = session->shared->drain_deadline.lock();
    if (!deadline.is_poisoned()) *deadline = session->shared->services->now() + kDrainDeadline;
  }
  stop_session_parts(session->threads, *session->shared);
  return session->shared;
}

void abandon_sop_capture_workers(SopCapture& capture) {
  std::optional<SopSession> session = take_session(capture);
  if (!session) return;
  {
    // Recognition still queued at exit is not waited for.
    auto deadline = session->shared->drain_deadline.lock_ignoring_poison();
    *deadline = session->shared->services->now();
  }
  stop_session_parts(session->threads, *session->shared);
}

}  // namespace vantorix::sop

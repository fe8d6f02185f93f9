#include "platform/linux/x11_lazy_connection.h"

#include <utility>

namespace vantorix::platform::linux {

std::shared_ptr<const X11Connection> X11LazyConnection::get() {
  std::shared_ptr<const X11Connection> connection = *connection_.lock_ignoring_poison();
  if (connection && connection->is_alive()) return connection;
  auto opened = X11Connection::open(display_name_);
  if (!opened) return nullptr;
  connection = std::make_shared<const X11Connection>(std::move(*opened));
  *connection_.lock_ignoring_poison() = connection;
  return connection;
}

}  // namespace vantorix::platform::linux

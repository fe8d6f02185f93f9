/*
 * Reads the status reply and its revision numbers with the shared JSON helpers, so both forms of
 * revision go through `rounded_count`.
 */
#include "cloud/sharing/sync/sync_status.h"

#include "common/json/whole_number.h"

namespace vantorix::cloud {

json::ReadResult<Status> read_sync_status_reply(const json::Value& value) { return json::from_value<Status>(value); }

std::uint64_t remote_revision(double number) { return json::rounded_count(number); }

std::optional<std::uint64_t> remote_revision(const json::Value* number) { return json::rounded_count(number); }

}  // namespace vantorix::cloud

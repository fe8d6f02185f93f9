import type { ToolHosts } from './hosts/tool_hosts';
import { history_operations, type HistoryOperations } from './tools/history_operations';
import { library_operations, type LibraryOperations } from './tools/library_operations';
import { version_operations, type VersionOperations } from './tools/version_operations';

/** The object every desktop tool's call receives: the operations of each built tool family over the five hosts. */
export type DesktopBackend = HistoryOperations & LibraryOperations & VersionOperations;

export function create_desktop_backend(hosts: ToolHosts): DesktopBackend {
  return { ...history_operations(hosts.library), ...library_operations(hosts.library), ...version_operations(hosts.library) };
}

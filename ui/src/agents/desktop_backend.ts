import { bug_operations, type BugOperations } from './bugs/bug_operations';
import { guide_operations, type GuideOperations, guide_services } from './guides/guide_operations';
import type { ToolHosts } from './hosts/tool_hosts';
import { history_operations, type HistoryOperations } from './tools/history_operations';
import { library_operations, type LibraryOperations } from './tools/library_operations';
import { publish_operations, type PublishOperations } from './tools/publish_operations';
import { version_operations, type VersionOperations } from './tools/version_operations';

/** The object every desktop tool's call receives: the operations of each built tool family over the five hosts. */
export type DesktopBackend = HistoryOperations & LibraryOperations & VersionOperations & PublishOperations & GuideOperations & BugOperations;

export function create_desktop_backend(hosts: ToolHosts): DesktopBackend {
  const { library } = hosts;
  return {
    ...history_operations(library),
    ...library_operations(library),
    ...version_operations(library),
    ...publish_operations(library),
    ...guide_operations(guide_services(hosts)),
    ...bug_operations({ bugs: hosts.bugs, library }),
  };
}

import { bug_operations, type BugOperations } from './bugs/bug_operations';
import { doc_operations, type DocOperations } from './docs/doc_operations';
import { guide_link_of } from './guides/guide_services';
import { guide_operations, type GuideOperations, guide_services } from './guides/guide_operations';
import type { ToolHosts } from './hosts/tool_hosts';
import { history_operations, type HistoryOperations } from './tools/history_operations';
import { library_operations, type LibraryOperations } from './tools/library_operations';
import { publish_operations, type PublishOperations } from './tools/publish_operations';
import { version_operations, type VersionOperations } from './tools/version_operations';

/** The object every desktop tool's call receives: the operations of each built tool family over the five hosts. */
export type DesktopBackend = HistoryOperations & LibraryOperations & VersionOperations & PublishOperations & GuideOperations & DocOperations & BugOperations;

export function create_desktop_backend(hosts: ToolHosts): DesktopBackend {
  const { library } = hosts;
  return {
    ...history_operations(library),
    ...library_operations(library),
    ...version_operations(library),
    ...publish_operations(library),
    ...guide_operations(guide_services(hosts)),
    ...doc_operations({ docs: hosts.docs, library, guideLink: (id) => guide_link_of(hosts.guides, id) }),
    ...bug_operations({ bugs: hosts.bugs, library }),
  };
}

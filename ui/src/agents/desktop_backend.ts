import { edit_operations, type EditOperations } from './edits/apply_edits';
import { timeline_operations, type TimelineOperations } from './edits/timeline_tools';
import type { ToolHosts } from './hosts/tool_hosts';
import { media_operations, type MediaOperations } from './media/media_operations';
import { REAL_CLOCK, type PollClock } from './media/voiceover_polling';
import { social_operations, type SocialOperations } from './social/social_operations';
import { history_operations, type HistoryOperations } from './tools/history_operations';
import { library_operations, type LibraryOperations } from './tools/library_operations';
import { publish_operations, type PublishOperations } from './tools/publish_operations';
import { version_operations, type VersionOperations } from './tools/version_operations';

/** The object every desktop tool's call receives: the operations of each built tool family over the five hosts. */
export type DesktopBackend = HistoryOperations & LibraryOperations & VersionOperations & PublishOperations & EditOperations & TimelineOperations & MediaOperations & SocialOperations;

/** `clock` paces the waits of the voiceover tools. */
export function create_desktop_backend(hosts: ToolHosts, clock: PollClock = REAL_CLOCK): DesktopBackend {
  const { library, media } = hosts;
  return {
    ...history_operations(library),
    ...library_operations(library),
    ...version_operations(library),
    ...publish_operations(library),
    ...edit_operations(library, media),
    ...timeline_operations(library),
    ...media_operations(media, library, clock),
    ...social_operations(library, media),
  };
}

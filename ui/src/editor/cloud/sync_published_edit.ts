import type { ProjectEntry } from '../../common/project/project_entry';
import type { SyncTarget } from '../../common/project/sync_target';
import { fields, text } from '../../common/record_values';
import { answered_project, type PublishedSize, storePublishedThumbnail, type PublishedThumbnailServices } from './published_thumbnail';

export const UNREADABLE_SYNC_REPLY = 'Vantorix did not return the updated recording.';

/** What updating the web video needs of the window and the core. */
export interface SyncPublishedEditServices extends PublishedThumbnailServices {
  syncProject(options: Record<string, unknown>): Promise<unknown>;
}

/** How the web video took the edit: "conflict" when it was edited on the web since this computer last saw it. */
export interface SyncOutcome {
  readonly status: 'synced' | 'conflict';
  /** The project as the core stored it; unchanged on a conflict. */
  readonly project: ProjectEntry;
  /** Where the user sees the web video. */
  readonly videoUrl: string;
}

function read_outcome(reply: unknown): SyncOutcome {
  const record = fields(reply);
  const status = text(record?.status);
  const videoUrl = text(record?.videoUrl);
  if (record === null || (status !== 'synced' && status !== 'conflict') || videoUrl === null) throw new Error(UNREADABLE_SYNC_REPLY);
  return { status, project: answered_project(record.project, UNREADABLE_SYNC_REPLY), videoUrl };
}

/**
 * Sends the published edit to the web video the project is linked to. A shared video that is
 * replaced takes a fresh thumbnail and the video's size first (the thumbnail handed to
 * `onProjectChange` at once); an imported video receives the edit itself and keeps its own.
 * With `overwrite` the web video is replaced even when it was edited on the web meanwhile.
 */
export async function syncPublishedEdit(
  project: ProjectEntry,
  kind: SyncTarget['kind'],
  overwrite: boolean,
  onProjectChange: (project: ProjectEntry) => void,
  services: SyncPublishedEditServices,
): Promise<SyncOutcome> {
  const published = project.published;
  const size: PublishedSize =
    kind === 'replace' && published !== null ? await storePublishedThumbnail(project, published, onProjectChange, services, UNREADABLE_SYNC_REPLY) : {};
  return read_outcome(await services.syncProject({ id: project.id, overwrite, ...size }));
}

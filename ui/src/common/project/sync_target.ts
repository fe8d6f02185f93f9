import { join_web_address, trim_web_address, video_page_path } from '../cloud/web_address';
import type { ProjectEntry } from './project_entry';

/**
 * The web video a project updates: "edits" for a project imported from a cloud video (its edits
 * go back as the video's next version), "replace" for one shared from here (an update replaces
 * the shared video).
 */
export interface SyncTarget {
  readonly kind: 'edits' | 'replace';
  readonly videoId: string;
  /** The web video's revision this computer last knew; 0 when it never learnt one. */
  readonly webRevision: number;
  /** The project's edit revision the web video last received. */
  readonly syncedRevision: number;
  readonly url: string;
  readonly server: string;
  readonly orgId: string | null;
  readonly orgName: string | null;
}

/** The sign of a project edited since its web video last got the edit. */
export const UNSYNCED_LABEL = 'Changes not synced';
export const NOT_PUBLISHED_BLOCKER = 'Publish the video first with Publish latest in the editor toolbar.';
export const STALE_PUBLISHED_BLOCKER = 'You have edited since publishing. Publish latest, then update.';

/** Whether an address belongs to the current web application; an unknown one matches every server. */
export function same_server(server: string | null, webUrl: string | null): boolean {
  if (webUrl === null || server === null) return true;
  return trim_web_address(server) === trim_web_address(webUrl);
}

/** A candidate target and the time it was last brought in line with the web video. */
interface Candidate {
  readonly target: SyncTarget;
  readonly at: number;
}

function imported(project: ProjectEntry, webUrl: string | null): Candidate | null {
  const { origin } = project;
  if (origin?.kind !== 'cloud' || origin.videoId === null || origin.server === null) return null;
  if (!same_server(origin.server, webUrl)) return null;
  const target: SyncTarget = {
    kind: 'edits',
    videoId: origin.videoId,
    webRevision: origin.webRevision ?? 0,
    syncedRevision: origin.syncedRevision ?? 0,
    url: join_web_address(origin.server, video_page_path(origin.videoId)),
    server: origin.server,
    orgId: origin.orgId,
    orgName: origin.orgName,
  };
  return { target, at: origin.syncedAt ?? project.createdAt };
}

function shared(project: ProjectEntry, webUrl: string | null): Candidate | null {
  const { cloud } = project;
  if (cloud === null || !same_server(cloud.server, webUrl)) return null;
  const target: SyncTarget = {
    kind: 'replace',
    videoId: cloud.videoId,
    webRevision: cloud.webRevision ?? 0,
    syncedRevision: cloud.editRevision,
    url: cloud.shareUrl,
    server: cloud.server,
    orgId: cloud.orgId,
    orgName: cloud.orgName,
  };
  return { target, at: cloud.uploadedAt };
}

/**
 * The web video of `webUrl` (null: of any server) that the project is linked to: the later of
 * the imported video and the shared copy, the imported one on a tie.
 */
export function findSyncTarget(project: ProjectEntry, webUrl: string | null): SyncTarget | null {
  const fromOrigin = imported(project, webUrl);
  const fromCopy = shared(project, webUrl);
  if (fromOrigin === null || fromCopy === null) return (fromOrigin ?? fromCopy)?.target ?? null;
  return fromCopy.at > fromOrigin.at ? fromCopy.target : fromOrigin.target;
}

/** Edited here since the web video last got the edit. */
export function hasUnsyncedChanges(project: Pick<ProjectEntry, 'editRevision'>, target: SyncTarget | null): boolean {
  return target !== null && project.editRevision > target.syncedRevision;
}

/** Why the web video cannot be updated from the published file yet; null when it can. */
export function syncBlocker(project: Pick<ProjectEntry, 'published' | 'editRevision'>): string | null {
  if (project.published === null) return NOT_PUBLISHED_BLOCKER;
  return project.published.editRevision !== project.editRevision ? STALE_PUBLISHED_BLOCKER : null;
}

import { trim_web_address } from '../common/cloud/web_address';
import type { ProjectEntry } from '../common/project/project_entry';

/**
 * Where a project lives on the web application: "edits" for a project imported from a cloud video
 * (its edits sync back), "replace" for one shared from here (an upload replaces the video).
 */
export interface CloudLink {
  readonly kind: 'edits' | 'replace';
  readonly videoId: string;
  readonly webRevision: number;
  readonly syncedRevision: number;
  readonly url: string;
  readonly orgId: string | null;
  readonly orgName: string | null;
  readonly at: number;
}

/** Whether an address belongs to the current web application; an unknown one matches every server. */
export function same_server(server: string | null, webUrl: string | null): boolean {
  if (webUrl === null || server === null) return true;
  return trim_web_address(server) === trim_web_address(webUrl);
}

function originLink(project: ProjectEntry, webUrl: string | null): CloudLink | null {
  const { origin } = project;
  if (origin?.kind !== 'cloud' || origin.videoId === null || origin.server === null) return null;
  if (!same_server(origin.server, webUrl)) return null;
  return {
    kind: 'edits',
    videoId: origin.videoId,
    webRevision: origin.webRevision ?? 0,
    syncedRevision: origin.syncedRevision ?? 0,
    url: `${trim_web_address(origin.server)}/videos/${origin.videoId}`,
    orgId: origin.orgId,
    orgName: origin.orgName,
    at: origin.syncedAt ?? project.createdAt,
  };
}

function copyLink(project: ProjectEntry, webUrl: string | null): CloudLink | null {
  const { cloud } = project;
  if (cloud === null || !same_server(cloud.server, webUrl)) return null;
  return {
    kind: 'replace',
    videoId: cloud.videoId,
    webRevision: cloud.webRevision ?? 0,
    syncedRevision: cloud.editRevision,
    url: cloud.shareUrl,
    orgId: cloud.orgId,
    orgName: cloud.orgName,
    at: cloud.uploadedAt,
  };
}

/** The project's link to the web application at `webUrl` (null when unknown); the later of the two, the origin's on a tie. */
export function cloud_link(project: ProjectEntry, webUrl: string | null): CloudLink | null {
  const fromOrigin = originLink(project, webUrl);
  const fromCopy = copyLink(project, webUrl);
  if (fromOrigin === null || fromCopy === null) return fromOrigin ?? fromCopy;
  return fromCopy.at > fromOrigin.at ? fromCopy : fromOrigin;
}

/** Edited here since the web application last got it. */
export function has_unsynced_changes(project: ProjectEntry, link: CloudLink | null): boolean {
  return link !== null && project.editRevision > link.syncedRevision;
}

/**
 * The local project that edits a cloud video: not failed, imported from it or shared as it (with
 * a matching server when both are known); the most recently updated one.
 */
export function local_project_of_cloud_video(
  projects: readonly ProjectEntry[],
  videoId: string,
  server: string | null,
): ProjectEntry | null {
  const matches = projects.filter((project) => {
    if (project.status === 'failed') return false;
    const { origin, cloud } = project;
    const fromOrigin = origin?.kind === 'cloud' && origin.videoId === videoId && same_server(origin.server, server);
    const fromCopy = cloud !== null && cloud.videoId === videoId && same_server(cloud.server, server);
    return fromOrigin || fromCopy;
  });
  return matches.reduce<ProjectEntry | null>((best, project) => (best === null || project.updatedAt > best.updatedAt ? project : best), null);
}

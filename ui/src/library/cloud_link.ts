import type { ProjectEntry } from '../common/project/project_entry';
import { same_server } from '../common/project/sync_target';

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

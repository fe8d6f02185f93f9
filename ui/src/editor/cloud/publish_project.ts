import type { ProjectEntry } from '../../common/project/project_entry';
import { answered_project, storePublishedThumbnail, type PublishedThumbnailServices } from './published_thumbnail';

export const NOTHING_PUBLISHED = 'Export this recording before uploading it.';
export const UNREADABLE_REPLY = 'Vantorix did not return the shared recording.';

/** What uploading the published video needs of the window and the core. */
export interface PublishProjectServices extends PublishedThumbnailServices {
  uploadPublished(options: Record<string, unknown>): Promise<unknown>;
}

/**
 * Uploads the project's published video as a new web video and answers the project the core saved
 * with its new cloud copy. A frame of the video becomes the project's thumbnail first, handed to
 * `onProjectChange` at once; a video that cannot be decoded goes up without thumbnail and size.
 */
export async function publishProject(
  project: ProjectEntry,
  makePublic: boolean,
  onProjectChange: (project: ProjectEntry) => void,
  services: PublishProjectServices,
): Promise<ProjectEntry> {
  const published = project.published;
  if (published === null) throw new Error(NOTHING_PUBLISHED);
  const size = await storePublishedThumbnail(project, published, onProjectChange, services, UNREADABLE_REPLY);
  return answered_project(await services.uploadPublished({ id: project.id, makePublic, ...size }), UNREADABLE_REPLY);
}

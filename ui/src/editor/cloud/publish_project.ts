import { type ProjectEntry, project_file_path, read_project_entry } from '../../common/project/project_entry';
import type { PublishedFrame } from './published_frame';

export const NOTHING_PUBLISHED = 'Export this recording before uploading it.';
export const UNREADABLE_REPLY = 'Vantorix did not return the shared recording.';
const THUMBNAIL_NAME = 'thumbnail.jpg';

/** What uploading the published video needs of the window and the core. */
export interface PublishProjectServices {
  /** A frame of the published file at a web view address; rejects when the file cannot be read. */
  readPublishedFrame(address: string): Promise<PublishedFrame>;
  /** The web view's address of a file of the library. */
  fileAddress(path: string): string;
  writeProjectFile(projectId: string, fileName: string, blob: Blob): Promise<unknown>;
  uploadPublished(options: Record<string, unknown>): Promise<unknown>;
}

function entry_of(reply: unknown): ProjectEntry {
  const project = read_project_entry(reply);
  if (project === null) throw new Error(UNREADABLE_REPLY);
  return project;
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
  const frame = await services
    .readPublishedFrame(services.fileAddress(project_file_path(project, published.file)))
    .catch((): PublishedFrame => ({ thumbnail: null, width: 0, height: 0 }));
  if (frame.thumbnail !== null) onProjectChange(entry_of(await services.writeProjectFile(project.id, THUMBNAIL_NAME, frame.thumbnail)));
  const size = frame.width > 0 && frame.height > 0 ? { width: frame.width, height: frame.height } : {};
  return entry_of(await services.uploadPublished({ id: project.id, makePublic, ...size }));
}

import { type ProjectEntry, type PublishedFile, project_file_path, read_project_entry } from '../../common/project/project_entry';
import type { PublishedFrame } from './published_frame';

const THUMBNAIL_NAME = 'thumbnail.jpg';

/** What drawing the thumbnail of the published video needs of the window and the core. */
export interface PublishedThumbnailServices {
  /** A frame of the published file at a web view address; rejects when the file cannot be read. */
  readPublishedFrame(address: string): Promise<PublishedFrame>;
  /** The web view's address of a file of the library. */
  fileAddress(path: string): string;
  writeProjectFile(projectId: string, fileName: string, blob: Blob): Promise<unknown>;
}

/** The published video's pixel size as the upload commands take it: both sides, or none. */
export type PublishedSize = { readonly width: number; readonly height: number } | Record<string, never>;

/** The project the core answered, or `unreadable` as the error. */
export function answered_project(reply: unknown, unreadable: string): ProjectEntry {
  const project = read_project_entry(reply);
  if (project === null) throw new Error(unreadable);
  return project;
}

/**
 * Draws a frame of the published video and stores it as the project's thumbnail, handing the
 * project the core answers to `onProjectChange` at once; answers the video's size. A video that
 * cannot be decoded gives neither thumbnail nor size, and is no failure: the upload goes on.
 */
export async function storePublishedThumbnail(
  project: ProjectEntry,
  published: PublishedFile,
  onProjectChange: (project: ProjectEntry) => void,
  services: PublishedThumbnailServices,
  unreadable: string,
): Promise<PublishedSize> {
  const frame = await services
    .readPublishedFrame(services.fileAddress(project_file_path(project, published.file)))
    .catch((): PublishedFrame => ({ thumbnail: null, width: 0, height: 0 }));
  if (frame.thumbnail !== null) onProjectChange(answered_project(await services.writeProjectFile(project.id, THUMBNAIL_NAME, frame.thumbnail), unreadable));
  return frame.width > 0 && frame.height > 0 ? { width: frame.width, height: frame.height } : {};
}

import { error_text } from '../../common/error_text';
import { type ProjectEntry, project_file_path, read_project_entry } from '../../common/project/project_entry';
import { NO_SCREEN_VIDEO } from './agent_render';
import { call_host_command } from './call_host_command';
import type { HostCommands } from './host_commands';

/** What `setThumbnail` draws: a theme id or "auto", the text and the frame in whole source milliseconds. */
export interface ThumbnailRequest {
  readonly theme: string;
  readonly title: string;
  readonly subtitle?: string | undefined;
  readonly frameMs: number;
}

export type ThumbnailCloud = 'updated' | 'failed' | 'not-uploaded' | 'signed-out';

/** A drawn thumbnail: the updated project, the theme drawn ("auto" resolved) and what became of the cloud copy. */
export interface ThumbnailOutcome {
  readonly project: unknown;
  readonly theme: string;
  readonly cloud: ThumbnailCloud;
  readonly cloudError?: string;
}

export const THUMBNAIL_FILE = 'thumbnail.jpg';
export const THUMBNAIL_NOT_SAVED = 'Vantorix could not save the thumbnail';

/** Draws the 1280 × 720 themed thumbnail from the screen file's frame; "auto" comes back as the theme it chose. */
export type ThumbnailDrawer = (screenPath: string, request: ThumbnailRequest) => Promise<{ readonly jpeg: Blob; readonly theme: string }>;

export interface ThumbnailServices {
  readonly commands: Pick<HostCommands, 'showMain' | 'writeProjectFile' | 'uploadCloudThumbnail'>;
  readonly draw: ThumbnailDrawer;
  readonly signedIn: () => Promise<boolean>;
}

/** Draws and stores a project's or version's thumbnail; only Main of a cloud project updates its copy there. */
export async function set_agent_thumbnail(
  services: ThumbnailServices,
  project: ProjectEntry,
  request: ThumbnailRequest,
  versionId: string | null,
): Promise<ThumbnailOutcome> {
  const screen = project.files.screen;
  if (screen === null || screen === '') throw new Error(NO_SCREEN_VIDEO);
  const { commands } = services;
  // The frame is drawn in this window; bringing it forward helps, and a refusal changes nothing.
  await commands.showMain(null).catch(() => undefined);
  const drawn = await call_host_command(() => services.draw(project_file_path(project, screen), request));
  const version = versionId === null || versionId === 'main' ? null : versionId;
  const reply = await call_host_command(() => commands.writeProjectFile(project.id, THUMBNAIL_FILE, drawn.jpeg, version));
  const updated = read_project_entry(reply);
  if (updated?.cloud === null || updated === null || version !== null) return { project: reply, theme: drawn.theme, cloud: 'not-uploaded' };
  if (!(await services.signedIn())) return { project: reply, theme: drawn.theme, cloud: 'signed-out' };
  try {
    await commands.uploadCloudThumbnail(project.id);
    return { project: reply, theme: drawn.theme, cloud: 'updated' };
  } catch (error) {
    return { project: reply, theme: drawn.theme, cloud: 'failed', cloudError: error_text(error, THUMBNAIL_NOT_SAVED) || THUMBNAIL_NOT_SAVED };
  }
}

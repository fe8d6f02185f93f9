import { trim_web_address } from '../common/cloud/web_address';
import { error_text } from '../common/error_text';

/** A link from the web application to edit one of its videos here. */
export interface DesktopLink {
  readonly action: string;
  readonly videoId: string;
  readonly server: string | null;
}

/** The link of a `take_desktop_link` reply or a "desktop-link" payload; null for none or anything else. */
export function read_desktop_link(value: unknown): DesktopLink | null {
  if (typeof value !== 'object' || value === null) return null;
  const { action, videoId, server } = value as Record<string, unknown>;
  if (typeof action !== 'string' || typeof videoId !== 'string' || videoId === '') return null;
  return { action, videoId, server: typeof server === 'string' ? server : null };
}

export interface DesktopLinkServices {
  /** The web application's address as the core has it when asked, or null when it cannot be read. */
  readonly webUrl: () => Promise<string | null>;
  readonly listProjects: () => Promise<unknown>;
  readonly importCloudVideo: (videoId: string) => Promise<unknown>;
  readonly openEditor: (projectId: string) => void;
  readonly notify: {
    readonly info: (text: string) => void;
    /** Shows a loading note under `id`, so a later one for the same video replaces it. */
    readonly loading: (text: string, id: string) => string | number;
    readonly success: (text: string, id: string | number) => void;
    readonly error: (text: string, id?: string | number) => void;
  };
  /** The videos being opened now; a second link for one of them is ignored. */
  readonly opening: Set<string>;
}

const DOWNLOAD_FAILED = 'Could not download the video. Sign in to Vantorix in Settings, then try again.';
const OPEN_FAILED = 'Could not open the video';

interface LocalCopy {
  readonly id: string;
  readonly title: string;
}

type Fields = Readonly<Record<string, unknown>>;
const fields_of = (value: unknown): Fields | null => (typeof value === 'object' && value !== null ? (value as Fields) : null);

function same_server(server: unknown, webUrl: string): boolean {
  return typeof server === 'string' && trim_web_address(server) === trim_web_address(webUrl);
}

/** Whether a project copies the cloud video: imported from it, or shared as it, on this server when one is given. */
function copies_video(project: Fields, videoId: string, webUrl: string | null): boolean {
  const origin = fields_of(project.origin);
  if (origin?.kind === 'cloud' && origin.videoId === videoId && (webUrl === null || origin.server === undefined || origin.server === null || same_server(origin.server, webUrl))) return true;
  const cloud = fields_of(project.cloud);
  return cloud?.videoId === videoId && (webUrl === null || same_server(cloud.server, webUrl));
}

/**
 * The library's copy of the cloud video: among the projects that did not fail and were imported
 * from it or shared as it (on this server when `webUrl` is given), the one changed last.
 */
export function local_copy_of(projects: unknown, videoId: string, webUrl: string | null = null): LocalCopy | null {
  if (!Array.isArray(projects)) return null;
  let best: { readonly copy: LocalCopy; readonly updatedAt: number } | null = null;
  for (const entry of projects as unknown[]) {
    const project = fields_of(entry);
    if (project === null || typeof project.id !== 'string' || project.status === 'failed' || !copies_video(project, videoId, webUrl)) continue;
    const updatedAt = typeof project.updatedAt === 'number' && Number.isFinite(project.updatedAt) ? project.updatedAt : -Infinity;
    if (best === null || updatedAt > best.updatedAt) best = { copy: { id: project.id, title: typeof project.title === 'string' ? project.title : '' }, updatedAt };
  }
  return best?.copy ?? null;
}

function project_of(entry: unknown): LocalCopy | null {
  if (typeof entry !== 'object' || entry === null) return null;
  const { id, title } = entry as Record<string, unknown>;
  return typeof id === 'string' ? { id, title: typeof title === 'string' ? title : '' } : null;
}

/**
 * Opens a desktop link: the library's copy of the video when it has one, else the video downloaded
 * from Vantorix. Every outcome is told as a notification.
 */
export async function open_desktop_link(link: DesktopLink, services: DesktopLinkServices): Promise<void> {
  if (link.action !== 'edit' || services.opening.has(link.videoId)) return;
  const { notify } = services;
  services.opening.add(link.videoId);
  try {
    // Asked afresh: the server may have been changed in another window a moment ago.
    const webUrl = await services.webUrl();
    if (link.server !== null && webUrl !== null && trim_web_address(link.server) !== trim_web_address(webUrl)) {
      notify.info(`That video is on ${link.server}, but this app uses ${webUrl}. Change it in Settings → Server, then try again.`);
      return;
    }
    const copy = local_copy_of(await services.listProjects(), link.videoId, webUrl);
    if (copy !== null) {
      services.openEditor(copy.id);
      notify.info(`Opened your copy of “${copy.title}”`);
      return;
    }
    const loading = notify.loading('Downloading the video from Vantorix…', `desktop-link-${link.videoId}`);
    let entry: unknown;
    try {
      entry = await services.importCloudVideo(link.videoId);
    } catch (error) {
      notify.error(error_text(error, DOWNLOAD_FAILED), loading);
      return;
    }
    const project = project_of(entry);
    if (project === null) {
      notify.error(OPEN_FAILED, loading);
      return;
    }
    services.openEditor(project.id);
    notify.success(`Downloaded “${project.title}”`, loading);
  } catch {
    notify.error(OPEN_FAILED);
  } finally {
    services.opening.delete(link.videoId);
  }
}

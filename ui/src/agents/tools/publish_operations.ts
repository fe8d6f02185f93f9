import { PLACES } from '../../common/platform_names';
import { read_project_entry } from '../../common/project/project_entry';
import { title_theme_list } from '../../edit_model/look/title_themes';
import { version_argument } from '../catalogue/argument_pieces';
import type { LibraryHost } from '../hosts/library_host';
import { open_project_for_agent } from './agent_project';
import { find_agent_version, read_agent_project, version_fields } from './agent_project_target';
import { cloud_state, published_state } from './agent_records';
import { read_thumbnail_request } from './thumbnail_request';

export const RENDER_NOTE =
  'Vantorix renders in real time in its window, so this takes about as long as the edited video. The window comes to the front; it must stay open and visible. Poll get_export_status.';
export const VISIBILITY_CHOICE = 'visibility must be public or private';
export const VERSION_SHARE =
  'A version gets its own link on Vantorix: share the project (without versionId), then share the version from the Vantorix editor or the web MCP server.';
export const PUBLISH_FIRST = 'Publish the video first: call request_export, wait until get_export_status shows it current, then share.';
export const NOT_SIGNED_IN = 'Vantorix Desktop is not signed in. Ask the owner to sign in under Settings → Vantorix account, then try again.';

const THUMBNAIL_NOTES = {
  updated: "Saved as the project's thumbnail and updated on Vantorix.",
  failed: "Saved as the project's thumbnail here; the copy on Vantorix could not be updated (cloudError).",
  here: `Saved as the project's thumbnail on ${PLACES.this_computer}.`,
} as const;

/** The thumbnail, render and share operations of the desktop adapter. */
export interface PublishOperations {
  listTitleThemes(): Promise<unknown>;
  setThumbnail(args: Readonly<Record<string, unknown>>): Promise<unknown>;
  requestExport(videoId: unknown, versionId: unknown): Promise<unknown>;
  exportStatus(videoId: unknown, versionId: unknown): Promise<unknown>;
  setSharing(videoId: unknown, versionId: unknown, visibility: unknown): Promise<unknown>;
}

type Publishing = Pick<
  LibraryHost,
  'getProject' | 'cursorLog' | 'keyLog' | 'probeDurationMs' | 'setThumbnail' | 'rendering' | 'startExport' | 'signedIn' | 'share'
>;

export function publish_operations(host: Publishing): PublishOperations {
  return {
    listTitleThemes: async () => title_theme_list(),

    setThumbnail: async (args) => {
      const opened = await open_project_for_agent(host, args.videoId, args.versionId);
      const request = read_thumbnail_request(args, opened);
      const versionId = opened.version?.id ?? null;
      const outcome = await host.setThumbnail(opened.project, request, versionId);
      const updated = read_project_entry(outcome.project);
      const version = versionId === null ? null : (updated?.versions.find((candidate) => candidate.id === versionId) ?? null);
      return {
        videoId: opened.project.id,
        ...version_fields(opened),
        status: 'done',
        theme: outcome.theme,
        requestedTheme: request.theme,
        title: request.title,
        ...(request.subtitle === undefined ? {} : { subtitle: request.subtitle }),
        frameMs: request.frameMs,
        thumbnail: version?.thumbnail ?? updated?.files.thumbnail ?? null,
        cloud: outcome.cloud,
        ...(outcome.cloudError === undefined ? {} : { cloudError: outcome.cloudError }),
        note: outcome.cloud === 'updated' || outcome.cloud === 'failed' ? THUMBNAIL_NOTES[outcome.cloud] : THUMBNAIL_NOTES.here,
      };
    },

    requestExport: async (videoId, versionId) => {
      const opened = await open_project_for_agent(host, videoId, versionId);
      const target = opened.version ?? opened.project;
      const head = { videoId: opened.project.id, ...version_fields(opened) };
      const editRevision = target.editRevision;
      const versionKey = opened.version?.id ?? null;
      if (published_state(target).current) return { ...head, status: 'ready', editRevision, alreadyCurrent: true };
      if (target.publish.status === 'rendering' && target.publish.renderingRevision === editRevision && host.rendering(opened.project.id, editRevision, versionKey)) {
        return { ...head, status: 'rendering', editRevision, alreadyQueued: true };
      }
      await host.startExport(opened.project, { editState: opened.editState, zoomEffects: opened.zoomEffects }, opened.durationMs, versionKey);
      return { ...head, status: 'rendering', editRevision, alreadyQueued: false, note: RENDER_NOTE };
    },

    exportStatus: async (videoId, versionId) => {
      const project = await read_agent_project(host, typeof videoId === 'string' ? videoId : String(videoId ?? ''));
      const version = find_agent_version(project, version_argument(versionId));
      const target = version ?? project;
      return {
        videoId: project.id,
        ...version_fields({ project, version }),
        editRevision: target.editRevision,
        published: published_state(target),
        cloud: cloud_state(project),
      };
    },

    setSharing: async (videoId, versionId, visibility) => {
      if (visibility !== 'public' && visibility !== 'private') throw new Error(VISIBILITY_CHOICE);
      const project = await read_agent_project(host, typeof videoId === 'string' ? videoId : String(videoId ?? ''));
      if (version_argument(versionId) !== null) throw new Error(VERSION_SHARE);
      const published = project.published;
      if (published === null) throw new Error(PUBLISH_FIRST);
      if (published.editRevision < project.editRevision) {
        throw new Error(
          `The published video is from revision ${published.editRevision} but the project is at revision ${project.editRevision}. Call request_export to render the latest edit first.`,
        );
      }
      const copy = project.cloud;
      if (copy !== null && copy.editRevision === published.editRevision && visibility === 'public' && copy.shareUrl.includes('/v/')) {
        return { videoId: project.id, cloudVideoId: copy.videoId, shareUrl: copy.shareUrl, visibility: 'public', alreadyShared: true };
      }
      if (!(await host.signedIn())) throw new Error(NOT_SIGNED_IN);
      const shared = read_project_entry(await host.share(project.id, visibility === 'public'))?.cloud ?? null;
      return { videoId: project.id, cloudVideoId: shared?.videoId ?? null, shareUrl: shared?.shareUrl ?? null, visibility, alreadyShared: false };
    },
  };
}
